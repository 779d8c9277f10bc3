#pragma once

#include "model/RecoveryPrompt.h"

#include <QWidget>

class MonitoredAppIconProvider;
class PromptFeaturedAppsView;
class PromptText;

// What the user was working on when the prompt came: the featured apps' icons and the statistics
// line. Compact: one line, icons of 18 points and the line cut off at its end. Full: a centred column
// with icons of iconSize and the line wrapping. With neither apps nor a line it shows nothing and
// takes no space.
class PromptUsageContextView final : public QWidget {
    Q_OBJECT
public:
    PromptUsageContextView(const RecoveryPrompt& prompt, double iconSize, bool compact,
        Qt::Alignment alignment = Qt::AlignLeft, MonitoredAppIconProvider* provider = nullptr,
        QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    bool isEmpty() const { return !m_apps && !m_statLine; }
    // None when the prompt has no apps or no statistics line.
    PromptFeaturedAppsView* featuredApps() const { return m_apps; }
    PromptText* statLine() const { return m_statLine; }

    static constexpr double compactIconSize = 18;
    static constexpr double compactOverlap = 6;
    static constexpr double fullOverlap = 8;

private:
    bool m_compact { true };
    PromptFeaturedAppsView* m_apps { nullptr };
    PromptText* m_statLine { nullptr };
};
