/*
 * Runs one runtime expression behind the older RegExp interface; apart from exec, the methods only
 * forward to it. With the global flag, exec keeps three values that change together: the last
 * text, the part of it right of the last match, and the count of characters already passed. The
 * searches and the matched readers share one expression object, so run the search first and read
 * its groups before starting another.
 */
#include "compat/avatar/FlashRegExpAdapter.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/_Compat/FlashRegExpExecResult.h"

FlashRegExpAdapter::FlashRegExpAdapter(const String& pattern, const String& flags)
    : _ereg(make<RegExp>(pattern, flags)), _global(flags.find('g') != String::npos) {}

// The rest of the text is searched only when the same text comes again; any other text is searched
// from its start. Without the global flag nothing is remembered, so each call searches the whole
// text.
Dynamic FlashRegExpAdapter::exec(const String& text) {
    bool same = _lastTestedString.isString() && _lastTestedString.asString() == text;
    String subject = same && _restOfLastTestedString.isString() ? _restOfLastTestedString.asString() : text;
    bool found = _ereg->match(subject);
    int index = 0;
    if (_global) {
        if (!found) {
            _lastTestedString = Dynamic();
            _restOfLastTestedString = Dynamic();
            _lastTestedStringProcessedSize = 0;
            return Dynamic();
        }
        // pos counts from the start of the searched rest, so the characters already passed are
        // added. For [0-9] on "a1b2", the first call finds pos 1, gives index 1 and stores 2 with
        // rest "b2"; the second finds pos 1 again and gives index 3.
        int pos = 0, len = 0;
        _ereg->lastMatch(pos, len);
        _lastTestedString = Dynamic(text);
        // The processed size carries over even to a new text, as the older runtime did.
        index = _lastTestedStringProcessedSize + pos;
        _restOfLastTestedString = Dynamic(_ereg->matchedRight());
        _lastTestedStringProcessedSize = index + len;
    } else if (!found) {
        return Dynamic();
    }
    auto record = make<FlashRegExpExecResult>(text, _ereg, index);
    return Dynamic(record->matches);
}

bool FlashRegExpAdapter::test(const String& text) { return _ereg->match(text); }
String FlashRegExpAdapter::map(const String& text, const Ref<Function>& fn) { return _ereg->map(text, fn); }
bool FlashRegExpAdapter::match(const String& text) { return _ereg->match(text); }
Dynamic FlashRegExpAdapter::matched(const Dynamic& group) { return _ereg->matched(group.toInt()); }
String FlashRegExpAdapter::matchedLeft() { return _ereg->matchedLeft(); }
Dynamic FlashRegExpAdapter::matchedPos() { return _ereg->matchedPos(); }
String FlashRegExpAdapter::matchedRight() { return _ereg->matchedRight(); }
bool FlashRegExpAdapter::matchSub(const String& text, int pos, const Dynamic& len) {
    // A null length is handed on as -1, since the expression takes a plain int.
    return _ereg->matchSub(text, pos, len.isNull() ? -1 : len.toInt());
}
String FlashRegExpAdapter::replace(const String& text, const String& by) { return _ereg->replace(text, by); }
Ref<Array> FlashRegExpAdapter::split(const String& text) { return _ereg->split(text); }

RT_REGISTER_CLASS(FlashRegExpAdapter, "avatar.FlashRegExpAdapter", Object) {
    b.ctor<String, String>({Dynamic(""), Dynamic("")});
    RT_FIELD(_ereg);
    RT_FIELD(_global);
    RT_FIELD(_lastTestedString);
    RT_FIELD(_restOfLastTestedString);
    RT_FIELD(_lastTestedStringProcessedSize);
    RT_METHOD(exec);
    RT_METHOD(test);
    RT_METHOD(map);
    RT_METHOD(match);
    RT_METHOD(matched);
    RT_METHOD(matchedLeft);
    RT_METHOD(matchedPos);
    RT_METHOD(matchedRight);
    RT_METHOD(matchSub, {Dynamic()});
    RT_METHOD(replace);
    RT_METHOD(split);
}
