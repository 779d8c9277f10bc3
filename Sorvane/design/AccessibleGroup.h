#pragma once

#include <QWidget>

// Widgets that assistive technology reads as one element: the group's accessible name is what is read,
// and its children are not offered one by one.
class AccessibleGroup final : public QWidget {
    Q_OBJECT
public:
    explicit AccessibleGroup(QWidget* parent = nullptr);
};
