/*
 * Builds the sheet that lists running applications and turns a pick into a monitored app. The
 * constructor reads the source once, then lays out a header with a close button, a thin divider
 * and a scroll list with one button row per application. Each row's click calls pick, which
 * records the app in AppState and asks the sheet to close. PickerIcon draws each row's icon: a
 * cached image first, else the window's picture, else whatever the provider delivers later.
 */
#include "settings/AddRunningAppView.h"

#include "about/SheetControls.h"
#include "app/AppState.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/MonitoredAppIconProvider.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "design/PopoverScrollArea.h"
#include "design/Shape.h"
#include "history/ElidedLabel.h"
#include "model/L10n.h"
#include "settings/RunningAppList.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The application's icon, 22 px with corners of 5: the icon theme's when the provider has one,
// else the picture the window carries; nothing at all when there is neither.
class PickerIcon final : public QWidget {
public:
    PickerIcon(const QString& bundleIdentifier, std::optional<QImage> windowIcon, MonitoredAppIconProvider* provider,
        QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(windowIcon))
    {
        setFixedSize(22, 22);
        // A cached image wins outright: the widget keeps its default visibility and the provider
        // is not asked.
        if (std::optional<QImage> cached = MonitoredAppIconCache::shared().image(bundleIdentifier)) {
            m_image = cached;
            return;
        }
        // Hidden while there is nothing to draw, so the row's layout leaves no empty square beside
        // the name.
        setVisible(m_image.has_value());
        if (!provider)
            return;
        // The provider may answer after the row is gone; the guarded pointer turns that late
        // callback into a no-op.
        QPointer<PickerIcon> self(this);
        provider->image(bundleIdentifier, [self](std::optional<QImage> image) {
            // An empty reply keeps whatever was there, the window's picture or nothing.
            if (!self || !image)
                return;
            self->m_image = std::move(image);
            // show() undoes the hiding above for a row whose window had no picture.
            self->show();
            self->update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_image)
            return;
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Clipping to a rounded square of radius 5 gives every image the same corners, whatever
        // its own shape; drawImage then scales it into the 22 px box.
        painter.setClipPath(Shape::roundedRect(5).path(QRectF(rect())));
        painter.drawImage(QRectF(rect()), *m_image);
    }

private:
    std::optional<QImage> m_image;
};

}

AddRunningAppView::AddRunningAppView(
    AppState& appState, RunningApplicationSource* source, MonitoredAppIconProvider* icons, QWidget* parent)
    : SheetContent(parent)
    , m_appState(appState)
{
    // Fixed at 320 × 400, the same size sizeHint and heightForWidth report.
    setFixedSize(sheetSize);
    if (!icons)
        icons = MonitoredAppIconProvider::shared();
    // Without a source the list stays empty and only the header and divider show.
    if (source)
        m_applications = RunningAppList::pickable(source->runningApplications());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->addWidget(
        SettingsStyle::label(L10n::literal("Add Running App"), 16, QFont::DemiBold, Palette::textPrimary()));
    header->addStretch(1);
    m_close = new InteractiveButton(InteractiveHighlightShape::roundedRect(8), this);
    auto* closeLayout = new QHBoxLayout(m_close);
    closeLayout->setContentsMargins(2, 2, 2, 2);
    auto* closeIcon = new PlayfulHoverIcon(QStringLiteral("xmark.circle.fill"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::whisper, SymbolFont { 18, SymbolWeight::regular }, Palette::textTertiary());
    closeLayout->addWidget(closeIcon);
    // Hovering the button drives the icon's breathing motion.
    connect(m_close->chrome(), &InteractiveButtonChrome::hoverChanged, closeIcon, &PlayfulHoverIcon::setHovering);
    m_close->setAccessibleName(L10n::literal("Close"));
    // Closing only dismisses; nothing is written to AppState.
    connect(m_close, &QAbstractButton::clicked, this, &SheetContent::dismissRequested);
    header->addWidget(m_close);
    column->addLayout(header);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    // White at 10% alpha (0.2 × 0.5).
    dividerPalette.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.2F * 0.5F));
    divider->setPalette(dividerPalette);
    column->addWidget(divider);

    // Built without a parent; the scroll area takes it over through adopt below.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 6, 8, 6);
    rows->setSpacing(0);
    for (const RunningApplicationInfo& application : std::as_const(m_applications)) {
        auto* row = new InteractiveButton(InteractiveHighlightShape::roundedRect(8), list);
        auto* label = new QHBoxLayout(row);
        label->setContentsMargins(8, 7, 8, 7);
        label->setSpacing(10);
        label->addWidget(new PickerIcon(*application.bundleIdentifier, application.icon, icons, row));
        label->addWidget(new ElidedLabel(application.localizedName.value_or(L10n::literal("Unknown")),
                             SettingsStyle::font(13), Palette::textPrimary(), row),
            1);
        row->setAccessibleName(*application.localizedName);
        // The lambda holds its own copy of the info, so the click passes the row's application to
        // pick.
        connect(row, &QAbstractButton::clicked, this, [this, application] { pick(application); });
        rows->addWidget(row);
        // Rows are appended in the order of m_applications, so row(i) belongs to
        // applications()[i].
        m_rows.append(row);
    }
    rows->addStretch(1);
    auto* scroll = new PopoverScrollArea(this);
    scroll->adopt(list);
    column->addWidget(scroll, 1);
}

void AddRunningAppView::pick(const RunningApplicationInfo& application)
{
    // Entries without a name or identifier are ignored and the sheet stays open.
    if (!application.localizedName || !application.bundleIdentifier)
        return;
    const QString& id = *application.bundleIdentifier;
    // The identifier is passed as both the first and third fields, with the flag true and the
    // deep-work category.
    m_appState.updateMonitoredApp(MonitoredApp { id, *application.localizedName, id, true, AppCategory::deepWork });
    // Emitted only after AppState has the new entry.
    emit dismissRequested();
}

// The height stays 400 whatever the width.
int AddRunningAppView::heightForWidth(int) const
{
    return sheetSize.height();
}
