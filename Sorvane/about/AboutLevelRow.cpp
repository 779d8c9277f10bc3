/*
 * Builds the full-width row that explains one cognitive load level. A private tile widget paints
 * the level's symbol on a square tinted with the level's colour, and two wrapping texts beside it
 * give the level's display name and the sentence from sentence(). The row and the tile each paint
 * their own background: the row a shared glass card, the tile its tint.
 */
#include "about/AboutLevelRow.h"

#include "about/AboutStyle.h"
#include "about/WrappingText.h"
#include "design/Palette.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A fixed 40 x 40 square whose colour and symbol come from the level given at construction;
// nothing offers to change that level afterwards.
class LevelTile final : public QWidget {
public:
    LevelTile(CognitiveLoadLevel level, QWidget* parent)
        : QWidget(parent)
        , m_level(level)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor& color = Palette::color(m_level);
        painter.setPen(Qt::NoPen);
        // The tint is the level's colour at 14% opacity, so the full-strength symbol drawn on it
        // stands out.
        painter.setBrush(withOpacity(color, 0.14));
        painter.drawPath(continuousRoundedRect(QRectF(rect()), 10));
        // An 18-pixel symbol at offset 11 leaves 11 pixels on every side: 11 + 18 + 11 = 40, so it
        // sits centred in the tile.
        const QRectF symbol(QPointF(11, 11), QSizeF(18, 18));
        SymbolCatalog::paint(painter, symbolName(m_level), symbol, color);
    }

private:
    CognitiveLoadLevel m_level;
};

}

AboutLevelRow::AboutLevelRow(CognitiveLoadLevel level, QWidget* parent)
    : QWidget(parent)
    , m_level(level)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(14);
    row->addWidget(new LevelTile(level, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        new WrappingText(displayName(level), AboutStyle::systemFont(13, QFont::DemiBold), Palette::textPrimary()));
    texts->addWidget(new WrappingText(sentence(level), AboutStyle::systemFont(11), Palette::textSecondary()));
    // Stretch 1 gives the text column all the width beyond the fixed tile, so a long sentence
    // wraps within what remains.
    row->addLayout(texts, 1);
    setAccessibleName(displayName(level));
}

QString AboutLevelRow::sentence(CognitiveLoadLevel level)
{
    switch (level) {
    case CognitiveLoadLevel::fresh:
        return QStringLiteral("Light, ready. The app stays out of the way.");
    case CognitiveLoadLevel::focused:
        return QStringLiteral("Deep in it. Sessions are tracked but you're not interrupted.");
    case CognitiveLoadLevel::fatigued:
        return QStringLiteral("Quality is starting to slip. A short break is recommended.");
    case CognitiveLoadLevel::overloaded:
        return QStringLiteral("Push through and you'll pay later. Time to step away.");
    }
    // Reached only for a value outside the four handled levels; the row then shows an empty
    // sentence.
    return {};
}

void AboutLevelRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AboutStyle::paintCard(painter, QRectF(rect()), 14, Palette::glassFill(), Palette::hairline());
}
