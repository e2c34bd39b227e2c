// Virtual keys and modifier bits as hosts send them in a VstKeyCode.
#pragma once

enum VirtualKey : unsigned char {
    kVirtualKeyLeft = 11,
    kVirtualKeyUp = 12,
    kVirtualKeyRight = 13,
    kVirtualKeyDown = 14,
};

enum KeyModifier : unsigned char {
    kKeyModifierShift = 1 << 0,
    kKeyModifierAlternate = 1 << 1,
    kKeyModifierCommand = 1 << 2,
    kKeyModifierControl = 1 << 3,
};
