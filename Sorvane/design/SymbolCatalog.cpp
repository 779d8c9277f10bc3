/*
 * Maps the names views use to SVG icons in the resources through a fixed table, and turns them
 * into tinted images. A file is loaded once per weight, with the root's stroke width rewritten,
 * and the renderer is kept for the run. A symbol is rasterised by drawing the SVG, recolouring it
 * through its alpha and then punching out an optional cut layer. image() caches those pixels by
 * name, weight, pixel size and colour and stamps the device pixel ratio. paint() derives that
 * ratio from the painter's transform. SymbolView repaints through paint() whenever its name or
 * colour changes.
 */
#include "design/SymbolCatalog.h"

#include <QCache>
#include <QFile>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// One row of the table: file and cut are resource paths without the ":/symbols/" prefix and ".svg"
// suffix, which pathFor adds.
struct Entry {
    const char* name;
    // Under :/symbols/. "tabler/outline" icons are stroked (and take the weight); "tabler/filled"
    // are solid; "composed" ones are built from Tabler parts.
    const char* file;
    // A layer punched out of the symbol after tinting, for solid shapes with a mark cut into them.
    const char* cut;
};

// Add new symbols here and to Sorvane/resources/symbols (import-tabler.py).
constexpr std::array entries {
    Entry { "figure.walk", "tabler/outline/walk", nullptr },
    Entry { "figure.walk.motion", "tabler/outline/walk", nullptr },
    Entry { "figure.run", "tabler/outline/run", nullptr },
    Entry { "figure.flexibility", "tabler/outline/stretching", nullptr },
    Entry { "drop.fill", "tabler/filled/droplet", nullptr },
    Entry { "eye", "tabler/outline/eye", nullptr },
    Entry { "eye.fill", "tabler/filled/eye", nullptr },
    Entry { "lungs.fill", "tabler/filled/lungs", nullptr },
    Entry { "wind", "tabler/outline/wind", nullptr },
    Entry { "leaf", "tabler/outline/leaf", nullptr },
    Entry { "leaf.fill", "tabler/filled/leaf", nullptr },
    Entry { "sun.horizon.fill", "tabler/filled/sunset-2", nullptr },
    Entry { "sun.max.fill", "tabler/filled/sun", nullptr },
    Entry { "cloud.fill", "tabler/filled/cloud", nullptr },
    Entry { "cloud.sun.fill", "composed/cloud-sun-filled", "composed/cloud-sun-filled.cut" },
    Entry { "arrow.up", "tabler/outline/arrow-up", nullptr },
    Entry { "arrow.down", "tabler/outline/arrow-down", nullptr },
    Entry { "arrow.right", "tabler/outline/arrow-right", nullptr },
    Entry { "arrow.up.right", "tabler/outline/arrow-up-right", nullptr },
    Entry { "arrow.triangle.2.circlepath", "tabler/outline/refresh", nullptr },
    Entry { "clock.arrow.circlepath", "tabler/outline/history", nullptr },
    Entry { "atom", "tabler/outline/atom", nullptr },
    Entry { "heart.fill", "tabler/filled/heart", nullptr },
    Entry { "heart.text.square.fill", "composed/heart-square-filled", "composed/heart-square-filled.cut" },
    Entry { "scale.3d", "tabler/outline/scale", nullptr },
    Entry { "bolt.shield", "tabler/outline/shield-bolt", nullptr },
    Entry { "lock.shield.fill", "tabler/filled/shield-lock", nullptr },
    Entry { "circle", "tabler/outline/circle", nullptr },
    Entry { "circle.dotted", "tabler/outline/circle-dotted", nullptr },
    Entry { "circle.dashed", "tabler/outline/circle-dashed", nullptr },
    Entry { "circle.bottomhalf.filled", "composed/circle-bottom-half", nullptr },
    Entry { "circle.inset.filled", "composed/circle-inset-filled", nullptr },
    Entry { "exclamationmark.circle.fill", "tabler/filled/exclamation-circle", nullptr },
    Entry { "exclamationmark.triangle.fill", "tabler/filled/alert-triangle", nullptr },
    Entry { "checkmark", "tabler/outline/check", nullptr },
    Entry { "checkmark.circle.fill", "tabler/filled/circle-check", nullptr },
    Entry { "xmark", "tabler/outline/x", nullptr },
    Entry { "xmark.circle.fill", "tabler/filled/circle-x", nullptr },
    Entry { "plus.circle.fill", "tabler/filled/circle-plus", nullptr },
    Entry { "pause.circle.fill", "tabler/filled/circle-pause", nullptr },
    Entry { "play.circle.fill", "tabler/filled/circle-play", nullptr },
    Entry { "power.circle", "composed/power-circle", nullptr },
    Entry { "power.circle.fill", "composed/power-circle-filled", "composed/power-circle-filled.cut" },
    Entry { "equal", "tabler/outline/equal", nullptr },
    Entry { "equal.circle.fill", "composed/equal-circle-filled", "composed/equal-circle-filled.cut" },
    Entry { "waveform", "tabler/outline/waveform", nullptr },
    Entry { "waveform.circle.fill", "composed/waveform-circle-filled", "composed/waveform-circle-filled.cut" },
    Entry { "thermometer.medium", "tabler/outline/thermometer", nullptr },
    Entry { "app.fill", "tabler/filled/square-rounded", nullptr },
    Entry { "app.badge.checkmark", "tabler/outline/square-rounded-check", nullptr },
    Entry { "dock.rectangle", "tabler/outline/layout-bottombar", nullptr },
    Entry { "bell.badge", "tabler/outline/bell-ringing", nullptr },
    Entry { "bell.badge.fill", "tabler/filled/bell-ringing", nullptr },
    Entry { "slider.horizontal.3", "tabler/outline/adjustments-horizontal", nullptr },
    Entry { "quote.opening", "tabler/filled/quote", nullptr },
    Entry { "quote.bubble", "tabler/outline/message-circle", nullptr },
    Entry { "quote.bubble.fill", "tabler/filled/message-circle", nullptr },
    Entry { "chevron.left", "tabler/outline/chevron-left", nullptr },
    Entry { "chevron.right", "tabler/outline/chevron-right", nullptr },
    Entry { "keyboard", "tabler/outline/keyboard", nullptr },
    Entry { "keyboard.fill", "tabler/filled/keyboard", nullptr },
    Entry { "hand.raised", "tabler/outline/hand-stop", nullptr },
    // The icon set has no solid raised hand.
    Entry { "hand.raised.fill", "tabler/outline/hand-stop", nullptr },
};

// The icons are drawn on a 24-unit grid with a 2-unit margin; the symbol box shows 1...23 so that
// strokes on the margin line stay inside and glyphs fill the box as a font's symbols do.
const QRectF kViewBox(1, 1, 22, 22);

// A linear, case-sensitive scan in table order, so an earlier row wins over a later one with the
// same name; nullptr for any name not listed.
const Entry* find(const QString& name)
{
    for (const Entry& entry : entries) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

QString pathFor(const char* file)
{
    // For example "tabler/outline/walk" becomes ":/symbols/tabler/outline/walk.svg".
    return QStringLiteral(":/symbols/%1.svg").arg(QLatin1String(file));
}

// One renderer per file and weight, kept for the run (a few dozen at most).
QSvgRenderer* renderer(const char* file, SymbolWeight weight)
{
    // Owned by the map for the whole process and never removed, so the raw pointers handed out
    // stay valid. Failed loads are not stored and are retried on every call.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    // Key example: "tabler/outline/walk@3" for regular, the enum's fourth value.
    const QString key = QStringLiteral("%1@%2").arg(QLatin1String(file)).arg(static_cast<int>(weight));
    if (auto it = renderers.constFind(key); it != renderers.constEnd())
        return it->get();
    QFile source(pathFor(file));
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    QString svg = QString::fromUtf8(source.readAll());
    // Black is only a placeholder: the shape's alpha is what matters, because render() replaces
    // every colour with SourceIn.
    svg.replace(QStringLiteral("currentColor"), QStringLiteral("#000000"));
    // Only the root's stroke width follows the weight; parts with their own width keep it.
    const qsizetype rootEnd = svg.indexOf(QLatin1Char('>'), svg.indexOf(QStringLiteral("<svg")));
    // Only rewrite when an opening tag was found; without one the document is passed on unchanged.
    if (rootEnd > 0) {
        QString root = svg.left(rootEnd);
        static const QRegularExpression width(QStringLiteral("stroke-width=\"[0-9.]+\""));
        // Every stroke-width attribute inside the root tag takes the weight's width; regular gives
        // stroke-width="1.75".
        root.replace(width, QStringLiteral("stroke-width=\"%1\"").arg(SymbolCatalog::strokeWidth(weight)));
        // Everything after the root tag is left as is, so children that carry their own stroke
        // width keep it.
        svg = root + svg.mid(rootEnd);
    }
    auto loaded = std::make_shared<QSvgRenderer>(svg.toUtf8());
    if (!loaded->isValid())
        return nullptr;
    // The renderer maps units 1...23 of the grid onto the target, so one unit spans pixels / 22.
    loaded->setViewBox(kViewBox);
    renderers.insert(key, loaded);
    return loaded.get();
}

// Draws into a square, transparent, premultiplied image. Returns null when the file cannot be
// rendered, the size is not positive or the allocation fails.
QImage render(const Entry& entry, int pixels, SymbolWeight weight, const QColor& color)
{
    QSvgRenderer* base = renderer(entry.file, weight);
    if (!base || pixels <= 0)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, pixels, pixels);
    base->render(&painter, box);
    // SourceIn keeps each pixel's coverage and replaces its colour, so antialiased edges stay soft
    // and the colour's own alpha multiplies in.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(box, color);
    if (entry.cut) {
        if (QSvgRenderer* cut = renderer(entry.cut, weight)) {
            // DestinationOut clears the image wherever the cut layer is opaque. If the cut file
            // fails to load, the solid symbol is returned without the hole.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            cut->render(&painter, box);
        }
    }
    return image;
}

}

const QStringList& SymbolCatalog::names()
{
    // Built once, in table order, on first use.
    static const QStringList list = [] {
        QStringList result;
        for (const Entry& entry : entries)
            result.append(QLatin1String(entry.name));
        return result;
    }();
    return list;
}

bool SymbolCatalog::contains(const QString& name)
{
    return find(name) != nullptr;
}

QString SymbolCatalog::resourcePath(const QString& name)
{
    const Entry* entry = find(name);
    return entry ? pathFor(entry->file) : QString();
}

double SymbolCatalog::strokeWidth(SymbolWeight weight)
{
    // One width per weight, from 1.0 for ultraLight to 3.0 for black in steps of 0.25. The enum's
    // ordinal is the index, so a new weight needs a width here.
    static constexpr std::array widths { 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0 };
    return widths[static_cast<size_t>(weight)];
}

QImage SymbolCatalog::image(
    const QString& name, double pointSize, SymbolWeight weight, const QColor& color, double devicePixelRatio)
{
    const Entry* entry = find(name);
    // Written as !(x > 0) so that NaN sizes and ratios are rejected as well.
    if (!entry || !(pointSize > 0) || !(devicePixelRatio > 0))
        return {};
    // For example 17 points at a ratio of 1.5 is 25.5, which rounds to 26 pixels.
    const int pixels = static_cast<int>(std::lround(pointSize * devicePixelRatio));
    // Recently drawn symbols are kept, so repaints of a view do not re-render its icons.
    static QCache<QString, QImage> cache(512);
    // The key uses the rounded pixel count and the colour as 8-digit hex ARGB32. Sizes that round
    // to the same pixels share one image, and so do colours that differ only below 8-bit
    // precision.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(name)
                            .arg(static_cast<int>(weight))
                            .arg(pixels)
                            .arg(color.rgba64().toArgb32(), 8, 16, QLatin1Char('0'));
    QImage result;
    if (const QImage* cached = cache.object(key)) {
        result = *cached;
    } else {
        result = render(*entry, pixels, weight, color);
        if (result.isNull())
            return {};
        // The cache takes ownership of this copy.
        cache.insert(key, new QImage(result));
    }
    // The ratio comes from the rounded pixel count, so the image measures exactly pointSize
    // points: 26 / 17 ≈ 1.529 rather than 1.5. It is set on the returned copy because different
    // point sizes can share one cached image.
    result.setDevicePixelRatio(static_cast<double>(pixels) / pointSize);
    return result;
}

bool SymbolCatalog::paint(
    QPainter& painter, const QString& name, const QRectF& rect, const QColor& color, SymbolWeight weight)
{
    if (!contains(name))
        return false;
    // A known name in an empty rect counts as painted, even though nothing is drawn.
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return true;
    const QTransform device = painter.deviceTransform();
    // The square root of the determinant is the transform's area scale: scaling both axes by 2
    // gives a determinant of 4 and a scale of 2. A degenerate transform falls back to 1.
    const double scale = std::sqrt(std::abs(device.determinant()));
    const QImage symbol = image(name, side, weight, color, scale > 0 ? scale : 1.0);
    // False here means the name is known but rendering failed.
    if (symbol.isNull())
        return false;
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // The save/restore pair keeps the smoothing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, symbol);
    painter.restore();
    return true;
}

QString symbolName(RecoveryType type)
{
    switch (type) {
    case RecoveryType::walk:
        return QStringLiteral("figure.walk");
    case RecoveryType::run:
        return QStringLiteral("figure.run");
    case RecoveryType::stretch:
        return QStringLiteral("figure.flexibility");
    case RecoveryType::hydration:
        return QStringLiteral("drop.fill");
    case RecoveryType::eyes:
        return QStringLiteral("eye.fill");
    case RecoveryType::breathe:
        return QStringLiteral("lungs.fill");
    }
    // Reached only for a value outside the named cases.
    return QStringLiteral("figure.walk");
}

SymbolView::SymbolView(const QString& name, double pointSize, const QColor& color, SymbolWeight weight, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_pointSize(pointSize)
    , m_color(color)
    , m_weight(weight)
{
    // A fixed policy keeps layouts at sizeHint, the point size rounded up.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setName(const QString& name)
{
    // An unchanged name skips the repaint.
    if (m_name == name)
        return;
    m_name = name;
    update();
}

void SymbolView::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QSize SymbolView::sizeHint() const
{
    // Rounded up so a fractional size fits: 17.5 points gives 18.
    const int side = static_cast<int>(std::ceil(m_pointSize));
    return QSize(side, side);
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The weight is fixed at construction; only the name and colour can change later.
    SymbolCatalog::paint(painter, m_name, QRectF(rect()), m_color, m_weight);
}
