/*
 * Parses, searches, edits and prints XML through light wrappers that share the nodes of one tree,
 * so an edit made through one wrapper shows in the others on that node. Text passes through
 * prepare, which trims it and can cut comments and declarations, before the Xml parser builds the
 * nodes to wrap. Queries walk the node's children and answer new wrappers, mostly in a
 * FastXMLList. A wrapper made from a name and a value has no node, and calls that reach for one
 * through node() throw. prettyPrint, descendants and text keep an explicit stack, so nesting depth
 * does not use up the call stack.
 */
#include "compat/FastXML.h"
#include <cstring>
#include <string_view>
#include "runtime/ChunkPool.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "compat/FastXMLList.h"

bool FastXML::ignoreWhitespace = false;

namespace {

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. Bytes of
// multi-byte characters never match, whether char is signed or not.
bool isTrimmed(char c) { return (c >= 9 && c <= 13) || c == ' '; }

// An empty text counts as blank.
bool blank(const String& s) {
    for (char c : s)
        if (!isTrimmed(c)) return false;
    return true;
}

// The thrown value is the text itself, so a handler gets a string. Because this never returns,
// callers can use a pointer right after the check that guards it.
[[noreturn]] void throwText(const String& text) { throwValue(Dynamic(text)); }

// Removes one leading "@".
String withoutAt(const String& name) { return !name.empty() && name[0] == '@' ? name.substr(1) : name; }
// The view points into name and must not outlive it; getAttribute uses it at once for a lookup
// without a copy.
std::string_view withoutAtView(const String& name) {
    std::string_view v(name);
    if (!v.empty() && v[0] == '@') v.remove_prefix(1);
    return v;
}

Ref<FastXMLList> listOf(std::vector<Dynamic> items) { return FastXMLList::of(std::move(items)); }

// Decides whether prettyPrint writes an open and a close tag or the short form. A child element or
// text counts even when it is empty, while a CDATA section or comment needs a character that is
// not blank: an element holding just a comment of two spaces prints as <a/>.
bool hasContent(const Xml* n) {
    for (const Ref<Xml>& c : n->children()) {
        switch (c->nodeType()) {
            case Xml::Element:
            case Xml::PCData: return true;
            case Xml::CData:
            case Xml::Comment: {
                const String& v = c->nodeValue();
                size_t i = 0;
                while (i < v.size() && isTrimmed(v[i])) ++i;
                if (i < v.size()) return true;
                break;
            }
            default: break;
        }
    }
    return false;
}

// With equal sizes, finding each attribute of a in b with the same value is enough, whatever their
// order. This relies on a name occurring once per node.
bool sameAttributes(const Xml* a, const Xml* b) {
    if (a->attributeMap().size() != b->attributeMap().size()) return false;
    for (const Xml::Attribute& at : a->attributeMap()) {
        const String* v = b->get(at.first);
        if (!v || *v != at.second) return false;
    }
    return true;
}

}  // namespace

// ---- Access objects ----

Xml& XmlAccess::node() const {
    if (!_x) throwFault(Fault::NullObjectReference);
    return *_x;
}

Ref<FastXML> NodeAccess::resolve(const String& name) {
    Xml& n = node();
    for (const Ref<Xml>& c : n.children())
        if (c->nodeType() == Xml::Element && c->nodeName() == name) return FastXML::wrap(c);
    // A document has no element name to show, so asking it for "item" reports "Document is missing
    // element item".
    String shown = n.nodeType() == Xml::Document ? String("Document") : n.nodeName();
    throwText(shown + " is missing element " + name);
}

// No match gives an empty list, where NodeAccess::resolve throws.
Ref<FastXMLList> NodeListAccess::resolve(const String& name) {
    std::vector<Dynamic> items;
    ChunkPool::Scope chunked;
    for (const Ref<Xml>& c : node().children())
        if (c->nodeType() == Xml::Element && c->nodeName() == name) items.emplace_back(FastXML::wrap(c));
    return listOf(std::move(items));
}

// The name is looked up as given: a leading "@" is not removed as in getAttribute, and a missing
// attribute throws instead of giving null.
String AttribAccess::resolve(const String& name) {
    Xml& n = node();
    if (n.nodeType() == Xml::Document) throwText("Cannot access document attribute " + name);
    const String* v = n.get(name);
    if (!v) throwText(n.nodeName() + " is missing attribute " + name);
    return *v;
}

// A document throws here too instead of answering false; HasNodeAccess, by contrast, accepts a
// document.
bool HasAttribAccess::resolve(const String& name) {
    Xml& n = node();
    if (n.nodeType() == Xml::Document) throwText("Cannot access document attribute " + name);
    return n.exists(name);
}

bool HasNodeAccess::resolve(const String& name) {
    for (const Ref<Xml>& c : node().children())
        if (c->nodeType() == Xml::Element && c->nodeName() == name) return true;
    return false;
}

// ---- Construction ----

FastXML::FastXML(const Dynamic& source, const Dynamic& value, bool deleteNotes) : _deleteNotes(deleteNotes) {
    // This test has to come before the parsing branch: ("id", 5) makes an item named "id" with the
    // value "5", while ("id", null) falls through and "id" is parsed as XML. The value is stored
    // as text, and x stays null.
    if (source.isString() && !value.isNull()) {
        _name = Dynamic(source.asString());
        _value = value.isString() ? value : Dynamic(value.toString());
        return;
    }
    if (source.isNull()) {
        x = Xml::createDocument();
    } else if (source.isString()) {
        // The temporary wrapper is dropped and its node kept, so x is what parse picked, not the
        // whole document.
        x = parse(source.asString(), deleteNotes)->x;
    } else if (Xml* n = source.as<Xml>()) {
        x = n;
    } else if (FastXML* f = source.as<FastXML>()) {
        x = f->x;
    } else {
        // A DynamicObject is reported as "null", just like a value that is no object at all, for
        // example a number.
        ClassInfo* c = source.isObject() && !source.as<DynamicObject>() ? source.asObject()->getClass() : nullptr;
        throwText("Invalid parameter type " + (c ? c->path() : String("null")));
    }
}

// The NoParse tag selects the constructor that just stores the node, past the source tests above.
Ref<FastXML> FastXML::wrap(const Ref<Xml>& node) { return make<FastXML>(NoParse{}, node); }

// Blocks come from the pool, so they must go back through the matching operator delete. A member
// with a stricter alignment than 8 stops the build at the assertion.
void* FastXML::operator new(size_t size) {
    static_assert(alignof(FastXML) <= 8, "pool blocks are 8-byte aligned");
    return ChunkPool::allocate(size);
}
void FastXML::operator delete(void* p) noexcept { ChunkPool::release(p); }

Xml& FastXML::node() const {
    if (!x) throwFault(Fault::NullObjectReference);
    return *x;
}

FastXML::AccessObjects& FastXML::access() {
    if (!_access) _access = std::make_unique<AccessObjects>();
    return *_access;
}

// Each access object is made on its first read, so that a wrapper nobody asks pays nothing.
#define FASTXML_ACCESS(Field, Type, Bit)                                        \
    Ref<Type> FastXML::get_##Field() {                                          \
        AccessObjects& a = access();                                            \
        if (!(a.made & Bit)) {                                                  \
            a.made |= Bit;                                                      \
            if (accessAllowed()) a.Field = make<Type>(Dynamic(x));              \
        }                                                                       \
        return a.Field;                                                         \
    }                                                                           \
    void FastXML::set_##Field(const Ref<Type>& v) {                             \
        AccessObjects& a = access();                                            \
        a.made |= Bit;                                                          \
        a.Field = v;                                                            \
    }
// The bits must stay distinct powers of two that fit the uint8_t made. The bit, not the pointer,
// records that a slot is settled: a null stored by a setter stays null on the next read, and an
// attribute item answers null for each of the five.
FASTXML_ACCESS(node, NodeAccess, 1)
FASTXML_ACCESS(nodes, NodeListAccess, 2)
FASTXML_ACCESS(att, AttribAccess, 4)
FASTXML_ACCESS(has, HasAttribAccess, 8)
FASTXML_ACCESS(hasNode, HasNodeAccess, 16)
#undef FASTXML_ACCESS

// ---- Parsing and clean-up ----

namespace {

// CR, LF and tab become blanks.
void toBlanks(char* p, size_t n) {
    // Branch-free, so that the compiler can do it many bytes at a time.
    for (size_t i = 0; i < n; ++i) p[i] = (p[i] == '\r' || p[i] == '\n' || p[i] == '\t') ? ' ' : p[i];
}

// Where the kept text goes: a buffer filled from its start, which may be the text being
// read (writing never gets ahead of reading), or the end of a string.
struct BufferSink {
    // The buffer belongs to the caller and must stay in place while the sink is in use.
    char* d;
    size_t w = 0;
    size_t size() const { return w; }
    const char* end() const { return d + w; }
    char* put(const char* p, size_t len) {
        // Source and target can overlap when the text is shortened in place, hence memmove. Until
        // the first cut both are the same address and nothing needs copying.
        if (d + w != p) std::memmove(d + w, p, len);
        w += len;
        return d + w - len;
    }
    void drop(size_t k) { w -= k; }
};
// Must not write to the string being read, since append may move its storage. The pointer from put
// holds until the next append.
struct StringSink {
    String& s;
    size_t size() const { return s.size(); }
    const char* end() const { return s.data() + s.size(); }
    char* put(const char* p, size_t len) {
        s.append(p, len);
        return s.data() + s.size() - len;
    }
    void drop(size_t k) { s.resize(s.size() - k); }
};

struct CutOptions {
    bool blanks = false;       // CR, LF and tab become blanks on the way (markers hold none)
    bool trimLeading = false;  // drops the blanks that would begin the result
};

// Writes text less every span from start through the first end after it (the start marker
// alone when end is empty; a start with no end after it cuts the rest of the text). Same
// result as removing the first span and searching the whole text again, but in one pass:
// after a cut, a start marker can only be new where it straddles the joint, so the search
// resumes there instead of at the beginning.
template <class Sink>
void cutNotes(std::string_view text, Sink& out, std::string_view start, std::string_view end, CutOptions o = {}) {
    constexpr size_t kPiece = 64 * 1024;  // still in cache when blanked
    const size_t L = start.size(), E = end.size(), n = text.size();
    auto keep = [&](size_t from, size_t to) {
        // The trim depends on the result still being empty, not on the position in the text, so
        // blanks behind a cut at the front go as well: " <?xml?> <a/>" gives "<a/>".
        if (o.trimLeading && out.size() == 0)
            while (from < to && isTrimmed(text[from])) ++from;
        while (from < to) {
            size_t len = std::min(to - from, kPiece);
            char* at = out.put(text.data() + from, len);
            if (o.blanks) toBlanks(at, len);
            from += len;
        }
    };
    // deleteEnterSpace passes two empty markers to use the blanking alone. Leaving here also keeps
    // L - 1 below from wrapping around.
    if (L == 0) {
        // An empty start stands at the front of every text, so spans are cut from the front
        // until no end is left and the rest goes too; without an end nothing is ever cut.
        if (E == 0) keep(0, n);
        return;
    }
    // Text before r is already kept or cut; the loop ends when no start marker is left from r on.
    size_t r = 0;
    for (;;) {
        size_t behindMarker = String::npos;
        // k is how many marker bytes stand at the end of the result, with the other L - k expected
        // at r. The longest k is tried first because it is the leftmost match. With the comment
        // markers, "<<!--a-->!--b-->c" keeps "<" and cuts to r = 9; there k = 1 joins "<" with
        // "!--", the "<" is dropped, the second span is cut and "c" remains.
        for (size_t k = std::min(out.size(), L - 1); k >= 1 && behindMarker == String::npos; --k) {
            if (r + (L - k) <= n && std::memcmp(out.end() - k, start.data(), k) == 0 &&
                text.compare(r, L - k, start.substr(k)) == 0) {
                out.drop(k);
                behindMarker = r + (L - k);
            }
        }
        if (behindMarker == String::npos) {
            size_t q = text.find(start, r);
            if (q == String::npos) break;
            keep(r, q);
            behindMarker = q + L;
        }
        // The joint check applies here as well: "aabb" with the start "ab" and no end keeps "a",
        // joins it with the last "b" and leaves nothing.
        if (E == 0) {
            r = behindMarker;
        } else {
            // The search begins behind the start marker, so its own characters cannot serve as the
            // end: the dashes of "<!-->" do not close it.
            size_t e = text.find(end, behindMarker);
            r = e == String::npos ? n : e + E;  // no end: cut to the end of the text
        }
    }
    keep(r, n);
}

// The clean-up and the trim in as few passes over the text as the steps allow: the first
// step copies into the result, which only ever shrinks after that; the other two work in it.
String prepare(const String& text, bool cleanUp) {
    String t;
    if (cleanUp) {
        // The result cannot grow past the input, so this one allocation serves all three steps.
        t.reserve(text.size());
        StringSink copy{t};
        // Comments must go before the "<!" step, which stops at the first ">": it would cut "<!--
        // a>b --><r/>" just to "b --><r/>".
        cutNotes(text, copy, "<!--", "-->", {.blanks = true});
        BufferSink second{t.data()};
        // The marker matches a CDATA section too, so with the clean-up on "<a><![CDATA[x]]></a>"
        // becomes "<a></a>".
        cutNotes(t, second, "<!", ">");
        // The next step reads t as its input, so the leftover tail has to be gone first.
        t.resize(second.size());
        BufferSink third{t.data()};
        // The front is trimmed in the last step, because the cuts before it can bring further
        // blanks to the front.
        cutNotes(t, third, "<?", ">", {.trimLeading = true});
        t.resize(third.size());
    } else {
        // Without the clean-up just the two ends are trimmed; line breaks and tabs inside stay.
        size_t b = 0;
        while (b < text.size() && isTrimmed(text[b])) ++b;
        t.assign(text, b);
    }
    size_t e = t.size();
    while (e > 0 && isTrimmed(t[e - 1])) --e;
    t.resize(e);
    return t;
}

}  // namespace

Ref<FastXML> FastXML::parse(const String& text, bool deleteNotes) {
    Ref<Xml> doc = Xml::parse(prepare(text, deleteNotes));
    // Text that yields no nodes gives a wrapper of a new empty document, so the caller gets a
    // usable node and not null.
    if (doc->children().empty()) return wrap(Xml::createDocument());
    return wrap(doc->children()[0]);
}

Ref<Array> FastXML::parseFastXMLList(const String& text, bool deleteNotes) {
    Ref<Xml> doc = Xml::parse(prepare(text, deleteNotes));
    auto out = make<Array>();
    ChunkPool::Scope chunked;
    // Text and other nodes between the top-level elements are passed over.
    for (const Ref<Xml>& c : doc->children())
        if (c->nodeType() == Xml::Element) out->items.emplace_back(wrap(c));
    return out;
}

String FastXML::deleteEnterSpace(const String& text) {
    String r;
    r.reserve(text.size());
    StringSink out{r};
    // Each character is replaced on its own, so a CR LF pair becomes two blanks and the length
    // stays the same.
    cutNotes(text, out, "", "", {.blanks = true});
    return r;
}

String FastXML::deleteNotes(const String& text, const String& start, const Dynamic& end) {
    String r;
    r.reserve(text.size());
    StringSink out{r};
    // A null end becomes the empty marker, which cuts the start alone: "a[b]c" with "[" and "]"
    // gives "ac", and with "[" and null "ab]c".
    cutNotes(text, out, start, end.isNull() ? String() : end.toString());
    return r;
}

// ---- Printing ----

String FastXML::prettyPrint(const Xml* root) {
    String out;
    // The stack holds the path from root down to the current node. open tells the first visit,
    // which writes the start tag, from the later ones, which go on with child number next and in
    // the end write the close tag.
    struct Frame {
        const Xml* n;
        int indent;
        size_t next;
        bool open;
    };
    std::vector<Frame> stack{{root, 0, 0, false}};
    auto indent = [&](int level) { out.append(size_t(level), '\t'); };
    while (!stack.empty()) {
        Frame& f = stack.back();
        const Xml* n = f.n;
        if (!f.open) {
            f.open = true;
            switch (n->nodeType()) {
                case Xml::Element:
                    indent(f.indent);
                    out += '<';
                    out += n->nodeName();
                    for (const Xml::Attribute& a : n->attributeMap()) {
                        out += ' ';
                        out += a.first;
                        out += "=\"";
                        Xml::escapeInto(out, a.second, true);
                        out += '"';
                    }
                    if (!hasContent(n)) {
                        out += "/>\n";
                        stack.pop_back();
                        continue;
                    }
                    out += ">\n";
                    break;
                // Text gets an indented line of its own, so "<a>x</a>" prints as three lines and
                // the added line feeds and tabs are part of the text if the result is parsed
                // again. An empty text writes no line.
                case Xml::PCData:
                    if (!n->nodeValue().empty()) {
                        indent(f.indent);
                        Xml::escapeInto(out, n->nodeValue(), false);
                        out += '\n';
                    }
                    stack.pop_back();
                    continue;
                case Xml::CData:
                    indent(f.indent);
                    // The content is written as it is; escaping would change it, as entities are
                    // not decoded inside CDATA.
                    out += "<![CDATA[" + n->nodeValue() + "]]>\n";
                    stack.pop_back();
                    continue;
                // Line breaks and tabs are removed, not replaced, to keep the comment on one line:
                // "a", a line feed and "b" print as "ab".
                case Xml::Comment: {
                    indent(f.indent);
                    String v;
                    for (char c : n->nodeValue())
                        if (c != '\r' && c != '\n' && c != '\t') v += c;
                    out += "<!--" + v + "-->\n";
                    stack.pop_back();
                    continue;
                }
                case Xml::DocType:
                    out += "<!DOCTYPE " + n->nodeValue() + ">\n";
                    stack.pop_back();
                    continue;
                case Xml::ProcessingInstruction:
                    out += "<?" + n->nodeValue() + "?>\n";
                    stack.pop_back();
                    continue;
                default: break;  // Document: its children at the same indentation
            }
        }
        if (f.next < n->children().size()) {
            const Xml* c = n->children()[f.next].get();
            int childIndent = n->nodeType() == Xml::Element ? f.indent + 1 : f.indent;
            // This must come before push_back, which can move the frames and leave f dangling.
            ++f.next;
            stack.push_back({c, childIndent, 0, false});
            continue;
        }
        if (n->nodeType() == Xml::Element) {
            indent(f.indent);
            out += "</" + n->nodeName() + ">\n";
        }
        stack.pop_back();
    }
    return out;
}

// An attribute item id with the value 5 gives "<id>5</id>", with no escaping and no line feed,
// where toString gives "5". For a node both give the same text.
String FastXML::toXMLString() {
    if (isAttributeItem()) {
        // Appended piece by piece: GCC 12 misreads the chained operator+ (-Wrestrict).
        String name = _name.toString(), out = "<";
        out.append(name).append(">").append(_value.toString()).append("</").append(name).append(">");
        return out;
    }
    return prettyPrint(&node());
}

String FastXML::toString() {
    if (isAttributeItem()) return _value.toString();
    return prettyPrint(&node());
}

// Each child is printed as a root of its own, so indentation starts at zero again: "<a><b/>x</a>"
// gives "<b/>" and "x" on two lines.
String FastXML::get_innerHTML() {
    String out;
    for (const Ref<Xml>& c : node().children()) out += prettyPrint(c.get());
    return out;
}

Ref<FastXML> FastXML::copy() { return wrap(node().copy()); }

// Answers this same wrapper, not a copy.
Ref<FastXML> FastXML::valueOf() {
    trace("src/FastXML", 524, String("--------------->Warning:  valueOf Not Implemented"));
    return Ref<FastXML>(this);
}

// ---- Names and kinds ----

String FastXML::get_name() {
    // An attribute item has a name but no node, so it is answered here before x is touched.
    if (!x) {
        if (isAttributeItem() || !_name.isNull()) return _name.toString();
        throwFault(Fault::NullObjectReference);
    }
    if (x->nodeType() == Xml::Document) return "Document";
    return x->nodeName();
}

// The prefix ends at the last colon: "a:b" gives "b", and a name without a colon is answered
// whole.
String FastXML::localName() {
    String n = get_name();
    auto p = n.rfind(':');
    return p == String::npos ? n : n.substr(p + 1);
}

String FastXML::nodeKind() {
    // Indexed by the number of the node type, so the order has to follow that enumeration. An
    // empty entry or a number out of range answers "" after a trace line.
    static const char* const kinds[] = {"element", "", "", "comment", "", "processing-instruction", ""};
    int t = node().nodeType();
    String k = t >= 0 && t <= 6 ? kinds[t] : "";
    if (k.empty()) trace("src/FastXML", 488, String("-------------------->notImplete"));
    return k;
}

// An attribute item, a node without a parent and a top-level node all give null; the document is
// never handed out as a parent.
Ref<FastXML> FastXML::parent() {
    if (!x) return nullptr;
    Ref<Xml> p = x->parent();
    if (!p || p->nodeType() == Xml::Document) return nullptr;
    return wrap(p);
}

// ---- Attributes ----

Dynamic FastXML::getAttribute(const String& name) {
    Xml& n = node();
    // A document answers an empty text, where an element without the attribute answers null.
    if (n.nodeType() == Xml::Document) return Dynamic(String());
    const String* v = n.get(withoutAtView(name));
    return v ? Dynamic(*v) : Dynamic();
}

bool FastXML::hasAttribute(const String& name) { return !getAttribute(name).isNull(); }

// Looks up the name as given, "@" included. The item holds the name and value but no link to the
// node, so changing it does not change the attribute.
Ref<FastXMLList> FastXML::attribute(const String& name) {
    const String* v = node().get(name);
    if (!v) return listOf({});
    return listOf({Dynamic(make<FastXML>(Dynamic(name), Dynamic(*v)))});
}

Ref<FastXMLList> FastXML::attributes(const String& name) {
    Xml& n = node();
    std::vector<Dynamic> items;
    // "*" lists the attributes in the order of attributeMap. A single name loses its "@" first and
    // gives one item or an empty list.
    if (name == "*") {
        for (const Xml::Attribute& a : n.attributeMap())
            items.emplace_back(make<FastXML>(Dynamic(a.first), Dynamic(a.second)));
    } else if (n.nodeType() != Xml::Document) {
        String bare = withoutAt(name);
        if (const String* v = n.get(bare)) items.emplace_back(make<FastXML>(Dynamic(bare), Dynamic(*v)));
    }
    return listOf(std::move(items));
}

// The items are wrapped nodes found by the Xml search, not name and value items as in attributes.
Ref<FastXMLList> FastXML::allAttributes(const String& name) {
    std::vector<Ref<Xml>> found;
    node().allAttributes(name, found);
    std::vector<Dynamic> items;
    items.reserve(found.size());
    for (const Ref<Xml>& e : found) items.emplace_back(wrap(e));
    return listOf(std::move(items));
}

Dynamic FastXML::deepAttributes(const String&, const Dynamic&) { return Dynamic(); }

void FastXML::setAttribute(const String& name, const Dynamic& value) {
    Xml& n = node();
    if (n.nodeType() == Xml::Document) throwText("Cannot access document attribute " + name);
    // Stored as text, so the number 5 reads back as "5".
    n.set(name, value.toString());
}

void FastXML::remove(const String& name) { node().remove(name); }

// ---- Children and descendants ----

Ref<FastXMLList> FastXML::getChildren(const String& name) {
    const std::vector<Ref<Xml>>& kids = node().children();
    bool all = name == "*";
    // Matches are noted in one walk first, so that the list is sized once.
    std::vector<const Ref<Xml>*> found;
    found.reserve(kids.size());
    for (const Ref<Xml>& c : kids)
        if (c->nodeType() == Xml::Element && (all || c->nodeName() == name)) found.push_back(&c);
    std::vector<Dynamic> items;
    items.reserve(found.size());
    ChunkPool::Scope chunked;
    // The noted pointers go into the node's own child vector, so nothing may edit the children
    // before this loop ends.
    for (const Ref<Xml>* c : found) items.emplace_back(wrap(*c));
    return listOf(std::move(items));
}

int FastXML::length() { return node().elementsNumber(); }

bool FastXML::hasChildren(const String& name) {
    bool all = name == "*";
    for (const Ref<Xml>& c : node().children())
        if (c->nodeType() == Xml::Element && (all || c->nodeName() == name)) return true;
    return false;
}

bool FastXML::hasComplexContent() { return node().elementsNumber() > 0; }

// The iterator gets its own array, so adding or removing children during the loop does not disturb
// it. The array holds bare Xml nodes, not wrappers.
Ref<FastXMLIterator> FastXML::get_elements() {
    auto snapshot = make<Array>();
    for (const Ref<Xml>& c : node().children())
        if (c->nodeType() == Xml::Element) snapshot->items.emplace_back(c);
    return make<FastXMLIterator>(snapshot, true);
}

// For "<r><a><a/></a><b><a/></b></r>", "a" asked of r gives two items: the outer a and the one in
// b. With "*" each child element matches at once, so the result is the direct child elements.
Ref<FastXMLList> FastXML::descendants(const String& name) {
    std::vector<Dynamic> items;
    bool all = name == "*";
    ChunkPool::Scope chunked;
    // A matching element is taken and not searched; any other element is searched in place.
    std::vector<std::pair<const Xml*, size_t>> stack{{&node(), 0}};
    while (!stack.empty()) {
        auto& [n, i] = stack.back();
        if (i >= n->children().size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before emplace_back below, which can move the stack and invalidate n
        // and i. c stays valid because it refers to the tree.
        const Ref<Xml>& c = n->children()[i++];
        if (c->nodeType() != Xml::Element) continue;
        if (all || c->nodeName() == name) items.emplace_back(wrap(c));
        else stack.emplace_back(c.get(), 0);
    }
    return listOf(std::move(items));
}

// The same node counts as contained, and so does a child element that prints the same. If other
// has no node, the answer is false as long as there are no child elements; the first one makes it
// throw.
bool FastXML::contains(const Dynamic& other) {
    FastXML* o = other.as<FastXML>();
    if (!o) return false;
    Xml* target = o->x.get();
    String targetForm;
    bool formed = false;
    for (const Ref<Xml>& c : node().children()) {
        if (c->nodeType() != Xml::Element) continue;
        if (c.get() == target) return true;
        if (!target) throwFault(Fault::NullObjectReference);
        // These cheap tests rule out most candidates before the costly printing. The target is
        // printed once at most, when the first candidate passes.
        if (c->nodeName() == target->nodeName() && c->nodeValue() == target->nodeValue() &&
            c->children().size() == target->children().size() && sameAttributes(c.get(), target)) {
            if (!formed) {
                targetForm = prettyPrint(target);
                formed = true;
            }
            trace("src/FastXML", 643, String("warninng:----------------------fastxml contains is Worst!"));
            // Details that prettyPrint leaves out, such as tabs inside a comment, make no
            // difference here.
            if (prettyPrint(c.get()) == targetForm) return true;
        }
    }
    return false;
}

// ---- Text ----

String FastXML::get_innerData() {
    // Accepts a single text or CDATA child, or one CDATA section with blank text before it and
    // perhaps after it. So a section on a line of its own still gives just its content. No
    // children, or a lone child of another kind, report "does not have data"; other mixtures
    // report "does not only have data".
    const auto& kids = node().children();
    auto isText = [](const Ref<Xml>& k) { return k->nodeType() == Xml::PCData; };
    if (kids.size() == 1) {
        int t = kids[0]->nodeType();
        if (t == Xml::PCData || t == Xml::CData) return kids[0]->nodeValue();
    }
    if (kids.size() <= 1) throwText(get_name() + " does not have data");
    // The throw above guarantees at least two children, so kids[0] and kids[1] exist.
    bool dataOnly = isText(kids[0]) && blank(kids[0]->nodeValue()) && kids[1]->nodeType() == Xml::CData &&
                    (kids.size() == 2 || (kids.size() == 3 && isText(kids[2]) && blank(kids[2]->nodeValue())));
    if (!dataOnly) throwText(get_name() + " does not only have data");
    return kids[1]->nodeValue();
}

Ref<FastXML> FastXML::textSelfOnly() {
    if (!x) return nullptr;
    // Uses the exception as the sign for "no plain data" and turns it into null, as it does an
    // empty text. text() comes here for each descendant element, so every one without plain data
    // costs a throw.
    try {
        String d = get_innerData();
        if (d.empty()) return nullptr;
        // The text node is new and not attached to the tree, so edits to it do not reach the
        // element.
        return wrap(Xml::createPCData(d));
    } catch (const DynamicException&) {
        return nullptr;
    }
}

// This node's own text comes first, then each element's before that of its children:
// "<r><a>1</a><b><c>2</c></b></r>" gives "1" and "2", as r and b have no plain data.
Ref<FastXMLList> FastXML::text() {
    std::vector<Dynamic> items;
    // Pre-order over this node and its descendant elements (each element's children in order).
    std::vector<std::pair<Xml*, size_t>> stack{{&node(), 0}};
    if (Ref<FastXML> t = textSelfOnly()) items.emplace_back(t);
    while (!stack.empty()) {
        auto& [n, i] = stack.back();
        if (i >= n->children().size()) {
            stack.pop_back();
            continue;
        }
        // As in descendants, i advances before the stack can move.
        Ref<Xml> c = n->children()[i++];
        if (c->nodeType() != Xml::Element) continue;
        if (Ref<FastXML> t = wrap(c)->textSelfOnly()) items.emplace_back(t);
        stack.emplace_back(c.get(), 0);
    }
    return listOf(std::move(items));
}

// ---- Edits ----

Ref<FastXML> FastXML::appendChild(const Dynamic& child) {
    Xml& n = node();
    // Null changes nothing and still answers this wrapper, so calls can be chained.
    if (child.isNull()) return Ref<FastXML>(this);
    if (Xml* c = child.as<Xml>()) {
        n.addChild(Ref<Xml>(c));
    } else if (FastXML* f = child.as<FastXML>()) {
        n.addChild(f->x);
    } else if (FastXMLList* list = child.as<FastXMLList>()) {
        // The length is read once, before the first item is added. A null item throws midway, and
        // the items before it stay added.
        for (int i = 0, len = list->length(); i < len; ++i) {
            Ref<FastXML> item = list->get(i);
            if (!item) throwFault(Fault::NullObjectReference);
            n.addChild(item->x);
        }
    } else {
        // The whole parsed document is handed over, not its first node, and the text skips the
        // clean-up that parse can do.
        n.addChild(Xml::parse(child.toString()));
    }
    return Ref<FastXML>(this);
}

// A wrapper removes exactly its own node; an equal-looking sibling stays. Other values are taken
// as a name, with null meaning all child elements. Text and comments stay.
void FastXML::removeChild(const Dynamic& child) {
    Xml& n = node();
    if (FastXML* f = child.as<FastXML>()) {
        n.removeChild(f->x.get());
        return;
    }
    String name = child.isNull() ? String("*") : child.toString();
    bool all = name == "*";
    // Matches are collected first because removing a child during the walk would invalidate the
    // loop over children(). The references keep the nodes alive until then.
    std::vector<Ref<Xml>> doomed;
    for (const Ref<Xml>& c : n.children())
        if (c->nodeType() == Xml::Element && (all || c->nodeName() == name)) doomed.push_back(c);
    for (const Ref<Xml>& c : doomed) n.removeChild(c.get());
}

Ref<FastXML> FastXML::setChildren(const Dynamic& value, const Dynamic& child) {
    Xml& n = node();
    // With a child given, value is a name: the child elements of that name go and child is
    // appended at the end, not in their place. A null value removes all child elements.
    if (!child.isNull()) {
        removeChild(value.isNull() ? Dynamic() : Dynamic(value.toString()));
        return appendChild(child);
    }
    // Unlike removeChild, this drops text and comments too. A value that is neither a wrapper nor
    // a list, null or a text included, leaves the node empty.
    n.clearChildren();
    if (FastXML* f = value.as<FastXML>()) {
        n.addChild(f->x);
    } else if (FastXMLList* list = value.as<FastXMLList>()) {
        for (int i = 0, len = list->length(); i < len; ++i) {
            Ref<FastXML> item = list->get(i);
            if (!item) throwFault(Fault::NullObjectReference);
            n.addChild(item->x);
        }
    }
    return Ref<FastXML>(this);
}

Ref<FastXMLList> FastXML::filterNodes(const Ref<FastXMLList>& list, const Dynamic& predicate) {
    if (!list) throwFault(Fault::NullObjectReference);
    return list->filter(predicate);
}

// ---- Registration ----

namespace {
// A name argument given as null reads as "*".
String nameOrAll(const DynArgs& a, size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : String("*"); }
}  // namespace

RT_REGISTER_CLASS(FastXML, "FastXML", Object) {
    // Reflection does not see C++ default arguments, so they are repeated here and must match the
    // header: deleteNotes is false for the constructor but true for parse and parseFastXMLList.
    b.ctor<Dynamic, Dynamic, bool>({Dynamic(), Dynamic(false)});
    RT_FIELD(x);
    RT_PROP_ONLY_READONLY(name);
    RT_PROP_ONLY_READONLY(innerData);
    RT_PROP_ONLY_READONLY(innerHTML);
    RT_PROP_ONLY(node);
    RT_PROP_ONLY(nodes);
    RT_PROP_ONLY(att);
    RT_PROP_ONLY(has);
    RT_PROP_ONLY(hasNode);
    RT_PROP_ONLY_READONLY(elements);
    RT_FIELD(_name);
    RT_FIELD(_value);
    RT_FIELD(_deleteNotes);

    RT_METHOD(toXMLString);
    RT_METHOD(toString);
    RT_METHOD(get_innerHTML);
    RT_METHOD(copy);
    RT_METHOD(valueOf);
    RT_METHOD(getName);
    RT_METHOD(get_name);
    RT_METHOD(localName);
    RT_METHOD(nodeKind);
    RT_METHOD(parent);
    RT_METHOD(getAttribute);
    RT_METHOD(hasAttribute);
    RT_METHOD(attribute);
    RT_METHOD(attributes, {Dynamic("*")});
    RT_METHOD(allAttributes, {Dynamic("*")});
    RT_METHOD(deepAttributes);
    RT_METHOD(setAttribute);
    RT_METHOD(remove);
    // Bound by hand so that an explicit null reads as "*" as well as a missing argument;
    // hasChildren below does the same.
    b.methodRaw("getChildren", [](FastXML* s, const DynArgs& a) { return Dynamic(s->getChildren(nameOrAll(a, 0))); });
    RT_METHOD(children);
    RT_METHOD(elementsChild);
    RT_METHOD(length);
    b.methodRaw("hasChildren", [](FastXML* s, const DynArgs& a) { return Dynamic(s->hasChildren(nameOrAll(a, 0))); });
    RT_METHOD(hasComplexContent);
    RT_METHOD(get_elements);
    RT_METHOD(descendants, {Dynamic("*")});
    RT_METHOD(contains);
    RT_METHOD(get_innerData);
    RT_METHOD(textSelfOnly);
    RT_METHOD(text);
    RT_METHOD(appendChild);
    RT_METHOD(removeChild);
    RT_METHOD(setChildren, {Dynamic()});
    RT_METHOD(setName);

    b.staticField("ignoreWhitespace", &FastXML::ignoreWhitespace);
    b.staticMethod("parse", &FastXML::parse, {Dynamic(true)});
    b.staticMethod("parseFastXMLList", &FastXML::parseFastXMLList, {Dynamic(true)});
    b.staticMethod("deleteEnterSpace", &FastXML::deleteEnterSpace);
    b.staticMethod("deleteNotes", &FastXML::deleteNotes);
    b.staticMethod("filterNodes", &FastXML::filterNodes);
}

// The property goes through set_x_, so assigning something other than a node by name stores null,
// and the next resolve throws.
#define ACCESS_CLASS(Name, Path)                                         \
    RT_REGISTER_CLASS(Name, Path, Object) {                              \
        b.dynamicClass();                                                \
        b.ctor<Dynamic>({Dynamic()});                                    \
        b.property("__x", &Name::get_x_, &Name::set_x_);                 \
        RT_METHOD(resolve);                                              \
    }
ACCESS_CLASS(NodeAccess, "_FastXML.NodeAccess")
ACCESS_CLASS(NodeListAccess, "_FastXML.NodeListAccess")
ACCESS_CLASS(AttribAccess, "_FastXML.AttribAccess")
ACCESS_CLASS(HasAttribAccess, "_FastXML.HasAttribAccess")
ACCESS_CLASS(HasNodeAccess, "_FastXML.HasNodeAccess")
#undef ACCESS_CLASS
