// Which image each kind of control shows for a stored value, checked on the
// pixels drawn into the window.
#include "tests/editor_fixture.h"

struct ImageCase {
    const char *what;
    int parameter;
    float value;
    int entry;
    int image;
};

class EditorImages : public EditorTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(EditorImages, ShowsTheImageOfTheStoredValue)
{
    const ImageCase &c = GetParam();
    instance.setParameter(c.parameter, c.value);
    EXPECT_EQ(instance.shownImage(c.entry), c.image) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorImages,
    ::testing::Values(
        // Knobs: floor(v x (N - 1)).
        ImageCase{"ATTACK (128 images) at 0", 9, 0.0f, 9, 0}, ImageCase{"ATTACK at 0.5", 9, 0.5f, 9, 63},
        ImageCase{"ATTACK at 1", 9, 1.0f, 9, 127}, ImageCase{"DETUNE1 (127 images) at 1", 3, 1.0f, 3, 126},
        ImageCase{"DETUNE1 at 0.5", 3, 0.5f, 3, 63}, ImageCase{"MODE1 (16 images) just below a step", 1, 0.3999f, 1, 5},
        ImageCase{"MODE1 at 0.4", 1, 0.4f, 1, 6}, ImageCase{"PITCH1 (49 images) at 0.5", 2, 0.5f, 2, 24},
        ImageCase{"RANGE (24 images) at 1", 17, 1.0f, 17, 23}, ImageCase{"knob below 0", 14, -0.3f, 14, 0},
        ImageCase{"knob above 1 stays on the strip", 14, 2.0f, 14, 127},
        // Switches: trunc(v x (N - 1) + 0.5).
        ImageCase{"TYPE1 at 0.5", 0, 0.5f, 0, 1}, ImageCase{"TYPE1 at 0.74", 0, 0.74f, 0, 1},
        ImageCase{"TYPE1 at 0.76", 0, 0.76f, 0, 2}, ImageCase{"TYPE1 at 1", 0, 1.0f, 0, 2},
        ImageCase{"PORT at 0.49", 16, 0.49f, 16, 0}, ImageCase{"PORT at 0.5", 16, 0.5f, 16, 1},
        ImageCase{"MOD DET at 0.5", 25, 0.5f, 24, 1}, ImageCase{"switch above 1", 20, 3.0f, 20, 1},
        ImageCase{"step 1 passed 0 shows the stored 1/25", 35, 0.0f, 33, 1},
        ImageCase{"step 32 at 0.5 stored 13/25", 66, 0.5f, 64, 13}, ImageCase{"step 6 at 1", 40, 1.0f, 38, 25},
        // Displays: limited to 1, rounded, image 0 at or below 0.
        ImageCase{"meter at 1.7", 69, 1.7f, 70, 11}, ImageCase{"meter at 1", 69, 1.0f, 70, 11},
        ImageCase{"meter at 0.6", 70, 0.6f, 71, 7}, ImageCase{"meter at 0", 69, 0.0f, 70, 0},
        ImageCase{"meter below 0", 69, -0.4f, 70, 0}, ImageCase{"REP STEP bar at 0.5 stored 16/32", 33, 0.5f, 65, 16},
        ImageCase{"REP STEP knob at 0.5", 33, 0.5f, 31, 16}, ImageCase{"REP STEP bar at 1", 33, 1.0f, 65, 32},
        ImageCase{"VALUE MON after 0.04", 35, 0.0f, 67, 5}, ImageCase{"CCNo MON for TYPE1", 0, 0.3f, 66, 20}));

TEST_F(EditorTest, EachControlShowsItsParameterRightAfterOpening)
{
    // Fresh window at the default program: every control drawn on the first
    // idle, each from its own film strip.
    for (int entry = 0; entry < kControlTableSize; ++entry) {
        if (entry == 18) continue;
        EXPECT_GE(instance.shownImage(entry), 0) << "entry " << entry;
    }
}
