/*
 * Renders a set of design components into PNG snapshots at 1x and 2x so they can be inspected by
 * eye. Each save function builds a Sheet (a dark grid of captioned cells) or a bare widget, and
 * attaches a ManualAnimationTime clock through Environment so motion stops at a chosen instant. It
 * then shows the widget, starts any hover or pulse states, advances the clock and passes the
 * result to write. saveVisual2Gallery runs every page with instant animation turned off and
 * restores the caller's setting afterwards. Results are combined with &=, so one failed page does
 * not stop the others from being written.
 */
#include "Visual2Gallery.h"

#include "ManualAnimationTime.h"
#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/HeroMarkGraphic.h"
#include "design/LottieView.h"
#include "design/MonitoredAppIconProvider.h"
#include "design/MonitoredAppIconView.h"
#include "design/Palette.h"
#include "design/PlayfulHoverIcon.h"
#include "design/PopoverAdaptiveScroll.h"
#include "design/PopoverScrollArea.h"
#include "design/PopoverTabScroll.h"
#include "design/SorvaneBackground.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

bool write(QWidget& widget, const QDir& folder, const QString& name, const QColor& background = Qt::black)
{
    widget.show();
    QApplication::processEvents();
    bool ok = true;
    for (int scale : { 1, 2 }) {
        QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(background);
        widget.render(&image);
        const QString file = folder.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale));
        if (!image.save(file)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            ok = false;
        }
    }
    return ok;
}

// A window that lets ambient motion run on a clock the gallery sets.
struct MotionScope {
    // Declared before window, so the window is destroyed before the clock because members are
    // destroyed in reverse order of declaration.
    ManualAnimationTime clock;
    QWidget window;

    // All three settings are attached to the window, so a child created under it (as in saveMoods)
    // is shown and rendered through this window.
    explicit MotionScope(QSize size)
    {
        window.resize(size);
        Environment::setTimeSource(&window, &clock);
        Environment::setAmbientAnimationsEnabled(&window, true);
        Environment::setReduceMotionOverride(&window, false);
    }
};

// A dark sheet with a grid of captioned cells.
class Sheet : public QWidget {
public:
    Sheet()
    {
        // Tells Qt that paintEvent covers every pixel itself, which it does by filling the whole
        // rect.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The layout is parented to the sheet, so the sheet owns it and every cell added through
        // it.
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(20, 18, 20, 18);
        m_grid->setHorizontalSpacing(22);
        m_grid->setVerticalSpacing(14);
    }

    // Wraps content in a cell with an 8 pt caption centred below it. Once the cell is in the grid,
    // the sheet owns the cell, the content and the label. Placing two widgets at the same row and
    // column is not guarded against.
    void add(int row, int column, QWidget* content, const QString& caption)
    {
        auto* cell = new QWidget;
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(content, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        auto* label = new QLabel(caption);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Palette::textSecondary());
        label->setPalette(palette);
        layout->addWidget(label, 0, Qt::AlignHCenter);
        m_grid->addWidget(cell, row, column);
    }

protected:
    // Solid dark backdrop behind all the cells; the cells themselves do not fill their background.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.07f, 0.08f, 0.10f));
    }

private:
    QGridLayout* m_grid { nullptr };
};

// adjustSize sizes the sheet to its grid's size hint first; without it the render would use
// whatever size the widget happened to have.
bool writeSheet(Sheet& sheet, const QDir& folder, const QString& name)
{
    sheet.adjustSize();
    return write(sheet, folder, name);
}

bool saveHoverIcons(const QDir& folder)
{
    // Every icon at rest, then hovered at a chosen moment: the clock starts at a date whose beat
    // and bob sit mid-swing.
    ManualAnimationTime clock(200.0, Date::fromReference(7.5e8 + 0.2));
    // The sheet is the widget the clock and the reduce-motion setting are attached to, and every
    // icon below sits inside it.
    Sheet sheet;
    Environment::setTimeSource(&sheet, &clock);
    Environment::setReduceMotionOverride(&sheet, false);
    struct Entry {
        PlayfulHoverMotion motion;
        PlayfulHoverIntensity intensity;
        const char* symbol;
        const char* caption;
    };
    const Entry entries[] = {
        { PlayfulHoverMotion::personality(MessagePersonality::coach), PlayfulHoverIntensity::normal, "", "coach" },
        { PlayfulHoverMotion::personality(MessagePersonality::scientist), PlayfulHoverIntensity::normal, "",
            "scientist" },
        { PlayfulHoverMotion::personality(MessagePersonality::friend_), PlayfulHoverIntensity::normal, "", "friend" },
        { PlayfulHoverMotion::personality(MessagePersonality::stoic), PlayfulHoverIntensity::normal, "", "stoic" },
        { PlayfulHoverMotion::sensitivity(SensitivityPreset::gentle), PlayfulHoverIntensity::normal, "", "gentle" },
        { PlayfulHoverMotion::sensitivity(SensitivityPreset::balanced), PlayfulHoverIntensity::normal, "", "balanced" },
        { PlayfulHoverMotion::sensitivity(SensitivityPreset::strict), PlayfulHoverIntensity::normal, "", "strict" },
        { PlayfulHoverMotion::breathe(), PlayfulHoverIntensity::normal, "figure.walk", "breathe" },
        { PlayfulHoverMotion::inferred(), PlayfulHoverIntensity::gentle, "drop.fill", "gentle" },
        { PlayfulHoverMotion::personality(MessagePersonality::coach), PlayfulHoverIntensity::whisper,
            "arrow.triangle.2.circlepath", "whisper" },
    };
    // The second-row copies, which are switched to hovering only after the sheet is on screen.
    std::vector<PlayfulHoverIcon*> hovered;
    int column = 0;
    for (const Entry& entry : entries) {
        // Each entry fills one column: row 0 stays at rest, and row 1 is the same icon captioned
        // "·hover" and hovered later.
        for (int row = 0; row < 2; ++row) {
            auto* icon = new PlayfulHoverIcon(QString::fromLatin1(entry.symbol), false, entry.motion, entry.intensity,
                SymbolFont { 22 }, Palette::textPrimary(), 30.0);
            sheet.add(row, column, icon, QString::fromLatin1(entry.caption) + (row == 0 ? "" : " ·hover"));
            if (row == 1)
                hovered.push_back(icon);
        }
        ++column;
    }
    // Laid out, shown and flushed before hovering starts, so the hover motion begins from the
    // clock's current time on a visible widget.
    sheet.adjustSize();
    sheet.show();
    QApplication::processEvents();
    for (PlayfulHoverIcon* icon : hovered)
        icon->setHovering(true);
    // Past the first half swing of every loop: breathe at its peak (1.25 s), sway near it,
    // rotations part way round.
    clock.advance(1.25);
    return writeSheet(sheet, folder, QStringLiteral("hover-icons"));
}

bool saveMarks(const QDir& folder)
{
    // Unlike the hover page, this clock uses no start date and only the mark timing matters.
    ManualAnimationTime clock(300.0);
    Sheet sheet;
    Environment::setTimeSource(&sheet, &clock);
    std::vector<HeroMarkGraphic*> pulsing;
    int column = 0;
    // Each style takes two columns: flat uses columns 0–1 and neon tube uses 2–3. Row 0 shows a
    // 140 pt mark at rest and pulsing, and row 1 shows the 40 pt and 18 pt sizes.
    for (HeroMarkStyle style : { HeroMarkStyle::flat, HeroMarkStyle::neonTube }) {
        const QString name = style == HeroMarkStyle::flat ? QStringLiteral("flat") : QStringLiteral("neon tube");
        sheet.add(0, column, new HeroMarkGraphic(140, false, style), name + QStringLiteral(" · rest"));
        auto* pulse = new HeroMarkGraphic(140, false, style);
        pulsing.push_back(pulse);
        sheet.add(0, column + 1, pulse, name + QStringLiteral(" · pulse"));
        sheet.add(1, column, new HeroMarkGraphic(40, false, style), name + QStringLiteral(" · 40 pt"));
        sheet.add(1, column + 1, new HeroMarkGraphic(18, false, style), name + QStringLiteral(" · 18 pt"));
        column += 2;
    }
    // Icon mode gets a row of its own under the flat columns.
    sheet.add(2, 0, new NeonTubeMarkGraphic(140, false, true), QStringLiteral("neon · icon mode"));
    sheet.adjustSize();
    sheet.show();
    // Pulsing starts after show, and the clock then advances exactly one pulseHalfCycle so the
    // capture lands at that point of the pulse.
    for (HeroMarkGraphic* mark : pulsing)
        mark->setPulsing(true);
    clock.advance(HeroMarkGraphic::pulseHalfCycle);
    return writeSheet(sheet, folder, QStringLiteral("marks"));
}

bool saveIllustrations(const QDir& folder)
{
    ManualAnimationTime clock(400.0);
    Sheet sheet;
    Environment::setTimeSource(&sheet, &clock);
    Environment::setReduceMotionOverride(&sheet, false);
    // Row 0 holds three breathing views; only the middle one moves, on its own clock.
    auto* rest = new LottieView(LottieView::Style::breathing(1.0, 4.0));
    rest->setFixedSize(120, 120);
    sheet.add(0, 0, rest, QStringLiteral("breathing · 1.0"));
    // Half way through a 4 s breath from 0.7 to 1.3, on a clock of its own.
    ManualAnimationTime breathClock(400.0);
    auto* inhaleBox = new QWidget;
    // Attached to the box rather than to the view, so the second clock can advance 2 s while the
    // sheet's clock advances 5 s.
    Environment::setTimeSource(inhaleBox, &breathClock);
    auto* inhaleLayout = new QHBoxLayout(inhaleBox);
    inhaleLayout->setContentsMargins(0, 0, 0, 0);
    auto* inhale = new LottieView(LottieView::Style::breathing(0.7, 4.0));
    inhale->setFixedSize(120, 120);
    inhaleLayout->addWidget(inhale);
    sheet.add(0, 1, inhaleBox, QStringLiteral("breathing · 0.7 → 1.3, 2 s of 4"));
    // Captioned only by its scale; the second argument is passed as it stands.
    auto* small = new LottieView(LottieView::Style::breathing(0.6, 0.0));
    small->setFixedSize(120, 120);
    sheet.add(0, 2, small, QStringLiteral("breathing · 0.6"));

    auto* still = new LottieView(LottieView::Style::clouds());
    still->setFixedSize(110, 40);
    sheet.add(1, 0, still, QStringLiteral("clouds · still"));
    // Ambient animation is enabled on this box and not on the sheet, which is what separates the
    // "drifting" cell from the "still" one beside it.
    auto* driftBox = new QWidget;
    Environment::setAmbientAnimationsEnabled(driftBox, true);
    auto* driftLayout = new QHBoxLayout(driftBox);
    driftLayout->setContentsMargins(0, 0, 0, 0);
    auto* drift = new LottieView(LottieView::Style::clouds());
    drift->setFixedSize(110, 40);
    driftLayout->addWidget(drift);
    sheet.add(1, 1, driftBox, QStringLiteral("clouds · drifting, 5 s"));
    sheet.adjustSize();
    sheet.show();
    // The style changes from 0.7 to 1.3 only after show, so the view moves between the two, and
    // breathClock then advances 2 s into that change.
    inhale->setStyle(LottieView::Style::breathing(1.3, 4.0));
    breathClock.advance(2.0);
    // Matches the "5 s" in the drifting caption.
    clock.advance(5.0);
    return writeSheet(sheet, folder, QStringLiteral("illustrations"));
}

// Icons found by an imaginary provider: one installed app, one shipped picture, one unknown.
class GalleryIconProvider final : public MonitoredAppIconProvider {
public:
    // Only "org.example.Editor" produces an image; any other identifier completes with nullopt,
    // which leads to the placeholder row. The answer is synchronous: a 128 px blue gradient with
    // three white strokes, stored in the shared cache before the completion runs.
    void image(const QString& bundleIdentifier, Completion completion) override
    {
        if (bundleIdentifier != QLatin1String("org.example.Editor")) {
            completion(std::nullopt);
            return;
        }
        QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, 128);
        fill.setColorAt(0, QColor(90, 160, 250));
        fill.setColorAt(1, QColor(40, 80, 200));
        painter.fillRect(icon.rect(), fill);
        painter.setPen(QPen(Qt::white, 10));
        painter.drawLine(34, 44, 94, 44);
        painter.drawLine(34, 64, 94, 64);
        painter.drawLine(34, 84, 74, 84);
        painter.end();
        // The cache is shared across the process, which is why saveAppIcons clears it after
        // writing.
        MonitoredAppIconCache::shared().insert(bundleIdentifier, icon);
        completion(icon);
    }
};

bool saveAppIcons(const QDir& folder)
{
    GalleryIconProvider provider;
    Sheet sheet;
    int column = 0;
    // Three sizes, one column each. The third argument is 22% of the size, e.g. 8.8 for 40. Row 0
    // asks for the known bundle and row 1 for an unknown one.
    for (double size : { 24.0, 40.0, 64.0 }) {
        sheet.add(0, column,
            new MonitoredAppIconView(QStringLiteral("org.example.Editor"), size, size * 0.22, &provider),
            QStringLiteral("icon · %1 pt").arg(size));
        sheet.add(1, column,
            new MonitoredAppIconView(QStringLiteral("org.example.Missing"), size, size * 0.22, &provider),
            QStringLiteral("placeholder · %1 pt").arg(size));
        ++column;
    }
    const bool ok = writeSheet(sheet, folder, QStringLiteral("app-icons"));
    // Removes the icon the provider inserted, so later users of the shared cache do not find the
    // gallery's image.
    MonitoredAppIconCache::shared().clear();
    return ok;
}

// A column of rows standing in for a tab's content.
class RowsContent final : public QWidget {
public:
    // Each row takes a 30 px slot, so 10 rows ask for 300 px and 30 rows for 900 px, the heights
    // the scroll captions quote.
    explicit RowsContent(int rows)
        : m_rows(rows)
    {
    }

    QSize sizeHint() const override { return { 300, m_rows * 30 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_rows; ++i) {
            // A 22 px bar inset 4 px from the top of its 30 px slot and 8 px from each side, with
            // the label indented 10 px inside it.
            const QRectF row(8, i * 30 + 4, width() - 16, 22);
            painter.setPen(Qt::NoPen);
            // Even rows (i % 2 == 0) get the brighter 0.09 alpha, so the first row is the lighter
            // one.
            painter.setBrush(QColor::fromRgbF(1, 1, 1, i % 2 ? 0.05f : 0.09f));
            painter.drawRoundedRect(row, 6, 6);
            painter.setPen(Palette::textSecondary());
            painter.drawText(row.adjusted(10, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Row %1").arg(i + 1));
        }
    }

private:
    int m_rows;
};

bool saveScrollContainers(const QDir& folder)
{
    Sheet sheet;
    auto* shortTab = new PopoverTabScroll(new RowsContent(10));
    // Each tab is fixed to its own size hint height, so the tab decides how much of its content it
    // shows.
    shortTab->setFixedSize(300, shortTab->sizeHint().height());
    sheet.add(0, 0, shortTab, QStringLiteral("tab · 300 pt content"));
    auto* longTab = new PopoverTabScroll(new RowsContent(30));
    longTab->setFixedSize(300, longTab->sizeHint().height());
    sheet.add(0, 1, longTab, QStringLiteral("tab · 900 pt content, scrolled"));
    // Both adaptive containers are capped at PopoverTabScroll::maxHeight: 14 rows (420 px) are
    // captioned as fitting and 20 rows (600 px) as scrolling.
    auto* fits = new PopoverAdaptiveScroll(PopoverTabScroll::maxHeight, new RowsContent(14));
    fits->setFixedSize(300, PopoverTabScroll::maxHeight);
    sheet.add(0, 2, fits, QStringLiteral("adaptive · 420 pt fits"));
    auto* scrolls = new PopoverAdaptiveScroll(PopoverTabScroll::maxHeight, new RowsContent(20));
    scrolls->setFixedSize(300, PopoverTabScroll::maxHeight);
    sheet.add(0, 3, scrolls, QStringLiteral("adaptive · 600 pt scrolls"));
    sheet.adjustSize();
    sheet.show();
    // Layout must finish first, because QScrollBar::setValue clamps to the current range, and
    // before layout that range may still be empty.
    QApplication::processEvents();
    longTab->scrollArea()->verticalScrollBar()->setValue(200);
    scrolls->scrollArea()->verticalScrollBar()->setValue(122);
    return writeSheet(sheet, folder, QStringLiteral("popover-scroll"));
}

bool saveMoods(const QDir& folder)
{
    bool ok = true;
    const QSize size(620, 480);
    // Each mood writes two files: the still backdrop, and a breathing one inside a fresh
    // MotionScope whose clock starts anew for that mood.
    for (FocusMood mood : allFocusMoods) {
        const QString name = QString::fromLatin1(debugName(mood));
        // Still, as the prompt hero shows it.
        SorvaneBackground still(mood, false);
        still.resize(size);
        ok &= write(still, folder, QStringLiteral("mood-%1").arg(name));

        // Breathing, 8 s after it came on screen: waves drifted, rings swelling, glow pulsing.
        MotionScope scope(size);
        // Parented to the scope's window, which owns it and destroys it with the scope at the end
        // of the iteration. The window is what gets rendered.
        auto* breathing = new SorvaneBackground(mood, true, std::nullopt, &scope.window);
        breathing->resize(size);
        scope.window.show();
        scope.clock.advance(8.0);
        ok &= write(scope.window, folder, QStringLiteral("mood-%1-breathing-8s").arg(name));
    }
    // A single extra variant: sunrise given Palette::fatigued() where the loop passes no third
    // argument.
    SorvaneBackground amber(FocusMood::sunrise, false, Palette::fatigued());
    amber.resize(size);
    ok &= write(amber, folder, QStringLiteral("mood-sunrise-amber"));
    return ok;
}

}

bool saveVisual2Gallery(const QDir& folder)
{
    // These pages set their own clocks; transitions run on them rather than completing at once.
    const bool instant = AnimationSettings::instant();
    AnimationSettings::setInstant(false);
    bool ok = true;
    ok &= saveMoods(folder);
    ok &= saveHoverIcons(folder);
    ok &= saveMarks(folder);
    ok &= saveIllustrations(folder);
    ok &= saveAppIcons(folder);
    ok &= saveScrollContainers(folder);
    AnimationSettings::setInstant(instant);
    return ok;
}
