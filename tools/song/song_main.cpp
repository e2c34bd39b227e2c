// k77s-song: compiles a song source of the demo into a MIDI file.
#include <cstdio>
#include <cstring>

#include "tools/file_io.h"
#include "tools/song/song_compiler.h"
#include "tools/tool_error.h"

int main(int argc, char **argv)
{
    // Exactly "SONG.txt -o SONG.mid" is accepted. Usage errors and compile errors both exit with
    // status 2.
    if (argc != 4 || std::strcmp(argv[2], "-o") != 0) {
        std::fprintf(stderr, "usage: k77s-song SONG.txt -o SONG.mid\n");
        return 2;
    }
    try {
        // Source is read with a limit of 4 MiB (4 << 20 bytes).
        std::vector<uint8_t> source = k77s::readWholeFile(argv[1], size_t(4) << 20);
        std::vector<uint8_t> midi = k77s::compileSong(std::string(source.begin(), source.end()), argv[1]);
        k77s::PendingOutput output(argv[3]);
        output.write(midi);
        // commit is reached only after the whole MIDI data has been written.
        output.commit();
    } catch (const k77s::ToolError &error) {
        std::fprintf(stderr, "k77s-song: %s\n", error.what());
        return 2;
    }
    return 0;
}
