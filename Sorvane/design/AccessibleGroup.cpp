/*
 * Installs an accessibility factory once per process, on the first group's construction. For
 * widgets of class AccessibleGroup it returns a static-text interface with no children, so only
 * the group's accessible name is read.
 */
#include "design/AccessibleGroup.h"

#include <QAccessibleWidget>

namespace {

class MergedAccessible final : public QAccessibleWidget {
public:
    explicit MergedAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* mergedAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("AccessibleGroup") && object && object->isWidgetType())
        return new MergedAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}

AccessibleGroup::AccessibleGroup(QWidget* parent)
    : QWidget(parent)
{
    // The function-local static runs the lambda once, so constructing many groups installs the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(mergedAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
