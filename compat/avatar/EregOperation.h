#pragma once
// The older language's String.match/replace/split and RegExp.exec over the runtime's
// regular expression (runtime/RegExp). Stateless.
#include "runtime/Containers.h"

class RegExp;

class EregOperation : public Object {
    RT_CLASS(EregOperation)
public:
    // New expression from pattern and flags, then its replace of text.
    static String replace(const String& pattern, const String& flags, const String& text, const String& replacement);
    // A runtime expression replaces as it does; any other pattern's text is replaced
    // once, literally. A null pattern leaves text unchanged.
    static String replaceByERegStr(const String& text, const Dynamic& pattern, const Dynamic& replacement);
    // A string splits as text, an expression by its own split; anything else traces
    // and gives an empty array.
    static Ref<Array> split(const String& text, const Dynamic& delimiter);
    // As match, with an existing expression; null when expression is not one.
    static Dynamic matchReg(const String& text, const Dynamic& expression);
    // The older RegExp.exec: a global expression goes on from its last match.
    static Dynamic regExec(const Dynamic& expression, const String& text, const Dynamic& start);
    // Global: every match's text (empty array when none); otherwise the whole match and
    // the groups up to the first that did not take part (null when none).
    static Dynamic match(const Dynamic& pattern, const Dynamic& flags, const String& text);

    // The collection of match and matchReg on a built expression.
    static Dynamic collect(RegExp& re, const String& text, bool global);
};
