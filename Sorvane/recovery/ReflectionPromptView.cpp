/*
 * Draws the post-break card that asks how the user feels, with one tile per reflection outcome; a
 * click submits that outcome to AppState. Each tile's look lives in a Tile helper owned by its
 * button, which paints the glass background and switches the disc, title colour and icon on hover.
 * The card is fixed to the given width and lays out a header over an equal-width row of tiles. It
 * paints its own gradient, glass and hairline behind them, with a drop shadow effect.
 */
#include "recovery/ReflectionPromptView.h"

#include "app/AppState.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/GlassSurface.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "model/L10n.h"
#include "recovery/FilledCircle.h"
#include "recovery/LineSpacedText.h"
#include "recovery/RecoveryTypography.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double cardCornerRadius = 20;
constexpr double tileCornerRadius = 14;

}

// One answer: a disc with the outcome's symbol over its title, on glass washed in its colour. The
// colours switch at once on hover; only the symbol moves.
class ReflectionPromptView::Tile final : public QObject {
public:
    // The helper is parented to the button, so it lives as long as the button. The button's layout
    // and background painter are set up here.
    Tile(InteractiveButton* button, ReflectionOutcome outcome)
        : QObject(button)
        , m_button(button)
        , m_color(ReflectionPromptView::color(outcome))
    {
        auto* column = new QVBoxLayout(button);
        column->setContentsMargins(0, 12, 0, 12);
        column->setSpacing(8);
        m_disc = new FilledCircle(36, withOpacity(m_color, 0.14));
        m_icon = new PlayfulHoverIcon(ReflectionPromptView::symbolName(outcome), false, PlayfulHoverMotion::inferred(),
            PlayfulHoverIntensity::gentle, SymbolFont { 15, SymbolWeight::medium }, m_color, 16.0);
        m_disc->setCentre(m_icon);
        m_title = recoveryLabel(displayName(outcome), recoveryFont(11, QFont::DemiBold), Palette::textPrimary());
        m_title->setAlignment(Qt::AlignCenter);
        column->addWidget(m_disc, 0, Qt::AlignHCenter);
        column->addWidget(m_title, 0, Qt::AlignHCenter);
        // The painter reads m_hovering on each paint, so setHovering only needs to request a
        // repaint.
        button->setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
            GlassSurface { Shape::roundedRect(tileCornerRadius), m_color, m_hovering ? 0.14 : 0.07,
                GlassProminence::standard, true }
                .paint(painter, rect);
        });
        // Hover reaches the tile through the button's chrome signal.
        connect(button->chrome(), &InteractiveButtonChrome::hoverChanged, this, &Tile::setHovering);
    }

private:
    void setHovering(bool hovering)
    {
        m_hovering = hovering;
        // While hovered, the disc fill goes from 0.14 to 0.22 opacity and the title takes the
        // outcome colour.
        m_disc->setFill(withOpacity(m_color, hovering ? 0.22 : 0.14));
        setLabelColor(m_title, hovering ? m_color : Palette::textPrimary());
        m_icon->setHovering(hovering);
        m_button->update();
    }

    InteractiveButton* m_button;
    QColor m_color;
    FilledCircle* m_disc { nullptr };
    PlayfulHoverIcon* m_icon { nullptr };
    QLabel* m_title { nullptr };
    bool m_hovering { false };
};

ReflectionPromptView::ReflectionPromptView(AppState& appState, double cardWidth, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_cardWidth(cardWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The width is rounded to whole pixels: a card width of 299.6 gives 300.
    setFixedWidth(int(std::lround(cardWidth)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(L10n::literal("Post-recovery reflection"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 22, 20, 22);
    column->setSpacing(22);

    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    auto* icon = new FilledCircle(48, withOpacity(Palette::accent(), 0.18));
    icon->setCentre(
        new SymbolView(QStringLiteral("heart.text.square.fill"), 18, Palette::accent(), SymbolWeight::medium));
    header->addWidget(icon, 0, Qt::AlignHCenter);
    auto* question
        = recoveryLabel(L10n::literal("How do you feel?"), recoveryFont(17, QFont::DemiBold), Palette::textPrimary());
    header->addWidget(question, 0, Qt::AlignHCenter);
    header->addWidget(new LineSpacedText(L10n::literal("This helps Sorvane learn what works for you."),
        recoveryFont(12), Palette::textSecondary(), 2, Qt::AlignHCenter));
    column->addLayout(header);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // One tile is made per outcome, in the order of the entries table. Each is stored at the
    // outcome's index so tile() can find it.
    for (const auto& entry : RawValueTraits<ReflectionOutcome>::entries) {
        const ReflectionOutcome outcome = entry.value;
        auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(tileCornerRadius));
        // Equal shares of the row, whatever the titles measure.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        new Tile(button, outcome);
        button->setAccessibleName(displayName(outcome));
        // The outcome is captured by value, so each tile submits its own.
        connect(button, &QAbstractButton::clicked, this, [this, outcome] { m_appState.submitReflection(outcome); });
        row->addWidget(button, 1);
        m_tiles[size_t(outcome)] = button;
    }
    column->addLayout(row);

    // The shadow falls outside the painted shape; the translucent background keeps the area around
    // the rounded card clear.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.32F));
    shadow->setBlurRadius(22);
    shadow->setOffset(0, 10);
    setGraphicsEffect(shadow);
}

QSize ReflectionPromptView::sizeHint() const
{
    const int width = int(std::lround(m_cardWidth));
    return { width, heightForWidth(width) };
}

InteractiveButton* ReflectionPromptView::tile(ReflectionOutcome outcome) const
{
    // Returns the button stored for this outcome when the tiles were built.
    return m_tiles[size_t(outcome)];
}

QColor ReflectionPromptView::color(ReflectionOutcome outcome)
{
    switch (outcome) {
    case ReflectionOutcome::better:
        return QColor::fromRgbF(0.30F, 0.85F, 0.76F);
    case ReflectionOutcome::same:
        return QColor::fromRgbF(0.47F, 0.63F, 0.98F);
    case ReflectionOutcome::worse:
        return QColor::fromRgbF(0.98F, 0.70F, 0.33F);
    }
    // An outcome outside the three cases gets an invalid QColor.
    return {};
}

QString ReflectionPromptView::symbolName(ReflectionOutcome outcome)
{
    switch (outcome) {
    case ReflectionOutcome::better:
        return QStringLiteral("sun.max.fill");
    case ReflectionOutcome::same:
        return QStringLiteral("equal.circle.fill");
    case ReflectionOutcome::worse:
        return QStringLiteral("cloud.fill");
    }
    // An outcome outside the three cases gets an empty symbol name.
    return {};
}

void ReflectionPromptView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QPainterPath shape = continuousRoundedRect(bounds, cardCornerRadius);
    // The diagonal gradient is in unit coordinates and is stretched to the card by the brush
    // transform below.
    QLinearGradient fill(0, 0, 1, 1);
    fill.setColorAt(0, QColor::fromRgbF(0.09F, 0.11F, 0.17F));
    fill.setColorAt(1, QColor::fromRgbF(0.06F, 0.07F, 0.11F));
    QBrush brush(fill);
    brush.setTransform(QTransform::fromScale(bounds.width(), bounds.height()));
    painter.fillPath(shape, brush);
    // An accent-tinted glass layer at 0.06 is laid over the gradient.
    GlassSurface { Shape::roundedRect(cardCornerRadius), Palette::accent(), 0.06, GlassProminence::standard, true }
        .paint(painter, bounds);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08F), 0.5));
    painter.setBrush(Qt::NoBrush);
    // The 0.5-wide hairline is drawn on a path inset by 0.25, half its width, so it stays inside
    // the card's edge.
    painter.drawPath(Shape::roundedRect(cardCornerRadius).path(bounds, 0.25));
}
