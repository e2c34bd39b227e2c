// The instrument's state chunk and k77s's bank files are one format: a bank
// built by k77s loads as a chunk, a chunk a host saved reads back with
// `k77s bank dump`, and k77s plays host-saved chunk files (FBCh / FPCh).
#include <functional>
#include <gtest/gtest.h>

#include "params/bank_file.h"
#include "tests/host/test_host.h"
#include "tests/tools/tool_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Asks the plug-in for its chunk (called here with index 0, the bank) and copies the bytes its
// pointer gives. A non-positive size or a null pointer gives an empty vector.
Bytes getChunk(testhost::TestHost &host, VstInt32 index)
{
    void *data = nullptr;
    const VstIntPtr size = host.dispatch(effGetChunk, index, 0, &data);
    if (size <= 0 || !data) return {};
    return Bytes(static_cast<uint8_t *>(data), static_cast<uint8_t *>(data) + size);
}

// The factory bank as `k77s bank build` writes it.
Bytes builtFactoryBank(const tooltest::ScratchDir &dir)
{
    // Builds through the command-line tool; a failed build is reported, but the function still
    // returns whatever the file holds.
    const std::string path = dir.path("factory.fxb");
    const tooltest::RunResult built =
        tooltest::runTool({"bank", "build", tooltest::examplesPath() + "/factory-bank.toml", "-o", path});
    EXPECT_EQ(built.exitCode, 0) << built.err;
    return tooltest::readFile(path);
}

std::string dump(const std::string &path)
{
    // Returns the dump's standard output, the bank as sheet text.
    const tooltest::RunResult dumped = tooltest::runTool({"bank", "dump", path});
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    return dumped.out;
}

TEST(ChunkFiles, BuiltBankLoadsAsChunkAndTheSavedChunkDumpsTheSame)
{
    tooltest::ScratchDir dir;
    Bytes bank = builtFactoryBank(dir);
    testhost::TestHost host(tooltest::instrumentPath());
    ASSERT_NE(host.effect(), nullptr);
    // Index 0 hands the whole bank file over as the chunk; a result of 1 means the instrument took
    // it.
    ASSERT_EQ(host.dispatch(effSetChunk, 0, VstIntPtr(bank.size()), bank.data()), 1);

    // What a host saves is the bank file again, now with its current program.
    tooltest::writeFile(dir.path("saved.fxb"), getChunk(host, 0));
    // current_program = 0 goes in front of the dump, since a top-level key must come before the
    // dump's tables, so the expected bank carries the current program that a host save records.
    tooltest::writeText(dir.path("factory.toml"), "current_program = 0\n" + dump(dir.path("factory.fxb")));
    const tooltest::RunResult rebuilt =
        tooltest::runTool({"bank", "build", dir.path("factory.toml"), "-o", dir.path("expected.fxb")});
    ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
    // Both the bytes and their dumps must match.
    EXPECT_EQ(tooltest::readFile(dir.path("saved.fxb")), tooltest::readFile(dir.path("expected.fxb")));
    EXPECT_EQ(dump(dir.path("saved.fxb")), dump(dir.path("expected.fxb")));
}

// A host-saved chunk file plays exactly as the bank or program it holds.
TEST(ChunkFiles, RenderTakesHostSavedChunkFiles)
{
    tooltest::ScratchDir dir;
    const Bytes bank = builtFactoryBank(dir);
    // Wraps the built bank in a host-style chunk file, with a count of 128 programs.
    k77s::FxChunkFile bankChunk;
    bankChunk.fxId = fourCharCode('C', 'K', '7', '7');
    bankChunk.count = 128;
    bankChunk.chunk = bank;
    tooltest::writeFile(dir.path("host.fxb"), k77s::fxChunkFileBytes(bankChunk));

    k77s::FxBank parsed;
    std::string problem;
    // Strict decoding of the built bank gives program 4 for the program files below; on failure,
    // problem says why.
    ASSERT_TRUE(k77s::decodeFxBank(bank.data(), bank.size(), k77s::FxStrictness::exact, parsed, problem)) << problem;
    k77s::FxChunkFile programChunk = bankChunk;
    programChunk.programFile = true;
    // In the program chunk file the count is the 100 parameters.
    programChunk.count = 100;
    programChunk.chunk = k77s::fxProgramBytes(parsed.fxId, parsed.fxVersion, parsed.programs[4]);
    tooltest::writeFile(dir.path("host.fxp"), k77s::fxChunkFileBytes(programChunk));
    // The same program is also written as a plain program file, for comparison.
    tooltest::writeFile(dir.path("plain.fxp"), programChunk.chunk);

    // Notes 60, 64 and 67, starting at ticks 0, 96 and 192.
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{0, 60, 96}, {96, 64, 96}, {192, 67, 96}}));
    // Renders to a float WAV with the given state options appended, so outputs can be compared
    // sample for sample.
    auto render = [&](const std::vector<std::string> &state, const std::string &out) {
        std::vector<std::string> args = {"render", dir.path("song.mid"), "-o", dir.path(out), "--format", "float"};
        args.insert(args.end(), state.begin(), state.end());
        const tooltest::RunResult run = tooltest::runTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return tooltest::readWav(dir.path(out));
    };
    const tooltest::Audio fromBank = render({"--bank", dir.path("factory.fxb")}, "bank.wav");
    const tooltest::Audio fromChunk = render({"--bank", dir.path("host.fxb")}, "chunk.wav");
    EXPECT_EQ(fromChunk.left, fromBank.left);
    EXPECT_EQ(fromChunk.right, fromBank.right);
    const tooltest::Audio fromFresh = render({}, "fresh.wav");
    // The loaded state must also change the sound, or the equalities above would prove nothing.
    EXPECT_NE(fromChunk.left, fromFresh.left);

    const tooltest::Audio fromProgram = render({"--preset", dir.path("plain.fxp")}, "program.wav");
    const tooltest::Audio fromProgramChunk = render({"--preset", dir.path("host.fxp")}, "program-chunk.wav");
    EXPECT_EQ(fromProgramChunk.left, fromProgram.left);
    EXPECT_NE(fromProgramChunk.left, fromFresh.left);
}

struct ChunkFileError {
    const char *name;
    std::function<void(k77s::FxChunkFile &)> change;
    // Adds --plugin with the click test plug-in in place of the instrument.
    bool clickPlugin;
    const char *problem;
};

class ChunkFileErrorTest : public ::testing::TestWithParam<ChunkFileError> {};

TEST_P(ChunkFileErrorTest, EndsWithOneLineNamingTheFile)
{
    tooltest::ScratchDir dir;
    k77s::FxChunkFile file;
    file.fxId = fourCharCode('C', 'K', '7', '7');
    file.count = 128;
    file.chunk = builtFactoryBank(dir);
    // Starts from a valid chunk file of the factory bank and applies the case's one change before
    // writing it.
    GetParam().change(file);
    tooltest::writeFile(dir.path("host.fxb"), k77s::fxChunkFileBytes(file));
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{0, 60, 96}}));
    std::vector<std::string> args = {"render", dir.path("song.mid"), "-o", dir.path("out.wav"),
                                     "--bank", dir.path("host.fxb")};
    if (GetParam().clickPlugin) args.insert(args.end(), {"--plugin", tooltest::clickPluginPath()});
    const tooltest::RunResult run = tooltest::runTool(args);
    // Exit code 2, a message naming the file with the problem, and no WAV left behind.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(dir.path("host.fxb") + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().problem), std::string::npos) << run.err;
    EXPECT_FALSE(tooltest::fileExists(dir.path("out.wav")));
}

// OtherPlugin changes the file's plug-in id. DamagedChunk cuts one byte, so the instrument refuses
// the chunk it is handed. PluginWithoutChunks gives the click plug-in's id and loads that plug-in,
// which takes no chunks.
INSTANTIATE_TEST_SUITE_P(
    Refused, ChunkFileErrorTest,
    ::testing::Values(ChunkFileError{"OtherPlugin",
                                     [](k77s::FxChunkFile &f) { f.fxId = fourCharCode('X', 'X', 'X', 'X'); }, false,
                                     "is for plug-in 'XXXX'"},
                      ChunkFileError{"DamagedChunk", [](k77s::FxChunkFile &f) { f.chunk.resize(f.chunk.size() - 1); },
                                     false, "refused its chunk"},
                      ChunkFileError{"PluginWithoutChunks",
                                     [](k77s::FxChunkFile &f) { f.fxId = fourCharCode('T', 'c', 'l', 'k'); }, true,
                                     "takes no chunks"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChunkFiles, TruncatedChunkFileIsRefusedUnread)
{
    tooltest::ScratchDir dir;
    k77s::FxChunkFile file;
    file.fxId = fourCharCode('C', 'K', '7', '7');
    // The chunk is 100 bytes, and dropping the last byte of the whole file ends the chunk one byte
    // early.
    file.chunk = Bytes(100, 1);
    Bytes bytes = k77s::fxChunkFileBytes(file);
    bytes.resize(bytes.size() - 1);
    tooltest::writeFile(dir.path("host.fxb"), bytes);
    // bank dump must refuse the file with exit code 2 and a truncated-chunk message.
    const tooltest::RunResult run = tooltest::runTool({"bank", "dump", dir.path("host.fxb")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("truncated chunk"), std::string::npos) << run.err;
}

} // namespace
