#pragma once

#include "model/RecoveryPrompt.h"

#include <QWidget>
#include <functional>

class MonitoredAppIconProvider;
class PromptButton;
class PromptCanvas;
class PromptLevelBadge;
class PromptText;
class PromptUsageContextView;
class SorvaneBackground;

// The full-screen form of a prompt: the level's still mood backdrop filling the frame, a close
// button in the top-trailing corner, and a centred column of badge, usage context, title and message
// floating above two stacked buttons. Each action runs once per click.
class RecoveryPromptHero final : public QWidget {
    Q_OBJECT
public:
    static constexpr double columnTop = 44;
    static constexpr double closeInset = 14;
    static constexpr double minimumButtonGap = 24;

    RecoveryPromptHero(const RecoveryPrompt& prompt, std::function<void()> onLater, std::function<void()> onAccept,
        std::function<void()> onClose, QWidget* parent = nullptr, MonitoredAppIconProvider* iconProvider = nullptr);

    const RecoveryPrompt& prompt() const { return m_prompt; }
    SorvaneBackground* backdrop() const { return m_backdrop; }
    PromptCanvas* column() const { return m_column; }
    QWidget* upperBlock() const { return m_upper; }
    QWidget* buttonBlock() const { return m_buttonBlock; }
    PromptLevelBadge* badge() const { return m_badge; }
    PromptUsageContextView* usageContext() const { return m_usage; }
    PromptText* titleText() const { return m_title; }
    PromptText* messageText() const { return m_message; }
    PromptButton* closeButton() const { return m_close; }
    PromptButton* acceptButton() const { return m_accept; }
    PromptButton* laterButton() const { return m_later; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLayers();

    RecoveryPrompt m_prompt;
    SorvaneBackground* m_backdrop { nullptr };
    PromptCanvas* m_column { nullptr };
    QWidget* m_upper { nullptr };
    QWidget* m_buttonBlock { nullptr };
    PromptLevelBadge* m_badge { nullptr };
    PromptUsageContextView* m_usage { nullptr };
    PromptText* m_title { nullptr };
    PromptText* m_message { nullptr };
    PromptButton* m_close { nullptr };
    PromptButton* m_accept { nullptr };
    PromptButton* m_later { nullptr };
};
