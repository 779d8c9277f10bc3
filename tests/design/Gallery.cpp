// Renders every visual-foundation component offscreen to PNG, at 1x and 2x, into the folder given
// on the command line. Animated components are drawn at chosen animation times.

#include "ManualAnimationTime.h"
#include "OverflowGallery.h"
#include "Visual2Gallery.h"
#include "design/AwarenessRing.h"
#include "design/Environment.h"
#include "design/GlassSurface.h"
#include "design/GlassToggle.h"
#include "design/MenuBarSymbolImageCache.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/ProgressRing.h"
#include "design/SymbolCatalog.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Maps a zero-based index to the CognitiveLoadLevel at that position in RawValueTraits' entries
// table, so sheets and rings can pick a level by plain integer; the index must lie within that
// table.
CognitiveLoadLevel level(int index)
{
    return RawValueTraits<CognitiveLoadLevel>::entries[static_cast<size_t>(index)].value;
}

// A dark backdrop like the popover's, so glass and washes show as they do in the app.
class Sheet : public QWidget {
public:
    // levelIndex picks the backdrop gradient through level(); the default of 1 gives the second
    // level's colours.
    explicit Sheet(int levelIndex = 1)
        : m_level(levelIndex)
    {
        // The gradient painted below covers every pixel, so Qt need not clear the background
        // before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 20, 24, 24);
        layout->setSpacing(14);
    }

    // The cast is valid because the constructor installs a QVBoxLayout as this widget's only
    // layout.
    QVBoxLayout* column() { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The gradient runs diagonally from the top-left to the bottom-right corner, blending the
        // level's top and bottom backdrop colours.
        QLinearGradient backdrop(QPointF(0, 0), QPointF(width(), height()));
        backdrop.setColorAt(0, backdropTopColor(level(m_level)));
        backdrop.setColorAt(1, backdropBottomColor(level(m_level)));
        painter.fillRect(rect(), backdrop);
    }

private:
    int m_level;
};

// Fixing the font family keeps the rendered images independent of the platform's default font; the
// colour goes through the WindowText palette role, which QLabel uses for its text.
QLabel* text(const QString& string, double pointSize = 11, const QColor& color = Palette::textPrimary(),
    QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(string);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* caption(const QString& string)
{
    return text(string, 8.5, Palette::textSecondary());
}

// Returns a new parentless widget holding the content above a secondary caption, both centred with
// a 6 px gap; the caller's layout takes ownership when it adds the box.
QWidget* captioned(QWidget* content, const QString& string)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addWidget(caption(string), 0, Qt::AlignHCenter);
    return box;
}

// Draws a GlassSurface in its own rectangle.
class SurfaceSwatch : public QWidget {
public:
    // The fixed size keeps layouts from stretching the swatch, so each surface is drawn at exactly
    // the given size.
    SurfaceSwatch(GlassSurface surface, QSize size)
        : m_surface(std::move(surface))
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_surface.paint(painter, QRectF(rect()));
    }

private:
    GlassSurface m_surface;
};

// Sends a synthetic enter and then a mouse move straight to the widget, with window and global
// positions mapped from the local point, so no real cursor is needed and widgets that react to
// either event see the hover.
void hover(QWidget* widget, QPointF local)
{
    QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Hovers first so the press lands on an already hovered widget, then sends a left-button press
// with no release, leaving the widget pressed when it is rendered.
void press(QWidget* widget, QPointF local)
{
    hover(widget, local);
    QMouseEvent down(
        QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

// Sizes the sheet to its contents, shows it and processes events so layouts settle and the queued
// lambdas (hovers, presses, clock steps) run before anything is drawn; returns false if either
// file could not be written.
bool save(QWidget* sheet, const QDir& folder, const QString& name)
{
    sheet->adjustSize();
    sheet->show();
    QApplication::processEvents();
    bool ok = true;
    // Each sheet is rendered twice; with the device pixel ratio set to the scale, widgets paint in
    // logical coordinates and the 2x image simply holds twice the pixels per side.
    for (int scale : { 1, 2 }) {
        QImage image(sheet->size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        // A new QImage's pixel data is uninitialised, so it is filled before rendering.
        image.fill(Qt::black);
        sheet->render(&image);
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        // A failed write is reported and recorded, but the other scale is still rendered and
        // saved.
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

std::unique_ptr<Sheet> glassSheet()
{
    auto sheet = std::make_unique<Sheet>(1);
    sheet->column()->addWidget(
        text(QStringLiteral("Glass surface and card"), 13, Palette::textPrimary(), QFont::DemiBold));

    // QMarginsF takes left, top, right, bottom, so this is 16 px on the sides and 14 px top and
    // bottom, as the card's own caption states.
    auto* card = new GlassCard(16, QMarginsF(16, 14, 16, 14), Palette::fresh());
    // The cast relies on GlassCard having installed a QVBoxLayout as its layout.
    auto* cardColumn = static_cast<QVBoxLayout*>(card->layout());
    cardColumn->setSpacing(4);
    cardColumn->addWidget(text(QStringLiteral("Focus time"), 10, Palette::textSecondary()));
    cardColumn->addWidget(text(QStringLiteral("2h 14m"), 20, Palette::textPrimary(), QFont::DemiBold));
    cardColumn->addWidget(
        text(QStringLiteral("GlassCard: radius 16, padding 14/16, fresh tint"), 8.5, Palette::textTertiary()));
    card->setFixedWidth(300);
    sheet->column()->addWidget(card);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    const QSize chip(120, 32);
    // Each brace initialiser builds a GlassSurface from a shape, a tint colour and a tint amount;
    // the last two swatches also pass a prominence and a border flag, which their captions name.
    row->addWidget(captioned(new SurfaceSwatch({ Shape::capsule(), Palette::accent(), 0.06 }, chip),
        QStringLiteral("capsule, accent 0.06")));
    row->addWidget(captioned(new SurfaceSwatch({ Shape::roundedRect(12), Qt::transparent, 0.0 }, QSize(120, 56)),
        QStringLiteral("radius 12, no tint")));
    row->addWidget(captioned(
        new SurfaceSwatch({ Shape::circle(), Palette::breathe(), 0.1 }, QSize(56, 56)), QStringLiteral("circle")));
    row->addWidget(
        captioned(new SurfaceSwatch({ Shape::roundedRect(12), Qt::transparent, 0.0, GlassProminence::standard, false },
                      QSize(120, 56)),
            QStringLiteral("no border")));
    row->addWidget(
        captioned(new SurfaceSwatch(
                      { Shape::roundedRect(12), Qt::transparent, 0.0, GlassProminence::chrome, true }, QSize(120, 56)),
            QStringLiteral("chrome")));
    row->addStretch();
    sheet->column()->addLayout(row);
    return sheet;
}

// Attaches the caller's manual clock to the sheet through Environment so the toggles' animations
// can be stepped by hand; the clock is captured by reference below and must outlive rendering.
std::unique_ptr<Sheet> toggleSheet(ManualAnimationTime& time)
{
    auto sheet = std::make_unique<Sheet>(0);
    Environment::setTimeSource(sheet.get(), &time);
    sheet->column()->addWidget(text(QStringLiteral("Glass toggle"), 13, Palette::textPrimary(), QFont::DemiBold));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(14);
    struct Case {
        QString name;
        bool on;
        bool hovered;
        bool enabled;
        QColor tint;
    };
    const QList<Case> cases {
        { QStringLiteral("off"), false, false, true, Palette::accent() },
        { QStringLiteral("on"), true, false, true, Palette::accent() },
        { QStringLiteral("off, hovered"), false, true, true, Palette::accent() },
        { QStringLiteral("on, hovered"), true, true, true, Palette::accent() },
        { QStringLiteral("disabled on"), true, false, false, Palette::accent() },
        { QStringLiteral("on, fresh tint"), true, false, true, Palette::fresh() },
    };
    int column = 0;
    // Toggles meant to look hovered are collected here because hover events can only be sent once
    // the sheet is shown and laid out.
    QList<GlassToggle*> hovered;
    for (const Case& c : cases) {
        auto* toggle = new GlassToggle(c.on);
        toggle->setOnTint(c.tint);
        toggle->setEnabled(c.enabled);
        // All cases share row 0, one column each, with the mid-switch toggle appended after them.
        grid->addWidget(captioned(toggle, c.name), 0, column++);
        if (c.hovered)
            hovered.append(toggle);
    }
    // Mid-switch: clicked and drawn 0.11 s later, halfway through the 0.22 s ease-out.
    auto* moving = new GlassToggle(false);
    grid->addWidget(captioned(moving, QStringLiteral("switching, t = 0.11 s")), 0, column++);
    // Queued, so it runs during the processEvents in save(), after the sheet is shown; order
    // matters: hovers first, one second so their hover animations settle, then the click and 0.11
    // s so the moving toggle is caught mid-switch.
    QMetaObject::invokeMethod(
        sheet.get(),
        [hovered, moving, &time] {
            for (GlassToggle* toggle : hovered)
                hover(toggle, QPointF(19, 11));
            time.advance(1.0);
            moving->click();
            time.advance(0.11);
        },
        Qt::QueuedConnection);
    sheet->column()->addLayout(grid);
    return sheet;
}

// A capsule button whose background is a lightly accent-tinted glass capsule, painted at whatever
// rectangle the button has, with a label and a trailing arrow symbol laid out inside 16/9 px
// padding.
InteractiveButton* pillButton()
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::capsule());
    button->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        GlassSurface { Shape::capsule(), Palette::accent(), 0.06 }.paint(painter, rect);
    });
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(6);
    row->addWidget(text(QStringLiteral("Get started"), 10.5, Palette::textPrimary(), QFont::DemiBold));
    row->addWidget(new SymbolView(QStringLiteral("arrow.right"), 13, Palette::textPrimary(), SymbolWeight::semibold));
    return button;
}

// A row-style button with a rounded-rectangle highlight and walk-tinted glass; the fixed 200 px
// width plus the trailing stretch keep the icon and label packed to the left.
InteractiveButton* rowButton()
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(12));
    button->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        GlassSurface { Shape::roundedRect(12), Palette::walk(), 0.1 }.paint(painter, rect);
    });
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(new SymbolView(QStringLiteral("figure.walk"), 18, Palette::walk(), SymbolWeight::medium));
    row->addWidget(text(QStringLiteral("Walk · 10 min"), 10.5));
    row->addStretch();
    button->setFixedWidth(200);
    return button;
}

// Lays out a grid with state captions in row 0, shape captions in column 0 and, for each state
// column, a fresh pill and row button so every button keeps its own state.
std::unique_ptr<Sheet> buttonSheet()
{
    auto sheet = std::make_unique<Sheet>(1);
    sheet->column()->addWidget(
        text(QStringLiteral("Interactive buttons"), 13, Palette::textPrimary(), QFont::DemiBold));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(16);
    const QStringList states { QStringLiteral("rest"), QStringLiteral("hover"), QStringLiteral("pressed"),
        QStringLiteral("disabled, hovered") };
    for (int s = 0; s < states.size(); ++s) {
        grid->addWidget(caption(states[s]), 0, s + 1, Qt::AlignHCenter);
        const QList<InteractiveButton*> buttons { pillButton(), rowButton() };
        for (int b = 0; b < buttons.size(); ++b) {
            InteractiveButton* button = buttons[b];
            grid->addWidget(button, b + 1, s + 1);
            // Disabled before its queued hover, so that column shows a disabled button that
            // receives a hover.
            if (s == 3)
                button->setEnabled(false);
            // Queued so it runs after the sheet is shown, when rect() has its final size; column 0
            // gets no event and so shows the resting state.
            QMetaObject::invokeMethod(
                button,
                [button, s] {
                    const QPointF inside = QRectF(button->rect()).center();
                    if (s == 1 || s == 3)
                        hover(button, inside);
                    else if (s == 2)
                        press(button, inside);
                },
                Qt::QueuedConnection);
        }
    }
    grid->addWidget(caption(QStringLiteral("capsule")), 1, 0);
    grid->addWidget(caption(QStringLiteral("radius 12")), 2, 0);
    sheet->column()->addLayout(grid);
    return sheet;
}

// Forces ambient animations on and Reduce Motion off on the sheet so the output does not depend on
// system settings; the caller owns the clocks, and holding them by unique_ptr keeps each clock's
// address stable when the vector grows.
std::unique_ptr<Sheet> awarenessRingSheet(std::vector<std::unique_ptr<ManualAnimationTime>>& times)
{
    auto sheet = std::make_unique<Sheet>(1);
    Environment::setAmbientAnimationsEnabled(sheet.get(), true);
    Environment::setReduceMotionOverride(sheet.get(), false);
    sheet->column()->addWidget(text(QStringLiteral("Awareness ring"), 13, Palette::textPrimary(), QFont::DemiBold));
    const QStringList names { QStringLiteral("fresh"), QStringLiteral("focused"), QStringLiteral("fatigued"),
        QStringLiteral("overloaded") };
    // One progress value per level, from 0 for the first to 1.0 for the last.
    const QList<double> progress { 0.0, 0.45, 0.8, 1.0 };
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    for (int l = 0; l < 4; ++l) {
        // Still: ambient motion off below this ring.
        auto* still = new AwarenessRing(progress[l], Palette::color(level(l)), 120, 6, level(l));
        // Turns ambient motion off for this ring alone while the sheet keeps it on, giving a still
        // reference above each pulsing ring.
        Environment::setAmbientAnimationsEnabled(still, false);
        grid->addWidget(
            captioned(still, QStringLiteral("%1, still, progress %2").arg(names[l]).arg(progress[l])), 0, l);
        // Peak of the pulse: a quarter period into the sine.
        times.push_back(std::make_unique<ManualAnimationTime>(
            1000.0, Date::fromReference(AwarenessRing::pulsePeriod(l) * (1000 + 0.25))));
        auto* peak = new AwarenessRing(progress[l], Palette::color(level(l)), 120, 6, level(l));
        // Each pulsing ring gets its own clock because the peak date depends on that level's pulse
        // period.
        Environment::setTimeSource(peak, times.back().get());
        grid->addWidget(captioned(peak, QStringLiteral("%1, pulse peak").arg(names[l])), 1, l);
    }
    sheet->column()->addLayout(grid);
    return sheet;
}

std::unique_ptr<Sheet> progressRingSheet()
{
    // Uses the fourth level's backdrop; the rings show 0, 25, 60 and 100 % progress, each in its
    // own colour at a fixed 110 px square.
    auto sheet = std::make_unique<Sheet>(3);
    sheet->column()->addWidget(text(QStringLiteral("Progress ring"), 13, Palette::textPrimary(), QFont::DemiBold));
    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    const QList<double> values { 0.0, 0.25, 0.6, 1.0 };
    const QList<QColor> colors { Palette::walk(), Palette::stretch(), Palette::breathe(), Palette::eyes() };
    for (int i = 0; i < values.size(); ++i) {
        auto* ring = new ProgressRing(values[i], 8, colors[i]);
        ring->setFixedSize(110, 110);
        row->addWidget(captioned(ring, QStringLiteral("progress %1").arg(values[i])));
    }
    row->addStretch();
    sheet->column()->addLayout(row);
    return sheet;
}

// Shows a QImage (a template symbol) on a light chip, as a tray might.
class TemplateSwatch : public QWidget {
public:
    // Draws the image into a 20 px square inset 4 px within a 28 px light chip; the 1x and 2x
    // bitmaps are drawn at the same logical size, so the extra detail of the 2x one shows only in
    // the @2x render.
    explicit TemplateSwatch(QImage image)
        : m_image(std::move(image))
    {
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(235, 235, 235));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        painter.drawImage(QRectF(4, 4, 20, 20), m_image);
    }

private:
    QImage m_image;
};

// Every catalogue name goes into an eight-column grid at row i / 8, column i % 8; for example
// index 9 lands at row 1, column 1.
std::unique_ptr<Sheet> symbolSheet()
{
    auto sheet = std::make_unique<Sheet>(1);
    sheet->column()->addWidget(text(QStringLiteral("Symbols"), 13, Palette::textPrimary(), QFont::DemiBold));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const int columns = 8;
    const QStringList& names = SymbolCatalog::names();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QWidget;
        cell->setFixedWidth(96);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new SymbolView(names[i], 22, Palette::textPrimary()), 0, Qt::AlignHCenter);
        auto* name = caption(names[i]);
        QFont font = name->font();
        font.setPointSizeF(6.5);
        name->setFont(font);
        column->addWidget(name, 0, Qt::AlignHCenter);
        grid->addWidget(cell, i / columns, i % columns);
    }
    sheet->column()->addLayout(grid);

    sheet->column()->addWidget(caption(QStringLiteral("weights, ultraLight to black")));
    auto* weights = new QHBoxLayout;
    weights->setSpacing(8);
    // Iterates every SymbolWeight from 0 up to black inclusive, which assumes the enum's values
    // run contiguously from 0 with black last.
    for (int w = 0; w <= static_cast<int>(SymbolWeight::black); ++w)
        weights->addWidget(
            new SymbolView(QStringLiteral("figure.run"), 26, Palette::accent(), static_cast<SymbolWeight>(w)));
    for (int w = 0; w <= static_cast<int>(SymbolWeight::black); ++w)
        weights->addWidget(
            new SymbolView(QStringLiteral("circle.dotted"), 26, Palette::fresh(), static_cast<SymbolWeight>(w)));
    weights->addStretch();
    sheet->column()->addLayout(weights);

    sheet->column()->addWidget(caption(QStringLiteral("status item templates, 20 pt bold (1x and 2x bitmaps)")));
    auto* tray = new QHBoxLayout;
    tray->setSpacing(8);
    for (const char* name : { "circle.dotted", "circle", "circle.bottomhalf.filled", "exclamationmark.circle.fill",
             "figure.walk", "figure.run", "figure.flexibility", "drop.fill", "eye.fill", "wind" }) {
        // Each listed symbol is shown twice, side by side: the cache's 1x bitmap and then its 2x
        // bitmap.
        tray->addWidget(new TemplateSwatch(MenuBarSymbolImageCache::image(QLatin1String(name), 1.0)));
        tray->addWidget(new TemplateSwatch(MenuBarSymbolImageCache::image(QLatin1String(name), 2.0)));
    }
    tray->addStretch();
    sheet->column()->addLayout(tray);
    return sheet;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Defaults to a folder named "gallery" relative to the working directory; mkpath also succeeds
    // when the folder already exists.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    // Hover and press feedback shows at its settled values; the timed cases use their own clocks.
    AnimationSettings::setInstant(true);

    bool ok = true;
    // The temporary sheet lives until the end of the full expression, so it is destroyed only
    // after save returns; each result is ANDed in so one failure does not stop later sheets.
    ok &= save(glassSheet().get(), folder, QStringLiteral("glass"));
    {
        // Declared before the sheet, so the clock is destroyed after the sheet whose lambda holds
        // a reference to it.
        ManualAnimationTime time;
        // Instant animation is switched off only while the toggle sheet is built and saved, so its
        // ease-out follows the manual clock, and is switched back on afterwards.
        AnimationSettings::setInstant(false);
        auto sheet = toggleSheet(time);
        ok &= save(sheet.get(), folder, QStringLiteral("toggle"));
        AnimationSettings::setInstant(true);
    }
    ok &= save(buttonSheet().get(), folder, QStringLiteral("buttons"));
    {
        // Declared before the sheet so the clocks outlive the rings that read them.
        std::vector<std::unique_ptr<ManualAnimationTime>> times;
        auto sheet = awarenessRingSheet(times);
        ok &= save(sheet.get(), folder, QStringLiteral("awareness-ring"));
    }
    ok &= save(progressRingSheet().get(), folder, QStringLiteral("progress-ring"));
    ok &= save(symbolSheet().get(), folder, QStringLiteral("symbols"));
    ok &= saveVisual2Gallery(folder);
    ok &= saveOverflowGallery(folder);
    if (ok)
        std::printf("gallery: written to %s\n", qPrintable(folder.absolutePath()));
    // Exits with 1 if any image, including those from the two extra galleries, failed to write.
    return ok ? 0 : 1;
}
