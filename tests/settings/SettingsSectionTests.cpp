/*
 * Drives the settings sections as a user would, through clicks, slider presses and switch flips,
 * each test on a fresh SettingsRig. Afterwards it checks AppState, the stored settings row and the
 * rig's fakes. The animation tests place sections in a MotionHost whose clock moves only when
 * told. They grab the black window before, half-way through and after a change and compare pixels
 * and colours, once with motion and once under Reduce Motion. expectSelectionEases holds the
 * shared checks for both OptionCard and SoundRow. Overloads that return null for a row let it skip
 * the check mark and icon checks rows do not have.
 */
#include "SettingsRig.h"
#include "about/WrappingText.h"
#include "app/AppState.h"
#include "design/Environment.h"
#include "design/GlassToggle.h"
#include "design/ManualAnimationTime.h"
#include "design/Palette.h"
#include "design/PlayfulHoverIcon.h"
#include "design/SymbolCatalog.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredSettings.h"
#include "platform/XdgAutostartEntry.h"
#include "services/LaunchAtLoginService.h"
#include "settings/CrossfadeText.h"
#include "settings/GeneralSection.h"
#include "settings/InterruptionsSection.h"
#include "settings/OptionCard.h"
#include "settings/PersonalitySection.h"
#include "settings/SelectionLook.h"
#include "settings/SensitivitySection.h"
#include "settings/SoundRow.h"
#include "settings/VolumeSlider.h"
#include "settings/WorkAppGroups.h"
#include "settings/WorkAppsSection.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Leaves a change in the context that only a save of the settings row clears.
void leaveUnsavedChange(SettingsRig& rig)
{
    auto row = rig.storedSettings();
    ASSERT_TRUE(row);
    // Any value that differs will do; the assertion confirms the context saw the edit, so a later
    // hasChanges of false shows that a save ran.
    row->criticalAlertVolume = 0.95;
    ASSERT_TRUE(rig.rig.store.context().hasChanges());
}

// A flip of the switch as the user makes it: the knob moves, the value follows a turn later.
void flip(GlassToggle* toggle)
{
    // click moves the knob at once, and settle runs the queued write-back so callers read the
    // value after it lands.
    toggle->click();
    settle();
}

MonitoredApp app(const char* id, const char* name, bool enabled = true)
{
    // The id is passed as both the first and the third field; every app made here is deep work and
    // enabled unless told otherwise.
    return MonitoredApp { QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(id), enabled,
        AppCategory::deepWork };
}

QImage rendered(QWidget* widget)
{
    // The image is premultiplied and starts transparent. Rendering with DrawChildren only skips
    // the widget's own background, so two widgets match only when what they paint matches.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// True when the line shows its text fully and nothing else: no fading old text, no partial opacity.
bool showsOnlyItsText(CrossfadeText* line)
{
    // A fresh WrappingText with the same text, font, colour and size shows the line at rest; a
    // pixel-exact match means no fading remainder.
    WrappingText settled(line->text(), line->label()->font(), line->label()->color());
    settled.resize(line->size());
    return rendered(line) == rendered(&settled);
}

// A black window whose animations run on a clock that moves only when told, under Reduce Motion or
// not.
struct MotionHost {
    explicit MotionHost(bool reduceMotion)
        : reduceMotion(reduceMotion)
        , column(new QVBoxLayout(&window))
    {
        // Both the clock and the Reduce Motion override are registered against the window that the
        // sections are added under.
        Environment::setTimeSource(&window, &time);
        Environment::setReduceMotionOverride(&window, reduceMotion);
        // Black, painted through autoFillBackground, makes each blended fill's colour depend only
        // on its own colour and opacity, which fillOpacity relies on.
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        window.setAutoFillBackground(true);
    }

    bool reduceMotion;
    ManualAnimationTime time;
    // time is declared before window, so the window and its children are destroyed before the
    // clock they were given.
    QWidget window;
    QVBoxLayout* column;
};

// The Sensitivity and Personality sections, shown in a MotionHost.
struct RhythmHost : MotionHost {
    RhythmHost(AppState& state, bool reduceMotion)
        : MotionHost(reduceMotion)
        , sensitivity(new SensitivitySection(state))
        , personality(new PersonalitySection(state))
    {
        column->addWidget(sensitivity);
        column->addWidget(personality);
        window.resize(420, 480);
        window.show();
        // Lets the layout and first paint finish before any test grabs pixels.
        settle();
    }

    SensitivitySection* sensitivity;
    PersonalitySection* personality;
};

// An option's fill as the shown window draws it, a little below the top edge of what paints it and
// clear of its texts and marks.
QRgb fillPixel(QWidget& window, QWidget* background)
{
    // grab returns a device-pixel image, so the 4-pixel offset is scaled by the ratio; at ratio 2
    // it reads row 8 in the middle column.
    const QImage image = window.grab(QRect(background->mapTo(&window, QPoint()), background->size())).toImage();
    const double ratio = image.devicePixelRatio();
    return image.pixel(int(image.width() / 2), int(4 * ratio));
}

// Over the black window lime and white are both full green, so a fill's green is its opacity alone,
// white 0.05 plain and lime 0.14 selected, whichever colour space the blend runs in.
constexpr double plainFill = 0.05;
// At full green, 0.14 reads as about 36 of 255 and 0.05 as about 13, so the two fills differ by
// roughly 23 levels.
constexpr double selectedFill = 0.14;
// A level of rounding either way, and a little more for the raster engine's blending.
constexpr double fillTolerance = 1.5 / 255;

double fillOpacity(QRgb pixel)
{
    // Because the window is black, the green channel alone gives the opacity; for example, 36
    // gives 0.141.
    return qGreen(pixel) / 255.0;
}

// The highest value of one channel among a part's pixels as the shown window draws them.
int channelPeak(QWidget& window, QWidget* part, int (*channel)(QRgb))
{
    const QImage image = window.grab(QRect(part->mapTo(&window, QPoint()), part->size())).toImage();
    // Scans every pixel of the grabbed part, so a single bright pixel anywhere sets the peak.
    int peak = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            peak = std::max(peak, channel(image.pixel(x, y)));
    }
    return peak;
}

// The reddest of a lime mark's pixels: its fill alone when the mark is not drawn.
int markPeak(QWidget& window, QWidget* mark)
{
    return channelPeak(window, mark, qRed);
}

// The bluest of a hover icon's pixels: lime and its fill have no blue, so only white puts blue there.
int iconBluePeak(QWidget& window, QWidget* icon)
{
    return channelPeak(window, icon, qBlue);
}

// A text of an option in white at one opacity when plain and another when selected.
struct EasingText {
    const char* role;
    QColor color;
    double plain;
    double selected;
};

std::vector<EasingText> easingTexts(const SoundRow* row)
{
    // A sound row has only a name to ease; a card eases its name and its subtitle, each between
    // its own plain and selected opacity.
    return { { "name", row->nameColor(), 0.58, 0.94 } };
}

std::vector<EasingText> easingTexts(const OptionCard* card)
{
    return { { "name", card->nameColor(), 0.58, 0.94 }, { "subtitle", card->subtitleLabel()->color(), 0.40, 0.58 } };
}

QWidget* background(SoundRow* row)
{
    // A row's fill is painted by its select button, while a card paints its own.
    return row->selectButton();
}

QWidget* background(OptionCard* card)
{
    return card;
}

SymbolView* checkmark(SoundRow*)
{
    // Null makes expectSelectionEases skip the check-mark checks for rows.
    return nullptr;
}

SymbolView* checkmark(OptionCard* card)
{
    return card->checkmark();
}

PlayfulHoverIcon* hoverIcon(SoundRow*)
{
    // Null also skips the icon colour and blue-peak checks for rows.
    return nullptr;
}

PlayfulHoverIcon* hoverIcon(OptionCard* card)
{
    return card->icon();
}

// A card's hover icon colour a share of the way from white 0.58 (plain) to lime (selected), channel by
// channel.
void expectIconColor(PlayfulHoverIcon* icon, double look)
{
    // The expected colour is a linear blend per channel: at look 0.5 each channel sits half-way
    // between white at 0.58 and the accent colour.
    const QColor plain = QColor::fromRgbF(1, 1, 1, 0.58);
    const QColor selected = Palette::accent();
    const QColor color = icon->foreground();
    EXPECT_NEAR(color.redF(), plain.redF() + (selected.redF() - plain.redF()) * look, 0.002) << "icon red";
    EXPECT_NEAR(color.greenF(), plain.greenF() + (selected.greenF() - plain.greenF()) * look, 0.002) << "icon green";
    EXPECT_NEAR(color.blueF(), plain.blueF() + (selected.blueF() - plain.blueF()) * look, 0.002) << "icon blue";
    EXPECT_NEAR(color.alphaF(), plain.alphaF() + (selected.alphaF() - plain.alphaF()) * look, 0.002) << "icon alpha";
}

// Moves the selection from losing to gaining with choose. Both options ease between their looks with
// ease-out over 0.22 s: at half the time they show the curve's share of the way in their fill, texts,
// check mark and icon colour; under Reduce Motion they change at once.
template<typename Option>
void expectSelectionEases(MotionHost& host, Option* losing, Option* gaining, const std::function<void()>& choose)
{
    QWidget& window = host.window;
    ASSERT_NE(losing, gaining);
    // Both are captured before the change, while losing is selected; after it, each option must
    // match the other's pixel exactly.
    const QRgb selectedPixel = fillPixel(window, background(losing));
    const QRgb plainPixel = fillPixel(window, background(gaining));
    EXPECT_NEAR(fillOpacity(selectedPixel), selectedFill, fillTolerance);
    EXPECT_NEAR(fillOpacity(plainPixel), plainFill, fillTolerance);
    // The check mark of a preset: drawn on the selected card only.
    const bool marked = checkmark(losing) != nullptr;
    // Card marks are measured before the change; rows report 0 for both and skip the check.
    const int shownMark = marked ? markPeak(window, checkmark(losing)) : 0;
    const int hiddenMark = marked ? markPeak(window, checkmark(gaining)) : 0;
    if (marked) {
        // A gap of more than 100 red levels separates a drawn mark from an undrawn one, so the
        // half-way peak can be placed strictly between them.
        EXPECT_GT(shownMark, hiddenMark + 100);
    }
    // Each icon's blue as drawn before, half-way and after; the two cards draw different symbols.
    std::map<Option*, std::vector<int>> iconBlues;
    // The first entry per card is its blue before the change; the half-way and final entries are
    // appended later.
    if (hoverIcon(losing)) {
        for (Option* option : { losing, gaining })
            iconBlues[option].push_back(iconBluePeak(window, hoverIcon(option)));
    }

    choose();
    ASSERT_TRUE(gaining->isSelected());
    ASSERT_FALSE(losing->isSelected());
    // The losing option runs the same curve backwards, so its look is 1 minus the eased share; for
    // example, 0.75 gives 0.25.
    const double halfway = Easing::easeOut.valueAt(0.5);
    const std::pair<Option*, double> halfwayLooks[] = { { gaining, halfway }, { losing, 1.0 - halfway } };
    // Under Reduce Motion the looks are final at once, so the test goes straight to the settled
    // checks.
    if (!host.reduceMotion) {
        EXPECT_TRUE(gaining->isChangingLook());
        EXPECT_TRUE(losing->isChangingLook());
        // Half the duration brings each option to the half-way look computed above.
        host.time.advance(SelectionLook::duration / 2);
        for (const auto& [option, look] : halfwayLooks) {
            SCOPED_TRACE(option->nameLabel()->text().toStdString());
            const QRgb pixel = fillPixel(window, background(option));
            // The half-way pixel must differ from both end pixels and must sit at the blended
            // opacity.
            EXPECT_NE(pixel, selectedPixel);
            EXPECT_NE(pixel, plainPixel);
            EXPECT_NEAR(fillOpacity(pixel), plainFill + (selectedFill - plainFill) * look, fillTolerance);
            for (const EasingText& text : easingTexts(option))
                EXPECT_NEAR(text.color.alphaF(), text.plain + (text.selected - text.plain) * look, 0.002) << text.role;
            if (SymbolView* mark = checkmark(option)) {
                const int peak = markPeak(window, mark);
                // The half-way peak must lie strictly between the hidden and the shown peak.
                EXPECT_GT(peak, hiddenMark) << "the check mark fades, not pops";
                EXPECT_LT(peak, shownMark) << "the check mark fades, not pops";
            }
            if (PlayfulHoverIcon* icon = hoverIcon(option)) {
                expectIconColor(icon, look);
                iconBlues[option].push_back(iconBluePeak(window, icon));
            }
        }
        // The second half finishes the animation, so the settled checks below hold in both modes.
        host.time.advance(SelectionLook::duration / 2);
    }
    EXPECT_FALSE(gaining->isChangingLook());
    EXPECT_FALSE(losing->isChangingLook());
    // Exact equality with the pixels captured before shows that the fills swapped completely.
    EXPECT_EQ(fillPixel(window, background(gaining)), selectedPixel);
    EXPECT_EQ(fillPixel(window, background(losing)), plainPixel);
    const std::pair<Option*, bool> settledLooks[] = { { gaining, true }, { losing, false } };
    for (const auto& [option, selected] : settledLooks) {
        SCOPED_TRACE(option->nameLabel()->text().toStdString());
        for (const EasingText& text : easingTexts(option))
            EXPECT_NEAR(text.color.alphaF(), selected ? text.selected : text.plain, 0.0005) << text.role;
        if (SymbolView* mark = checkmark(option)) {
            EXPECT_EQ(markPeak(window, mark), selected ? shownMark : hiddenMark);
        }
        if (PlayfulHoverIcon* icon = hoverIcon(option)) {
            expectIconColor(icon, selected ? 1.0 : 0.0);
            std::vector<int>& blues = iconBlues[option];
            blues.push_back(iconBluePeak(window, icon));
            // The gaining card was plain before, so its first sample is white; the losing card was
            // selected before, so its last sample is white.
            const int white = selected ? blues.front() : blues.back();
            const int lime = selected ? blues.back() : blues.front();
            EXPECT_GT(white, lime + 100) << "white 0.58 plain, lime selected";
            // Three samples exist only when motion ran; under Reduce Motion there is no half-way
            // sample.
            if (blues.size() == 3) {
                EXPECT_GT(blues[1], lime + 10) << "the icon's colour eases, not switches";
                EXPECT_LT(blues[1], white - 10) << "the icon's colour eases, not switches";
            }
        }
    }
}

QStringList names(const QList<MonitoredApp>& apps)
{
    QStringList result;
    for (const MonitoredApp& entry : apps)
        result.append(entry.name);
    return result;
}

}

TEST(RhythmSectionsTest, TheSelectedPresetIsLeftAloneButThePersonalityIsSavedAgain)
{
    // A calibration confidence of 0.5, saved and reloaded, is what makes the rhythm personalized,
    // as the assertion that follows confirms.
    SettingsRig rig;
    auto row = rig.storedSettings();
    ASSERT_TRUE(row);
    row->calibrationConfidence = 0.5;
    ASSERT_TRUE(rig.rig.store.context().save());
    rig.state().loadSettings();
    ASSERT_TRUE(rig.state().isRhythmPersonalized());

    SensitivitySection sensitivity(rig.state());
    PersonalitySection personality(rig.state());
    sensitivity.show();
    EXPECT_FALSE(sensitivity.personalizedBadge()->isHidden());
    EXPECT_FALSE(sensitivity.rhythmNote()->isHidden());

    // The pending edit stays unless something saves, so hasChanges shows whether each click wrote.
    leaveUnsavedChange(rig);
    // Balanced is the selected preset here, so clicking it must neither save nor hide the badge.
    sensitivity.card(SensitivityPreset::balanced)->click();
    EXPECT_TRUE(rig.rig.store.context().hasChanges()) << "the selected preset saves nothing";
    EXPECT_FALSE(sensitivity.personalizedBadge()->isHidden());

    // Clicking the already selected personality still saves, which clears the pending edit.
    personality.card(rig.state().personality())->click();
    EXPECT_FALSE(rig.rig.store.context().hasChanges()) << "the selected personality is saved again";

    // Choosing a different preset marks sensitivity as manual, and the badge and the rhythm note
    // go away.
    sensitivity.card(SensitivityPreset::strict)->click();
    EXPECT_EQ(rig.state().sensitivityPreset(), SensitivityPreset::strict);
    EXPECT_TRUE(sensitivity.card(SensitivityPreset::strict)->isSelected());
    EXPECT_FALSE(sensitivity.card(SensitivityPreset::balanced)->isSelected());
    EXPECT_TRUE(sensitivity.personalizedBadge()->isHidden());
    EXPECT_TRUE(sensitivity.rhythmNote()->isHidden());
    EXPECT_EQ(sensitivity.detailLine()->text(), detail(SensitivityPreset::strict));
    EXPECT_TRUE(rig.storedSettings()->sensitivityIsManual);

    personality.card(MessagePersonality::stoic)->click();
    EXPECT_EQ(rig.storedSettings()->personalityRawValue, QStringLiteral("stoic"));
    EXPECT_EQ(personality.previewLine()->text(), previewLine(MessagePersonality::stoic));
}

TEST(RhythmSectionsTest, DetailAndPreviewLinesCrossFadeUnlessMotionIsReduced)
{
    // Each mode gets its own rig and host, so the first pass leaves no state for the second.
    for (bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "motion");
        SettingsRig rig;
        RhythmHost host(rig.state(), reduceMotion);
        SensitivitySection* sensitivity = host.sensitivity;
        PersonalitySection* personality = host.personality;

        const struct {
            CrossfadeText* line;
            OptionCard* card;
            QString text;
        } changes[] = {
            { sensitivity->detailLine(), sensitivity->card(SensitivityPreset::strict),
                detail(SensitivityPreset::strict) },
            { personality->previewLine(), personality->card(MessagePersonality::stoic),
                previewLine(MessagePersonality::stoic) },
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.text.toStdString());
            ASSERT_TRUE(showsOnlyItsText(change.line));
            change.card->click();
            EXPECT_EQ(change.line->text(), change.text);
            if (!reduceMotion) {
                EXPECT_TRUE(change.line->isTransitioning());
                // Half-way through, the old text is still partly drawn, so the render must differ
                // from the text at rest.
                host.time.advance(CrossfadeText::transitionDuration / 2);
                EXPECT_FALSE(showsOnlyItsText(change.line)) << "the old text is still fading out";
                host.time.advance(CrossfadeText::transitionDuration / 2);
            }
            // Under Reduce Motion the line must already be at rest just after the click.
            EXPECT_FALSE(change.line->isTransitioning());
            EXPECT_TRUE(showsOnlyItsText(change.line));
        }
    }
}

TEST(RhythmSectionsTest, TheSelectedLookEasesOutToTheChosenCardUnlessMotionIsReduced)
{
    for (bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "motion");
        SettingsRig rig;
        RhythmHost host(rig.state(), reduceMotion);
        SensitivitySection* sensitivity = host.sensitivity;
        PersonalitySection* personality = host.personality;

        const struct {
            const char* grid;
            OptionCard* losing;
            OptionCard* gaining;
        } moves[] = {
            { "presets", sensitivity->card(rig.state().sensitivityPreset()),
                sensitivity->card(SensitivityPreset::strict) },
            { "personalities", personality->card(rig.state().personality()),
                personality->card(MessagePersonality::stoic) },
        };
        for (const auto& move : moves) {
            SCOPED_TRACE(move.grid);
            // Both grids move from their current selection to a card that is not yet selected.
            expectSelectionEases(host, move.losing, move.gaining, [&move] { move.gaining->click(); });
        }
    }
}

TEST(InterruptionsSectionTest, VolumeLabelRoundsToWholePercent)
{
    // Each case gives a volume and its label, from 0.1 as 10% up to 1.0 as 100%.
    const std::pair<double, const char*> cases[] = { { 0.1, "10%" }, { 0.35, "35%" }, { 1.0, "100%" } };
    for (const auto& [volume, text] : cases)
        EXPECT_EQ(InterruptionsSection::volumeText(volume), QString::fromLatin1(text)) << volume;
}

TEST(InterruptionsSectionTest, ABurstOfSliderMovesSavesOnce)
{
    SettingsRig rig;
    InterruptionsSection section(rig.state(), &rig.rig.sounds);
    section.show();
    // Every save of a changed row fails and is counted.
    rig.rig.store.setWritesFail(true);
    // Presses at x = 8 + (width - 16) × (steps - 2) / 18, so steps 2 is the left end and 20 the
    // right; the last press, at steps 11, lands half-way, and the test expects it to read 0.55.
    for (int steps : { 8, 9, 10, 11 })
        QTest::mouseClick(section.slider(), Qt::LeftButton, {},
            QPoint(int(8 + (section.slider()->width() - 16) * (steps - 2) / 18.0), section.slider()->height() / 2));
    EXPECT_DOUBLE_EQ(rig.state().criticalAlertVolume(), 0.55);
    EXPECT_EQ(section.volumeLabel()->text(), QStringLiteral("55%"));
    // No save runs while the presses arrive; within two seconds exactly one failed save is
    // counted, so all four moves led to a single write.
    EXPECT_EQ(rig.state().persistenceService().consecutiveFailures(), 0) << "nothing while the slider moves";
    QTRY_COMPARE_WITH_TIMEOUT(rig.state().persistenceService().consecutiveFailures(), 1, 2000);
    EXPECT_TRUE(rig.rig.sounds.previewed.empty()) << "moving the slider plays nothing";
}

TEST(InterruptionsSectionTest, SoundOffRemovesTheBlockAndKeepsTheChoice)
{
    SettingsRig rig;
    InterruptionsSection section(rig.state(), &rig.rig.sounds);
    section.show();
    // Selecting softMelody previews it once, which the assertion below counts on.
    section.soundRow(CriticalAlertSound::softMelody)->selectButton()->click();
    rig.state().setCriticalAlertVolume(0.6);
    ASSERT_EQ(rig.rig.sounds.previewed.size(), 1U);

    // Turning the sound off hides both the volume block and the sound list.
    flip(section.soundSwitch());
    EXPECT_FALSE(rig.state().criticalAlertSoundEnabled());
    EXPECT_FALSE(rig.storedSettings()->criticalAlertSoundEnabled);
    EXPECT_TRUE(section.volumeBlock()->isHidden());
    EXPECT_TRUE(section.soundList()->isHidden());

    // Turning it back on restores the earlier sound and the 60% volume.
    flip(section.soundSwitch());
    EXPECT_FALSE(section.volumeBlock()->isHidden());
    EXPECT_FALSE(section.soundList()->isHidden());
    EXPECT_TRUE(section.soundRow(CriticalAlertSound::softMelody)->isSelected());
    EXPECT_EQ(section.volumeLabel()->text(), QStringLiteral("60%"));
    EXPECT_DOUBLE_EQ(section.slider()->volume(), 0.6);

    // The selected row plays nothing; the play mark plays without selecting.
    section.soundRow(CriticalAlertSound::softMelody)->selectButton()->click();
    // Clicking the row that is already selected adds no preview.
    EXPECT_EQ(rig.rig.sounds.previewed.size(), 1U);
    section.soundRow(CriticalAlertSound::triTone)->playButton()->click();
    ASSERT_EQ(rig.rig.sounds.previewed.size(), 2U);
    // The play button previews triTone at the current volume while the selection stays on
    // softMelody.
    EXPECT_EQ(rig.rig.sounds.previewed.back().sound, CriticalAlertSound::triTone);
    EXPECT_DOUBLE_EQ(rig.rig.sounds.previewed.back().volume, 0.6);
    EXPECT_EQ(rig.state().criticalAlertSound(), CriticalAlertSound::softMelody);
}

TEST(InterruptionsSectionTest, TheSelectedLookEasesOutToTheChosenRowUnlessMotionIsReduced)
{
    for (bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "motion");
        SettingsRig rig;
        MotionHost host(reduceMotion);
        // The section is parented to the window through the layout.
        auto* section = new InterruptionsSection(rig.state(), &rig.rig.sounds);
        host.column->addWidget(section);
        host.window.resize(420, 520);
        host.window.show();
        settle();

        SoundRow* gaining = section->soundRow(CriticalAlertSound::achievement);
        expectSelectionEases(host, section->soundRow(rig.state().criticalAlertSound()), gaining,
            [gaining] { gaining->selectButton()->click(); });
        // The click that moves the selection still plays the new sound exactly once.
        EXPECT_EQ(rig.rig.sounds.previewed.size(), 1U) << "choosing a sound still plays it once";
    }
}

TEST(WorkAppGroupsTest, HeadersOnlyWhenBothGroupsShow)
{
    // The lowercase "alpha" checks that sorting ignores case.
    const MonitoredApp a = app("org.a", "alpha");
    const MonitoredApp b = app("org.b", "Beta");
    const MonitoredApp c = app("org.c", "Gamma");
    struct Case {
        const char* name;
        std::optional<MonitoredAppsPartition> partition;
        QStringList installed;
        QStringList other;
        bool headers;
    };
    const Case cases[] = {
        { "no partition yet: every app by name, case ignored", std::nullopt, { "alpha", "Beta", "Gamma" }, {}, false },
        { "both groups", MonitoredAppsPartition { { a, b }, { c } }, { "alpha", "Beta" }, { "Gamma" }, true },
        { "all installed", MonitoredAppsPartition { { a, b, c }, {} }, { "alpha", "Beta", "Gamma" }, {}, false },
        { "none installed", MonitoredAppsPartition { {}, { a, b, c } }, {}, { "alpha", "Beta", "Gamma" }, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The apps go in as c, b, a, so the expected name order shows that a sort took place.
        const WorkAppGroups groups = WorkAppGroups::make({ c, b, a }, test.partition);
        EXPECT_EQ(names(groups.installed), test.installed);
        EXPECT_EQ(names(groups.other), test.other);
        // Headers appear only when both groups have rows; a single group or no partition shows
        // neither.
        EXPECT_EQ(groups.showsInstalledHeader, test.headers);
        EXPECT_EQ(groups.showsOtherHeader, test.headers);
    }
}

TEST(WorkAppsSectionTest, OffThenOnReallyTurnsTheAppBackOn)
{
    SettingsRig rig;
    WorkAppsSection section(rig.state(), &rig.icons);
    section.show();
    // The partition holds the values of its computation; the switches must not.
    QTRY_VERIFY(rig.state().monitoredAppsPartition());
    // The test needs at least three monitored apps, and the third must start enabled.
    const MonitoredApp target = rig.state().monitoredApps().at(2);
    ASSERT_TRUE(target.isEnabled);
    GlassToggle* toggle = section.appSwitch(target.id);
    ASSERT_TRUE(toggle);

    const QList<MonitoredApp> before = rig.state().monitoredApps();
    // The switch is looked up by id again after each flip, so the test still holds if the section
    // rebuilds its rows.
    flip(toggle);
    flip(section.appSwitch(target.id));
    const QList<MonitoredApp> after = rig.state().monitoredApps();
    // The list after turning the app off and on must equal the list before, in both AppState and
    // the stored row.
    EXPECT_EQ(after, before) << "off, then on again";
    EXPECT_TRUE(section.appSwitch(target.id)->isOn());
    const QList<MonitoredApp> stored = rig.storedSettings()->monitoredApps();
    EXPECT_EQ(stored, after);

    flip(section.appSwitch(target.id));
    // A third flip must turn off only the app at index 2 and leave every other entry unchanged.
    QList<MonitoredApp> expected = before;
    expected[2].isEnabled = false;
    EXPECT_EQ(rig.state().monitoredApps(), expected) << "exactly that app";
    EXPECT_EQ(rig.storedSettings()->monitoredApps(), expected);
}

TEST(WorkAppsSectionTest, ShowsInstalledAndOtherGroups)
{
    SettingsRig rig;
    rig.rig.catalog.installed = { QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.figma.Desktop") };
    WorkAppsSection section(rig.state(), &rig.icons);
    // Recomputes the partition with the catalog set above, so both groups have apps.
    rig.state().refreshMonitoredAppsPartition();
    QTRY_VERIFY(rig.state().monitoredAppsPartition());
    const MonitoredAppsPartition& partition = *rig.state().monitoredAppsPartition();
    ASSERT_FALSE(partition.installed.isEmpty());
    ASSERT_FALSE(partition.other.isEmpty());
    EXPECT_EQ(section.headers(), (QStringList { "Installed", "Other" }));
    // Installed rows come first, in the partition's order.
    EXPECT_EQ(section.rowNames().mid(0, partition.installed.size()), names(partition.installed));
}

TEST(GeneralSectionTest, AnUnwritableAutostartFolderLeavesTheSwitchOffWithTheReason)
{
    XdgAutostartEntry autostart(QStringLiteral("/usr/bin/sorvane"));
    std::unique_ptr<LaunchAtLoginService> service;
    // The hook runs before AppState is built, so the launch-at-login service that can't write is
    // in place at start.
    SettingsRig rig([&](SettingsRig& self) {
        // A file where the folder belongs: tests run as root, so permissions would not stop the write.
        QFile blocker(QDir(self.rig.dirs.configHome()).filePath(QStringLiteral("autostart")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        self.rig.useLaunchAtLogin(std::make_unique<LaunchAtLoginService>(autostart, self.defaults));
    });
    GeneralSection section(rig.state());
    section.show();
    EXPECT_FALSE(section.launchAtLoginSwitch()->isOn());
    // The error is hidden by hiding its parent container, which is checked here and below.
    EXPECT_TRUE(section.launchAtLoginError()->parentWidget()->isHidden());

    flip(section.launchAtLoginSwitch());
    // The request fails, so the switch returns to off in both its value and its display.
    QTRY_VERIFY(!rig.state().isLaunchAtLoginEnabled());
    EXPECT_FALSE(section.launchAtLoginSwitch()->isOn());
    EXPECT_FALSE(section.launchAtLoginSwitch()->displayIsOn());
    EXPECT_FALSE(section.launchAtLoginError()->parentWidget()->isHidden());
    EXPECT_EQ(section.launchAtLoginError()->text(), *rig.state().launchAtLoginErrorMessage());
    EXPECT_TRUE(section.launchAtLoginError()->text().contains(QStringLiteral("autostart folder")));

    // The next turn of the switch clears the reason before it asks again (and is refused again).
    std::vector<bool> shown;
    // Records whether the error is visible at each change of the message.
    QObject::connect(&rig.state(), &AppState::launchAtLoginErrorMessageChanged, &section,
        [&] { shown.push_back(!section.launchAtLoginError()->parentWidget()->isHidden()); });
    flip(section.launchAtLoginSwitch());
    // A clear followed by a new refusal gives hidden first, then shown.
    QTRY_COMPARE(shown, (std::vector { false, true }));
}

TEST(GeneralSectionTest, TaskbarSwitchSetsThePolicy)
{
    SettingsRig rig;
    GeneralSection section(rig.state());
    section.show();
    // Flipping the switch inverts the setting, and the last activation policy matches: regular
    // when shown, accessory when hidden.
    const bool before = rig.state().isShowInDockEnabled();
    flip(section.taskbarSwitch());
    EXPECT_EQ(rig.state().isShowInDockEnabled(), !before);
    ASSERT_FALSE(rig.rig.application.policies.empty());
    EXPECT_EQ(rig.rig.application.policies.back(), before ? ActivationPolicy::accessory : ActivationPolicy::regular);
}
