/*
 * Checks the About page's blocks. It covers the how-it-works strip's lighting and step order, text
 * that wraps to grow taller, each load level's row, the control cards' shared minimum height, and
 * the hero mark's pulsing and the glow it paints.
 */
#include "about/AboutControlCard.h"
#include "about/AboutHeroMark.h"
#include "about/AboutLevelRow.h"
#include "about/HowItWorksStepView.h"
#include "about/WrappingText.h"
#include "design/HeroMarkGraphic.h"
#include "model/RawValueEnum.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// One expected lighting per active index: which of the four steps and three connectors must report
// themselves active.
struct LightingCase {
    int activeStep;
    std::array<bool, 4> litSteps;
    std::array<bool, 3> litConnectors;
};

// Exactly the step at the index is lit, with every connector left of it; indexes outside 0 to 3
// light no step, and above 3 every connector.
TEST(HowItWorksStrip, lightsTheActiveStepAndTheConnectorsBeforeIt)
{
    const LightingCase cases[] = {
        { 0, { true, false, false, false }, { false, false, false } },
        { 3, { false, false, false, true }, { true, true, true } },
        { -1, { false, false, false, false }, { false, false, false } },
        { 5, { false, false, false, false }, { true, true, true } },
    };
    for (const LightingCase& c : cases) {
        // Labels any failure below with the index being checked.
        SCOPED_TRACE(c.activeStep);
        HowItWorksStrip built(c.activeStep);
        // This strip starts at 0 and moves to the index later, so the constructor and
        // setActiveStep must give the same lighting.
        HowItWorksStrip moved(0);
        moved.setActiveStep(c.activeStep);
        for (const HowItWorksStrip* strip : { &built, &moved }) {
            ASSERT_EQ(strip->steps().size(), 4);
            ASSERT_EQ(strip->connectors().size(), 3);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(strip->steps()[i]->isActive(), c.litSteps[static_cast<size_t>(i)]) << "step " << i;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(strip->connectors()[i]->isActive(), c.litConnectors[static_cast<size_t>(i)])
                    << "connector " << i;
        }
    }
}

TEST(HowItWorksStrip, showsTheFourStepsInOrder)
{
    HowItWorksStrip strip;
    QStringList titles;
    for (const HowItWorksStepView* step : strip.steps())
        titles << step->step().title;
    EXPECT_EQ(titles, (QStringList { "Watch", "Measure", "Notice", "Suggest" }));
    EXPECT_EQ(strip.steps()[3]->step().detail, QStringLiteral("A short recovery \u2014 only when it's worth it."));
}

TEST(HowItWorksStrip, aLongDetailWrapsAndGrowsInsteadOfBeingCut)
{
    WrappingText text(QStringLiteral("A detail long enough to need several lines in a narrow column of the strip"),
        QApplication::font(), Qt::white);
    // A width of 10000 gives the height of a single line as the reference.
    const int oneLine = text.heightForWidth(10000);
    // At 80 pixels the text must be taller than two lines, so it wraps to at least three lines
    // instead of being clipped.
    EXPECT_GT(text.heightForWidth(80), 2 * oneLine);
}

TEST(AboutLevelRow, everyLevelHasItsOwnSymbolAndSentence)
{
    QSet<QString> symbols;
    QSet<QString> sentences;
    // Walks every entry of the level's raw-value table. Sets of size 4 below mean no two levels
    // share a symbol or a sentence.
    for (const auto& entry : RawValueTraits<CognitiveLoadLevel>::entries) {
        AboutLevelRow row(entry.value);
        EXPECT_EQ(row.accessibleName(), displayName(entry.value));
        symbols.insert(symbolName(entry.value));
        sentences.insert(AboutLevelRow::sentence(entry.value));
    }
    EXPECT_EQ(symbols.size(), 4);
    EXPECT_EQ(sentences.size(), 4);
    EXPECT_EQ(symbolName(CognitiveLoadLevel::overloaded), QStringLiteral("exclamationmark.circle.fill"));
}

TEST(AboutControlCard, cardsSideBySideShareTheMinimumHeight)
{
    const QList<AboutControlCard::Content>& cards = AboutControlCard::aboutCards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(cards[2].detail, QStringLiteral("Coach, Stoic, Poet, or Companion \u2014 pick what nudges feel like."));
    AboutControlCard card(cards[1].symbol, cards[1].title, cards[1].detail);
    // A height of 10 is far below the minimum. The card's minimum height must still reach
    // minimumCardHeight at this width.
    card.resize(260, 10);
    EXPECT_GE(card.minimumHeight(), AboutControlCard::minimumCardHeight);
}

TEST(AboutHeroMark, pulsingFollowsTheCallerWithoutRebuildingTheMark)
{
    QWidget host;
    // The host owns the mark as its parent and deletes it.
    auto* mark = new AboutHeroMark(false, &host);
    mark->setFixedSize(96, 96);
    mark->move(100, 40);
    host.resize(300, 200);
    host.show();
    HeroMarkGraphic* graphic = mark->graphic();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->frameSize(), AboutHeroMark::markFrameSize);
    EXPECT_EQ(graphic->style(), HeroMarkStyle::flat);
    EXPECT_FALSE(mark->isPulsing());
    mark->setPulsing(true);
    EXPECT_TRUE(graphic->isPulsing());
    mark->setPulsing(false);
    EXPECT_FALSE(graphic->isPulsing());
    // The same pointer after both toggles shows pulsing changed the existing graphic rather than
    // replacing it.
    EXPECT_EQ(mark->graphic(), graphic);

    // The mark is centred on the layout frame and its glow shows beyond it.
    EXPECT_EQ(graphic->geometry().center(), mark->rect().center());
    QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // Only children are drawn, not the host's background, so unpainted pixels keep the black fill
    // and read green 0.
    host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect frame = mark->geometry();
    // The mark's frame starts at x 100, so this samples x 97, just outside the frame, where the
    // glow must show. The next line samples x 70, which must stay black.
    EXPECT_GT(image.pixelColor(frame.left() - 3, frame.center().y()).green(), 0);
    EXPECT_EQ(image.pixelColor(frame.left() - 30, frame.center().y()).green(), 0);
}

}
