// The film strips show what their images mean: every image differs from
// its neighbours except where two indices show the same thing, lamps and
// meter segments light in order, and slider caps sit in their click zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "editor/control_layout.h"
#include "resources/film_strips.h"
#include "tests/art_bitmap_files.h"

namespace {

// One BitmapSet is shared by every test of the suite. It is built once before the first test and
// deleted after the last, so all tests read the same linked-in bitmaps.
class ArtImages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_ = new BitmapSet(bitmapsLinkedIn()); }
    static void TearDownTestSuite() { delete set_; }

    // The map's operator[] adds an empty entry for an id that is not present.
    static Dib strip(int id) { return parseDib(set_->bitmaps[id]); }

    // Compares image a's rectangle with an area of the same size starting at image b's top row.
    // With imageHeight 32, a = 2 and b = 3, rows 64–95 are compared with rows 96–127.
    static bool sameImage(const Dib &dib, int imageHeight, int a, int b)
    {
        const CRect imageA(0, a * imageHeight, dib.width, (a + 1) * imageHeight);
        return dib.pixels.samePixels(dib.pixels, imageA, CPoint(0, b * imageHeight));
    }

    static BitmapSet *set_;
};

BitmapSet *ArtImages::set_ = nullptr;

int red(uint32_t rgb)
{
    return int(rgb >> 16) & 0xff;
}
int brightest(uint32_t rgb)
{
    return std::max({int(rgb >> 16) & 0xff, int(rgb >> 8) & 0xff, int(rgb) & 0xff});
}

TEST_F(ArtImages, NeighbouringImagesDifferExceptThoseThatShowTheSameThing)
{
    // Images 0 and 1 of the step slider, the step display and the offset
    // display stand for the same thing (top position, step 1-1, +12).
    const std::set<std::pair<int, int>> alike = {{kStepSliderStrip, 0}, {kStepStrip, 0}, {kStepOffsetStrip, 0}};
    // Only strips of two or more images are checked. Each adjacent pair must differ unless (strip,
    // first index) is in the alike set.
    for (const FilmStrip &e : kFilmStrips) {
        if (e.images < 2) continue;
        Dib dib = strip(e.id);
        ASSERT_TRUE(dib.complete) << e.id;
        for (int image = 0; image + 1 < e.images; ++image) {
            bool expectAlike = alike.count({e.id, image}) > 0;
            EXPECT_EQ(sameImage(dib, e.imageHeight, image, image + 1), expectAlike)
                << "bitmap " << e.id << ", images " << image << " and " << image + 1;
        }
    }
}

// Image k of the repeat bar lights lamps 0 to k − 1, so its 33 images cover 0 to 32 lit lamps.
// Each image is 16 px high and is sampled on its middle row.
TEST_F(ArtImages, RepeatBarLightsTheFirstKLampsUnderTheirSteps)
{
    Dib bar = strip(kRepeatLampStrip);
    ASSERT_TRUE(bar.complete);
    for (int image = 0; image <= 32; ++image) {
        for (int lamp = 0; lamp < 32; ++lamp) {
            // The bar starts at the first step's left edge; each lamp is
            // centred under its step switch.
            int centreX = stepSwitchLeft(lamp) - stepSwitchLeft(0) + 8;
            // A red level between 150 and 200 fails either way, so every lamp must be clearly lit
            // or clearly dark.
            int level = red(bar.rgb(centreX, image * 16 + 8));
            if (lamp < image) {
                EXPECT_GT(level, 200) << "image " << image << ", lamp " << lamp << " should be lit";
            } else {
                EXPECT_LT(level, 150) << "image " << image << ", lamp " << lamp << " should be dark";
            }
        }
    }
}

// Each of the 12 meter images is 16 × 40 px. It counts the pixels whose brightest channel exceeds
// 180; that count must rise strictly from image to image, starting at 0.
TEST_F(ArtImages, LevelMetersLightOneMoreSegmentPerImage)
{
    for (int id : {kLeftLevelStrip, kRightLevelStrip}) {
        Dib meter = strip(id);
        ASSERT_TRUE(meter.complete);
        // Starting at −1 lets the empty first image, with 0 lit pixels, pass the strictly-greater
        // check.
        int previous = -1;
        for (int image = 0; image < 12; ++image) {
            int lit = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 16; ++x)
                    lit += brightest(meter.rgb(x, image * 40 + y)) > 180;
            if (image == 0) {
                EXPECT_EQ(lit, 0) << "an empty meter shows no lit segment";
            }
            EXPECT_GT(lit, previous) << "bitmap " << id << ", image " << image;
            previous = lit;
        }
    }
}

TEST_F(ArtImages, StepSliderCapSitsInTheZoneThatSelectsItsPosition)
{
    Dib slider = strip(kStepSliderStrip);
    ASSERT_TRUE(slider.complete);
    // Each of the 26 positions owns 112 / 26 ≈ 4.31 rows. Image 1's cap must therefore be found in
    // rows 3.81 to 9.12, with half a pixel of slack on each side.
    const double zone = 112.0 / 26.0;
    // Image 0 is not checked here; the loop starts at image 1.
    for (int image = 1; image < 26; ++image) {
        // The cap's bright index line, left of the slot.
        int capRow = -1;
        // Scans column 3 from the top and keeps the first row whose red exceeds 240.
        for (int y = 0; y < 112 && capRow < 0; ++y)
            if (red(slider.rgb(3, image * 112 + y)) > 240) capRow = y;
        ASSERT_GE(capRow, 0) << "image " << image << " shows no cap";
        EXPECT_GE(capRow, image * zone - 0.5) << "image " << image;
        EXPECT_LT(capRow, (image + 1) * zone + 0.5) << "image " << image;
    }
}

// For each 32 × 32 knob image, it takes the weighted centre of the near-white pixels (darkest
// channel at least 200) within 11 px of the centre. Each pixel is weighted by its darkest channel,
// and the centre's angle is turned into degrees clockwise from up.
TEST_F(ArtImages, KnobPointersSweepClockwiseFromLowerLeftToLowerRight)
{
    const double pi = 3.14159265358979;
    for (int id :
         {kModeKnobStrip, kPitchKnobStrip, kKnob127Strip, kKnob128Strip, kBendRangeKnobStrip, kRepeatStepKnobStrip}) {
        Dib knob = strip(id);
        ASSERT_TRUE(knob.complete);
        // A strip of 49 images yields 49 angles, from −135 at image 0 through 0 at image 24 to
        // +135 at image 48.
        int images = knob.height / 32;
        double previous = -180.0;
        for (int image = 0; image < images; ++image) {
            // The pointer is the near-white line on the knob cap.
            double sumX = 0, sumY = 0, weight = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    uint32_t c = knob.rgb(x, image * 32 + y);
                    int darkest = std::min({int(c >> 16) & 0xff, int(c >> 8) & 0xff, int(c) & 0xff});
                    double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                    if (darkest < 200 || dx * dx + dy * dy > 11 * 11) continue;
                    sumX += dx * darkest, sumY += dy * darkest, weight += darkest;
                }
            ASSERT_GT(weight, 0) << "bitmap " << id << ", image " << image << " shows no pointer";
            // Screen y grows downward, so atan2(x, −y) gives 0 for straight up and +90 for right.
            double angle = std::atan2(sumX / weight, -sumY / weight) * 180 / pi; // clockwise from up
            double expected = -135 + 270.0 * image / (images - 1);
            EXPECT_NEAR(angle, expected, 8) << "bitmap " << id << ", image " << image;
            // Each angle may fall at most 1.5° below the previous one; the start value of −180
            // lets image 0 pass.
            EXPECT_GT(angle, previous - 1.5) << "bitmap " << id << ", image " << image;
            previous = angle;
        }
    }
}

// With images = height / 48 and zone = 48 / images, a 3-image selector has 16-row zones. Image 1's
// brightest red in columns 36–47 must then lie in rows 16–31.
TEST_F(ArtImages, WaveformSelectorsLightTheLampInTheChosenPositionsClickZone)
{
    for (int id : {kOscillatorShapeStrip, kLfoShapeStrip}) {
        Dib selector = strip(id);
        ASSERT_TRUE(selector.complete);
        int images = selector.height / 48;
        double zone = 48.0 / images;
        for (int image = 0; image < images; ++image) {
            // The brightest point of the lamp column right of the screen.
            int bestRow = -1, best = -1;
            for (int y = 0; y < 48; ++y)
                for (int x = 36; x < 48; ++x) {
                    int level = red(selector.rgb(x, image * 48 + y));
                    // On a tie the strict comparison keeps the first, topmost pixel scanned.
                    if (level > best) best = level, bestRow = y;
                }
            EXPECT_GT(best, 200) << "bitmap " << id << ", image " << image << " lights no lamp";
            EXPECT_EQ(int(bestRow / zone), image) << "bitmap " << id << ", image " << image;
        }
    }
}

} // namespace
