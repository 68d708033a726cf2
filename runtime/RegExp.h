#pragma once
// The runtime's regular expression, on PCRE2 (8-bit). Flags: g global, i caseless,
// m multiline, s dot-all, u UTF-8 mode; any other letter leaves the expression
// unusable (every use throws). Without u the engine works on bytes. All positions
// are byte offsets. Compiled patterns are shared through a bounded, thread-safe
// cache; every match runs under a match and depth limit, so a pathological pattern
// ends with a thrown error instead of hanging.
//
// One instance remembers its last match and is meant for one thread at a time;
// distinct instances may run on distinct threads.
#include <memory>
#include <vector>
#include "runtime/Containers.h"
#include "runtime/Function.h"

class RegExp : public Object {
    RT_CLASS(RegExp)
public:
    // Throws "Regexp compilation error : <message> in <pattern>" when the pattern
    // does not compile.
    explicit RegExp(const String& pattern = "", const String& flags = "");
    ~RegExp() override;

    // Set by the "g" flag; readable and writable by name.
    bool global = false;

    const String& pattern() const { return _pattern; }
    const String& flags() const { return _flags; }
    // Number of capture groups in the pattern.
    int groupCount() const;

    // ---- Matching (each remembers the match) ----
    // True when the expression matches anywhere in text.
    bool match(const String& text);
    // Searches text only from byte pos, over len bytes (to the end when len is -1).
    bool matchSub(const String& text, int pos, int len = -1);
    // Text of group n of the last match (0 the whole match); null for a group that did
    // not take part. Throws "regexp_matched - no valid match" for n outside the groups
    // or when the last attempt did not match.
    Dynamic matched(int n);
    String matchedLeft();
    String matchedRight();
    // {pos, len} of the last match in bytes, or null.
    Dynamic matchedPos();
    // Typed form of matchedPos: false when there is no last match.
    bool lastMatch(int& pos, int& len) const;

    // ---- Whole-text operations ----
    // First match (every match when global) replaced; "$1".."$9" groups, "$$" a dollar.
    String replace(const String& text, const String& by);
    // Pieces between matches (the first match only unless global), then the rest.
    Ref<Array> split(const String& text);
    // Like replace, with each replacement from fn(this expression). The expression must
    // be held by a Ref (the callback receives it as a value).
    String map(const String& text, const Ref<Function>& fn);

    // ---- Limits (process-wide) ----
    static constexpr uint32_t MatchLimit = 2000000;
    static constexpr uint32_t DepthLimit = 10000;
    static constexpr size_t CacheCapacity = 256;
    // Compiled patterns currently cached (for tests).
    static size_t cachedPatterns();

    struct Compiled;

private:
    // Runs one search from start over text[0, end); false on no match.
    bool exec(const std::shared_ptr<const String>& text, size_t start, size_t end);
    String substitute(const String& text, const std::function<String()>& piece);
    void ensureUsable() const;
    [[noreturn]] void failMatch(int rc) const;
    size_t nextPosition(const String& text, size_t p) const;
    String expand(const String& by) const;

    String _pattern;
    String _flags;
    String _flagError;
    std::shared_ptr<Compiled> _code;
    struct MatchState;
    std::unique_ptr<MatchState> _m;
};
