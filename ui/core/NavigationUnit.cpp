/*
 * Answers eight key codes through lazily filled static slots and two page units through plain
 * statics. Each getter hands its slot and the platform's code to one helper, which stores the code
 * on the first read and answers from the slot afterwards. The slots, the two page units and the
 * read counter are reset together, so a reset brings back the uncopied state.
 */
#include "ui/core/NavigationUnit.h"
#include "kit/ui/Keyboard.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/StaticReset.h"

namespace {
constexpr int NotCopied = NavigationUnit::NotCopied;
// The slot is taken by reference, so the copy lasts beyond the call. The platform code arrives
// with every call but is stored only while the slot holds NotCopied. Reading UP twice and DOWN
// once after a reset leaves platformReads at 2.
int copied(int& slot, int platformCode) {
    if (slot == NotCopied) {
        slot = platformCode;
        ++NavigationUnit::platformReads;
    }
    return slot;
}
}  // namespace

int NavigationUnit::PAGE_LEFT = 9111;
int NavigationUnit::PAGE_RIGHT = 9112;
int NavigationUnit::_ajc_HOME = NotCopied, NavigationUnit::_ajc_END = NotCopied, NavigationUnit::_ajc_UP = NotCopied,
    NavigationUnit::_ajc_DOWN = NotCopied, NavigationUnit::_ajc_LEFT = NotCopied,
    NavigationUnit::_ajc_RIGHT = NotCopied, NavigationUnit::_ajc_PAGE_UP = NotCopied,
    NavigationUnit::_ajc_PAGE_DOWN = NotCopied;
int NavigationUnit::platformReads = 0;
UI_STATIC_RESET(NavigationUnit::PAGE_LEFT, NavigationUnit::PAGE_RIGHT, NavigationUnit::_ajc_HOME,
                NavigationUnit::_ajc_END, NavigationUnit::_ajc_UP, NavigationUnit::_ajc_DOWN, NavigationUnit::_ajc_LEFT,
                NavigationUnit::_ajc_RIGHT, NavigationUnit::_ajc_PAGE_UP, NavigationUnit::_ajc_PAGE_DOWN,
                NavigationUnit::platformReads);

int NavigationUnit::get_HOME() { return copied(_ajc_HOME, Keyboard::HOME); }
int NavigationUnit::get_END() { return copied(_ajc_END, Keyboard::END); }
int NavigationUnit::get_UP() { return copied(_ajc_UP, Keyboard::UP); }
int NavigationUnit::get_DOWN() { return copied(_ajc_DOWN, Keyboard::DOWN); }
int NavigationUnit::get_LEFT() { return copied(_ajc_LEFT, Keyboard::LEFT); }
int NavigationUnit::get_RIGHT() { return copied(_ajc_RIGHT, Keyboard::RIGHT); }
int NavigationUnit::get_PAGE_UP() { return copied(_ajc_PAGE_UP, Keyboard::PAGE_UP); }
int NavigationUnit::get_PAGE_DOWN() { return copied(_ajc_PAGE_DOWN, Keyboard::PAGE_DOWN); }

RT_REGISTER_CLASS(NavigationUnit, "org.zavevuzo.kivUI.core.NavigationUnit", Object) {
    // The null setter makes the eight key codes read-only to reflection, while PAGE_LEFT and
    // PAGE_RIGHT below are settable fields.
    b.staticProperty("HOME", &NavigationUnit::get_HOME, nullptr);
    b.staticProperty("END", &NavigationUnit::get_END, nullptr);
    b.staticProperty("UP", &NavigationUnit::get_UP, nullptr);
    b.staticProperty("DOWN", &NavigationUnit::get_DOWN, nullptr);
    b.staticProperty("LEFT", &NavigationUnit::get_LEFT, nullptr);
    b.staticProperty("RIGHT", &NavigationUnit::get_RIGHT, nullptr);
    b.staticProperty("PAGE_UP", &NavigationUnit::get_PAGE_UP, nullptr);
    b.staticProperty("PAGE_DOWN", &NavigationUnit::get_PAGE_DOWN, nullptr);
    b.staticField("PAGE_LEFT", &NavigationUnit::PAGE_LEFT);
    b.staticField("PAGE_RIGHT", &NavigationUnit::PAGE_RIGHT);
}
