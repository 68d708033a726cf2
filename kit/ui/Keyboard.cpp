/*
 * Publishes the key codes to reflection as static properties that code can look up by name.
 * Registration first walks a table of irregular names, then computes the names and codes of
 * letters, digits and F-keys, whose codes follow one another. Both paths end in the same helper,
 * so every key becomes a getter for a fixed number.
 */
#include "kit/ui/Keyboard.h"
#include "runtime/ClassBuilder.h"

namespace {
// One table row; a key outside the generated ranges is published only if it has a row here.
struct Named {
    const char* name;
    int value;
};
// Reflection reads these by name; letters, digits and F-keys are generated below.
const Named kKeys[] = {
    {"BACKSPACE", Keyboard::BACKSPACE}, {"TAB", Keyboard::TAB}, {"ENTER", Keyboard::ENTER},
    {"SHIFT", Keyboard::SHIFT}, {"CONTROL", Keyboard::CONTROL}, {"ALTERNATE", Keyboard::ALTERNATE},
    {"CAPS_LOCK", Keyboard::CAPS_LOCK}, {"ESCAPE", Keyboard::ESCAPE}, {"SPACE", Keyboard::SPACE},
    {"PAGE_UP", Keyboard::PAGE_UP}, {"PAGE_DOWN", Keyboard::PAGE_DOWN}, {"END", Keyboard::END},
    {"HOME", Keyboard::HOME}, {"LEFT", Keyboard::LEFT}, {"UP", Keyboard::UP}, {"RIGHT", Keyboard::RIGHT},
    {"DOWN", Keyboard::DOWN}, {"INSERT", Keyboard::INSERT}, {"DELETE", Keyboard::DELETE},
    {"NUMPAD_MULTIPLY", Keyboard::NUMPAD_MULTIPLY}, {"NUMPAD_ADD", Keyboard::NUMPAD_ADD},
    {"NUMPAD_ENTER", Keyboard::NUMPAD_ENTER}, {"NUMPAD_SUBTRACT", Keyboard::NUMPAD_SUBTRACT},
    {"NUMPAD_DECIMAL", Keyboard::NUMPAD_DECIMAL}, {"NUMPAD_DIVIDE", Keyboard::NUMPAD_DIVIDE},
    {"SEMICOLON", Keyboard::SEMICOLON}, {"EQUAL", Keyboard::EQUAL}, {"COMMA", Keyboard::COMMA},
    {"MINUS", Keyboard::MINUS}, {"PERIOD", Keyboard::PERIOD}, {"SLASH", Keyboard::SLASH},
    {"BACKQUOTE", Keyboard::BACKQUOTE}, {"LEFTBRACKET", Keyboard::LEFTBRACKET},
    {"BACKSLASH", Keyboard::BACKSLASH}, {"RIGHTBRACKET", Keyboard::RIGHTBRACKET}, {"QUOTE", Keyboard::QUOTE}};
}  // namespace

RT_REGISTER_CLASS(Keyboard, "kit.ui.Keyboard", Object) {
    auto addKey = [&](const String& name, int v) {
        StaticInfo s;
        s.kind = StaticInfo::Kind::Property;
        s.name = name;
        // The code is captured by value because the getter outlives this call.
        s.getter = [v] { return Dynamic(v); };
        b.info()->addStatic(std::move(s));
    };
    for (const Named& k : kKeys) addKey(k.name, k.value);
    // Counts up from A: i = 2 gives "C" with 65 + 2 = 67.
    for (int i = 0; i < 26; ++i) addKey(String(1, char('A' + i)), Keyboard::A + i);
    static const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    for (int i = 0; i < 10; ++i) {
        // Top-row digits are spelled out and numpad digits are not: 7 gives NUMBER_SEVEN = 55 and
        // NUMPAD_7 = 103.
        addKey(String("NUMBER_") + digits[i], Keyboard::NUMBER_0 + i);
        addKey("NUMPAD_" + std::to_string(i), Keyboard::NUMPAD_0 + i);
    }
    // Starts at 1, hence the - 1: F15 is 112 + 15 - 1 = 126.
    for (int i = 1; i <= 15; ++i) addKey("F" + std::to_string(i), Keyboard::F1 + i - 1);
}
