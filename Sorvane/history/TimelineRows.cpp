/*
 * Builds the row widget for each kind of timeline moment. eventRow() picks the builder by payload;
 * each builder makes a compact part (a 24 px leading symbol or app icon, a title line with
 * trailing items, a relative time phrase) and a detail column from TimelineWording text, then
 * wraps both in a TimelineExpandableRow. Widgets are created without a parent and handed to
 * layouts and the row, which take them over. Reflection outcomes and badges are looked up in the
 * snapshot by the moment's id; only breaks get an accent colour, and only passed prompts are
 * dimmed.
 */
#include "history/TimelineRows.h"

#include "design/MonitoredAppIconView.h"
#include "design/Palette.h"
#include "design/SymbolCatalog.h"
#include "engines/MessagingEngine.h"
#include "history/ElidedLabel.h"
#include "history/HistoryText.h"
#include "history/TimelineChip.h"
#include "history/TimelineExpandableRow.h"
#include "history/TimelineWording.h"
#include "model/L10n.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace TimelineRows {

namespace {

// Reflection chips are filled more faintly than badges.
constexpr double chipFillOpacity = 0.12;
constexpr double badgeFillOpacity = 0.18;

// A fixed 24 x 24 frame with the widget centred in it.
QWidget* leadingFrame(QWidget* inner)
{
    auto* frame = new QWidget;
    // Symbols of different sizes (15 px for breaks, 14 px for passed prompts) sit centred in the
    // same 24 px square, so titles line up with the 24 px app icons of focus rows.
    frame->setFixedSize(24, 24);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner, 0, Qt::AlignCenter);
    return frame;
}

QLabel* timePhrase(Date date, const Context& context)
{
    // The phrase is relative to context.now, and the tooltip gives the full date and time.
    QLabel* label = HistoryText::label(
        context.messaging.relativeDayPhrase(date, context.now), 10, QFont::Normal, Palette::textTertiary());
    label->setToolTip(TimelineWording::timeTooltip(date));
    return label;
}

TimelineChip* badgeView(const QString& text)
{
    // Badges have no symbol and always use the accent colour.
    return new TimelineChip(QString(), text, Palette::accent(), badgeFillOpacity);
}

TimelineChip* reflectionChip(ReflectionOutcome outcome)
{
    const TimelineWording::Chip chip = TimelineWording::reflectionChip(outcome);
    return new TimelineChip(chip.symbol, chip.text, chip.color, chipFillOpacity);
}

ElidedLabel* titleLabel(const QString& text, QFont::Weight weight, const QColor& color)
{
    return new ElidedLabel(text, HistoryText::font(13, weight), color);
}

// The compact part: a leading symbol or icon, then the first line over the time phrase.
QWidget* compactRow(QWidget* leading, QWidget* firstLine, QLabel* phrase)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(leading, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(firstLine);
    column->addWidget(phrase);
    layout->addLayout(column, 1);
    return row;
}

QWidget* titleLine(ElidedLabel* title, const QList<QWidget*>& trailing)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Only the title gives way when the row is narrow; the trailing items keep their width.
    layout->addWidget(title, 0, Qt::AlignVCenter);
    for (QWidget* item : trailing) {
        item->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(item, 0, Qt::AlignVCenter);
    }
    // The trailing stretch keeps the trailing items right after the title instead of pushing them
    // to the far edge.
    layout->addStretch(1);
    return line;
}

QWidget* detailColumn(const QStringList& lines, bool firstLineWraps = false)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QLabel* label = HistoryText::label(lines[i], 11, QFont::Normal, Palette::textTertiary());
        // Only the first line may wrap, and only when asked; the others stay on one line.
        label->setWordWrap(firstLineWraps && i == 0);
        layout->addWidget(label);
    }
    return column;
}

TimelineExpandableRow* makeRow(std::optional<QColor> accent, bool dimmed, QWidget* content, QWidget* detail,
    const QString& accessibleName, QWidget* parent)
{
    auto* row = new TimelineExpandableRow(std::move(accent), dimmed, content, detail, parent);
    row->setAccessibleName(accessibleName);
    return row;
}

}

TimelineExpandableRow* recoveryEventRow(const StoredRecoverySession& recovery, const Context& context, QWidget* parent)
{
    const RecoveryType type = TimelineAssembly::recoveryType(recovery.typeRawValue);
    const QColor& color = Palette::color(type);
    const QString title = TimelineWording::recoveryTitle(recovery);
    // constFind() reads the hash without adding an entry for breaks that have no reflection.
    const auto reflected = context.snapshot.reflectionByRecovery.constFind(recovery.id);
    const std::optional<ReflectionOutcome> outcome
        = reflected != context.snapshot.reflectionByRecovery.cend() ? std::optional(*reflected) : std::nullopt;

    QList<QWidget*> trailing;
    // A reflected break shows how it felt in place of its badge.
    if (outcome)
        trailing << reflectionChip(*outcome);
    else if (const auto badge = context.snapshot.badges.constFind(recovery.id); badge != context.snapshot.badges.cend())
        trailing << badgeView(*badge);

    // Symbol and accent colour both come from the break type, so an unknown raw type draws as a
    // walk.
    auto* symbol = new SymbolView(symbolName(type), 15, color, SymbolWeight::medium);
    QLabel* phrase = timePhrase(recovery.startedAt, context);
    QWidget* content = compactRow(
        leadingFrame(symbol), titleLine(titleLabel(title, QFont::DemiBold, Palette::textPrimary()), trailing), phrase);
    QWidget* detail = detailColumn(TimelineWording::recoveryDetailLines(recovery, outcome));
    // The accessible name is the title, a comma and the time phrase, the same words the row shows.
    return makeRow(color, false, content, detail, title + QStringLiteral(", ") + phrase->text(), parent);
}

TimelineExpandableRow* focusEventRow(const FocusGroup& group, const Context& context, QWidget* parent)
{
    const QString caption = TimelineWording::focusCaption(group);
    QList<QWidget*> trailing;
    // A zero duration shows no duration text; the text starts with its own "·" separator.
    if (group.totalDuration > 0) {
        trailing << HistoryText::label(
            TimelineWording::focusDurationText(group), 12, QFont::Medium, Palette::textSecondary());
    }
    // Shown for a peak load above 85.
    if (TimelineWording::ranHot(group))
        trailing << HistoryText::label(L10n::literal("ran hot"), 10, QFont::Medium, Palette::fatigued());
    if (const auto badge = context.snapshot.badges.constFind(group.id); badge != context.snapshot.badges.cend())
        trailing << badgeView(*badge);

    auto* icon = new MonitoredAppIconView(group.appBundleIdentifier, 24, 5);
    QLabel* phrase = timePhrase(group.startedAt, context);
    QWidget* content
        = compactRow(icon, titleLine(titleLabel(caption, QFont::DemiBold, Palette::textPrimary()), trailing), phrase);
    // The caption can be long, so the first detail line, which repeats it, is allowed to wrap.
    QWidget* detail = detailColumn(TimelineWording::focusDetailLines(group, caption), true);
    return makeRow(std::nullopt, false, content, detail, caption + QStringLiteral(", ") + phrase->text(), parent);
}

TimelineExpandableRow* passedEventRow(const StoredPassedPrompt& prompt, const Context& context, QWidget* parent)
{
    const QString title = L10n::literal("Recovery passed by");
    auto* symbol = new SymbolView(QStringLiteral("circle.dashed"), 14, Palette::textTertiary());
    QLabel* phrase = timePhrase(prompt.occurredAt, context);
    QWidget* content = compactRow(
        leadingFrame(symbol), titleLine(titleLabel(title, QFont::Medium, Palette::textSecondary()), {}), phrase);
    QLabel* detail = HistoryText::label(
        TimelineWording::passedPromptDetail(prompt.levelRawValue), 11, QFont::Normal, Palette::textTertiary());
    detail->setWordWrap(true);
    // Passed prompts are the only dimmed rows and have no accent bar.
    return makeRow(std::nullopt, true, content, detail, title + QStringLiteral(", ") + phrase->text(), parent);
}

TimelineExpandableRow* eventRow(const TimelineEvent& event, const Context& context, QWidget* parent)
{
    if (const StoredRecoverySession* recovery = event.recovery())
        return recoveryEventRow(*recovery, context, parent);
    if (const FocusGroup* group = event.focus())
        return focusEventRow(*group, context, parent);
    // The payload has three alternatives, so a moment that is neither a break nor a focus group is
    // a passed prompt.
    return passedEventRow(*event.passed(), context, parent);
}

}
