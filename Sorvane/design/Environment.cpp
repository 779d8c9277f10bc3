#include "design/Environment.h"

#include "design/Animation.h"
#include "design/MotionPreference.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>

namespace {

constexpr size_t keyCount = 4;
static_assert(static_cast<size_t>(Environment::Key::timeSource) + 1 == keyCount);

// The values set on one widget, by key; an invalid variant where none was set.
using Settings = std::array<QVariant, keyCount>;

// Values live beside the widgets rather than in dynamic properties: animations look them up on
// every frame, and a property lookup compares the name with every declared property of each
// ancestor's class first.
QHash<const QWidget*, Settings>& settings()
{
    // Never destroyed: widgets may outlive the end of main().
    static auto* table = new QHash<const QWidget*, Settings>;
    return *table;
}

// The nearest value set on the widget or an ancestor; an invalid variant when nobody set one.
QVariant lookUp(const QWidget* widget, Environment::Key key)
{
    const QHash<const QWidget*, Settings>& table = settings();
    if (table.isEmpty())
        return {};
    // Values do not cross into another window: a dialog parented to the popover is its own scope.
    const size_t index = static_cast<size_t>(key);
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const auto found = table.constFind(w);
        if (found != table.cend() && found->at(index).isValid())
            return found->at(index);
        if (w->isWindow())
            break;
    }
    return {};
}

void store(QWidget* widget, Environment::Key key, const QVariant& value)
{
    if (!widget)
        return;
    QHash<const QWidget*, Settings>& table = settings();
    const size_t index = static_cast<size_t>(key);
    auto found = table.find(widget);
    const QVariant previous = found != table.end() ? found->at(index) : QVariant();
    if (previous.isValid() == value.isValid() && previous == value)
        return;
    if (found == table.end()) {
        found = table.insert(widget, Settings {});
        QObject::connect(widget, &QObject::destroyed, [widget] { settings().remove(widget); });
    }
    (*found)[index] = value;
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
