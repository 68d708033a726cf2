/*
 * Supplies the key codes and key locations as compile-time integers, usable in switch labels and
 * constant tables.
 */
#pragma once
// Key codes of the kit (the values the keyCode field carries).
#include "runtime/Dynamic.h"

class Keyboard : public Object {
    RT_CLASS(Keyboard)
public:
    // Of the digits, letters, numpad digits and F-keys only the first is named; the rest are
    // reached by adding, so 5 is 48 + 5 = 53 and F3 is 112 + 2 = 114.
    static constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ALTERNATE = 18,
                         CAPS_LOCK = 20, ESCAPE = 27, SPACE = 32, PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36,
                         LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, INSERT = 45, DELETE = 46, NUMBER_0 = 48,
                         A = 65, NUMPAD_0 = 96, NUMPAD_MULTIPLY = 106, NUMPAD_ADD = 107, NUMPAD_ENTER = 108,
                         NUMPAD_SUBTRACT = 109, NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111, F1 = 112,
                         SEMICOLON = 186, EQUAL = 187, COMMA = 188, MINUS = 189, PERIOD = 190, SLASH = 191,
                         BACKQUOTE = 192, LEFTBRACKET = 219, BACKSLASH = 220, RIGHTBRACKET = 221, QUOTE = 222;
    // Key locations.
    static constexpr int STANDARD = 0, LOCATION_LEFT = 1, LOCATION_RIGHT = 2, NUM_PAD = 3;
};
