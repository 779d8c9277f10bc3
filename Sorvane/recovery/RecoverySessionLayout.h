#pragma once

#include <QSizeF>

// Where a break screen is shown: inside the menu-bar popover at its fixed size, or inside a nudge
// window at the recovery size that window was given.
class RecoverySessionLayout {
public:
    static constexpr QSizeF popoverSize { 360, 544 };
    static constexpr double popoverCornerRadius = 14;
    static constexpr double interruptCornerRadius = 18;

    static constexpr RecoverySessionLayout popover() { return RecoverySessionLayout(true, popoverSize); }
    static constexpr RecoverySessionLayout interrupt(QSizeF size) { return RecoverySessionLayout(false, size); }

    constexpr bool isPopover() const { return m_popover; }
    constexpr QSizeF size() const { return m_size; }
    constexpr double cornerRadius() const { return m_popover ? popoverCornerRadius : interruptCornerRadius; }

    // Two interrupt layouts are equal only with equal widths and heights.
    constexpr bool operator==(const RecoverySessionLayout& other) const
    {
        return m_popover == other.m_popover && m_size.width() == other.m_size.width()
            && m_size.height() == other.m_size.height();
    }

private:
    constexpr RecoverySessionLayout(bool popover, QSizeF size)
        : m_popover(popover)
        , m_size(size)
    {
    }

    bool m_popover { true };
    QSizeF m_size;
};
