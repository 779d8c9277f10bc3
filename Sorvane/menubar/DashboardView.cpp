/*
 * Builds the popover's Now tab inside a scroll limited to maxHeight. The content is laid out as
 * one column: the date, the paused card, the awareness ring with its texts, the prompt slot, and a
 * 2×3 grid of break tiles. Each AppState change signal is routed to a refresh method that re-reads
 * the state and rewrites only its own widgets. The constructor calls every refresh once after
 * building, so the view starts in the current state. Clicks go straight back to AppState actions.
 * The view keeps only m_promptID, to tell a new prompt from the one already shown, and the date's
 * waiting flag.
 */
#include "menubar/DashboardView.h"

#include "app/AppState.h"
#include "design/AccessibleGroup.h"
#include "design/AwarenessRing.h"
#include "design/CharacterHoverIconView.h"
#include "design/Formatters.h"
#include "design/GenericHoverIcon.h"
#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "design/PopoverAdaptiveScroll.h"
#include "design/PopoverScrollArea.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "menubar/DashboardPromptSlot.h"
#include "menubar/PopoverContentFactory.h"
#include "menubar/PopoverFonts.h"
#include "model/Clock.h"
#include "model/L10n.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int ringSize = 120;
constexpr int ringLineWidth = 6;

// The paused card's faint rounded background.
class CardBackground final : public QWidget {
public:
    explicit CardBackground(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 12), Palette::glassFill());
    }
};

// The new column's layout comes back through the reference argument; it has no margins, and its
// box is only a plain container.
QWidget* transparentColumn(QWidget* parent, QVBoxLayout*& layout, int spacing)
{
    auto* box = new QWidget(parent);
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

}

DashboardView::DashboardView(
    AppState& appState, const Clock& clock, const PopoverContentFactory& factory, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_clock(clock)
    , m_factory(factory)
{
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 16, 16, 12);
    // The prompt's slot holds the space under its card itself, so that an empty one takes no room.
    m_column->setSpacing(0);
    m_column->addWidget(buildStatusSection());
    // This fixed 32 px sits above the slot, and the slot holds the matching 32 px below its card.
    // With no prompt, the status section and the tiles are 32 px apart; with a card at rest, there
    // are 32 px on each side of it.
    m_column->addSpacing(DashboardPromptSlot::gap);
    // The slot is a child of the content, the same parent the prompt cards get, so that a card can
    // pass over the status section as it enters.
    m_promptSlot = new DashboardPromptSlot(m_content);
    m_column->addWidget(m_promptSlot);
    m_column->addWidget(buildStartSection());

    m_scroll = new PopoverAdaptiveScroll(maxHeight, m_content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // Both pause signals lead to the same refresh, because the card depends on both the flag and
    // the end time.
    connect(&m_appState, &AppState::isMonitoringPausedChanged, this, &DashboardView::refreshPaused);
    connect(&m_appState, &AppState::monitoringPausedUntilChanged, this, &DashboardView::refreshPaused);
    connect(&m_appState, &AppState::cognitiveLoadChanged, this, &DashboardView::refreshLoad);
    connect(&m_appState, &AppState::dashboardTitleChanged, this, &DashboardView::refreshTexts);
    connect(&m_appState, &AppState::dashboardSubtitleChanged, this, &DashboardView::refreshTexts);
    connect(&m_appState, &AppState::activePromptChanged, this, &DashboardView::refreshPrompt);
    // The initial pass runs only after every widget exists; each refresh assumes its labels are
    // already built.
    refreshDate();
    refreshPaused();
    refreshLoad();
    refreshTexts();
    refreshPrompt();
}

QWidget* DashboardView::buildStatusSection()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = transparentColumn(m_content, column, 16);

    m_date = PopoverFonts::label(QString(), 11, QFont::Medium, Palette::textTertiary(), section, 0.3);
    m_date->setAlignment(Qt::AlignCenter);
    column->addWidget(m_date);

    m_pausedCard = buildPausedCard();
    column->addWidget(m_pausedCard);

    // The ring and its two texts are read as one element: the title, a space and the subtitle.
    m_awarenessGroup = new AccessibleGroup(section);
    auto* awareness = new QVBoxLayout(m_awarenessGroup);
    awareness->setContentsMargins(0, 0, 0, 0);
    awareness->setSpacing(14);
    // It starts at zero progress with the fresh tint; refreshLoad sets the real values straight
    // away.
    m_ring = new AwarenessRing(0, Palette::fresh(), ringSize, ringLineWidth, CognitiveLoadLevel::fresh);
    // The ring lays out its 120 px; its halo and glow draw over the neighbours' spacing.
    awareness->addWidget(m_ring, 0, Qt::AlignHCenter);
    QVBoxLayout* texts = nullptr;
    QWidget* textBox = transparentColumn(m_awarenessGroup, texts, 6);
    m_title = PopoverFonts::label(QString(), 18, QFont::DemiBold, Palette::textPrimary(), textBox);
    m_subtitle = PopoverFonts::label(QString(), 13, QFont::Normal, Palette::textSecondary(), textBox);
    // Both texts wrap and align to the top, so a long headline grows downward instead of widening
    // the popover.
    for (QLabel* label : { m_title, m_subtitle }) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    awareness->addWidget(textBox);
    column->addWidget(m_awarenessGroup);
    return section;
}

QWidget* DashboardView::buildPausedCard()
{
    // This card is hidden whenever pausedDetail returns nothing; see refreshPaused.
    auto* card = new CardBackground(m_content);
    card->setObjectName(QStringLiteral("pausedCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(
        new SymbolView(QStringLiteral("pause.circle.fill"), 20, Palette::accent(), SymbolWeight::medium, card));
    QVBoxLayout* lines = nullptr;
    QWidget* textBox = transparentColumn(card, lines, 2);
    lines->addWidget(PopoverFonts::label(
        L10n::text("Monitoring paused", "Monitoring paused"), 13, QFont::DemiBold, Palette::textPrimary(), textBox));
    m_pausedDetail = PopoverFonts::label(QString(), 11, QFont::Normal, Palette::textSecondary(), textBox);
    m_pausedDetail->setWordWrap(true);
    lines->addWidget(m_pausedDetail);
    row->addWidget(textBox, 1);

    m_resume = new InteractiveButton(InteractiveHighlightShape::roundedRect(8), card);
    m_resume->setObjectName(QStringLiteral("resumeButton"));
    m_resume->setAccessibleName(L10n::text("Resume monitoring", "Resume monitoring"));
    auto* label = new QHBoxLayout(m_resume);
    label->setContentsMargins(10, 6, 10, 6);
    label->addWidget(
        PopoverFonts::label(L10n::text("Resume", "Resume"), 12, QFont::DemiBold, Palette::accent(), m_resume));
    InteractiveButton* resume = m_resume;
    // The background reads the hover state at each paint, so the fill goes from 0.1 to 0.18
    // opacity; the hoverChanged connection below asks for that repaint.
    m_resume->setBackgroundPainter([resume](QPainter& painter, const QRectF& rect) {
        const bool hovered = resume->chrome() && resume->chrome()->isHovering();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(rect, 8), withOpacity(Palette::accent(), hovered ? 0.18 : 0.1));
    });
    connect(m_resume->chrome(), &InteractiveButtonChrome::hoverChanged, m_resume, [resume] { resume->update(); });
    // The click only asks AppState to resume; the card disappears through refreshPaused once
    // AppState reports the change.
    connect(m_resume, &QAbstractButton::clicked, this, [this] { m_appState.resumeMonitoring(); });
    row->addWidget(m_resume, 0, Qt::AlignVCenter);
    return card;
}

QWidget* DashboardView::buildStartSection()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = transparentColumn(m_content, column, 12);
    // The heading is upper-cased after translation, so each locale gets its own capitals.
    auto* heading = PopoverFonts::label(L10n::text("Start recovery", "Start recovery").toUpper(), 10, QFont::DemiBold,
        Palette::textTertiary(), section, 0.3);
    column->addWidget(heading);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Index / 2 gives the row and index % 2 the column: run and walk fill row 0, stretch and
    // hydration row 1, eyes and breathe row 2.
    for (size_t index = 0; index < recoveryTypes.size(); ++index) {
        m_tiles[index] = buildTile(recoveryTypes[index]);
        grid->addWidget(m_tiles[index], int(index / 2), int(index % 2));
    }
    // Equal stretch keeps both columns the same width whatever the label lengths.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return section;
}

InteractiveButton* DashboardView::buildTile(RecoveryType type)
{
    auto* tile = new InteractiveButton(InteractiveHighlightShape::roundedRect(14), m_content);
    tile->setObjectName(QStringLiteral("tile.") + rawValue(type));
    tile->setAccessibleName(L10n::text("Start %1 — %2", "Start %1 — %2").arg(displayName(type), durationLabel(type)));
    // The small minimum width keeps the texts from widening a tile; the equal column stretch
    // shares the width.
    tile->setMinimumWidth(10);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A new GlassSurface is set up on every paint, with a 14 px corner radius matching the
    // highlight shape.
    tile->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        GlassSurface surface;
        surface.shape = Shape::roundedRect(14);
        surface.tintOpacity = 0.1;
        surface.paint(painter, rect);
    });
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new PlayfulHoverIcon(symbolName(type), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::gentle, SymbolFont { 15, SymbolWeight::medium }, Palette::color(type), 22.0);
    // The icon takes 18 of the row's height; its 22 pt square and its breath draw past that.
    icon->setFixedSize(22, 18);
    row->addWidget(icon);
    // Hovering the tile makes its icon breathe; the icon has no hover handling of its own.
    connect(tile->chrome(), &InteractiveButtonChrome::hoverChanged, icon, &PlayfulHoverIcon::setHovering);
    QVBoxLayout* lines = nullptr;
    QWidget* textBox = transparentColumn(tile, lines, 1);
    lines->addWidget(PopoverFonts::label(displayName(type), 12, QFont::DemiBold, Palette::textPrimary(), textBox));
    lines->addWidget(PopoverFonts::label(durationLabel(type), 10, QFont::Normal, Palette::textTertiary(), textBox));
    row->addWidget(textBox, 1);
    // The type is captured by value, so each tile always starts its own break.
    connect(tile, &QAbstractButton::clicked, this, [this, type] { startRecovery(type); });
    return tile;
}

InteractiveButton* DashboardView::tile(RecoveryType type) const
{
    // This is a linear search over the six types; it returns nullptr for a type that is not in the
    // grid.
    for (size_t index = 0; index < recoveryTypes.size(); ++index) {
        if (recoveryTypes[index] == type)
            return m_tiles[index];
    }
    return nullptr;
}

int DashboardView::naturalHeight(int width) const
{
    return PopoverScrollArea::naturalHeight(m_content, width);
}

std::optional<QString> DashboardView::pausedDetail(bool isPaused, const std::optional<QDateTime>& pausedUntil)
{
    if (!isPaused)
        return std::nullopt;
    if (pausedUntil) {
        // The short time, without seconds even where the locale's short format has them.
        const QLocale locale = L10n::locale();
        QString format = locale.timeFormat(QLocale::ShortFormat);
        format.remove(QStringLiteral(":ss"));
        return L10n::text("Resumes %1", "Resumes %1").arg(locale.toString(pausedUntil->time(), format));
    }
    return L10n::text("Your session stays frozen until you resume.", "Your session stays frozen until you resume.");
}

void DashboardView::startRecoveryNow()
{
    // The prompt goes through AppState's accept path instead of startRecovery, which is what makes
    // it count as accepted.
    m_appState.acceptPrompt();
}

void DashboardView::startRecovery(RecoveryType type)
{
    m_appState.startRecovery(type);
}

void DashboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Kept built while the popover is hidden, the view may be shown again on another day.
    refreshDate();
}

void DashboardView::refreshDate()
{
    // The locale's date pattern maps a few megabytes of locale data in: the panel painted aside at
    // start-up goes without the date, which a tray whose popover is never opened never needs. A
    // space keeps the line's height, so the panel keeps its size.
    if (m_appState.isPopoverContentMounted() && !m_appState.isPopoverPanelVisible())
        m_dateWaitsForShowing = true;
    if (m_dateWaitsForShowing && !m_appState.isPopoverPanelVisible()) {
        m_date->setText(QStringLiteral(" "));
        return;
    }
    m_dateWaitsForShowing = false;
    // The date comes from the injected clock, not the system time.
    const QDate today = m_clock.now().toQDateTime().date();
    m_date->setText(formatWeekdayMonthDay(today));
}

void DashboardView::refreshPaused()
{
    std::optional<QDateTime> until;
    if (m_appState.monitoringPausedUntil())
        until = m_appState.monitoringPausedUntil()->toQDateTime();
    const std::optional<QString> detail = pausedDetail(m_appState.isMonitoringPaused(), until);
    // A hidden card keeps its last text; only visibility changes when monitoring resumes.
    if (detail)
        m_pausedDetail->setText(*detail);
    m_pausedCard->setVisible(detail.has_value());
}

void DashboardView::refreshLoad()
{
    const CognitiveLoadSnapshot& load = m_appState.cognitiveLoad();
    // For example, a score of 45 becomes 0.45 of the ring.
    m_ring->setProgress(load.score / 100.0);
    m_ring->setTint(Palette::color(load.level));
    m_ring->setLoadLevel(load.level);
    // The load and text refreshes also refresh the date, so a view left open past midnight picks
    // up the new day the next time either one fires.
    refreshDate();
}

void DashboardView::refreshTexts()
{
    m_title->setText(m_appState.dashboardTitle());
    m_subtitle->setText(m_appState.dashboardSubtitle());
    // A screen reader reads the ring and both texts as one element, so the group's name is the two
    // texts joined by a space.
    m_awarenessGroup->setAccessibleName(
        m_appState.dashboardTitle() + QLatin1Char(' ') + m_appState.dashboardSubtitle());
    refreshDate();
}

void DashboardView::refreshPrompt()
{
    const std::optional<RecoveryPrompt>& prompt = m_appState.activePrompt();
    const std::optional<QUuid> id = prompt ? std::optional(prompt->id) : std::nullopt;
    // Nothing changes when the same prompt still has its card, or when no prompt waited before and
    // none waits now. A prompt whose card is gone, or is leaving, gets a new card.
    if (id == m_promptID && (m_promptSlot->card() || !id))
        return;
    m_promptID = id;
    // The card may be the sender of the change (its own buttons settle the prompt): it leaves on later
    // turns.
    if (!prompt) {
        m_promptSlot->removeCard();
        return;
    }
    // Snooze, accept and dismiss each go to their own AppState action; the card's own buttons only
    // call these.
    PopoverContentFactory::PromptActions actions;
    actions.onLater = [this] { m_appState.snoozePrompt(); };
    actions.onAccept = [this] { startRecoveryNow(); };
    actions.onClose = [this] { m_appState.dismissPromptAndCloseInterrupt(); };
    // The card is parented to the content, like the slot, so that placeCard can move it over the
    // sections above.
    QWidget* card = m_factory.makePromptCard(*prompt, std::move(actions), m_content);
    card->setObjectName(QStringLiteral("promptCard"));
    m_promptSlot->setCard(card);
}

QWidget* DashboardView::promptCard() const
{
    return m_promptSlot->card();
}
