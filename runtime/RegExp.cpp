// Matches, replaces and splits text with PCRE2. The constructor turns flags into options and takes
// shared compiled code from a process-wide cache; exec() runs that code with the calling thread's
// match context and stores the text and offsets in the object's match state. The matched functions
// and expand() read that state, so their answers depend on the last exec(). substitute() and
// split() call exec() repeatedly and step past empty matches to keep moving. The cache is locked
// but the match state is not, so two threads must not match with one object at once.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "runtime/RegExp.h"
#include <pcre2.h>
#include <list>
#include <mutex>
#include <unordered_map>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

// ---- Compiled-pattern cache ----

struct RegExp::Compiled {
    pcre2_code* code = nullptr;
    uint32_t options = 0;
    int groups = 0;
    ~Compiled() { pcre2_code_free(code); }
};

namespace {

String pcreMessage(int code) {
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(code, buf, sizeof buf);
    return n < 0 ? "error " + std::to_string(code) : String(reinterpret_cast<char*>(buf), size_t(n));
}

// Least recently used first out; compiled code is immutable once published, so
// any number of threads may match with it at once.
class PatternCache {
public:
    std::shared_ptr<RegExp::Compiled> get(const String& pattern, uint32_t options) {
        String key = pattern;
        // The separator keeps keys apart: without it, pattern "a1" with options 2 and pattern "a"
        // with options 12 would both give "a12".
        key.push_back('\0');
        key += std::to_string(options);
        {
            std::lock_guard<std::mutex> g(_lock);
            auto it = _index.find(key);
            if (it != _index.end()) {
                _order.splice(_order.begin(), _order, it->second);
                return it->second->second;
            }
        }
        auto c = compile(pattern, options);  // outside the lock: compiling can be slow
        std::lock_guard<std::mutex> g(_lock);
        auto it = _index.find(key);
        // Another thread may have compiled the same pattern meanwhile; its entry is used and c is
        // dropped.
        if (it != _index.end()) return it->second->second;
        _order.emplace_front(key, c);
        _index.emplace(key, _order.begin());
        while (_order.size() > RegExp::CacheCapacity) {
            // The index entry goes first, because its key is read from the list node. Expressions
            // that still hold the evicted code keep it alive through their shared_ptr.
            _index.erase(_order.back().first);
            _order.pop_back();
        }
        return c;
    }
    size_t size() {
        std::lock_guard<std::mutex> g(_lock);
        return _order.size();
    }

private:
    static std::shared_ptr<RegExp::Compiled> compile(const String& pattern, uint32_t options) {
        int err = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                         &err, &offset, nullptr);
        if (!code) throwFault(("Regexp compilation error : " + pcreMessage(err) + " in " + pattern).c_str());
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when JIT is unavailable
        auto c = std::make_shared<RegExp::Compiled>();
        c->code = code;
        c->options = options;
        uint32_t groups = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
        c->groups = int(groups);
        return c;
    }

    std::mutex _lock;
    std::list<std::pair<String, std::shared_ptr<RegExp::Compiled>>> _order;
    std::unordered_map<String, std::list<std::pair<String, std::shared_ptr<RegExp::Compiled>>>::iterator> _index;
};

PatternCache& cache() {
    static auto* c = new PatternCache();  // lives for the whole program, as worker threads may use it late
    return *c;
}

// Per-thread match context holding the limits and a JIT stack, so that matching
// needs no lock.
struct MatchEnv {
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    MatchEnv() {
        context = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(context, RegExp::MatchLimit);
        pcre2_set_depth_limit(context, RegExp::DepthLimit);
        stack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
        if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~MatchEnv() {
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }
};

pcre2_match_context* matchContext() {
    thread_local MatchEnv env;
    return env.context;
}

}  // namespace

// Keeping the text together with its offsets lets groups be cut out after the caller's string is
// gone.
struct RegExp::MatchState {
    pcre2_match_data* data = nullptr;
    std::shared_ptr<const String> subject;  // text of the last attempt
    std::vector<PCRE2_SIZE> ovector;  // pairs of the last successful match
    bool valid = false;
    ~MatchState() { pcre2_match_data_free(data); }
};

// ---- Construction ----

RegExp::RegExp(const String& pattern, const String& flags) : _pattern(pattern), _flags(flags), _m(new MatchState) {
    uint32_t options = 0;
    for (char f : flags) {
        switch (f) {
            // Not passed to PCRE2; it only decides whether substitute() and split() go on after
            // the first match.
            case 'g': global = true; break;
            case 'i': options |= PCRE2_CASELESS; break;
            case 'm': options |= PCRE2_MULTILINE; break;
            case 's': options |= PCRE2_DOTALL; break;
            case 'u': options |= PCRE2_UTF; break;
            default:
                if (_flagError.empty()) _flagError = String("unsupported flag '") + f + "'";
        }
    }
    if (!_flagError.empty()) return;  // unusable: every use throws
    _code = cache().get(pattern, options);
    _m->data = pcre2_match_data_create_from_pattern(_code->code, nullptr);
}

RegExp::~RegExp() = default;

int RegExp::groupCount() const { return _code ? _code->groups : 0; }

size_t RegExp::cachedPatterns() { return cache().size(); }

void RegExp::ensureUsable() const {
    if (!_code) throwFault(("Regexp compilation error : " + _flagError + " in " + _pattern).c_str());
}

void RegExp::failMatch(int rc) const {
    throwFault(("Regexp match error : " + pcreMessage(rc) + " in " + _pattern).c_str());
}

// ---- Matching ----

bool RegExp::exec(const std::shared_ptr<const String>& text, size_t start, size_t end) {
    ensureUsable();
    MatchState& m = *_m;
    // Cleared first, so a failed or throwing attempt leaves no earlier match readable.
    m.valid = false;
    m.subject = text;
    if (start > end || end > text->size()) return false;
    // end is passed as the subject length, so $ can match there, while start is only an offset, so
    // ^ and lookbehind still take account of the text before it.
    int rc = pcre2_match(_code->code, reinterpret_cast<PCRE2_SPTR>(text->data()), end, start, 0, m.data,
                         matchContext());
    if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) return false;
    // Exceeding the match or depth limit lands here and throws, so it is not mistaken for "no
    // match".
    if (rc < 0) failMatch(rc);
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m.data);
    // rc is one more than the highest group that took part. For (a)|(b) on "a", rc is 2 and pairs
    // is 3, so group 2 is marked unset.
    size_t pairs = size_t(_code->groups) + 1;
    m.ovector.assign(ov, ov + 2 * pairs);
    // Groups past the returned count did not take part.
    for (size_t i = size_t(rc); i < pairs; ++i) m.ovector[2 * i] = m.ovector[2 * i + 1] = PCRE2_UNSET;
    m.valid = true;
    return true;
}

bool RegExp::match(const String& text) { return exec(std::make_shared<const String>(text), 0, text.size()); }

bool RegExp::matchSub(const String& text, int pos, int len) {
    if (pos < 0) pos = 0;
    size_t start = size_t(pos);
    // Ten bytes with pos 7 and len 5 give end = min(10, 12) = 10; a negative len runs to the end.
    size_t end = len < 0 ? text.size() : std::min(text.size(), start + size_t(len));
    // Returns before copying the text, yet still throws for an unusable expression and drops the
    // former match.
    if (start > text.size()) {
        ensureUsable();
        _m->valid = false;
        return false;
    }
    return exec(std::make_shared<const String>(text), start, end);
}

Dynamic RegExp::matched(int n) {
    MatchState& m = *_m;
    if (!m.valid || n < 0 || n > groupCount()) throwFault("regexp_matched - no valid match");
    PCRE2_SIZE s = m.ovector[2 * size_t(n)], e = m.ovector[2 * size_t(n) + 1];
    // A group that took no part gives an empty Dynamic, unlike one that matched empty text, which
    // gives an empty string.
    if (s == PCRE2_UNSET) return Dynamic();
    return Dynamic(m.subject->substr(s, e - s));
}

String RegExp::matchedLeft() {
    MatchState& m = *_m;
    if (!m.valid) throwFault("regexp_matched - no valid match");
    // Counts from the start of the whole text even after matchSub(): "c" found in "abcdef" with
    // pos 2 and len 2 gives "ab" here and "def" from matchedRight().
    return m.subject->substr(0, m.ovector[0]);
}

String RegExp::matchedRight() {
    MatchState& m = *_m;
    if (!m.valid) throwFault("regexp_matched - no valid match");
    return m.subject->substr(m.ovector[1]);
}

bool RegExp::lastMatch(int& pos, int& len) const {
    if (!_m->valid) return false;
    pos = int(_m->ovector[0]);
    len = int(_m->ovector[1] - _m->ovector[0]);
    return true;
}

Dynamic RegExp::matchedPos() {
    int pos = 0, len = 0;
    if (!lastMatch(pos, len)) return Dynamic();
    return Dynamic(DynamicObject::of({{"pos", Dynamic(pos)}, {"len", Dynamic(len)}}));
}

// ---- Whole-text operations ----

size_t RegExp::nextPosition(const String& text, size_t p) const {
    // Going one past the end stops the callers' loops, which run while pos <= size.
    if (p >= text.size()) return p + 1;
    if (!(_code->options & PCRE2_UTF)) return p + 1;
    // Skips UTF-8 continuation bytes, so the next search starts on a whole character: from the
    // first byte of C3 A9 it moves by 2.
    ++p;
    while (p < text.size() && (uint8_t(text[p]) & 0xC0) == 0x80) ++p;
    return p;
}

String RegExp::expand(const String& by) const {
    const MatchState& m = *_m;
    String out;
    for (size_t i = 0; i < by.size(); ++i) {
        char c = by[i];
        if (c != '$' || i + 1 >= by.size()) {
            out += c;
            continue;
        }
        char d = by[i + 1];
        if (d == '$') {
            out += '$';
            ++i;
        } else if (d >= '1' && d <= '9') {
            // Only one digit is read, so "$12" is group 1 followed by a literal 2.
            int g = d - '0';
            if (g > groupCount()) {
                out += c;  // no such group: the two characters stay
                continue;
            }
            PCRE2_SIZE s = m.ovector[2 * size_t(g)], e = m.ovector[2 * size_t(g) + 1];
            if (s != PCRE2_UNSET) out.append(*m.subject, s, e - s);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

String RegExp::replace(const String& text, const String& by) {
    return substitute(text, [&] { return expand(by); });
}

String RegExp::map(const String& text, const Ref<Function>& fn) {
    // The callback reads the match through the expression, so this must be a counted object.
    Ref<RegExp> self(this);
    return substitute(text, [&] {
        Dynamic r = fn ? fn->call({Dynamic(self)}) : Dynamic();
        // A null result becomes the text "null" rather than nothing.
        return r.isNull() ? String("null") : r.toString();
    });
}

String RegExp::substitute(const String& text, const std::function<String()>& piece) {
    ensureUsable();
    auto subject = std::make_shared<const String>(text);
    const String& t = *subject;
    String out;
    size_t copied = 0, pos = 0;
    while (pos <= t.size()) {
        if (!exec(subject, pos, t.size())) break;
        // Copied before piece() runs, because map()'s callback may match again with this
        // expression and overwrite the state.
        size_t s = _m->ovector[0], e = _m->ovector[1];
        out.append(t, copied, s - copied);
        out += piece();
        copied = e;
        if (!global) break;
        pos = e == s ? nextPosition(t, e) : e;
        // After an empty match the character stepped over is copied here. Replacing x* by "-" in
        // "abc" with g gives "-a-b-c-".
        if (e == s && pos <= t.size()) {
            out.append(t, e, pos - e);
            copied = pos;
        }
    }
    if (copied < t.size()) out.append(t, copied, String::npos);
    return out;
}

Ref<Array> RegExp::split(const String& text) {
    ensureUsable();
    auto shared = std::make_shared<const String>(text);
    const String& subject = *shared;
    auto result = make<Array>();
    size_t pieceStart = 0, pos = 0;
    while (pos <= subject.size()) {
        if (!exec(shared, pos, subject.size())) break;
        size_t s = _m->ovector[0], e = _m->ovector[1];
        if (s == e && (s == pieceStart || s >= subject.size())) {
            // An empty match at the start of a piece or at the end splits nothing.
            pos = nextPosition(subject, s);
            continue;
        }
        // With "," and g, "a,b" pushes "a" here and "b" after the loop; without g the rest stays
        // whole, so "a,b,c" gives "a" and "b,c".
        result->push(Dynamic(subject.substr(pieceStart, s - pieceStart)));
        pieceStart = e;
        if (!global) break;
        pos = e;
    }
    // Runs even when nothing matched, so the result has at least one piece, an empty one for empty
    // text.
    result->push(Dynamic(subject.substr(pieceStart)));
    return result;
}

RT_REGISTER_CLASS(RegExp, "RegExp", Object) {
    b.ctor<String, String>({Dynamic(""), Dynamic("")});
    RT_FIELD(global);
    RT_METHOD(match);
    // matchSub() reads -1 as no length limit.
    RT_METHOD(matchSub, {Dynamic(-1)});
    RT_METHOD(matched);
    RT_METHOD(matchedLeft);
    RT_METHOD(matchedRight);
    RT_METHOD(matchedPos);
    RT_METHOD(replace);
    RT_METHOD(split);
    RT_METHOD(map);
}
