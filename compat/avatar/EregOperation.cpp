/*
 * Runs the older language's match, exec, replace and split on the runtime's RegExp. Both match
 * calls end in collect, and groupsOf shapes the result of a single match for collect and regExec.
 * Results are read back from the expression itself, so they must be taken before its next search.
 * A global regExec depends on that kept match to go on from where it stopped.
 */
#include "compat/avatar/EregOperation.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/RegExp.h"
#include "runtime/Trace.h"
#include "compat/avatar/Utf8StringOperation.h"

namespace {
const char* kEregOperationSource = "compat/avatar/EregOperation";

// Whole match, then the groups up to the first that did not take part; null when empty.
Dynamic groupsOf(RegExp& re) {
    auto r = make<Array>();
    // Index 0 is the whole match, hence the <=: two groups give indexes 0, 1 and 2.
    for (int i = 0; i <= re.groupCount(); ++i) {
        Dynamic g = re.matched(i);
        // For (a)|(b) on "b", group 1 took no part, so the list is just ["b"] and group 2 is left
        // out.
        if (g.isNull()) break;
        r->push(g);
    }
    return r->length() == 0 ? Dynamic() : Dynamic(r);
}
}  // namespace

// A global search runs again on the text after each match, treating it as a new subject. For a* on
// "baa" it gathers "" before the b, then "aa", then "" from the empty rest.
Dynamic EregOperation::collect(RegExp& re, const String& text, bool global) {
    if (!global) return re.match(text) ? groupsOf(re) : Dynamic();
    auto all = make<Array>();
    String subject = text;
    try {
        for (;;) {
            if (!re.match(subject)) break;
            Dynamic whole = re.matched(0);
            all->push(whole);
            // An expression that can match nothing would otherwise match the empty rest forever.
            if (subject.empty()) break;  // the empty rest has been searched once
            // An empty match can leave the rest as long as before, so one code point is dropped to
            // make progress. The min covers a multi-byte sequence cut short at the end of the
            // text.
            String rest = re.matchedRight();
            // An empty match moves on by one code point.
            if (whole.asString().empty() && !rest.empty())
                rest.erase(0, std::min(rest.size(), Utf8StringOperation::sequenceLength(uint8_t(rest[0]))));
            subject = std::move(rest);
        }
    } catch (const DynamicException&) {
        // A failure of the expression ends the collection with what was gathered.
    }
    return Dynamic(all);
}

Dynamic EregOperation::match(const Dynamic& pattern, const Dynamic& flags, const String& text) {
    String f = flags.isNull() ? String() : flags.toString();
    // The same flags also go to the expression, but this letter decides the shape of the result,
    // even for a null pattern.
    bool global = f.find('g') != String::npos;
    if (pattern.isNull()) return global ? Dynamic(make<Array>()) : Dynamic();
    auto re = make<RegExp>(pattern.toString(), f);
    return collect(*re, text, global);
}

Dynamic EregOperation::matchReg(const String& text, const Dynamic& expression) {
    auto* re = expression.as<RegExp>();
    if (!re) return Dynamic();
    // Holds a reference so the expression outlives the search.
    Ref<RegExp> keep(re);
    return collect(*re, text, re->global);
}

// Unlike matchReg, faults when expression is not a RegExp. The start is read only for a global
// expression.
Dynamic EregOperation::regExec(const Dynamic& expression, const String& text, const Dynamic& start) {
    auto* raw = expression.as<RegExp>();
    if (!raw) throwFault(Fault::NullObjectReference);
    Ref<RegExp> re(raw);
    bool found;
    if (!re->global) {
        found = re->match(text);
    } else {
        int from = -1;
        // Null or -1 means go on after the last match: \d+ on "a12b3" finds "12" at 1, so the next
        // search starts at 1 + 2 = 3 and finds "3". Without a last match, or with another negative
        // start, the search covers the whole text.
        if (!start.isNull() && start.toInt() != -1) {
            from = start.toInt();
        } else {
            int pos = 0, len = 0;
            if (re->lastMatch(pos, len)) from = pos + len;
        }
        found = from < 0 ? re->match(text) : re->matchSub(text, from);
    }
    return found ? groupsOf(*re) : Dynamic();
}

String EregOperation::replace(const String& pattern, const String& flags, const String& text,
                              const String& replacement) {
    return make<RegExp>(pattern, flags)->replace(text, replacement);
}

String EregOperation::replaceByERegStr(const String& text, const Dynamic& pattern, const Dynamic& replacement) {
    if (pattern.isNull()) return text;
    String by = replacement.isNull() ? String("null") : replacement.toString();
    if (auto* re = pattern.as<RegExp>()) return Ref<RegExp>(re)->replace(text, by);
    // Plain text has no special characters here: "." replaced by "-" in "a.b.c" gives "a-b.c". An
    // empty pattern is found at 0, which puts the replacement in front.
    String needle = pattern.toString();
    size_t p = text.find(needle);
    if (p == String::npos) return text;
    return text.substr(0, p) + by + text.substr(p + needle.size());
}

Ref<Array> EregOperation::split(const String& text, const Dynamic& delimiter) {
    if (delimiter.isString()) return Utf8StringOperation::splitText(text, delimiter.asString());
    if (auto* re = delimiter.as<RegExp>()) return Ref<RegExp>(re)->split(text);
    // Reached only when the delimiter is neither text nor an expression; the text itself is not
    // handed back.
    trace(kEregOperationSource, __LINE__, String("--------------->Warning: split Not Implemented"));
    return make<Array>();
}

RT_REGISTER_CLASS(EregOperation, "avatar.EregOperation", Object) {
    b.noFactory();
    b.staticMethod("replace", &EregOperation::replace);
    b.staticMethod("replaceByERegStr", &EregOperation::replaceByERegStr);
    b.staticMethod("split", &EregOperation::split);
    b.staticMethod("matchReg", &EregOperation::matchReg);
    b.staticMethod("regExec", &EregOperation::regExec);
    b.staticMethod("match", &EregOperation::match);
}
