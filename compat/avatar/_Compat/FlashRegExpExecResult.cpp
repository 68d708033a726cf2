/*
 * Builds the result record of one match: the constructor stores input and index, then copies the
 * groups out of the expression, which must still hold that match.
 */
#include "compat/avatar/_Compat/FlashRegExpExecResult.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

FlashRegExpExecResult::FlashRegExpExecResult(const String& in, const Ref<RegExp>& expression, int idx)
    : index(idx), input(in) {
    populateMatches(expression);
}

void FlashRegExpExecResult::populateMatches(const Ref<RegExp>& expression) {
    matches = make<Array>();
    // Without an expression the record has an empty array, not null.
    if (!expression) return;
    try {
        // With two groups, matched(0) to matched(2) are pushed and matched(3) throws.
        for (int i = 0;; ++i) matches->push(expression->matched(i));
    } catch (const DynamicException&) {
        // The index past the last group ends the collection.
    }
}

RT_REGISTER_CLASS(FlashRegExpExecResult, "avatar._Compat.FlashRegExpExecResult", Object) {
    b.ctor<String, Ref<RegExp>, int>({Dynamic(""), Dynamic(), Dynamic(0)});
    RT_FIELD(index);
    RT_FIELD(input);
    RT_FIELD(matches);
    RT_METHOD(populateMatches);
}
