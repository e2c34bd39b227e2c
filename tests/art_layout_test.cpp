// The background lines up with the window's controls: each control's
// rectangle shows a picture of that control (so no label is hidden under
// it), every control has its name close by, and each lever's position
// names stand beside the positions they name.
#include <gtest/gtest.h>

#include "editor/control_layout.h"
#include "tests/art_bitmap_files.h"

namespace {

// SetUp runs before each test, so every test parses its own copy of the background.
class Background : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_ = bitmapsLinkedIn();
        background_ = parseDib(set_.bitmaps[kBackgroundBitmap]);
        ASSERT_TRUE(background_.complete);
        ASSERT_EQ(background_.width, 680);
        ASSERT_EQ(background_.height, 528);
    }

    // Lettering is warm and light: cream and amber inks on the dark panel.
    bool lettering(int x, int y) const
    {
        // Lettering means red at least 150 and at least 20 above blue. 0xE0C080 counts (224 − 128
        // = 96); a light grey such as 0xC8C8C8 does not.
        uint32_t c = background_.rgb(x, y);
        int r = int(c >> 16) & 0xff, b = int(c) & 0xff;
        return r >= 150 && r - b >= 20;
    }

    // Counts lettering pixels in a half-open rectangle clipped to the 680 × 528 background, so a
    // band reaching past an edge counts only its part inside.
    int letteringIn(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, 528); ++y)
            for (int x = std::max(left, 0); x < std::min(right, 680); ++x)
                count += lettering(x, y);
        return count;
    }

    BitmapSet set_;
    Dib background_;
};

// The background inside each control's rectangle must equal one whole image of that control's
// strip. The images are tried in order, each as tall as the rectangle.
TEST_F(Background, EachControlPlaceShowsAnImageOfThatControl)
{
    for (const ControlPlacement &placement : kControlLayout) {
        const CRect &c = placement.rect;
        Dib strip = parseDib(set_.bitmaps[placement.bitmapId]);
        ASSERT_TRUE(strip.complete);
        int width = c.right - c.left, height = c.bottom - c.top;
        ASSERT_EQ(strip.width, width);
        bool matched = false;
        for (int image = 0; image < strip.height / height && !matched; ++image)
            matched = background_.pixels.samePixels(strip.pixels, c, CPoint(0, image * height));
        EXPECT_TRUE(matched) << "place " << c.left << "," << c.top << " does not show bitmap " << placement.bitmapId;
    }
}

TEST_F(Background, ControlsDoNotOverlap)
{
    for (size_t i = 0; i < kControlLayout.size(); ++i)
        for (size_t j = i + 1; j < kControlLayout.size(); ++j) {
            const CRect &a = kControlLayout[i].rect, &b = kControlLayout[j].rect;
            // The rectangles are half-open, so two controls that merely share an edge (a.right ==
            // b.left) do not overlap.
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << a.left << "," << a.top << " and " << b.left << "," << b.top;
        }
}

// It looks in a 14-row band above and another below each control, each widened by 6 px on both
// sides.
TEST_F(Background, EveryControlHasItsNameCloseBy)
{
    for (const ControlPlacement &placement : kControlLayout) {
        if (placement.bitmapId == kRepeatLampStrip) continue; // it lights under the numbered steps
        const CRect &c = placement.rect;
        int above = letteringIn(c.left - 6, c.top - 14, c.right + 6, c.top);
        int below = letteringIn(c.left - 6, c.bottom, c.right + 6, c.bottom + 14);
        EXPECT_GT(above + below, 0) << "no label near the control at " << c.left << "," << c.top;
    }
}

TEST_F(Background, LeverPositionsAreNamedBesideEachPosition)
{
    for (const ControlPlacement &placement : kControlLayout) {
        if (placement.bitmapId != kTwoWayLeverStrip && placement.bitmapId != kThreeWayLeverStrip) continue;
        const CRect &c = placement.rect;
        int positions = filmStrip(placement.bitmapId).images;
        // The rectangle is split into equal bands, one per position. A 32-row two-way lever gets
        // two 16-row bands, and each band needs lettering within the 33 columns to the lever's
        // right.
        int bandHeight = (c.bottom - c.top) / positions;
        for (int p = 0; p < positions; ++p) {
            int top = c.top + p * bandHeight;
            EXPECT_GT(letteringIn(c.right + 1, top, c.right + 34, top + bandHeight), 0)
                << "lever at " << c.left << "," << c.top << " has no name for position " << p;
        }
        if (positions == 2) { // nothing between the two names
            // For a two-way lever, rows 11–20 at the meeting of the two bands must hold no
            // lettering, so the two names stay apart.
            EXPECT_EQ(letteringIn(c.right + 1, c.top + 11, c.right + 34, c.top + 21), 0)
                << "lever at " << c.left << "," << c.top;
        }
    }
}

} // namespace
