/*
 * Tests for two popover scroll containers. PopoverTabScroll shows content at its natural height up
 * to a cap and scrolls beyond it. PopoverAdaptiveScroll keeps content inline while it fits the
 * offered height and moves it into a scroll area when it does not. FixedContent reports a fixed
 * natural height through sizeHint and counts its constructions in a static counter, so the tests
 * can check that the single content widget is moved and never rebuilt.
 */
#include "design/PopoverAdaptiveScroll.h"
#include "design/PopoverScrollArea.h"
#include "design/PopoverTabScroll.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Content of a fixed natural height that counts how often it is built.
class FixedContent final : public QWidget {
public:
    explicit FixedContent(int height)
        : m_height(height)
    {
        // Tests reset built to 0 before constructing, so a count of 1 means the content was built
        // exactly once.
        ++built;
    }

    void setNaturalHeight(int height)
    {
        m_height = height;
        // updateGeometry posts a layout request, which is why the tests flush posted events after
        // changing the height.
        updateGeometry();
    }

    QSize sizeHint() const override { return { 360, m_height }; }

    static inline int built = 0;

private:
    int m_height;
};

}

TEST(PopoverTabScrollTest, ShortContentGetsItsOwnHeightAndTallContentScrollsInsideTheCap)
{
    struct Case {
        int content;
        int scrollView;
        int scrollRange;
    };
    // 300 fits as it is; 900 is capped at 478, leaving 900 − 478 = 422 to scroll; exactly 478 fits
    // with no scroll range.
    const Case cases[] = { { 300, 300, 0 }, { 900, 478, 422 }, { 478, 478, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto* content = new FixedContent(c.content);
        PopoverTabScroll tab(content);
        EXPECT_EQ(tab.sizeHint().height(), c.scrollView);
        // The cap is the maxHeight constant, which these cases show to be 478.
        EXPECT_EQ(tab.maximumHeight(), PopoverTabScroll::maxHeight);
        tab.resize(360, tab.sizeHint().height());
        tab.show();
        EXPECT_EQ(tab.scrollArea()->viewport()->height(), c.scrollView);
        // The content keeps the full width and its natural height, left edge at 0.
        EXPECT_EQ(content->geometry(), QRect(0, 0, 360, c.content));
        EXPECT_EQ(tab.scrollArea()->verticalScrollBar()->maximum(), c.scrollRange);
        // The scroll bar stays hidden even when the content scrolls.
        EXPECT_EQ(tab.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The backdrop shows through.
        EXPECT_FALSE(content->autoFillBackground());
        EXPECT_FALSE(tab.scrollArea()->viewport()->autoFillBackground());
    }
    EXPECT_EQ(PopoverTabScroll::scrollHeight(300), 300);
    EXPECT_EQ(PopoverTabScroll::scrollHeight(900), 478);
}

TEST(PopoverTabScrollTest, FollowsAContentThatGrows)
{
    auto* content = new FixedContent(200);
    PopoverTabScroll tab(content);
    tab.resize(360, 200);
    tab.show();
    content->setNaturalHeight(700);
    // Delivers the posted layout request, so the tab sees the new height before it is measured.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tab.sizeHint().height(), 478);
    EXPECT_EQ(content->height(), 700);
}

TEST(PopoverAdaptiveScrollTest, SwitchesAtTheOfferedHeight)
{
    struct Case {
        int content;
        bool scrolls;
        int visibleHeight;
    };
    // Offered the 478 points of a tab.
    const Case cases[] = { { 420, false, 420 }, { 478, false, 478 }, { 479, true, 478 }, { 600, true, 478 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        FixedContent::built = 0;
        auto* content = new FixedContent(c.content);
        PopoverAdaptiveScroll adaptive(478, content);
        // sizeHint reports the content's natural height in every case, even above the offered
        // height.
        EXPECT_EQ(adaptive.sizeHint().height(), c.content);
        adaptive.resize(360, 478);
        adaptive.show();
        EXPECT_EQ(adaptive.isScrolling(), c.scrolls);
        EXPECT_EQ(adaptive.scrollArea()->isVisible(), c.scrolls);
        if (c.scrolls) {
            EXPECT_EQ(adaptive.scrollArea()->height(), c.visibleHeight);
            EXPECT_EQ(adaptive.scrollArea()->widget(), content);
        } else {
            EXPECT_EQ(content->parentWidget(), &adaptive);
            EXPECT_EQ(content->geometry(), QRect(0, 0, 360, c.visibleHeight));
        }
        EXPECT_TRUE(content->isVisible());
        // Whichever way the content is shown, it was constructed only once.
        EXPECT_EQ(FixedContent::built, 1);
    }
    EXPECT_TRUE(PopoverAdaptiveScroll::fits(478, 478));
    EXPECT_FALSE(PopoverAdaptiveScroll::fits(479, 478));
}

TEST(PopoverAdaptiveScrollTest, MovesTheOneContentBackAndForth)
{
    FixedContent::built = 0;
    auto* content = new FixedContent(420);
    PopoverAdaptiveScroll adaptive(478, content);
    adaptive.resize(360, 478);
    adaptive.show();
    ASSERT_FALSE(adaptive.isScrolling());

    // Offered less than the content needs: scroll, capped at the offered height.
    adaptive.resize(360, 300);
    EXPECT_TRUE(adaptive.isScrolling());
    EXPECT_EQ(adaptive.scrollArea()->height(), 300);
    EXPECT_EQ(adaptive.scrollArea()->widget(), content);
    // The scroll range is 420 − 300 = 120.
    EXPECT_EQ(adaptive.scrollArea()->verticalScrollBar()->maximum(), 120);

    adaptive.resize(360, 478);
    EXPECT_FALSE(adaptive.isScrolling());
    EXPECT_EQ(content->parentWidget(), &adaptive);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(adaptive.content(), content);
    EXPECT_EQ(FixedContent::built, 1);

    // More than maxHeight offered but still too short for the content: the scroll view keeps the cap.
    content->setNaturalHeight(900);
    QCoreApplication::sendPostedEvents();
    adaptive.resize(360, 600);
    EXPECT_TRUE(adaptive.isScrolling());
    EXPECT_EQ(adaptive.scrollArea()->height(), 478);
}
