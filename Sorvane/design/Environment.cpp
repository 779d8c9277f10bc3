#include "design/Environment.h"

#include "design/Animation.h"
#include "design/MotionPreference.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* propertyName(Environment::Key key)
{
    switch (key) {
    case Environment::Key::ambientAnimationsEnabled:
        return "_sorvane_env_ambient";
    case Environment::Key::accentBlend:
        return "_sorvane_env_accentBlend";
    case Environment::Key::reduceMotion:
        return "_sorvane_env_reduceMotion";
    case Environment::Key::timeSource:
        return "_sorvane_env_timeSource";
    }
    return "";
}

// The nearest value set on the widget or an ancestor; an invalid variant when nobody set one.
QVariant lookUp(const QWidget* widget, Environment::Key key)
{
    // Values do not cross into another window: a dialog parented to the popover is its own scope.
    const char* name = propertyName(key);
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(name);
        if (value.isValid())
            return value;
        if (w->isWindow())
            break;
    }
    return {};
}

void store(QWidget* widget, Environment::Key key, const QVariant& value)
{
    if (!widget)
        return;
    const char* name = propertyName(key);
    const QVariant previous = widget->property(name);
    if (previous.isValid() == value.isValid() && previous == value)
        return;
    widget->setProperty(name, value);
    Environment::notifyChange(widget, key);
}

}

bool Environment::ambientAnimationsEnabled(const QWidget* widget)
{
    const QVariant value = lookUp(widget, Key::ambientAnimationsEnabled);
    return value.isValid() && value.toBool();
}

void Environment::setAmbientAnimationsEnabled(QWidget* widget, bool enabled)
{
    store(widget, Key::ambientAnimationsEnabled, QVariant(enabled));
}

std::optional<QColor> Environment::accentBlend(const QWidget* widget)
{
    const QVariant value = lookUp(widget, Key::accentBlend);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.value<QColor>();
}

void Environment::setAccentBlend(QWidget* widget, std::optional<QColor> color)
{
    // A null colour variant records "explicitly none", which hides an ancestor's accent.
    store(widget, Key::accentBlend, color ? QVariant(*color) : QVariant(QMetaType::fromType<QColor>(), nullptr));
}

bool Environment::reduceMotion(const QWidget* widget)
{
    const QVariant value = lookUp(widget, Key::reduceMotion);
    if (value.isValid())
        return value.toBool();
    return MotionPreference::shared().reduceMotion();
}

void Environment::setReduceMotionOverride(QWidget* widget, std::optional<bool> reduceMotion)
{
    store(widget, Key::reduceMotion, reduceMotion ? QVariant(*reduceMotion) : QVariant());
}

AnimationTimeSource& Environment::timeSource(const QWidget* widget)
{
    const QVariant value = lookUp(widget, Key::timeSource);
    if (value.isValid()) {
        if (auto* source = reinterpret_cast<AnimationTimeSource*>(value.value<quintptr>()))
            return *source;
    }
    return AnimationTimeSource::system();
}

void Environment::setTimeSource(QWidget* widget, AnimationTimeSource* source)
{
    store(widget, Key::timeSource, source ? QVariant::fromValue(reinterpret_cast<quintptr>(source)) : QVariant());
}

void Environment::notifyChange(QWidget* root, Key key)
{
    if (!root)
        return;
    // Handlers may reparent or delete widgets, so walk a guarded snapshot.
    QList<QPointer<QWidget>> widgets { root };
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->window() == root->window())
            widgets.append(child);
    }
    for (const QPointer<QWidget>& widget : widgets) {
        if (!widget)
            continue;
        EnvironmentChangeEvent event(key);
        QCoreApplication::sendEvent(widget, &event);
    }
}

QEvent::Type EnvironmentChangeEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
