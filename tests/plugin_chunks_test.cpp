// The state chunk as hosts use it: a song's save (effGetChunk) and reload
// into a fresh instance (effSetChunk) must keep all twelve key-class sounds,
// the names and the current program; damaged chunks change nothing.
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "params/bank_file.h"
#include "tests/plugin_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kBankChunkBytes = 58524; // 156 + 128 × (56 + 400)
// One program record; the same 56 + 400 that the bank size above counts 128 times.
constexpr size_t kProgramChunkBytes = 456;
// Bank header length; program k starts at 156 + 456 × k, so program 5 starts at 2436.
constexpr size_t kFirstProgramAt = 156;

Bytes getChunk(testhost::TestHost &host, VstInt32 index)
{
    void *data = nullptr;
    const VstIntPtr size = host.dispatch(effGetChunk, index, 0, &data);
    // A failed or empty answer gives an empty vector; on success the bytes are copied at once
    // because the buffer belongs to the plug-in.
    if (size <= 0 || !data) return {};
    const auto *bytes = static_cast<const uint8_t *>(data);
    return Bytes(bytes, bytes + size);
}

VstIntPtr setChunk(testhost::TestHost &host, VstInt32 index, Bytes bytes)
{
    // Index 0 carries a whole bank and index 1 the current program; the plug-in answers 1 when it
    // takes the chunk and 0 when it refuses it.
    return host.dispatch(effSetChunk, index, VstIntPtr(bytes.size()), bytes.data());
}

std::string programName(testhost::TestHost &host, VstInt32 program)
{
    // Zeroed so the result is an empty string when the plug-in writes nothing.
    char name[64] = {};
    host.dispatch(effGetProgramNameIndexed, program, 0, name);
    return name;
}

// A bank with every value and name drawn at random; the values are any
// finite float, not only 0..1, to show that nothing is quantised or clamped.
k77s::FxBank randomBank(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    k77s::FxBank bank;
    bank.fxId = fourCharCode('C', 'K', '7', '7');
    bank.formatVersion = 2;
    bank.currentProgram = int32_t(random() % 128);
    bank.programs.resize(128);
    for (k77s::FxProgram &program : bank.programs) {
        const size_t length = random() % 25;
        for (size_t i = 0; i < length; ++i)
            program.name.push_back(char('!' + random() % 90));
        for (int index = 0; index < 100; ++index)
            program.params.push_back(random() % 8 ? unit(random) : float(random() % 1000) * 1e-3f - 0.25f);
    }
    return bank;
}

TEST_F(PluginTest, RandomBanksRoundTripByteForByte)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const k77s::FxBank bank = randomBank(seed);
        const Bytes saved = k77s::fxBankBytes(bank);
        ASSERT_EQ(saved.size(), kBankChunkBytes);
        ASSERT_EQ(setChunk(host, 0, saved), 1) << seed;
        EXPECT_EQ(getChunk(host, 0), saved) << seed;
        // The chunk's current program becomes current.
        EXPECT_EQ(host.dispatch(effGetProgram), bank.currentProgram);
        const k77s::FxProgram &current = bank.programs[size_t(bank.currentProgram)];
        for (int index = 0; index < 100; ++index)
            ASSERT_EQ(host.getParameter(index), current.params[size_t(index)]) << index;
        for (VstInt32 program : {0, 11, 127})
            EXPECT_EQ(programName(host, program), bank.programs[size_t(program)].name);
        // The program chunk of the current program must match the bytes that fxProgramBytes builds
        // from it.
        EXPECT_EQ(getChunk(host, 1), k77s::fxProgramBytes(bank.fxId, 1, current));
    }
}

// Whatever a host stored through setParameter, even values that are not
// numbers, comes back from the song exactly.
TEST_F(PluginTest, EveryStoredValueTravels)
{
    // NaN cannot be checked with operator==, so the check compares chunk bytes instead.
    const float stored[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.5f,
                            1e30f, std::numeric_limits<float>::denorm_min()};
    host.dispatch(effSetProgram, 0, 2);
    for (int index = 0; index < 5; ++index)
        host.setParameter(index, stored[index]);
    const Bytes song = getChunk(host, 0);
    // A second, freshly created instance receives the song.
    testhost::TestHost reopened;
    ASSERT_EQ(setChunk(reopened, 0, song), 1);
    EXPECT_EQ(getChunk(reopened, 0), song);
}

TEST_F(PluginTest, ProgramChunkReplacesOnlyTheCurrentProgram)
{
    host.dispatch(effSetProgram, 0, 5);
    const Bytes bankBefore = getChunk(host, 0);
    k77s::FxProgram program = randomBank(7).programs[0];
    program.name = "from a preset";
    const Bytes saved = k77s::fxProgramBytes(fourCharCode('C', 'K', '7', '7'), 1, program);
    ASSERT_EQ(saved.size(), kProgramChunkBytes);
    ASSERT_EQ(setChunk(host, 1, saved), 1);
    EXPECT_EQ(getChunk(host, 1), saved);
    EXPECT_EQ(host.dispatch(effGetProgram), 5);
    EXPECT_EQ(programName(host, 5), "from a preset");
    // Only program 5's record changed within the bank.
    const Bytes bankAfter = getChunk(host, 0);
    ASSERT_EQ(bankAfter.size(), bankBefore.size());
    // 156 + 5 × 456 = 2436, where program 5's record begins.
    const size_t fifth = kFirstProgramAt + 5 * kProgramChunkBytes;
    EXPECT_TRUE(std::equal(bankAfter.begin(), bankAfter.begin() + long(fifth), bankBefore.begin()));
    EXPECT_TRUE(std::equal(bankAfter.begin() + long(fifth + kProgramChunkBytes), bankAfter.end(),
                           bankBefore.begin() + long(fifth + kProgramChunkBytes)));
}

TEST_F(PluginTest, ChunkStaysValidUntilTheNextRequest)
{
    void *first = nullptr;
    const VstIntPtr size = host.dispatch(effGetChunk, 0, 0, &first);
    ASSERT_EQ(size, VstIntPtr(kBankChunkBytes));
    const Bytes copy(static_cast<uint8_t *>(first), static_cast<uint8_t *>(first) + size);
    // Neither a parameter change nor a program change may rewrite the buffer already handed to the
    // host.
    host.setParameter(2, 0.25f);
    host.dispatch(effSetProgram, 0, 9);
    EXPECT_EQ(Bytes(static_cast<uint8_t *>(first), static_cast<uint8_t *>(first) + size), copy);
}

// A song edited the way a musician does it, saved, and loaded into a new
// instance: every key class plays its own edited sound there, and the
// program that was current at the save is current again.
TEST(PluginChunkSong, ReopenedSongPlaysEveryKeyClassAsEdited)
{
    testhost::TestHost edited;
    ASSERT_NE(edited.effect(), nullptr);
    // Program 3 is visited first and again last, so it is current at the save; every key class
    // 0..11 is edited in between.
    for (int program : {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 3}) {
        edited.dispatch(effSetProgram, 0, program);
        edited.setParameter(13, 0.05f + 0.08f * float(program)); // PAN
        edited.setParameter(2, 0.3f + 0.03f * float(program));   // PITCH1
        edited.setParameter(40, 0.9f);                           // a NOTE step, quantised
    }
    const Bytes song = getChunk(edited, 0);

    testhost::TestHost reopened;
    ASSERT_NE(reopened.effect(), nullptr);
    ASSERT_EQ(setChunk(reopened, 0, song), 1);
    EXPECT_EQ(reopened.dispatch(effGetProgram), 3);
    EXPECT_EQ(getChunk(reopened, 0), song);

    testhost::TestHost fresh;
    for (int keyClass = 0; keyClass < 12; ++keyClass) {
        // One note per key class, 60 through 71.
        const int note = 60 + keyClass;
        testhost::StereoBuffer heard[3];
        testhost::TestHost *players[3] = {&edited, &reopened, &fresh};
        for (int i = 0; i < 3; ++i) {
            players[i]->noteOn(note);
            heard[i] = players[i]->render(4096);
            players[i]->noteOff(note);
            // The note-off goes out with this render, so all three players spend the same frames
            // on each key class.
            players[i]->render(4096);
        }
        EXPECT_EQ(heard[1].left, heard[0].left) << "key class " << keyClass;
        EXPECT_EQ(heard[1].right, heard[0].right) << "key class " << keyClass;
        // fresh still has stored defaults, so this shows that the edits are audible.
        EXPECT_NE(heard[1].left, heard[2].left) << "key class " << keyClass << " plays the fresh sound";
    }
}

struct BadChunk {
    const char *name;
    VstInt32 index;
    std::function<void(Bytes &)> damage;
};

void putBe32(Bytes &bytes, size_t at, uint32_t value)
{
    // Big-endian: value 3 at offset 12 writes 00 00 00 03 into bytes 12..15.
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

class BadChunkTest : public PluginTest, public ::testing::WithParamInterface<BadChunk> {};

TEST_P(BadChunkTest, IsRefusedAndChangesNothing)
{
    host.dispatch(effSetProgram, 0, 4);
    host.setParameter(2, 0.75f);
    // Snapshot of the state that a refused chunk must leave untouched.
    const Bytes before = getChunk(host, 0);

    Bytes chunk = k77s::fxBankBytes(randomBank(11));
    if (GetParam().index == 1)
        chunk = k77s::fxProgramBytes(fourCharCode('C', 'K', '7', '7'), 1, randomBank(11).programs[0]);
    GetParam().damage(chunk);
    EXPECT_EQ(setChunk(host, GetParam().index, chunk), 0);
    EXPECT_EQ(host.dispatch(effGetProgram), 4);
    EXPECT_EQ(host.getParameter(2), 0.75f);
    // Neither the current program nor any stored value may change.
    EXPECT_EQ(getChunk(host, 0), before);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BadChunkTest,
    ::testing::Values(
        BadChunk{"Empty", 0, [](Bytes &b) { b.clear(); }}, BadChunk{"ShortHeader", 0, [](Bytes &b) { b.resize(100); }},
        BadChunk{"OneByteShort", 0, [](Bytes &b) { b.pop_back(); }},
        BadChunk{"TrailingGarbage", 0, [](Bytes &b) { b.push_back(0); }},
        BadChunk{"WrongMagic", 0, [](Bytes &b) { b[0] = 'X'; }},
        BadChunk{"OpaqueBankMagic", 0, [](Bytes &b) { b[9] = 'B', b[10] = 'C', b[11] = 'h'; }},
        BadChunk{"OtherPlugin", 0, [](Bytes &b) { b[19] = 'X'; }},
        BadChunk{"OneProgramForOtherPlugin", 0, [](Bytes &b) { b[kFirstProgramAt + 456 * 7 + 19] = 'X'; }},
        BadChunk{"FormatVersion3", 0, [](Bytes &b) { putBe32(b, 12, 3); }},
        BadChunk{"ProgramFormatVersion2", 0, [](Bytes &b) { putBe32(b, kFirstProgramAt + 12, 2); }},
        BadChunk{"CurrentProgramOutside", 0, [](Bytes &b) { putBe32(b, 28, 128); }},
        BadChunk{"CountSaysFewerPrograms", 0, [](Bytes &b) { putBe32(b, 24, 127); }},
        BadChunk{"FewerPrograms", 0,
                 [](Bytes &b) {
                     // The count, the length and the byte-size field all agree here, so only the
                     // count of 127 sets this case apart.
                     putBe32(b, 24, 127);
                     b.resize(b.size() - 456);
                     // The size field counts the bytes after the first eight.
                     putBe32(b, 4, uint32_t(b.size() - 8));
                 }},
        BadChunk{"ParameterCount99", 0, [](Bytes &b) { putBe32(b, kFirstProgramAt + 24, 99); }},
        BadChunk{"WrongBankSizeField", 0, [](Bytes &b) { putBe32(b, 4, 1000); }},
        BadChunk{"WrongProgramSizeField", 0, [](Bytes &b) { putBe32(b, kFirstProgramAt + 4, 1000); }},
        BadChunk{
            "ProgramAsBank", 0,
            [](Bytes &b) { b = k77s::fxProgramBytes(fourCharCode('C', 'K', '7', '7'), 1, randomBank(2).programs[0]); }},
        BadChunk{"BankAsProgram", 1, [](Bytes &b) { b = k77s::fxBankBytes(randomBank(2)); }},
        BadChunk{"ProgramTrailingGarbage", 1, [](Bytes &b) { b.push_back(0); }},
        BadChunk{"ProgramShort", 1, [](Bytes &b) { b.pop_back(); }},
        BadChunk{"ProgramOtherPlugin", 1, [](Bytes &b) { b[19] = 'X'; }}, BadChunk{"IndexTwo", 2, [](Bytes &) {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PluginTest, NullOrNegativeChunkIsRefused)
{
    Bytes bank = k77s::fxBankBytes(randomBank(5));
    const Bytes before = getChunk(host, 0);
    EXPECT_EQ(host.dispatch(effSetChunk, 0, VstIntPtr(bank.size()), nullptr), 0);
    EXPECT_EQ(host.dispatch(effSetChunk, 0, -1, bank.data()), 0);
    EXPECT_EQ(host.dispatch(effGetChunk, 0, 0, nullptr), 0);
    // Sentinel pointer; a refused request for index 2 must leave it unwritten.
    void *data = reinterpret_cast<void *>(0x1234);
    EXPECT_EQ(host.dispatch(effGetChunk, 2, 0, &data), 0);
    EXPECT_EQ(data, reinterpret_cast<void *>(0x1234));
    EXPECT_EQ(getChunk(host, 0), before);
}

// A host may hand over a chunk from its user-interface thread while the
// audio thread renders: nothing may crash, and the sanitizer builds check
// that no value is read torn.
TEST_F(PluginTest, ChunkArrivesWhileRendering)
{
    const Bytes banks[2] = {k77s::fxBankBytes(randomBank(21)), k77s::fxBankBytes(randomBank(22))};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        float left[256], right[256];
        int block = 0;
        while (!done.load()) {
            // A new note every eight blocks, cycling through 48 to 71.
            if (block % 8 == 0) host.noteOn(48 + block % 24);
            host.sendEvents();
            host.processBlock(left, right, 256);
            ++block;
        }
    });
    // Odd loads send program chunks; even loads alternate the two banks: load 0 uses banks[0],
    // load 2 banks[1], load 4 banks[0].
    for (int load = 0; load < 40; ++load)
        EXPECT_EQ(setChunk(host, load % 2,
                           load % 2
                               ? k77s::fxProgramBytes(fourCharCode('C', 'K', '7', '7'), 1, randomBank(23).programs[0])
                               : banks[load / 2 % 2]),
                  1);
    // Stops the audio loop before the exact check, so nothing renders during it.
    done = true;
    audio.join();
    // Once the audio thread is quiet, a load is exact again.
    ASSERT_EQ(setChunk(host, 0, banks[0]), 1);
    EXPECT_EQ(getChunk(host, 0), banks[0]);
}

} // namespace
