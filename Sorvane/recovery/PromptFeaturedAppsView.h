#pragma once

#include "model/PromptAppUsage.h"
#include "recovery/PromptCanvas.h"

#include <QList>
#include <QWidget>

class MonitoredAppIconProvider;
class MonitoredAppIconView;

// The icons of the apps that filled a focus session, in list order, each sliding `overlap` points
// over the one before it and drawn above it. Only the bundle identifiers are used. An empty list
// shows nothing and takes no space.
class PromptFeaturedAppsView final : public QWidget, public PromptSpill {
    Q_OBJECT
public:
    static constexpr double cornerRadiusRatio = 0.22;

    // provider defaults to the shared icon provider.
    PromptFeaturedAppsView(const QList<PromptAppUsage>& apps, double iconSize, double overlap,
        MonitoredAppIconProvider* provider = nullptr, QWidget* parent = nullptr);

    double iconSize() const { return m_iconSize; }
    double overlap() const { return m_overlap; }
    // The icon views, in list order.
    QList<MonitoredAppIconView*> iconViews() const { return m_icons; }
    // Each icon's rectangle in the view's coordinates.
    QRectF iconRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    void paintSpill(QPainter& painter, const QRectF& rect) const override;
    double spillMargin() const override;

private:
    double m_iconSize { 0 };
    double m_overlap { 0 };
    QList<MonitoredAppIconView*> m_icons;
};
