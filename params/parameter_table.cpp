#include "params/parameter_table.h"

// One row per parameter index, 0 first. Defaults are the single-precision
// values of the fractions written here.
const ParameterInfo kParameterTable[kNumParams] = {
    {"TYPE1", 0.0f, 20, ParameterKind::setting},                    // 0
    {"MODE1", 1.0f / 5.0f, 21, ParameterKind::setting},             // 1
    {"PITCH1", 0.5f, 22, ParameterKind::setting},                   // 2
    {"DETUNE1", 59.0f / 126.0f, 23, ParameterKind::setting},        // 3
    {"TYPE2", 0.0f, 24, ParameterKind::setting},                    // 4
    {"MODE2", 1.0f / 5.0f, 25, ParameterKind::setting},             // 5
    {"PITCH2", 0.5f, 26, ParameterKind::setting},                   // 6
    {"DETUNE2", 67.0f / 126.0f, 27, ParameterKind::setting},        // 7
    {"BALANCE", 0.5f, 28, ParameterKind::setting},                  // 8
    {"ATTACK", 0.0f, 73, ParameterKind::setting},                   // 9
    {"DECAY", 0.0f, 75, ParameterKind::setting},                    // 10
    {"SUSTAIN", 1.0f, 70, ParameterKind::setting},                  // 11
    {"RELEASE", 0.0f, 72, ParameterKind::setting},                  // 12
    {"PAN", 0.5f, 10, ParameterKind::setting},                      // 13
    {"MASTER", 100.0f / 127.0f, 7, ParameterKind::setting},         // 14
    {"PORT TIME", 0.0f, 5, ParameterKind::setting},                 // 15
    {"PORT", 0.0f, 65, ParameterKind::setting},                     // 16
    {"RANGE", 1.0f / 23.0f, kNoController, ParameterKind::setting}, // 17
    {"4BIT MODE", 0.0f, 29, ParameterKind::inert},                  // 18
    {"EDGE", 64.0f / 127.0f, 30, ParameterKind::setting},           // 19
    {"TYPE", 0.0f, 77, ParameterKind::setting},                     // 20
    {"DELAY", 0.0f, 78, ParameterKind::setting},                    // 21
    {"SPEED", 64.0f / 127.0f, 76, ParameterKind::setting},          // 22
    {"MOD PIT", 0.0f, 79, ParameterKind::setting},                  // 23
    {"CCNo MON", 0.0f, kNoController, ParameterKind::monitor},      // 24
    {"MOD DET", 0.0f, 85, ParameterKind::setting},                  // 25
    {"DET DEP", 0.5f, 86, ParameterKind::setting},                  // 26
    {"MOD LEV", 0.0f, 87, ParameterKind::setting},                  // 27
    {"LEV DEP", 0.5f, 88, ParameterKind::setting},                  // 28
    {"MOD PAN", 0.0f, 89, ParameterKind::setting},                  // 29
    {"PAN DEP", 0.5f, 90, ParameterKind::setting},                  // 30
    {"VALUE MON", 0.0f, kNoController, ParameterKind::monitor},     // 31
    {"REPEAT", 0.0f, 9, ParameterKind::setting},                    // 32
    {"REP STEP", 0.0f, 14, ParameterKind::quantisedSetting},        // 33
    {"SPEED", 64.0f / 127.0f, 15, ParameterKind::setting},          // 34
    {"NOTE", 0.5f, 46, ParameterKind::quantisedSetting},            // 35
    {"NOTE", 0.5f, 47, ParameterKind::quantisedSetting},            // 36
    {"NOTE", 0.5f, 52, ParameterKind::quantisedSetting},            // 37
    {"NOTE", 0.5f, 53, ParameterKind::quantisedSetting},            // 38
    {"NOTE", 0.5f, 54, ParameterKind::quantisedSetting},            // 39
    {"NOTE", 0.5f, 55, ParameterKind::quantisedSetting},            // 40
    {"NOTE", 0.5f, 56, ParameterKind::quantisedSetting},            // 41
    {"NOTE", 0.5f, 57, ParameterKind::quantisedSetting},            // 42
    {"NOTE", 0.5f, 58, ParameterKind::quantisedSetting},            // 43
    {"NOTE", 0.5f, 59, ParameterKind::quantisedSetting},            // 44
    {"NOTE", 0.5f, 60, ParameterKind::quantisedSetting},            // 45
    {"NOTE", 0.5f, 61, ParameterKind::quantisedSetting},            // 46
    {"NOTE", 0.5f, 62, ParameterKind::quantisedSetting},            // 47
    {"NOTE", 0.5f, 63, ParameterKind::quantisedSetting},            // 48
    {"NOTE", 0.5f, 102, ParameterKind::quantisedSetting},           // 49
    {"NOTE", 0.5f, 103, ParameterKind::quantisedSetting},           // 50
    {"NOTE", 0.5f, 104, ParameterKind::quantisedSetting},           // 51
    {"NOTE", 0.5f, 105, ParameterKind::quantisedSetting},           // 52
    {"NOTE", 0.5f, 106, ParameterKind::quantisedSetting},           // 53
    {"NOTE", 0.5f, 107, ParameterKind::quantisedSetting},           // 54
    {"NOTE", 0.5f, 108, ParameterKind::quantisedSetting},           // 55
    {"NOTE", 0.5f, 109, ParameterKind::quantisedSetting},           // 56
    {"NOTE", 0.5f, 110, ParameterKind::quantisedSetting},           // 57
    {"NOTE", 0.5f, 111, ParameterKind::quantisedSetting},           // 58
    {"NOTE", 0.5f, 112, ParameterKind::quantisedSetting},           // 59
    {"NOTE", 0.5f, 113, ParameterKind::quantisedSetting},           // 60
    {"NOTE", 0.5f, 114, ParameterKind::quantisedSetting},           // 61
    {"NOTE", 0.5f, 115, ParameterKind::quantisedSetting},           // 62
    {"NOTE", 0.5f, 116, ParameterKind::quantisedSetting},           // 63
    {"NOTE", 0.5f, 117, ParameterKind::quantisedSetting},           // 64
    {"NOTE", 0.5f, 118, ParameterKind::quantisedSetting},           // 65
    {"NOTE", 0.5f, 119, ParameterKind::quantisedSetting},           // 66
    {"STEP MON", 0.0f, kNoController, ParameterKind::monitor},      // 67
    {"NOTE MON", 0.0f, kNoController, ParameterKind::monitor},      // 68
    {"LEV L MON", 0.0f, kNoController, ParameterKind::monitor},     // 69
    {"LEV R MON", 0.0f, kNoController, ParameterKind::monitor},     // 70
    {"REVERB", 0.0f, 12, ParameterKind::setting},                   // 71
    {"REV RATIO", 13.0f / 126.0f, 91, ParameterKind::setting},      // 72
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 73
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 74
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 75
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 76
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 77
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 78
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 79
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 80
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 81
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 82
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 83
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 84
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 85
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 86
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 87
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 88
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 89
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 90
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 91
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 92
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 93
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 94
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 95
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 96
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 97
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 98
    {"UNUSED", 0.0f, kNoController, ParameterKind::inert},          // 99
};
