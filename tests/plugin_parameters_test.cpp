// Parameter names, storage, quantisation and the monitors.
#include <cmath>
#include <limits>

#include "tests/plugin_fixture.h"

namespace {

struct NameCase {
    VstInt32 index;
    const char *delivered; // as the host receives it, cut to 8 characters
};

const NameCase kNames[] = {
    {0, "TYPE1"},     {1, "MODE1"},     {3, "DETUNE1"},   {13, "PAN"},      {14, "MASTER"},   {15, "PORT TIM"},
    {17, "RANGE"},    {18, "4BIT MOD"}, {20, "TYPE"},     {22, "SPEED"},    {24, "CCNo MON"}, {25, "MOD DET"},
    {31, "VALUE MO"}, {32, "REPEAT"},   {33, "REP STEP"}, {34, "SPEED"},    {35, "NOTE"},     {50, "NOTE"},
    {66, "NOTE"},     {67, "STEP MON"}, {68, "NOTE MON"}, {69, "LEV L MO"}, {70, "LEV R MO"}, {71, "REVERB"},
    {72, "REV RATI"}, {73, "UNUSED"},   {80, "UNUSED"},   {99, "UNUSED"},
};

TEST_F(PluginTest, ParameterNamesAreNineBytes)
{
    for (const NameCase &row : kNames) {
        MarkedBuffer<32> buffer;
        EXPECT_EQ(host.dispatch(effGetParamName, row.index, 0, buffer.data()), 0);
        // holds with 9 demands the name, then NUL bytes through byte 8, and the marker from byte 9
        // on. Exactly 9 bytes are written for every name: MASTER is followed by three NULs and
        // PORT TIM by one.
        EXPECT_TRUE(buffer.holds(row.delivered, 9)) << "index " << row.index;
    }
}

TEST_F(PluginTest, NamesOutOfRangeWriteNothing)
{
    // Indices outside 0..99 write no byte at all; the answer is not checked.
    for (VstInt32 index : {100, -1, 1000}) {
        MarkedBuffer<32> buffer;
        host.dispatch(effGetParamName, index, 0, buffer.data());
        EXPECT_TRUE(buffer.untouchedFrom(0)) << index;
    }
}

TEST_F(PluginTest, LabelAndDisplayAreEmpty)
{
    for (VstInt32 opcode : {effGetParamLabel, effGetParamDisplay})
        for (VstInt32 index : {0, 50, 99, 200, -5}) {
            MarkedBuffer<16> buffer;
            EXPECT_EQ(host.dispatch(opcode, index, 0, buffer.data()), 0);
            // For any index, in range or not, both requests write one NUL byte and nothing more.
            EXPECT_TRUE(buffer.holds("", 1)) << opcode << " " << index;
        }
}

struct StoreCase {
    VstInt32 index;
    float value;
    float stored;
};

const StoreCase kStores[] = {
    {0, 0.25f, 0.25f},       {8, 1.7f, 1.7f}, // values outside 0..1 are kept
    {35, 0.5f, 13.0f / 25},                   // a step is stored on its grid of 25
    {35, 0.0f, 1.0f / 25},   {35, 0.999f, 24.0f / 25}, {66, 1.0f, 1.0f},
    {35, -0.1f, -1.0f / 25}, // trunc rounds toward zero
    {33, 0.0f, 1.0f / 32},   // the last step on its grid of 32
    {33, 0.5f, 16.0f / 32},  {33, 1.0f, 1.0f},         {99, 0.3f, 0.3f},
};

TEST_F(PluginTest, StoredValues)
{
    for (const StoreCase &row : kStores) {
        host.setParameter(row.index, row.value);
        EXPECT_EQ(host.getParameter(row.index), row.stored) << "index " << row.index << " value " << row.value;
    }
}

TEST_F(PluginTest, QuantisingNeverOverflows)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN and infinity are stored as they are.
    host.setParameter(35, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(host.getParameter(35)));
    host.setParameter(33, infinity);
    EXPECT_EQ(host.getParameter(33), infinity);
    host.setParameter(40, -1.0e30f);
    // The expected value is computed in double and rounded to float once, giving about -9.6e29.
    // That is a finite value far outside the grid and larger than any 32-bit integer can hold.
    EXPECT_EQ(host.getParameter(40), static_cast<float>(std::trunc(-1.0e30 * 24.0 + 1.0) / 25.0));
}

struct MonitorCase {
    VstInt32 index;
    float value;
    int controller; // -1: the monitors stay as they were
    int step;       // 0: not a sequence step
};

const MonitorCase kMonitors[] = {
    {0, 0.25f, 20, 0}, {9, 0.5f, 73, 0},    {18, 1.0f, 29, 0}, {72, 0.4f, 91, 0}, {40, 1.0f, 55, 6},
    {35, 0.0f, 46, 1}, {66, 0.5f, 119, 32}, {33, 0.5f, 14, 0}, {17, 0.9f, -1, 0}, {24, 0.5f, -1, 0},
    {31, 0.7f, -1, 0}, {67, 0.2f, -1, 0},   {69, 0.6f, -1, 0}, {73, 0.3f, -1, 0}, {99, 0.3f, -1, 0},
};

TEST_F(PluginTest, MonitorsFollowTheLastChange)
{
    for (const MonitorCase &row : kMonitors) {
        // Each row starts from the same monitors: step 3 with its value, and controller 72 showing
        // 0.125.
        host.setParameter(37, 0.0f);   // step 3
        host.setParameter(12, 0.125f); // then controller 72
        const float stepBefore = host.getParameter(67), noteBefore = host.getParameter(68);
        host.setParameter(row.index, row.value);
        const float stored = host.getParameter(row.index);
        // Rows that write a monitor index directly are only stored; the monitor checks do not
        // apply to them.
        if (row.index == 24 || row.index == 31 || row.index == 67) continue; // a monitor set directly
        if (row.controller < 0) {
            EXPECT_EQ(host.getParameter(24), static_cast<float>(72 / 127.0)) << row.index;
            EXPECT_EQ(host.getParameter(31), 0.125f) << row.index;
        } else {
            // A monitored change shows its controller as controller/127 and its stored, already
            // quantised value.
            EXPECT_EQ(host.getParameter(24), static_cast<float>(row.controller / 127.0)) << row.index;
            EXPECT_EQ(host.getParameter(31), stored) << row.index;
        }
        if (row.step > 0) {
            // Step indices start at 35 for step 1, so index 40 is step 6 and shows 6/32 = 0.1875,
            // and index 66 shows 32/32.
            EXPECT_EQ(host.getParameter(67), row.step / 32.0f) << row.index;
            EXPECT_EQ(host.getParameter(68), stored) << row.index;
        } else {
            // Any other change leaves the step and note monitors as the reset at the top of the
            // row left them.
            EXPECT_EQ(host.getParameter(67), stepBefore) << row.index;
            EXPECT_EQ(host.getParameter(68), noteBefore) << row.index;
        }
    }
}

TEST_F(PluginTest, ControllerMonitorHasExactBits)
{
    host.setParameter(0, 0.25f);
    const float shown = host.getParameter(24);
    uint32_t bits;
    std::memcpy(&bits, &shown, sizeof bits);
    // Exact bits rather than a float comparison, so the monitor value must come out of one
    // particular rounding, not merely a close value.
    EXPECT_EQ(bits, 0x3e214285u);
}

TEST_F(PluginTest, OutOfRangeIndicesStoreNothing)
{
    for (VstInt32 index : {100, -1, 5000}) {
        host.setParameter(index, 0.9f);
        // Out-of-range reads answer 0.0, and the failed writes do not move the controller monitor,
        // which stays at the fresh instance's 91/127.
        EXPECT_EQ(host.getParameter(index), 0.0f);
    }
    EXPECT_EQ(host.getParameter(24), static_cast<float>(91 / 127.0));
}

TEST_F(PluginTest, ChangesStayWithTheirProgram)
{
    host.dispatch(effSetProgram, 0, 3);
    host.setParameter(0, 0.25f);
    host.dispatch(effSetProgram, 0, 20);
    // Program 20 has its own value for index 0, and each program keeps its change across switches.
    EXPECT_EQ(host.getParameter(0), 0.0f);
    host.setParameter(0, 0.75f);
    host.dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(host.getParameter(0), 0.25f);
    host.dispatch(effSetProgram, 0, 20);
    EXPECT_EQ(host.getParameter(0), 0.75f);
}

} // namespace
