/*
 * Compiles the song text line by line into a type-1 MIDI file at 96 ticks per quarter. Unindented
 * lines are keywords that define sounds, patterns and track names, or advance the song's tick with
 * play. Indented lines add steps to the pattern opened just above. play expands lines of patterns
 * into note on and off events per channel, and keeps per line the note still sounding, so a hold
 * can carry it into the next play. At the end, open notes are closed and each channel's events
 * become a track after the tempo track.
 */
#include "tools/song/song_compiler.h"

#include <algorithm>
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
    int channel; // -1: the channel of the pattern that plays it
};

struct Step {
    // note, velocity and channel mean something only for play. A hold leaves the line's note
    // sounding, and a rest ends it.
    enum Kind { play, hold, rest } kind;
    int note = 0;
    int velocity = 0;
    int channel = 0;
};

struct Pattern {
    int channel = 0;
    std::vector<Step> steps;
};

// A note on or off as it goes into its channel's track.
struct NoteEvent {
    uint64_t tick;
    bool on;
    int note;
    int velocity;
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
    // At most nine digits keeps atoi inside int. No sign is accepted, so negative numbers fail.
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
        MidiTrackWriter tempoTrack;
        uint64_t tick = 0;
        int stepsPerQuarter = 4;
        bool tempoSet = false;
        while (std::getline(in, line)) {
            ++lineNumber;
            std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            // The raw line's first character decides indentation. A line holding only a comment
            // was already dropped by the empty check.
            bool indented = std::isspace(static_cast<unsigned char>(line[0]));
            if (indented) {
                if (!current) fail("steps outside a pattern");
                for (const std::string &token : w)
                    if (token != "|") current->steps.push_back(step(token, current->channel));
                continue;
            }
            // Any keyword line closes the open pattern, so indented steps after it fail until the
            // next pattern line.
            current = nullptr;
            const std::string &keyword = w[0];
            if (keyword == "title" && w.size() >= 2) {
                // Takes the raw text after the keyword and one separator, so the spacing inside
                // the title is kept.
                tempoTrack.meta(tick, 0x03, line.substr(line.find("title") + 6));
            } else if (keyword == "tempo" && w.size() == 2) {
                int bpm;
                if (!parseInt(w[1], 20, 400, bpm)) fail("tempo must be 20 to 400 quarter notes per minute");
                // The tempo goes in at the current tick, so a tempo line between plays changes the
                // speed from that point on.
                tempoTrack.tempo(tick, bpm);
                tempoSet = true;
            } else if (keyword == "steps_per_quarter" && w.size() == 2) {
                // The divisibility keeps a step a whole number of ticks: 4 gives 24 ticks per
                // step, while 5 is refused.
                if (!parseInt(w[1], 1, 24, stepsPerQuarter) || kTicksPerQuarter % stepsPerQuarter != 0)
                    fail("steps_per_quarter must divide " + std::to_string(kTicksPerQuarter));
            } else if (keyword == "sound" && (w.size() == 4 || w.size() == 5)) {
                Sound sound{};
                sound.note = noteNumber(w[2]);
                if (sound.note < 0) fail("'" + w[2] + "' is not a note name");
                if (!parseInt(w[3], 1, 127, sound.velocity)) fail("velocity must be 1 to 127");
                sound.channel = w.size() == 5 ? channel(w[4]) : -1;
                // A later sound with the same name replaces the earlier one. Steps already read
                // keep the values they looked up.
                sounds[w[1]] = sound;
            } else if (keyword == "pattern" && (w.size() == 2 || w.size() == 3)) {
                if (patterns.count(w[1])) fail("pattern '" + w[1] + "' defined twice");
                // std::map nodes do not move on insertion, so this pointer and the pattern
                // pointers in play stay valid.
                current = &patterns[w[1]];
                if (w.size() == 3) current->channel = channel(w[2]);
            } else if (keyword == "track" && w.size() >= 3) {
                std::string name = w[2];
                for (size_t i = 3; i < w.size(); ++i)
                    name += " " + w[i];
                trackNames[channel(w[1])] = name;
            } else if (keyword == "play" && w.size() >= 2) {
                // Without a tempo line before the first play, 120 per minute goes in at tick 0.
                if (!tempoSet) tempoTrack.tempo(0, 120), tempoSet = true;
                tick = play(std::vector<std::string>(w.begin() + 1, w.end()), tick,
                            kTicksPerQuarter / uint64_t(stepsPerQuarter));
            } else {
                fail("cannot read '" + keyword + "' here");
            }
        }
        // Notes still sounding after the last play stop at the song's final tick.
        for (Step &sounding : soundingPerLine)
            end(sounding, tick);
        // A song whose plays contain only empty patterns also ends here, since tick never moves.
        if (tick == 0) throw ToolError(fileName, "the song plays no pattern");
        tempoTrack.endOfTrack(tick);
        std::vector<MidiTrackWriter> tracks = {tempoTrack};
        for (int ch = 0; ch < 16; ++ch) {
            if (events[ch].empty()) continue;
            // At one tick a note ends before the next begins.
            std::stable_sort(events[ch].begin(), events[ch].end(), [](const NoteEvent &a, const NoteEvent &b) {
                // Ties at one tick put offs before ons; the stable sort keeps the order of
                // everything else.
                return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
            });
            MidiTrackWriter track;
            if (trackNames.count(ch)) track.meta(0, 0x03, trackNames[ch]);
            for (const NoteEvent &e : events[ch])
                e.on ? track.noteOn(e.tick, ch, e.note, e.velocity) : track.noteOff(e.tick, ch, e.note);
            track.endOfTrack(tick);
            tracks.push_back(track);
        }
        return midiFileBytes(1, kTicksPerQuarter, tracks);
    }

private:
    // Plays lines side by side, each a list of patterns in order: "a b + c".
    // Each line sounds one note at a time; a line shorter than the longest
    // rests for the rest. Returns the tick after the longest line.
    uint64_t play(const std::vector<std::string> &names, uint64_t start, uint64_t stepTicks)
    {
        std::vector<std::vector<const Pattern *>> lines(1);
        for (const std::string &name : names) {
            if (name == "+") {
                lines.emplace_back();
                continue;
            }
            auto found = patterns.find(name);
            if (found == patterns.end()) fail("no pattern named '" + name + "'");
            lines.back().push_back(&found->second);
        }
        for (const auto &line : lines)
            if (line.empty()) fail("'+' must stand between patterns");
        // A line that stops playing ends its note where this play begins.
        for (size_t extra = lines.size(); extra < soundingPerLine.size(); ++extra)
            end(soundingPerLine[extra], start);
        // New lines start resting. Existing lines keep their sounding note, so a hold at the start
        // of a play continues the note from the previous play on that line.
        soundingPerLine.resize(lines.size(), Step{Step::rest});
        uint64_t longest = start;
        for (size_t index = 0; index < lines.size(); ++index) {
            Step &sounding = soundingPerLine[index];
            uint64_t tick = start;
            for (const Pattern *pattern : lines[index])
                for (const Step &s : pattern->steps) {
                    // A play or rest step ends the line's note, while a hold leaves it sounding. A
                    // hold after a rest keeps silence.
                    if (s.kind != Step::hold) end(sounding, tick);
                    if (s.kind == Step::play) {
                        // The note goes to the step's own channel, which a sound may set apart
                        // from the pattern's.
                        events[s.channel].push_back({tick, true, s.note, s.velocity});
                        sounding = s;
                    }
                    tick += stepTicks;
                }
            longest = std::max(longest, tick);
        }
        for (size_t index = 0; index < lines.size(); ++index) {
            uint64_t tick = start;
            for (const Pattern *pattern : lines[index])
                tick += stepTicks * pattern->steps.size();
            // Lines shorter than the longest end their note at their own end and rest after it.
            // The longest line keeps its note into the next play. Example: lines of 16 and 8 steps
            // at 24 ticks from tick 0 make longest 384, and the short line's note ends at 192.
            if (tick < longest) end(soundingPerLine[index], tick);
        }
        return longest;
    }

    void end(Step &sounding, uint64_t tick)
    {
        // Marking the step as a rest makes a second call for the same note do nothing.
        if (sounding.kind != Step::play) return;
        events[sounding.channel].push_back({tick, false, sounding.note, 0});
        sounding.kind = Step::rest;
    }

    int channel(const std::string &word)
    {
        int number;
        if (word.rfind("ch", 0) != 0 || !parseInt(word.substr(2), 1, 16, number))
            fail("channel must be written ch1 to ch16");
        // ch1..ch16 become the 0..15 that events and trackNames are indexed by.
        return number - 1;
    }

    Step step(const std::string &token, int patternChannel)
    {
        if (token == "-") return {Step::hold};
        if (token == ".") return {Step::rest};
        std::string name = token;
        // -1 marks "no :velocity". Parsed values are 1..127, so velocity > 0 below tests whether
        // one was given.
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
            s.channel = sound->second.channel >= 0 ? sound->second.channel : patternChannel;
        } else {
            s.note = noteNumber(name);
            s.velocity = 100;
            s.channel = patternChannel;
            if (s.note < 0) fail("'" + name + "' is neither a sound nor a note name");
        }
        if (velocity > 0) s.velocity = velocity;
        return s;
    }

    [[noreturn]] void fail(const std::string &problem)
    {
        // The location is the line being read, counted from 1.
        throw ToolError(fileName + ":" + std::to_string(lineNumber), problem);
    }

    std::string fileName;
    int lineNumber = 0;
    std::map<std::string, Sound> sounds;
    std::map<std::string, Pattern> patterns;
    std::map<int, std::string> trackNames; // by channel 0..15
    std::vector<NoteEvent> events[16];     // by channel
    std::vector<Step> soundingPerLine;     // the note each line of a play holds
};

} // namespace

int noteNumber(const std::string &name)
{
    // Semitones above C for the letters A to G in order.
    static const int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = semitoneOfLetter[name[0] - 'A'];
    size_t at = 1;
    // name[1] exists because of the size check. A sharp or flat shifts one semitone, so Cb goes
    // below C of its octave.
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    int octave;
    std::string digits = name.substr(at);
    bool negative = !digits.empty() && digits[0] == '-';
    if (!parseInt(negative ? digits.substr(1) : digits, 0, 9, octave)) return -1;
    // Octave -1 starts at note 0. C4 is (4 + 1) * 12 + 0 = 60, and C-1 is (-1 + 1) * 12 = 0. G9
    // gives 127, while G#9 (128) or Cb-1 (-1) is refused.
    int note = (negative ? -octave + 1 : octave + 1) * 12 + semitone;
    return note >= 0 && note <= 127 ? note : -1;
}

std::vector<uint8_t> compileSong(const std::string &source, const std::string &fileName)
{
    return Compiler(fileName).run(source);
}

} // namespace k77s
