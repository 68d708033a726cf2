#pragma once
// Units of keyboard navigation that scrolling components turn into scroll steps. Eight are
// the platform's key codes, copied on first read; PAGE_LEFT and PAGE_RIGHT are the
// framework's own, far above any key code.
#include "runtime/Dynamic.h"

class NavigationUnit : public Object {
    RT_CLASS(NavigationUnit)
public:
    static int get_HOME();
    static int get_END();
    static int get_UP();
    static int get_DOWN();
    static int get_LEFT();
    static int get_RIGHT();
    static int get_PAGE_UP();
    static int get_PAGE_DOWN();

    static int PAGE_LEFT;
    static int PAGE_RIGHT;

    // NotCopied until the key code has been copied.
    static constexpr int NotCopied = 0x7FFFFFFF;
    static int _ajc_HOME, _ajc_END, _ajc_UP, _ajc_DOWN, _ajc_LEFT, _ajc_RIGHT, _ajc_PAGE_UP, _ajc_PAGE_DOWN;
    // How many key codes have been copied from the platform (for tests).
    static int platformReads;
};
