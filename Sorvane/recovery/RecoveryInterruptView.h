#pragma once

#include "app/InterruptPresentation.h"
#include "model/RecoveryPrompt.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <functional>

class AppState;
class MonitoredAppIconProvider;

// What the prompt window hosts. First the prompt: the compact card on a dark gradient in a banner,
// the hero in the full-screen window; accept and "Later" go to AppState. Once AppState has a running
// break the view switches to it for good and, one turn later, asks its window for the recovery size;
// when that break ends it asks the window to close. A new prompt always comes with a new view.
class RecoveryInterruptView final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { prompt, recovery };

    RecoveryInterruptView(AppState& appState, const RecoveryPrompt& prompt, InterruptPresentationStyle style,
        QSizeF promptSize, QSizeF recoverySize, std::function<void()> onRequestDismiss,
        std::function<void(QSizeF)> onRequestResize, QWidget* parent = nullptr,
        MonitoredAppIconProvider* iconProvider = nullptr);
    ~RecoveryInterruptView() override;

    Phase phase() const { return m_phase; }
    InterruptPresentationStyle presentationStyle() const { return m_style; }
    const RecoveryPrompt& prompt() const { return m_prompt; }
    QSizeF promptSize() const { return m_promptSize; }
    QSizeF recoverySize() const { return m_recoverySize; }
    // The size of the current phase.
    QSizeF phaseSize() const;
    // The card, the hero or the break screen, centred in a frame of the phase size.
    QWidget* content() const { return m_content; }

    static constexpr double bannerCornerRadius = 14;
    static constexpr double modalCornerRadius = 20;
    double cornerRadius() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void activeRecoveryChanged();
    void enterRecoveryPhase();
    void placeContent();

    QPointer<AppState> m_appState;
    RecoveryPrompt m_prompt;
    InterruptPresentationStyle m_style { InterruptPresentationStyle::banner };
    QSizeF m_promptSize;
    QSizeF m_recoverySize;
    std::function<void()> m_onRequestDismiss;
    std::function<void(QSizeF)> m_onRequestResize;
    Phase m_phase { Phase::prompt };
    bool m_hasAppeared { false };
    QWidget* m_content { nullptr };
    QWidget* m_edge { nullptr };
};
