/*
 * Checks the signature artwork. SignatureRandom is a seeded generator, and SignatureStroke builds
 * the cubic ink scribble and the underline wave from it. The tests also check trimming a stroke to
 * a fraction of its length and AuthorSignatureView's timed reveal. Reveal and underline progress
 * are read at chosen times after start(), and under reduce motion both are complete at once. A
 * pinned AnimationTimeSource lets the last test render the view at fixed moments and count bright
 * pixels, which shows the name being uncovered from the left. The shipped handwriting font and the
 * note card's optional title row are covered too.
 */
#include "about/AuthorNoteCard.h"
#include "about/AuthorSignatureView.h"
#include "design/HandwritingFont.h"
#include "about/SignatureStroke.h"
#include "design/Animation.h"
#include "design/Environment.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// Reference values computed by hand from the rule: state = ((state * 48271) mod 2^32) mod (2^31 - 1).
TEST(SignatureRandom, cutsTheProductToThirtyTwoBits)
{
    // Each next() advances the state and returns it divided by 2^31 - 1. Because the state is
    // reduced mod 2^31 - 1, the result always lies below 1.
    SignatureRandom ink(1337);
    const std::uint32_t inkStates[] = { 64538327u, 1478293017u, 2095567863u, 86559481u, 1457011992u };
    for (std::uint32_t expected : inkStates) {
        const double u = ink.next();
        EXPECT_EQ(ink.state(), expected);
        EXPECT_DOUBLE_EQ(u, expected / 2147483647.0);
    }
    // The whole product would give 1478294467 as the second state.
    SignatureRandom underline(2023);
    // A second seed is checked against the same rule.
    const std::uint32_t underlineStates[] = { 97652233u, 44331784u, 1045832056u };
    for (std::uint32_t expected : underlineStates) {
        underline.next();
        EXPECT_EQ(underline.state(), expected);
    }
}

TEST(SignatureStroke, buildsTheScribbleAndTheWaveFromTheirSeeds)
{
    // Golden points from the same arithmetic in double precision; 1e-9 leaves room for nothing but
    // rounding.
    const SignatureStroke ink = SignatureStroke::ink(QRectF(0, 0, 100, 40));
    // For a 100 by 40 box the scribble has 8 segments. It starts at x 0 at height 22.4, which is
    // 0.56 of 40. The first segment ends at x 12.5, which is 100 / 8, and the last ends at x 100.
    ASSERT_EQ(ink.segments().size(), 8);
    const CubicSegment& first = ink.segments().front();
    EXPECT_EQ(first.start, QPointF(0, 22.4));
    EXPECT_NEAR(first.control1.x(), 3.806349375835317, 1e-9);
    EXPECT_NEAR(first.control1.y(), 19.023232340730367, 1e-9);
    EXPECT_NEAR(first.control2.x(), 9.954671554711961, 1e-9);
    EXPECT_NEAR(first.control2.y(), 23.86449183899187, 1e-9);
    EXPECT_NEAR(first.end.x(), 12.5, 1e-9);
    EXPECT_NEAR(first.end.y(), 22.72125334424025, 1e-9);
    EXPECT_NEAR(ink.segments().back().end.x(), 100, 1e-9);

    const SignatureStroke underline = SignatureStroke::underline(QRectF(0, 0, 100, 8));
    // The 100 by 8 underline has 12 segments and starts at y 4, the vertical middle of its box.
    // Its first segment ends at x 8.333, which is 100 / 12, so the width is split evenly.
    ASSERT_EQ(underline.segments().size(), 12);
    EXPECT_EQ(underline.segments().front().start, QPointF(0, 4));
    EXPECT_NEAR(underline.segments().front().end.x(), 8.333333333333334, 1e-9);
    EXPECT_NEAR(underline.segments().front().end.y(), 3.7963718433176967, 1e-9);
    // Built anew from the seed, it is the same every time.
    EXPECT_EQ(SignatureStroke::ink(QRectF(0, 0, 100, 40)).path(), ink.path());
}

TEST(SignatureStroke, trimsToTheClampedFractionOfItsLength)
{
    const SignatureStroke ink = SignatureStroke::ink(QRectF(0, 0, 120, 48));
    const double full = ink.path().length();
    struct Case {
        double progress;
        double fraction;
    };
    // Progress is clamped to the range [0.001, 1]. Values of 0.0005 and below, negatives included,
    // give 0.001 of the length, and 3 gives the whole length. The tolerance is 0.2% of the full
    // length.
    const Case cases[]
        = { { -1, 0.001 }, { 0, 0.001 }, { 0.0005, 0.001 }, { 0.25, 0.25 }, { 0.5, 0.5 }, { 1, 1 }, { 3, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(ink.trimmed(c.progress).length(), c.fraction * full, 0.002 * full);
    }
    // Even at zero progress, the trimmed path begins at the stroke's first point.
    EXPECT_EQ(ink.trimmed(0).elementAt(0), ink.path().elementAt(0));
}

TEST(AuthorSignatureView, writesOverTimeAndIsCompleteAtOnceUnderReduceMotion)
{
    AuthorSignatureView writing(QStringLiteral("Mira"));
    Environment::setReduceMotionOverride(&writing, false);
    writing.start();
    // Times are absolute readings of the view's own clock. The reveal hasn't begun 0.1 s after
    // start, is partway at 1 s and is complete by 1.67 s. The underline is still at 0 at 0.9 s and
    // is complete by 1.53 s.
    const double start = writing.now();
    EXPECT_DOUBLE_EQ(writing.revealProgress(start + 0.1), 0.0);
    EXPECT_GT(writing.revealProgress(start + 1.0), 0.0);
    EXPECT_LT(writing.revealProgress(start + 1.0), 1.0);
    EXPECT_DOUBLE_EQ(writing.underlineProgress(start + 0.9), 0.0);
    EXPECT_DOUBLE_EQ(writing.revealProgress(start + 1.67), 1.0);
    EXPECT_DOUBLE_EQ(writing.underlineProgress(start + 1.53), 1.0);

    AuthorSignatureView still(QStringLiteral("Mira"));
    Environment::setReduceMotionOverride(&still, true);
    still.start();
    // Under reduce motion, start() leaves both progress values at 1 right away.
    EXPECT_DOUBLE_EQ(still.revealProgress(still.now()), 1.0);
    EXPECT_DOUBLE_EQ(still.underlineProgress(still.now()), 1.0);
}

TEST(AuthorSignatureView, startsOnlyOnce)
{
    AuthorSignatureView signature(QStringLiteral("Mira"));
    Environment::setReduceMotionOverride(&signature, false);
    EXPECT_FALSE(signature.didStart());
    // show() starts the animation. Hiding and showing again doesn't restart it, so the progress
    // read at the same absolute time is unchanged.
    signature.show();
    EXPECT_TRUE(signature.didStart());
    const double start = signature.now();
    const double halfway = signature.revealProgress(start + 0.8);
    signature.hide();
    signature.show();
    EXPECT_DOUBLE_EQ(signature.revealProgress(start + 0.8), halfway);
}

TEST(HandwritingFont, isTheShippedCaveatFace)
{
    ASSERT_TRUE(HandwritingFont::isAvailable());
    const std::optional<QFont> font = HandwritingFont::font(30);
    ASSERT_TRUE(font.has_value());
    EXPECT_TRUE(QFontInfo(*font).family().startsWith(QStringLiteral("Caveat")));
    AuthorSignatureView signature(QStringLiteral("Mira"));
    // nameSize equals measureName for "Mira" in the handwriting font at size 30.
    EXPECT_EQ(signature.nameSize(), AuthorSignatureView::measureName(QStringLiteral("Mira"), *font));
    // Framed 4 wider and 10 taller, padded 8 above and 4 below.
    EXPECT_EQ(signature.sizeHint(), signature.nameSize() + QSize(4, 22));
}

TEST(AuthorNoteCard, theTitleRowIsOptional)
{
    AuthorNoteCard withTitle(true);
    AuthorNoteCard without(false);
    withTitle.setFixedWidth(500);
    without.setFixedWidth(500);
    // At a width of 500, the title row adds height. The card has three paragraphs and a signature
    // even without a title.
    EXPECT_GT(withTitle.heightForWidth(500), without.heightForWidth(500));
    EXPECT_EQ(AuthorNoteCard::paragraphs().size(), 3);
    ASSERT_NE(without.signature(), nullptr);
}

}

namespace {

// Bright pixels (the written name) in the right half of the signature.
int inkOnTheRight(AuthorSignatureView& signature)
{
    // Rendering onto black means only the bright name pixels pass the grey threshold of 128. The
    // bottom 8 rows are left out of the count.
    QImage image(signature.sizeHint(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    signature.resize(signature.sizeHint());
    signature.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int count = 0;
    for (int y = 0; y < image.height() - 8; ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > 128;
    return count;
}

// A time source frozen at seconds, which starts at 500, so time moves only when the test changes
// the field. The date is derived from the same value.
class PinnedTime final : public AnimationTimeSource {
public:
    double steadySeconds() const override { return seconds; }
    Date date() const override { return Date::fromReference(seconds); }
    double seconds { 500 };
};

TEST(AuthorSignatureView, thePenUncoversTheNameFromTheLeft)
{
    PinnedTime time;
    AuthorSignatureView signature(QStringLiteral("Mira"));
    Environment::setTimeSource(&signature, &time);
    Environment::setReduceMotionOverride(&signature, false);
    signature.start();
    // At the start instant, nothing bright is drawn in the right half. Two seconds later, past the
    // 1.67 s reveal, more than 20 bright pixels appear there.
    EXPECT_EQ(inkOnTheRight(signature), 0);
    time.seconds += 2;
    EXPECT_GT(inkOnTheRight(signature), 20);
}

}
