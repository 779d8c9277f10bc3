/*
 * Builds the About page as one fixed-size widget holding a frameless scroll area with no scroll
 * bars, whose content stacks the hero, the note, the support card, the how-it-works strip, the
 * level rows, the control-card grid, the privacy card and the footer. A precise timer drives
 * advanceStep, which cycles the strip's lit step; showEvent starts that timer and the hero pulse,
 * and hideEvent stops the timer. The support and feedback sheets go through SheetOverlay, one of
 * each at a time. URL opening and feedback sending use the injected service pointers.
 */
#include "about/AboutView.h"

#include "BuildConfig.h"
#include "about/AboutControlCard.h"
#include "about/AboutHeroMark.h"
#include "about/AboutLevelRow.h"
#include "about/AboutStyle.h"
#include "about/AppVersionInfo.h"
#include "about/AuthorNoteCard.h"
#include "about/FeedbackSheet.h"
#include "about/HowItWorksStepView.h"
#include "about/SheetControls.h"
#include "about/SheetOverlay.h"
#include "about/SupportSorvaneSheet.h"
#include "about/UrlOpening.h"
#include "about/WrappingText.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PointingHandCursor.h"
#include "design/RowBands.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"
#include "model/RawValueEnum.h"
#include "services/UpdateConfiguration.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Section headings are upper-cased, 11-pixel semibold with 0.6 pixels of extra letter spacing, in
// the tertiary text colour.
QLabel* sectionTitle(const QString& text)
{
    QFont font = AboutStyle::systemFont(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return SheetControls::label(text.toUpper(), font, Palette::textTertiary());
}

// Puts a heading above its body in a margin-free column, 14 pixels apart; the widget has no parent
// until the caller adds it to a layout.
QWidget* section(const QString& title, QWidget* body)
{
    auto* widget = new QWidget;
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    stack->addWidget(sectionTitle(title));
    stack->addWidget(body);
    return widget;
}

// A text that acts as a link or a plain button in the privacy card's row.
class TextButton final : public QAbstractButton {
public:
    // Tab focus means the button can be reached from the keyboard but does not take focus when
    // clicked.
    TextButton(const QString& text, const QColor& color)
    {
        setText(text);
        setFont(AboutStyle::systemFont(11, QFont::Medium));
        m_color = color;
        setAccessibleName(text);
        setFocusPolicy(Qt::TabFocus);
        pointingHandCursor(this);
    }

    QSize sizeHint() const override
    {
        // The width is the text's advance plus one spare pixel and the height is one line of the
        // font, so the button is no larger than its text.
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()) + 1, metrics.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // While pressed, the text is drawn at 70% opacity; there is no separate hover look.
        painter.setPen(isDown() ? withOpacity(m_color, 0.7) : m_color);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QColor m_color;
};

// Adds only the 16-pixel card background; its contents come from the layout that privacyCard sets
// on it.
class PrivacyCard final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AboutStyle::paintCard(painter, QRectF(rect()), 16, Palette::glassFill(), Palette::hairline());
    }
};

QColor linkColor()
{
    return QColor::fromRgbF(0.47f, 0.63f, 0.98f);
}

}

AboutView::AboutView(UrlOpening* urls, FeedbackTransport* feedbackTransport, QWidget* parent)
    : QWidget(parent)
    , m_urls(urls)
    , m_feedbackTransport(feedbackTransport)
{
    // The page is fixed at 640 x 720; the window controller gives its window the same size.
    setFixedSize(pageWidth, pageHeight);
    // Each 2600 ms firing calls advanceStep; the timer is started only in showEvent.
    m_stepTimer.setInterval(stepInterval);
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &AboutView::advanceStep);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Widget-resizable makes the content follow the viewport's width, so the wrapping texts wrap
    // at page width.
    m_scrollArea->setWidgetResizable(true);
    // The viewport and the content do not fill their backgrounds, and the style sheet clears the
    // area's own, so the gradient AboutView paints shows through.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // buildContent runs inside the constructor, while m_heroPulse is still false and m_activeStep
    // still 0, so the hero starts still and the strip starts on its first step.
    m_scrollArea->setWidget(buildContent());
    m_scrollArea->widget()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
}

QWidget* AboutView::buildContent()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    // The margins are 36 at the sides and top and 28 at the bottom; the sections are 32 apart.
    stack->setContentsMargins(36, 36, 36, 28);
    stack->setSpacing(32);

    // 1. The hero; its items sit directly in the page so that the mark's glow has room around it.
    auto* hero = new QVBoxLayout;
    hero->setSpacing(14);
    m_heroMark = new AboutHeroMark(m_heroPulse, content);
    m_heroMark->setFixedSize(96, 96);
    hero->addWidget(m_heroMark, 0, Qt::AlignHCenter);
    auto* heroTexts = new QVBoxLayout;
    heroTexts->setSpacing(6);
    heroTexts->addWidget(SheetControls::label(L10n::literal("Sorvane"), AboutStyle::systemFont(22, QFont::DemiBold),
                             Palette::textPrimary()),
        0, Qt::AlignHCenter);
    auto* tagline = new WrappingText(L10n::literal("Quiet companion that tells you when to rest."),
        AboutStyle::systemFont(13), Palette::textSecondary());
    tagline->setAlignment(Qt::AlignHCenter);
    heroTexts->addWidget(tagline);
    hero->addLayout(heroTexts);
    stack->addLayout(hero);

    // 2. The author's note.
    m_noteCard = new AuthorNoteCard(true);
    stack->addWidget(section(QStringLiteral("Why this exists"), m_noteCard));

    // 3. The invitation to donate.
    stack->addWidget(section(QStringLiteral("Support development"), supportCard()));

    // 4. How it works.
    m_strip = new HowItWorksStrip(m_activeStep);
    stack->addWidget(section(QStringLiteral("How it works"), m_strip));

    // 5. What the levels mean.
    auto* levels = new QWidget;
    auto* levelStack = new QVBoxLayout(levels);
    levelStack->setContentsMargins(0, 0, 0, 0);
    levelStack->setSpacing(8);
    // One row for each entry in the level enum's raw-value table, in that table's order.
    for (const auto& entry : RawValueTraits<CognitiveLoadLevel>::entries)
        levelStack->addWidget(new AboutLevelRow(entry.value));
    stack->addWidget(section(L10n::literal("What the tray icon means"), levels));

    // 6. What the user controls, two by two.
    auto* controls = new QWidget;
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const QList<AboutControlCard::Content>& cards = AboutControlCard::aboutCards();
    // The cards fill two columns row by row: index 0 goes to (0, 0), 1 to (0, 1), 2 to (1, 0) and
    // 3 to (1, 1).
    for (int index = 0; index < cards.size(); ++index) {
        const AboutControlCard::Content& card = cards[index];
        grid->addWidget(new AboutControlCard(card.symbol, card.title, card.detail), index / 2, index % 2);
    }
    // Equal stretch gives each column half the width, whatever the lengths of the texts.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    stack->addWidget(section(QStringLiteral("What you control"), controls));

    // 7. Privacy.
    stack->addWidget(privacyCard());

    // 8. Footer.
    auto* footer = new QVBoxLayout;
    footer->setSpacing(6);
    // A version or build number the build left empty shows as an em dash, for example "Version 1.2
    // (—)".
    footer->addWidget(SheetControls::label(AppVersionInfo::fromBuild().versionLine(),
                          AboutStyle::systemFont(11, QFont::Medium), Palette::textTertiary()),
        0, Qt::AlignHCenter);
    footer->addWidget(SheetControls::label(L10n::literal("Made with care \u2014 slow, quiet, on your side."),
                          AboutStyle::systemFont(10, QFont::Normal, true), withOpacity(Palette::textTertiary(), 0.7)),
        0, Qt::AlignHCenter);
    stack->addLayout(footer);
    // The final stretch keeps the sections packed at the top when the content is shorter than the
    // viewport.
    stack->addStretch(1);
    return content;
}

QWidget* AboutView::supportCard()
{
    // The whole card is one button, so a click anywhere on it opens the support sheet.
    auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(14));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(SheetControls::label(L10n::literal("\u2661"), AboutStyle::systemFont(18), Palette::textPrimary()));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new WrappingText(
        L10n::literal("Support Sorvane"), AboutStyle::systemFont(13, QFont::DemiBold), Palette::textPrimary()));
    texts->addWidget(new WrappingText(L10n::literal("Sorvane is free. If it helps your rhythm, you can chip in "
                                                    "\u2014 no account, no upsell."),
        AboutStyle::systemFont(11.5), Palette::textSecondary()));
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto* arrow = new SymbolView(QStringLiteral("arrow.up.right"), 11, Palette::textTertiary(), SymbolWeight::semibold);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    // The hover flag is shared through a shared_ptr because both lambdas outlive this function and
    // must read and write the same value.
    auto hovered = std::make_shared<bool>(false);
    // On hover the arrow turns to the accent colour, and update() repaints the button so the
    // background painter picks up the new flag.
    connect(button->chrome(), &InteractiveButtonChrome::hoverChanged, button, [button, arrow, hovered](bool hovering) {
        *hovered = hovering;
        arrow->setColor(hovering ? Palette::accent() : Palette::textTertiary());
        button->update();
    });
    button->setBackgroundPainter([hovered](QPainter& painter, const QRectF& rect) {
        // When hovered, the raised glass fill with an accent border at 35% opacity; otherwise the
        // plain fill with the hairline.
        AboutStyle::paintCard(painter, rect, 14, *hovered ? Palette::glassFillRaised() : Palette::glassFill(),
            *hovered ? withOpacity(Palette::accent(), 0.35) : Palette::hairline());
    });
    button->setAccessibleName(L10n::literal("Support Sorvane"));
    connect(button, &QAbstractButton::clicked, this, &AboutView::presentSupportSheet);
    return button;
}

// One fixed sentence for each of the four combinations of the two flags; feedback is named in all
// of them.
QString AboutView::privacySentence(bool updatesConfigured, bool crashReportsConfigured)
{
    if (updatesConfigured && crashReportsConfigured)
        return L10n::literal("Activity, sessions, and reflections live in a local SQLite store on this computer. Only "
                             "feedback you send, update checks, and crash reports leave your device.");
    if (updatesConfigured)
        return L10n::literal("Activity, sessions, and reflections live in a local SQLite store on this computer. Only "
                             "feedback you send and update checks leave your device.");
    if (crashReportsConfigured)
        return L10n::literal("Activity, sessions, and reflections live in a local SQLite store on this computer. Only "
                             "feedback you send and crash reports leave your device.");
    return L10n::literal("Activity, sessions, and reflections live in a local SQLite store on this computer. Only "
                         "feedback you send leaves your device.");
}

QWidget* AboutView::privacyCard()
{
    auto* card = new PrivacyCard;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto* shield = new SymbolView(QStringLiteral("lock.shield.fill"), 22, Palette::fresh());
    shield->setFixedWidth(32);
    row->addWidget(shield, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new WrappingText(
        L10n::literal("Stays on your computer"), AboutStyle::systemFont(13, QFont::DemiBold), Palette::textPrimary()));
    // Both flags come from build configuration: updates from UpdateConfiguration, crash reports
    // from whether the crash report address is non-empty.
    const bool updates = UpdateConfiguration::fromBuild().isConfigured();
    const bool crashReports = !QString::fromUtf8(BuildConfig::crashReportUrl).isEmpty();
    texts->addWidget(
        new WrappingText(privacySentence(updates, crashReports), AboutStyle::systemFont(12), Palette::textSecondary()));

    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 2, 0, 0);
    links->setSpacing(12);
    // Each call makes a fresh label, since one widget cannot sit in the layout three times.
    auto separator = [] {
        return SheetControls::label(
            L10n::literal("\u00B7"), AboutStyle::systemFont(11, QFont::Medium), Palette::textTertiary());
    };
    auto* privacy = new TextButton(L10n::literal("Privacy Policy"), linkColor());
    // These lambdas capture this and use this as their connection context, so the connections end
    // with the page.
    connect(privacy, &QAbstractButton::clicked, this, [this] { openUrl(BuildConfig::privacyUrl); });
    auto* licence = new TextButton(L10n::literal("EULA"), linkColor());
    connect(licence, &QAbstractButton::clicked, this, [this] { openUrl(BuildConfig::licenseUrl); });
    auto* feedback = new TextButton(L10n::literal("Send feedback"), Palette::textPrimary());
    connect(feedback, &QAbstractButton::clicked, this, &AboutView::presentFeedbackSheet);
    auto* support = new TextButton(L10n::literal("Support"), Palette::textPrimary());
    connect(support, &QAbstractButton::clicked, this, &AboutView::presentSupportSheet);
    links->addWidget(privacy);
    links->addWidget(separator());
    links->addWidget(licence);
    links->addWidget(separator());
    links->addWidget(feedback);
    links->addWidget(separator());
    links->addWidget(support);
    links->addStretch(1);
    texts->addLayout(links);
    row->addLayout(texts, 1);
    return card;
}

void AboutView::openUrl(const char* address)
{
    // Without a URL service the links do nothing.
    if (m_urls)
        m_urls->openUrl(QUrl(QString::fromUtf8(address)));
}

void AboutView::advanceStep()
{
    // Checked on each firing, so turning Reduce Motion on while the page is shown freezes the lit
    // step where it is.
    if (Environment::reduceMotion(this))
        return;
    // The steps cycle 0, 1, 2, 3 and back: from step 3, (3 + 1) % 4 gives 0.
    m_activeStep = (m_activeStep + 1) % 4;
    m_strip->setActiveStep(m_activeStep);
}

void AboutView::presentSupportSheet()
{
    // A second request while this sheet is open is ignored.
    if (m_supportSheet)
        return;
    m_supportSheet = SheetOverlay::present(this, new SupportSorvaneSheet(m_urls));
    // Clearing the pointer on dismissal lets the next request present a new sheet.
    connect(m_supportSheet, &SheetOverlay::dismissed, this, [this] { m_supportSheet = nullptr; });
}

void AboutView::presentFeedbackSheet()
{
    if (m_feedbackSheet)
        return;
    m_feedbackSheet = SheetOverlay::present(this, new FeedbackSheet(m_feedbackTransport));
    connect(m_feedbackSheet, &SheetOverlay::dismissed, this, [this] { m_feedbackSheet = nullptr; });
}

void AboutView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // In bands the gradient behind the pulsing mark stays on the GUI thread.
    RowBands::paint(painter, event->region(), [&] { AboutStyle::paintPageGradient(painter, QRectF(rect())); });
}

void AboutView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Under Reduce Motion neither the pulse nor the timer starts, so the hero stays still and the
    // strip keeps its current step.
    if (Environment::reduceMotion(this))
        return;
    // hideEvent stops only the step timer; this flag and the mark's pulsing stay on after the page
    // is hidden.
    m_heroPulse = true;
    m_heroMark->setPulsing(true);
    m_stepTimer.start();
}

void AboutView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // m_activeStep keeps its value across hide and show, and a later start waits a full interval
    // before the next step.
    m_stepTimer.stop();
}
