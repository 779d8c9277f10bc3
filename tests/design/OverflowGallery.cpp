/*
 * Renders a sheet of the components that paint beyond their layout size, each held at the frame
 * where it reaches furthest, and saves it as PNG at 1x and 2x. Sheet lays out cells in a grid.
 * Each cell holds a LayoutSquare fixed to the component's layout size, whose dotted outline shows
 * how far the drawing spills, with a caption beneath it. saveOverflowGallery drives every
 * animation by hand: one clock for the sheet and one per hover icon. All clocks are moved to their
 * peak dates only after the sheet is shown and the style and hover changes are applied.
 */
#include "OverflowGallery.h"

#include "ManualAnimationTime.h"
#include "design/AwarenessRing.h"
#include "design/CharacterHoverIcon.h"
#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/HeroMarkGraphic.h"
#include "design/LottieView.h"
#include "design/Palette.h"
#include "design/PlayfulHoverIcon.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

QLabel* galleryLabel(const QString& text, double pointSize, const QColor& color)
{
    // The caption's colour goes through the palette's WindowText role, which QLabel uses for its
    // text.
    auto* label = new QLabel(text);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Exactly the layout size of what it holds, outlined faintly, so the picture shows how far the
// drawing reaches past the square a layout gives it.
class LayoutSquare : public QWidget {
public:
    LayoutSquare(QSize size, QWidget* content)
    {
        // Content is reparented and stretched over the square, so its widget rect is exactly the
        // layout size and anything drawn outside it is overflow.
        setFixedSize(size);
        content->setParent(this);
        content->setGeometry(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A zero-width pen is cosmetic, one device pixel at any scale; the half-point inset keeps
        // the line inside the rect.
        QPen pen(QColor::fromRgbF(1, 1, 1, 0.25f), 0);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

class Sheet : public QWidget {
public:
    Sheet()
    {
        // Opaque painting is declared because paintEvent fills the whole rect with the page
        // colour.
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(40, 40, 40, 30);
        m_grid->setHorizontalSpacing(56);
        m_grid->setVerticalSpacing(56);
    }

    void add(int row, int column, QSize layoutSize, QWidget* content, const QString& caption)
    {
        // Each cell stacks the layout square and its caption 30 points apart; adding the cell to
        // the grid makes the sheet own it and all its children.
        auto* cell = new QWidget;
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(30);
        layout->addWidget(new LayoutSquare(layoutSize, content), 0, Qt::AlignHCenter | Qt::AlignVCenter);
        layout->addWidget(galleryLabel(caption, 8, Palette::textSecondary()), 0, Qt::AlignHCenter);
        m_grid->addWidget(cell, row, column, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.07f, 0.08f, 0.10f));
    }

private:
    QGridLayout* m_grid { nullptr };
};

}

bool saveOverflowGallery(const QDir& folder)
{
    // Every component at its widest frame, in a square no larger than its layout size (dotted).
    ManualAnimationTime clock(300.0, Date::fromReference(1000));
    Sheet sheet;
    // Clock and motion settings are placed on the sheet; the loop below gives each hover icon a
    // clock of its own.
    Environment::setTimeSource(&sheet, &clock);
    Environment::setReduceMotionOverride(&sheet, false);
    Environment::setAmbientAnimationsEnabled(&sheet, true);

    // Built at scale 1.0 and switched to 1.25 only after the sheet is shown; the phase label is
    // placed in the same grid cell, so it sits over the ring.
    auto* breathing = new LottieView(LottieView::Style::breathing(1.0, 4.0));
    auto* phase = galleryLabel(QStringLiteral("Breathe in"), 8.5, Palette::textSecondary());
    phase->setAlignment(Qt::AlignCenter);
    auto* breathingFrame = new QWidget;
    auto* stack = new QGridLayout(breathingFrame);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(breathing, 0, 0);
    stack->addWidget(phase, 0, 0);
    sheet.add(0, 0, QSize(100, 100), breathingFrame, QStringLiteral("breathing ring · scale 1.25 · 100 × 100"));

    auto* ring = new AwarenessRing(0.62, Palette::overloaded(), 120, 6, CognitiveLoadLevel::overloaded);
    sheet.add(0, 1, QSize(120, 120), ring, QStringLiteral("awareness ring · overloaded · pulse peak"));
    // A 120-point mark inside a 96-point square, so its drawing is larger than the space the
    // layout gives it.
    auto* flat = new HeroMarkGraphic(120, true, HeroMarkStyle::flat);
    sheet.add(0, 2, QSize(96, 96), flat, QStringLiteral("flat mark 120 in 96 · pulse peak"));
    auto* neon = new HeroMarkGraphic(90, true, HeroMarkStyle::neonTube);
    sheet.add(0, 3, QSize(90, 90), neon, QStringLiteral("neon mark 90 · pulse peak"));

    // The icons all at the top of their beat and bob (each on its own clock).
    std::vector<std::unique_ptr<ManualAnimationTime>> clocks;
    struct Icon {
        PlayfulHoverMotion motion;
        SymbolFont font;
        std::optional<double> frame;
        Date date;
        const char* caption;
    };
    // bob × (300 + 0.25) is 300¼ periods of this length, the same date OverflowTests uses for the
    // coach at the top of its bob.
    const double bob = 2 * std::numbers::pi / 2.41660973353061;
    // Heart and shield dates are 1000 whole beat periods plus the a3 fraction of one, the peak
    // their captions name.
    const Icon icons[] = {
        { PlayfulHoverMotion::personality(MessagePersonality::friend_), SymbolFont { 22 }, 18.0,
            Date::fromReference(HoverBeat::heart.period * (1000 + HoverBeat::heart.a3)),
            "heart 22 pt in 18 · beat peak" },
        { PlayfulHoverMotion::sensitivity(SensitivityPreset::strict), SymbolFont { 22 }, 18.0,
            Date::fromReference(HoverBeat::shield.period * (1000 + HoverBeat::shield.a3)),
            "shield 22 pt in 18 · beat peak" },
        { PlayfulHoverMotion::personality(MessagePersonality::coach), SymbolFont { 13 }, std::nullopt,
            Date::fromReference(bob * (300 + 0.25)), "coach 13 pt, no frame · arrow at top" },
        { PlayfulHoverMotion::breathe(), SymbolFont { 15, SymbolWeight::medium }, 16.0, Date::fromReference(1000),
            "breathe 15 pt in 16 · 1.08" },
    };
    std::vector<PlayfulHoverIcon*> hovered;
    int column = 0;
    for (const Icon& icon : icons) {
        auto* view = new PlayfulHoverIcon(QStringLiteral("drop.fill"), false, icon.motion,
            PlayfulHoverIntensity::normal, icon.font, Palette::accent(), icon.frame);
        // The clocks vector owns every icon clock and lives until the renders below are done.
        clocks.push_back(std::make_unique<ManualAnimationTime>(300.0, icon.date));
        Environment::setTimeSource(view, clocks.back().get());
        // The square is the icon's own sizeHint, exactly what a layout would reserve for it.
        sheet.add(1, column++, view->sizeHint(), view, QString::fromUtf8(icon.caption));
        hovered.push_back(view);
    }

    // Layout, show and one event pass come before the style, hover and clock changes, so those
    // changes reach widgets that are already laid out.
    sheet.adjustSize();
    sheet.show();
    QApplication::processEvents();
    breathing->setStyle(LottieView::Style::breathing(1.25, 4.0));
    for (PlayfulHoverIcon* icon : hovered)
        icon->setHovering(true);
    clock.advance(HeroMarkGraphic::pulseHalfCycle);
    // The shared clock then moves to a quarter period past 1000 whole pulse periods of the
    // awareness ring, as taken from pulsePeriod(3).
    clock.setDate(Date::fromReference(AwarenessRing::pulsePeriod(3) * (1000 + 0.25)));
    // The breathing icon peaks after one half cycle.
    for (auto& iconClock : clocks)
        iconClock->advance(1.25);
    // The coach clock and the heart and shield clocks are put back on their peak dates, so the
    // 1.25 advance remains only for the breathe icon.
    clocks[2]->setDate(Date::fromReference(bob * (300 + 0.25)));
    for (size_t i = 0; i < 2; ++i)
        clocks[i]->setDate(icons[i].date);

    bool ok = true;
    // The image is scale times larger in pixels and carries that device pixel ratio, so the sheet
    // paints in points at both sizes; a failed save is logged and the other scale is still tried.
    for (int scale : { 1, 2 }) {
        QImage image(sheet.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        sheet.render(&image);
        const QString file = folder.filePath(QStringLiteral("overflow-worst-frames@%1x.png").arg(scale));
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}
