// What the user does, as the toolkit's views receive it.
#pragma once

// Mouse buttons and modifier keys held, as one set of bits; keys carry the
// same modifier bits.
enum MouseButtons : int {
    kLButton = 1 << 0,
    kRButton = 1 << 1,
    kMButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
};

// The keys the controls answer to by name; every other key goes by its
// character.
enum class NamedKey { none, left, up, right, down };

struct KeyEvent {
    int character = 0;
    NamedKey named = NamedKey::none;
    int modifiers = 0; // kShift, kControl, kAlt
};
