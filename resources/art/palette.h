// The instrument's colours. The inks are used for nothing but lettering, so
// a pixel of an ink colour on the panel is always part of a label.
#pragma once

#include "resources/art/canvas.h"

namespace palette {

constexpr Rgb kCase = hex(0x1d2025);
constexpr Rgb kCaseLow = hex(0x15171b);
constexpr Rgb kFace = hex(0x30353d);       // every panel, and around every knob and lever
constexpr Rgb kFaceLight = hex(0x4a525e);  // panel edge catching the light
constexpr Rgb kFaceShadow = hex(0x121417); // panel edge in shadow
constexpr Rgb kGlass = hex(0x0b0c0e);      // display windows and what the displays show on
constexpr Rgb kGlassRim = hex(0x050607);
constexpr Rgb kGroove = hex(0x1a1d22); // knob value track, lever slots

// Lettering (exact colours; see above).
constexpr Rgb kLabelInk = hex(0xe6dcc4);    // control names
constexpr Rgb kHeaderInk = hex(0xf2a93b);   // panel names and the maker's name
constexpr Rgb kPositionInk = hex(0xb8ae96); // lever position names, step numbers
constexpr Rgb kRule = hex(0x8a6a3a);        // lines that follow the panel names

constexpr Rgb kAccent = hex(0xf2a93b); // lit value arcs
constexpr Rgb kTick = hex(0x8e96a3);
constexpr Rgb kTickMajor = hex(0xc8ccd2);
constexpr Rgb kPointer = hex(0xfbf6ea);
constexpr Rgb kLedRed = hex(0xff3b2a);
constexpr Rgb kLedRedOff = hex(0x44110d);
constexpr Rgb kLedAmber = hex(0xffb02e);
constexpr Rgb kLedAmberOff = hex(0x3d2a10);
constexpr Rgb kSegmentOn = hex(0xff5a36);
constexpr Rgb kSegmentGhost = hex(0x220e0a);
constexpr Rgb kScreen = hex(0x0a1a10);
constexpr Rgb kTrace = hex(0x78ff96);

} // namespace palette
