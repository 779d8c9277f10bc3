#include "about/SheetControls.h"

#include "about/AboutStyle.h"
#include "design/CharacterHoverIconView.h"
#include "design/GenericHoverIcon.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/PlayfulHoverIcon.h"
#include "model/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace SheetControls {

InteractiveButton* closeButton(QWidget* parent)
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(8), parent);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* icon = new PlayfulHoverIcon(QStringLiteral("xmark.circle.fill"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::whisper, SymbolFont { 15, SymbolWeight::regular }, Palette::textTertiary());
    layout->addWidget(icon);
    QObject::connect(button->chrome(), &InteractiveButtonChrome::hoverChanged, icon, &PlayfulHoverIcon::setHovering);
    button->setAccessibleName(L10n::literal("Close"));
    return button;
}

InteractiveButton* doneButton(QWidget* parent)
{
    auto* button = new InteractiveButton(InteractiveHighlightShape::roundedRect(12), parent);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 10, 0, 10);
    auto* text = label(L10n::literal("Done"), AboutStyle::systemFont(12.5, QFont::DemiBold), Palette::textPrimary());
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    button->setBackgroundPainter([](QPainter& painter, const QRectF& rect) {
        AboutStyle::paintCard(painter, rect, 12, Palette::glassFillRaised(), Palette::hairline());
    });
    button->setAccessibleName(text->text());
    return button;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}
