#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Turns "ambient motion is on here" and "Reduce Motion is off" into the one flag a view uses to
// run its endless pulse. The flag is true exactly while the view is shown, an ancestor enables
// ambient motion and Reduce Motion is off. Starting is announced as animated (the view's pulse
// animation applies); stopping for a setting change is not, so a running pulse halts at once.
class AmbientPulseModifier final : public QObject {
    Q_OBJECT
public:
    // Watches the view and its environment; owned by the view.
    explicit AmbientPulseModifier(QWidget* view);

    bool isActive() const { return m_isActive; }
    // The view's own write to its state, as a two-way binding allows; the next appearance or
    // environment change puts it right again.
    void setActive(bool active);

signals:
    void activeChanged(bool active, bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void synchronise();
    void assign(bool active, bool animated);

    QPointer<QWidget> m_view;
    bool m_isActive { false };
};

// Attaches an AmbientPulseModifier to the view.
AmbientPulseModifier* ambientPulse(QWidget* view);
