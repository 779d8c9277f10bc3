// Pictures of the settings from shown windows, at 1x and 2x, in the folder given on the command line: the
// whole Settings tab as the popover scrolls it (calm and troubled states), the settings window at its
// smallest and a roomier size, the running-app picker alone and over the settings, and the
// sensitivity and personality sections halfway through a change of their lines.

#include "SettingsRig.h"
#include "design/Environment.h"
#include "design/ManualAnimationTime.h"
#include "design/Palette.h"
#include "settings/AddRunningAppView.h"
#include "settings/CrossfadeText.h"
#include "settings/OptionCard.h"
#include "settings/PersonalitySection.h"
#include "settings/SensitivitySection.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsView.h"
#include "support/GalleryCapture.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The popover's backdrop behind the tab.
void paintPopoverBackdrop(QPainter& painter, const QSize& size)
{
    QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
    gradient.setColorAt(0, backdropTopColor(CognitiveLoadLevel::fresh));
    gradient.setColorAt(1, backdropBottomColor(CognitiveLoadLevel::fresh));
    painter.fillRect(QRect(QPoint(0, 0), size), gradient);
}

void save(QWidget* widget, const QString& name, bool popoverBackdrop)
{
    settle();
    GalleryCapture::saveOver(widget, name, [popoverBackdrop](QPainter& painter, const QSize& size) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        if (popoverBackdrop)
            paintPopoverBackdrop(painter, size);
    });
}

QImage iconImage(const QColor& colour, const QString& letter)
{
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 44, 44), 10, 10);
    painter.setPen(Qt::white);
    QFont font = SettingsStyle::font(24, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 44, 44), Qt::AlignCenter, letter);
    return image;
}

// The whole column of the popover's tab, as tall as it is, not cut at the tab's height.
void saveWholeTab(SettingsRig& rig, const QString& name)
{
    SettingsView view(rig.state(), rig.services(), true);
    view.resize(360, 478);
    view.show();
    // The split into installed and other apps takes one turn of the event loop per app.
    for (int turn = 0; turn < 200 && !rig.state().monitoredAppsPartition(); ++turn)
        settle();
    settle();
    // Installed applications show an icon of their own; the others keep the placeholder.
    for (std::size_t i = 0; i < rig.icons.requests.size(); ++i) {
        const QString id = rig.icons.requests[i].bundleIdentifier;
        if (rig.rig.catalog.installed.contains(id))
            rig.icons.answer(
                i, iconImage(QColor::fromHsv(int(qHash(id) % 360), 140, 200), id.section(u'.', -1).left(1).toUpper()));
        else
            rig.icons.answer(i, std::nullopt);
    }
    settle();
    QWidget* column = view.column();
    column->resize(360, column->heightForWidth(360) > 0 ? column->heightForWidth(360) : column->sizeHint().height());
    save(column, name, true);
    save(&view, name + QStringLiteral("-viewport"), true);
}

void listRunningApps(SettingsRig& rig)
{
    RunningApplicationInfo code = SettingsRig::app("com.microsoft.VSCode", "Visual Studio Code");
    code.icon = iconImage(QColor(0x22, 0x7a, 0xd0), QStringLiteral("C"));
    RunningApplicationInfo files = SettingsRig::app("org.gnome.Nautilus", "Files");
    files.icon = iconImage(QColor(0x6a, 0x6a, 0x72), QStringLiteral("F"));
    RunningApplicationInfo terminal = SettingsRig::app("org.gnome.Terminal", "Terminal");
    terminal.icon = iconImage(QColor(0x30, 0x30, 0x36), QStringLiteral(">"));
    RunningApplicationInfo firefox = SettingsRig::app("org.mozilla.firefox", "Firefox");
    firefox.icon = iconImage(QColor(0xe6, 0x6a, 0x1e), QStringLiteral("f"));
    rig.running.applications = { code, files, terminal, firefox, SettingsRig::app("org.example.zeta", "Zeta Notes"),
        SettingsRig::app("org.example.alpha", "alpha tracker"), SettingsRig::app("org.xfce.panel", "Panel", false) };
}

}

int main(int argc, char** argv)
{
    GalleryCapture::runAtBothScales(argc, argv);
    QApplication app(argc, argv);

    {
        // Installed and other apps, so that the list shows both groups with their headers.
        SettingsRig rig([](SettingsRig& self) {
            self.rig.catalog.installed = { QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.figma.Desktop"),
                QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("notion.id"), QStringLiteral("md.obsidian"),
                QStringLiteral("us.zoom.xos") };
        });
        saveWholeTab(rig, QStringLiteral("settings-tab"));
    }
    {
        // Everything that needs attention at once.
        SettingsRig rig;
        rig.setPermissions(true, InputAccess::denied, false, false);
        rig.rig.store.setWritesFail(true);
        for (MessagePersonality personality :
            { MessagePersonality::scientist, MessagePersonality::friend_, MessagePersonality::stoic }) {
            rig.state().setPersonality(personality);
            rig.state().saveSettings();
        }
        rig.rig.launchAtLogin->succeeds = false;
        rig.state().setLaunchAtLogin(true);
        settle();
        rig.state().setCriticalAlertSoundEnabled(false);
        saveWholeTab(rig, QStringLiteral("settings-tab-attention"));
    }
    {
        SettingsRig rig;
        rig.setPermissions(true, InputAccess::granted, false, false);
        saveWholeTab(rig, QStringLiteral("settings-tab-restart"));
    }
    {
        SettingsRig rig;
        SettingsView view(rig.state(), rig.services(), false);
        view.resize(SettingsView::minimumWindowSize);
        view.show();
        save(&view, QStringLiteral("settings-window"), false);
        view.resize(420, 640);
        save(&view, QStringLiteral("settings-window-large"), false);
    }
    {
        SettingsRig rig;
        listRunningApps(rig);
        AddRunningAppView picker(rig.state(), &rig.running, &rig.icons);
        picker.show();
        save(&picker, QStringLiteral("picker"), false);

        SettingsView view(rig.state(), rig.services(), true);
        view.resize(360, 478);
        view.show();
        settle();
        view.presentAddAppSheet();
        save(&view, QStringLiteral("picker-over-settings"), true);
    }
    {
        SettingsRig rig;
        ManualAnimationTime time;
        SettingsCard card;
        card.resize(332, 320);
        Environment::setTimeSource(&card, &time);
        Environment::setReduceMotionOverride(&card, false);
        auto* sensitivity = new SensitivitySection(rig.state());
        auto* personality = new PersonalitySection(rig.state());
        card.column()->addWidget(sensitivity);
        card.column()->addWidget(personality);
        card.show();
        settle();
        sensitivity->card(SensitivityPreset::strict)->click();
        personality->card(MessagePersonality::stoic)->click();
        time.advance(CrossfadeText::transitionDuration / 2);
        save(&card, QStringLiteral("rhythm-crossfade"), true);
        time.advance(CrossfadeText::transitionDuration / 2);
        save(&card, QStringLiteral("rhythm-crossfade-done"), true);
    }
    return GalleryCapture::exitCode();
}
