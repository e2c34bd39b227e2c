// What the window shows at the next idle after a parameter changes: the
// parameter's own control and the monitor displays the change rewrote, and
// nothing else.
#include <array>
#include <map>
#include <string>

#include "tests/editor_fixture.h"

namespace {

struct UpdateCase {
    const char *what;
    int index;
    float value;
    std::map<int, int> imageOfChangedEntry; // every entry that changes, with its image
};

// The image of every control after an idle; -1 for the empty entry.
std::array<int, kControlTableSize> shownImages(EditorInstance &instance)
{
    std::array<int, kControlTableSize> images{};
    images.fill(-1);
    for (const ControlPlacement &placement : kControlLayout)
        images[static_cast<size_t>(placement.entry)] = instance.shownImage(placement.entry);
    return images;
}

} // namespace

class EditorUpdates : public EditorTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(EditorUpdates, ShowExactlyTheAffectedControls)
{
    const UpdateCase &c = GetParam();
    // Monitors on values that no case below produces.
    instance.setParameter(44, 0.5f); // step 10: STEP MON 10/32, NOTE MON 13/25
    instance.setParameter(0, 0.5f);  // VALUE MON 0.5, CCNo MON 20/127
    const auto before = shownImages(instance);

    instance.setParameter(c.index, c.value);

    const auto after = shownImages(instance);
    for (int entry = 0; entry < kControlTableSize; ++entry) {
        const size_t slot = static_cast<size_t>(entry);
        const auto expected = c.imageOfChangedEntry.find(entry);
        if (expected == c.imageOfChangedEntry.end()) {
            EXPECT_EQ(after[slot], before[slot]) << c.what << ": entry " << entry << " changed";
            continue;
        }
        EXPECT_NE(before[slot], expected->second) << c.what << ": entry " << entry << " showed it already";
        EXPECT_EQ(after[slot], expected->second) << c.what << ": entry " << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditorUpdates,
    ::testing::Values(
        UpdateCase{"BALANCE: own knob and both monitors", 8, 0.25f, {{8, 31}, {67, 32}, {66, 28}}},
        UpdateCase{"RANGE: its knob only", 17, 0.9f, {{17, 20}}},
        UpdateCase{"4BIT MODE: no control, both monitors", 18, 0.7f, {{67, 89}, {66, 29}}},
        UpdateCase{"CCNo MON set by the host", 24, 0.5f, {{66, 64}}},
        UpdateCase{"VALUE MON set by the host", 31, 0.25f, {{67, 32}}},
        UpdateCase{"REP STEP: knob, bar and monitors", 33, 0.75f, {{31, 24}, {65, 24}, {67, 95}, {66, 14}}},
        UpdateCase{"step 1 passed 0 shows the stored 1/25", 35, 0.0f, {{33, 1}, {69, 1}, {68, 1}, {67, 5}, {66, 46}}},
        UpdateCase{"step 6 at 1", 40, 1.0f, {{38, 25}, {69, 25}, {68, 6}, {67, 127}, {66, 55}}},
        UpdateCase{"STEP MON set by the host", 67, 0.5f, {{68, 16}}},
        UpdateCase{"NOTE MON set by the host", 68, 0.2f, {{69, 5}}}, UpdateCase{"left level", 69, 0.6f, {{70, 7}}},
        UpdateCase{"right level", 70, 0.3f, {{71, 3}}}, UpdateCase{"REVERB", 71, 1.0f, {{72, 1}, {67, 127}, {66, 12}}},
        UpdateCase{"REV RATIO", 72, 0.3f, {{73, 37}, {67, 38}, {66, 91}}},
        UpdateCase{"first unused parameter", 73, 0.5f, {}}, UpdateCase{"last parameter", 99, 0.5f, {}},
        UpdateCase{"index past the end", 100, 0.5f, {}}, UpdateCase{"negative index", -1, 0.5f, {}}));

TEST_F(EditorTest, IdleRedrawsOnlyWhatChanged)
{
    instance.idle();
    instance.window().takePresentedArea();
    instance.idle();
    EXPECT_TRUE(instance.window().takePresentedArea().isEmpty()) << "nothing changed, nothing drawn";

    instance.setParameter(17, 0.5f);
    instance.idle();
    EXPECT_TRUE(instance.window().takePresentedArea() == EditorInstance::placementOf(17).rect);

    // A value that changes and changes back before idle is still drawn anew
    // only if it differs from what was last drawn.
    instance.setParameter(69, 0.8f);
    instance.setParameter(69, 0.0f);
    instance.idle();
    EXPECT_TRUE(instance.window().takePresentedArea().isEmpty());
}

TEST(EditorClosed, ParameterChangesTouchNothingAndShowOnReopening)
{
    EditorInstance instance;
    ASSERT_TRUE(instance.open());
    instance.close();
    for (int index = -1; index <= 100; ++index)
        instance.setParameter(index, 0.75f);
    instance.idle();
    ASSERT_TRUE(instance.open());
    EXPECT_EQ(instance.shownImage(9), 95); // ATTACK at 0.75
    EXPECT_EQ(instance.shownImage(70), 8); // left level 0.75
}

TEST_F(EditorTest, ProgramChangeShowsTheChosenProgram)
{
    instance.setParameter(9, 0.75f); // program 0's ATTACK
    instance.dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(instance.shownImage(9), 0);
    instance.dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(instance.shownImage(9), 95);
}

TEST_F(EditorTest, LoadedChunkShowsItsCurrentProgram)
{
    instance.dispatch(effSetProgram, 0, 5);
    instance.setParameter(9, 0.75f); // program 5's ATTACK
    void *data = nullptr;
    const VstIntPtr size = instance.dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> song(static_cast<unsigned char *>(data), static_cast<unsigned char *>(data) + size);
    instance.dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(instance.shownImage(9), 0);
    ASSERT_EQ(instance.dispatch(effSetChunk, 0, size, song.data()), 1);
    EXPECT_EQ(instance.shownImage(9), 95);
}
