// Pictures of the prompt views from shown windows, at 1x and 2x, in the folder given on the command
// line: the card for the four levels and the hero for the two high levels, with and without the usage
// context.

#include "RecoveryTestPrompts.h"
#include "design/Palette.h"
#include "design/Shape.h"
#include "recovery/RecoveryPromptCard.h"
#include "recovery/RecoveryPromptHero.h"
#include "support/FakeMonitoredAppIconProvider.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The banner's surface: the card draws none of its own.
class BannerSurface final : public QWidget {
public:
    // The paint event fills every pixel, so Qt need not erase the widget first.
    BannerSurface() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The gradient runs diagonally, top-left to bottom-right, between two dark tones.
        QLinearGradient backdrop(QPointF(0, 0), QPointF(width(), height()));
        backdrop.setColorAt(0, QColor::fromRgbF(0.07F, 0.08F, 0.12F));
        backdrop.setColorAt(1, QColor::fromRgbF(0.05F, 0.06F, 0.09F));
        painter.fillRect(rect(), backdrop);
    }
};

// App icons as the icon theme would hand them over: a coloured tile with a letter.
QImage icon(const QColor& color, QChar letter)
{
    // A 128 × 128 tile in the given colour, with the letter centred in bold white 80-pixel type.
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(80);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(letter));
    return image;
}

// Answers every request that still holds a completion. The colour cycles by index modulo 3. The
// letter is the first character of the identifier's last dot section, upper-cased, so
// "com.microsoft.VSCode" gives "V".
void answerIcons(FakeMonitoredAppIconProvider& icons)
{
    const QColor colors[] = { QColor(40, 120, 220), QColor(60, 170, 250), QColor(120, 40, 130) };
    for (size_t index = 0; index < icons.requests.size(); ++index) {
        if (icons.requests[index].completion) {
            icons.answer(index,
                icon(colors[index % 3],
                    icons.requests[index].bundleIdentifier.section(QLatin1Char('.'), -1).at(0).toUpper()));
        }
    }
}

void save(QWidget& widget, const QString& name)
{
    GalleryCapture::saveWindow(&widget, name);
    // Each window is hidden once captured, before the next one is shown.
    widget.hide();
}

const char* levelName(RecoveryTriggerLevel level)
{
    switch (level) {
    case RecoveryTriggerLevel::light:
        return "light";
    case RecoveryTriggerLevel::recommended:
        return "recommended";
    case RecoveryTriggerLevel::highPriority:
        return "high-priority";
    case RecoveryTriggerLevel::immersive:
        return "immersive";
    }
    // Reached only for a value outside the four levels.
    return "level";
}

}

int main(int argc, char** argv)
{
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);
    FakeMonitoredAppIconProvider icons;
    const RecoveryTriggerLevel levels[] = { RecoveryTriggerLevel::light, RecoveryTriggerLevel::recommended,
        RecoveryTriggerLevel::highPriority, RecoveryTriggerLevel::immersive };
    for (const RecoveryTriggerLevel level : levels) {
        for (const bool context : { true, false }) {
            // Pictures without usage context get the "-plain" suffix, as in
            // "card-high-priority-plain".
            const QString suffix = context ? QStringLiteral("") : QStringLiteral("-plain");
            BannerSurface surface;
            // 360 × 216, the card size the view tests use.
            surface.resize(360, 216);
            auto* layout = new QVBoxLayout(&surface);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(
                new RecoveryPromptCard(RecoveryTestPrompts::make(level, context), {}, {}, {}, &surface, &icons));
            surface.show();
            // Answered after showing, so the icons are in place when the window is captured.
            answerIcons(icons);
            save(surface, QStringLiteral("card-%1%2").arg(QLatin1String(levelName(level)), suffix));

            // Only the two high levels also get a hero, at 620 × 480.
            if (level == RecoveryTriggerLevel::highPriority || level == RecoveryTriggerLevel::immersive) {
                RecoveryPromptHero hero(RecoveryTestPrompts::make(level, context), {}, {}, {}, nullptr, &icons);
                hero.resize(620, 480);
                hero.show();
                answerIcons(icons);
                save(hero, QStringLiteral("hero-%1%2").arg(QLatin1String(levelName(level)), suffix));
            }
        }
    }
    // A narrow window: the hero's upper spacer gives way first.
    RecoveryPromptHero small(RecoveryTestPrompts::make(RecoveryTriggerLevel::immersive), {}, {}, {}, nullptr, &icons);
    // 391 pixels high, too short for the hero's usual layout, so its upper spacer has to give way.
    small.resize(620, 391);
    small.show();
    answerIcons(icons);
    save(small, QStringLiteral("hero-immersive-short"));
    return GalleryCapture::exitCode();
}
