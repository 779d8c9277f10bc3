/*
 * Factory functions for the widgets the sheets share. Each call builds a new widget or layout that
 * the caller places, and Qt parenting hands ownership to wherever it is added. header combines
 * label and closeButton. The close button is returned, not connected, so each sheet decides what a
 * click does.
 */
#include "about/SheetControls.h"

#include "about/AboutStyle.h"
#include "about/WrappingText.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "model/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace SheetControls {

InteractiveButton* closeButton(QWidget* parent)
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(8), parent);
    auto* layout = new QHBoxLayout(button);
    // A small margin keeps the icon inside the rounded hover highlight.
    layout->setContentsMargins(2, 2, 2, 2);
    auto* icon = new PlayfulHoverIcon(QStringLiteral("xmark.circle.fill"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::whisper, SymbolFont { 15, SymbolWeight::regular }, Palette::textTertiary());
    layout->addWidget(icon);
    // The button's hover state drives the icon's breathing motion.
    QObject::connect(button->chrome(), &InteractiveButtonChrome::hoverChanged, icon, &PlayfulHoverIcon::setHovering);
    // The button shows only an icon, so screen readers need this name.
    button->setAccessibleName(L10n::literal("Close"));
    return button;
}

InteractiveButton* doneButton(QWidget* parent)
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(12), parent);
    auto* layout = new QHBoxLayout(button);
    // Only vertical padding is set, so the centred label spans the button's full width.
    layout->setContentsMargins(0, 10, 0, 10);
    auto* text = label(L10n::literal("Done"), AboutStyle::systemFont(12.5, QFont::DemiBold), Palette::textPrimary());
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    button->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        AboutStyle::paintCard(painter, rect, 12, Palette::glassFillRaised(), Palette::hairline());
    });
    // The spoken name reuses the label's text, so the two always match.
    button->setAccessibleName(text->text());
    return button;
}

Header header(const QString& title, const QString& intro)
{
    Header result;
    // The layout has no parent; the caller adds it into its own layout, as SupportSorvaneSheet
    // does with stack->addLayout.
    result.layout = new QVBoxLayout;
    result.layout->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(label(title, AboutStyle::systemFont(16, QFont::DemiBold), Palette::textPrimary()));
    // The stretch pushes the close button to the far end of the row.
    titleRow->addStretch(1);
    result.closeButton = closeButton();
    titleRow->addWidget(result.closeButton);
    result.layout->addLayout(titleRow);
    // With an empty intro no text widget is made, and Header::intro stays null.
    if (!intro.isEmpty()) {
        result.intro = new WrappingText(intro, AboutStyle::systemFont(12), Palette::textSecondary());
        result.intro->setLineSpacing(2);
        result.layout->addWidget(result.intro);
    }
    return result;
}

QWidget* badge(std::function<void(QPainter&, const QRectF&)> mark)
{
    class Badge final : public QWidget {
    public:
        explicit Badge(std::function<void(QPainter&, const QRectF&)> mark)
            : m_mark(std::move(mark))
        {
            setFixedSize(52, 52);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::accentGlow());
            // The accent disc fills the whole 52 square. The mark is then drawn with the painter
            // still set to no pen and the glow brush, so it must set its own pen and brush.
            painter.drawEllipse(QRectF(rect()));
            m_mark(painter, QRectF(rect()));
        }

    private:
        std::function<void(QPainter&, const QRectF&)> m_mark;
    };
    return new Badge(std::move(mark));
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text format shows markup-like text literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    // The colour goes through the WindowText palette role, which QLabel uses for its text.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}
