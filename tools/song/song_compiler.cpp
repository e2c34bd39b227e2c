#include "tools/song/song_compiler.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tools/midi_writer.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

constexpr uint16_t kTicksPerQuarter = 96;

struct Sound {
    int note;
    int velocity;
    int channel;
};

struct Step {
    enum Kind { play, hold, rest } kind;
    int note = 0;
    int velocity = 0;
    int channel = 0;
};

struct Pattern {
    std::vector<Step> steps;
};

// Words of a line up to a comment: a '#' that starts a word (C#4 is a note).
std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        if (word[0] == '#') break;
        out.push_back(word);
    }
    return out;
}

bool parseInt(const std::string &text, int low, int high, int &value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

class Compiler {
public:
    Compiler(const std::string &file) : fileName(file) {}

    std::vector<uint8_t> run(const std::string &source)
    {
        std::istringstream in(source);
        std::string line;
        Pattern *current = nullptr;
        MidiTrackWriter tempoTrack, noteTrack;
        uint64_t tick = 0;
        int stepsPerQuarter = 4;
        bool tempoSet = false;
        Step sounding{Step::rest};
        while (std::getline(in, line)) {
            ++lineNumber;
            std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            bool indented = std::isspace(static_cast<unsigned char>(line[0]));
            if (indented) {
                if (!current) fail("steps outside a pattern");
                for (const std::string &token : w)
                    if (token != "|") current->steps.push_back(step(token));
                continue;
            }
            current = nullptr;
            const std::string &keyword = w[0];
            if (keyword == "title" && w.size() >= 2) {
                tempoTrack.meta(tick, 0x03, line.substr(line.find("title") + 6));
            } else if (keyword == "tempo" && w.size() == 2) {
                int bpm;
                if (!parseInt(w[1], 20, 400, bpm)) fail("tempo must be 20 to 400 quarter notes per minute");
                tempoTrack.tempo(tick, bpm);
                tempoSet = true;
            } else if (keyword == "steps_per_quarter" && w.size() == 2) {
                if (!parseInt(w[1], 1, 24, stepsPerQuarter) || kTicksPerQuarter % stepsPerQuarter != 0)
                    fail("steps_per_quarter must divide " + std::to_string(kTicksPerQuarter));
            } else if (keyword == "sound" && (w.size() == 4 || w.size() == 5)) {
                Sound sound{};
                sound.note = noteNumber(w[2]);
                if (sound.note < 0) fail("'" + w[2] + "' is not a note name");
                if (!parseInt(w[3], 1, 127, sound.velocity)) fail("velocity must be 1 to 127");
                if (w.size() == 5) {
                    if (w[4].rfind("ch", 0) != 0 || !parseInt(w[4].substr(2), 1, 16, sound.channel))
                        fail("channel must be written ch1 to ch16");
                    sound.channel -= 1;
                }
                sounds[w[1]] = sound;
            } else if (keyword == "pattern" && w.size() == 2) {
                if (patterns.count(w[1])) fail("pattern '" + w[1] + "' defined twice");
                current = &patterns[w[1]];
            } else if (keyword == "play" && w.size() >= 2) {
                if (!tempoSet) tempoTrack.tempo(0, 120), tempoSet = true;
                const uint64_t stepTicks = kTicksPerQuarter / uint64_t(stepsPerQuarter);
                for (size_t i = 1; i < w.size(); ++i) {
                    auto found = patterns.find(w[i]);
                    if (found == patterns.end()) fail("no pattern named '" + w[i] + "'");
                    for (const Step &s : found->second.steps) {
                        if (s.kind != Step::hold && sounding.kind == Step::play)
                            noteTrack.noteOff(tick, sounding.channel, sounding.note), sounding.kind = Step::rest;
                        if (s.kind == Step::play) {
                            noteTrack.noteOn(tick, s.channel, s.note, s.velocity);
                            sounding = s;
                        }
                        tick += stepTicks;
                    }
                }
            } else {
                fail("cannot read '" + keyword + "' here");
            }
        }
        if (sounding.kind == Step::play) noteTrack.noteOff(tick, sounding.channel, sounding.note);
        if (tick == 0) throw ToolError(fileName, "the song plays no pattern");
        tempoTrack.endOfTrack(tick);
        noteTrack.endOfTrack(tick);
        return midiFileBytes(1, kTicksPerQuarter, {tempoTrack, noteTrack});
    }

private:
    Step step(const std::string &token)
    {
        if (token == "-") return {Step::hold};
        if (token == ".") return {Step::rest};
        std::string name = token;
        int velocity = -1;
        size_t colon = token.find(':');
        if (colon != std::string::npos) {
            name = token.substr(0, colon);
            if (!parseInt(token.substr(colon + 1), 1, 127, velocity))
                fail("velocity in '" + token + "' must be 1 to 127");
        }
        Step s{Step::play};
        auto sound = sounds.find(name);
        if (sound != sounds.end()) {
            s.note = sound->second.note;
            s.velocity = sound->second.velocity;
            s.channel = sound->second.channel;
        } else {
            s.note = noteNumber(name);
            s.velocity = 100;
            if (s.note < 0) fail("'" + name + "' is neither a sound nor a note name");
        }
        if (velocity > 0) s.velocity = velocity;
        return s;
    }

    [[noreturn]] void fail(const std::string &problem)
    {
        throw ToolError(fileName + ":" + std::to_string(lineNumber), problem);
    }

    std::string fileName;
    int lineNumber = 0;
    std::map<std::string, Sound> sounds;
    std::map<std::string, Pattern> patterns;
};

} // namespace

int noteNumber(const std::string &name)
{
    static const int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = semitoneOfLetter[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    int octave;
    std::string digits = name.substr(at);
    bool negative = !digits.empty() && digits[0] == '-';
    if (!parseInt(negative ? digits.substr(1) : digits, 0, 9, octave)) return -1;
    int note = (negative ? -octave + 1 : octave + 1) * 12 + semitone;
    return note >= 0 && note <= 127 ? note : -1;
}

std::vector<uint8_t> compileSong(const std::string &source, const std::string &fileName)
{
    return Compiler(fileName).run(source);
}

} // namespace k77s
