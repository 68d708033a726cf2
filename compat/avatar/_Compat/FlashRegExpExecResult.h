#pragma once
// The record that FlashRegExpAdapter.exec fills.
#include "runtime/RegExp.h"

class FlashRegExpExecResult : public Object {
    RT_CLASS(FlashRegExpExecResult)
public:
    FlashRegExpExecResult(const String& input = "", const Ref<RegExp>& expression = nullptr, int index = 0);

    int index = 0;
    String input;
    Ref<Array> matches;

    // matches = matched(0), matched(1), ... of the expression until a group index fails;
    // a group that did not take part gives null.
    void populateMatches(const Ref<RegExp>& expression);
};
