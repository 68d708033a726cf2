#pragma once
// The older language's RegExp object: one runtime expression plus exec's remembered
// position. Reached by class path only.
#include "runtime/RegExp.h"

class FlashRegExpAdapter : public Object {
    RT_CLASS(FlashRegExpAdapter)
public:
    // A null flags text counts as no flags.
    FlashRegExpAdapter(const String& pattern = "", const String& flags = "");

    // The whole match and the groups, or null; a global adapter goes on through the
    // same text call after call and starts again after a failed search.
    Dynamic exec(const String& text);
    // Whether the expression matches anywhere; moves no remembered position.
    bool test(const String& text);
    String map(const String& text, const Ref<Function>& fn);
    bool match(const String& text);
    Dynamic matched(const Dynamic& group);
    String matchedLeft();
    Dynamic matchedPos();
    String matchedRight();
    bool matchSub(const String& text, int pos, const Dynamic& len);
    String replace(const String& text, const String& by);
    Ref<Array> split(const String& text);

private:
    Ref<RegExp> _ereg;
    bool _global = false;
    // exec's remembered position in the text it was last given.
    Dynamic _lastTestedString;         // String or null
    Dynamic _restOfLastTestedString;   // String or null
    int _lastTestedStringProcessedSize = 0;
};
