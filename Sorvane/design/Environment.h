#pragma once

#include <QColor>
#include <QEvent>
#include <optional>

class AnimationTimeSource;
class QWidget;

// Values that a widget sets for its whole subtree and that descendants find by walking up the
// parent chain, the nearest setting winning. A change is announced to the widget and every
// descendant with an EnvironmentChangeEvent; widgets that depend on a value also re-read it on
// QEvent::ParentChange.
namespace Environment {

enum class Key {
    ambientAnimationsEnabled,
    accentBlend,
    reduceMotion,
    timeSource,
};

// Repeating ambient motion (pulses, drifting backdrops) runs only below a widget that switches it
// on. Default false.
bool ambientAnimationsEnabled(const QWidget* widget);
void setAmbientAnimationsEnabled(QWidget* widget, bool enabled);

// A fallback accent colour for mood backdrops. Default none.
std::optional<QColor> accentBlend(const QWidget* widget);
void setAccentBlend(QWidget* widget, std::optional<QColor> color);

// The Reduce Motion preference as a subtree sees it: an override set on an ancestor, else the
// desktop setting from MotionPreference::shared().
bool reduceMotion(const QWidget* widget);
void setReduceMotionOverride(QWidget* widget, std::optional<bool> reduceMotion);

// The clock animations read. Default AnimationTimeSource::system(). Not owned: the source must
// outlive the widgets it is set on.
AnimationTimeSource& timeSource(const QWidget* widget);
void setTimeSource(QWidget* widget, AnimationTimeSource* source);

// Sends an EnvironmentChangeEvent for the key to the widget and all its descendants.
void notifyChange(QWidget* root, Key key);

}

class EnvironmentChangeEvent final : public QEvent {
public:
    explicit EnvironmentChangeEvent(Environment::Key key)
        : QEvent(eventType())
        , m_key(key)
    {
    }

    Environment::Key key() const { return m_key; }
    static QEvent::Type eventType();

private:
    Environment::Key m_key;
};
