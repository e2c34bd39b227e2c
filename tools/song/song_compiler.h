// The demo's song language: named sounds (keys of the bank), patterns of
// steps, and the order in which they play. Compiles to a Standard MIDI File.
//
//   tempo 140                 quarter notes per minute (also between plays)
//   steps_per_quarter 4       a step is a sixteenth note
//   sound kick C#2 112 ch10   name, key, velocity, optional MIDI channel
//   track ch2 Bass            names the MIDI track of a channel
//   pattern verse ch2         the pattern's steps follow on indented lines;
//     kick . hat . | G5 - Eb5 .   notes and sounds without a channel of their
//                             own play on the pattern's channel (default ch1)
//   play intro verse verse    the song, in order; may repeat
//   play lead + bass bass     lines side by side, from the same moment; the
//                             play lasts as long as its longest line
//
// Each line plays one note at a time: a note lasts until the line's next
// step that is not a hold. Every channel becomes a track of its own.
//
// A comment starts with a # that begins a word. A step is a sound name, a note name (C4 is middle C), either with an
// optional :velocity, '-' to hold the previous note, or '.' for silence.
// '|' marks bars for the reader and is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace k77s {

std::vector<uint8_t> compileSong(const std::string &source, const std::string &fileName);

// MIDI note of a name such as C4, F#3 or Bb5; -1 when it is not one.
int noteNumber(const std::string &name);

} // namespace k77s
