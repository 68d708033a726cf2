/*
 * Turns XML text into a tree of Xml nodes, edits that tree and prints it back. Parsing first fills
 * a temporary pugixml document, then copies it node by node, so the result does not depend on the
 * text buffer. A parent link has two sides: the parent's child list, which owns the child, and the
 * child's _link and _parent, which say how it is tied to the parent. Code that changes one side
 * must change the other. Walks over a whole tree keep their own stack instead of recursing.
 */
#include "runtime/Xml.h"
#include <pugixml.hpp>
#include <cstring>
#include "runtime/ChunkPool.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

namespace {
// nodeName and nodeValue return references, so their empty result needs a string that outlives the
// call.
const String kEmpty;
// The array is four bytes long with its ending zero, which is why the comparisons in parseBuffer
// give the length 3 themselves.
const char kBom[] = "\xEF\xBB\xBF";

// No DTD processing: the doctype is kept as text and unknown entity references stay as
// written (pugixml expands only the predefined entities and character references).
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_comments | pugi::parse_doctype |
                                 pugi::parse_pi | pugi::parse_declaration | pugi::parse_ws_pcdata |
                                 pugi::parse_escapes | pugi::parse_fragment;

}  // namespace

void* Xml::operator new(size_t size) {
    static_assert(alignof(Xml) <= 8, "pool blocks are 8-byte aligned");
    return ChunkPool::allocate(size);
}
void Xml::operator delete(void* p) noexcept { ChunkPool::release(p); }

// Works byte by byte; the bytes of a multi-byte UTF-8 character match none of the cases and pass
// through unchanged. Text that already holds escapes has its ampersands escaped again, so pass
// only raw text.
void Xml::escapeInto(String& out, const String& s, bool attribute) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': if (attribute) out += "&quot;"; else out += c; break;
            case '\'': if (attribute) out += "&#039;"; else out += c; break;
            default: out += c;
        }
    }
}

// Children are freed through one work list per thread, so that freeing a deep tree
// never recurses. A child is unlinked when it leaves the list, so that each is visited
// once; until then nothing but this loop runs.
Xml::~Xml() {
    // Null except while an outermost destructor on this thread runs its loop. For a holding b
    // holding c, ~a puts b in work; releasing b enters ~b, which only pushes c and returns, and
    // the loop of ~a then takes c.
    static thread_local std::vector<Ref<Xml>>* pending = nullptr;
    // Takes back the reference that clearChildren leaked into _parent. Being declared first it is
    // destroyed last, when work is gone and pending is reset.
    Ref<Xml> former(_link == Former ? _parent : nullptr, Ref<Xml>::Adopt{});  // let go last
    if (pending) {
        for (Ref<Xml>& c : _children) pending->push_back(std::move(c));
        return;
    }
    std::vector<Ref<Xml>> work(std::move(_children));
    pending = &work;
    while (!work.empty()) {
        // Moved out before the pop because releasing c, at the end of this pass, may run its
        // destructor, which pushes into this same vector.
        Ref<Xml> c = std::move(work.back());
        work.pop_back();
        // A child that is still referenced elsewhere lives on as a root, so it must not keep a
        // pointer to the parent being freed.
        c->_link = Unlinked;
        c->_parent = nullptr;
    }
    pending = nullptr;
}

// ---- Creation ----

Ref<Xml> Xml::createDocument() { return make<Xml>(Document); }

Ref<Xml> Xml::createElement(const String& name) {
    Ref<Xml> x(make<Xml>(Element));
    x->_text = name;
    return x;
}

Ref<Xml> Xml::createPCData(const String& text) {
    Ref<Xml> x(make<Xml>(PCData));
    x->_text = text;
    return x;
}
Ref<Xml> Xml::createCData(const String& text) {
    Ref<Xml> x(make<Xml>(CData));
    x->_text = text;
    return x;
}
Ref<Xml> Xml::createComment(const String& text) {
    Ref<Xml> x(make<Xml>(Comment));
    x->_text = text;
    return x;
}
Ref<Xml> Xml::createDocType(const String& text) {
    Ref<Xml> x(make<Xml>(DocType));
    x->_text = text;
    return x;
}
Ref<Xml> Xml::createProcessingInstruction(const String& text) {
    Ref<Xml> x(make<Xml>(ProcessingInstruction));
    x->_text = text;
    return x;
}

Ref<Xml> Xml::createElementData(const String& name, const String& attName, const String& attValue) {
    Ref<Xml> x = createElement(name);
    x->_attributes.emplace_back(attName, attValue);
    return x;
}

// parseBuffer writes into its buffer, so the caller's text is copied first. The added 1 hands over
// the terminating zero as well.
Ref<Xml> Xml::parse(const String& text) {
    String copy = text;
    return parseBuffer(copy.data(), copy.size() + 1);
}

Ref<Xml> Xml::parse(String&& text) {
    String own = std::move(text);
    return parseBuffer(own.data(), own.size() + 1);
}

// Sets the child's side only: the caller puts the node in parent's list, and must already have
// taken it out of any list that held it. A reference owned through a Former link is released on
// return, after _parent has its new value.
void Xml::attachTo(Xml* parent) {
    Ref<Xml> former(_link == Former ? _parent : nullptr, Ref<Xml>::Adopt{});
    _parent = parent;
    _link = Attached;
}

// size counts the terminating zero, which pugixml may overwrite with its own.
Ref<Xml> Xml::parseBuffer(char* text, size_t size) {
    bool bom = size >= 3 && std::memcmp(text, kBom, 3) == 0;
    // The size includes the zero, so a text of nothing but one mark has size 4 and leaves 1 byte
    // to parse.
    size_t skip = bom ? 3 : 0;
    // pugixml drops a mark at the start of what it is given too: a second one would be lost.
    bool second = bom && size - skip >= 3 && std::memcmp(text + skip, kBom, 3) == 0;
    pugi::xml_document doc;
    // The document's strings may point into text, so the buffer has to stay alive and untouched
    // until the copying below is done.
    pugi::xml_parse_result r = doc.load_buffer_inplace(text + skip, size - skip, kParseFlags, pugi::encoding_utf8);
    if (!r) {
        // pugixml counts from where it was started; adding skip gives the position in the caller's
        // text. An error at offset 5 behind a mark is reported as position 8.
        throwValue(Dynamic(String("Xml parse error: ") + r.description() + " at position " +
                           std::to_string(size_t(r.offset) + skip)));
    }

    ChunkPool::Scope chunked;
    Ref<Xml> root = createDocument();
    struct Item {
        pugi::xml_node src;
        // Not owning: the node is kept alive by its parent's child list, and in the end by root.
        Xml* dst;
        // Depth of dst: 0 for the document, 1 for a top-level element.
        int depth;
    };
    std::vector<Item> stack{{doc, root.get(), 0}};
    // pugixml's lists are walked once each, into these, so that every vector is sized once.
    std::vector<pugi::xml_node> kids;
    std::vector<pugi::xml_attribute> atts;
    auto textNode = [](NodeType type, const char* text) {
        Ref<Xml> x(make<Xml>(type));
        x->_text.assign(text);
        return x;
    };
    // Subtrees are filled last pushed, first served, but each pass completes one node's whole
    // child list, so document order is kept.
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        kids.clear();
        for (pugi::xml_node c = it.src.first_child(); c; c = c.next_sibling()) kids.push_back(c);
        it.dst->_children.reserve(kids.size());
        for (pugi::xml_node c : kids) {
            Ref<Xml> n;
            switch (c.type()) {
                case pugi::node_element: {
                    // it.depth belongs to the container, hence the added 1: an element at level
                    // 4096 is accepted, one at 4097 is refused. The throw releases root and with
                    // it all nodes built so far.
                    if (it.depth + 1 > MaxDepth)
                        throwValue(Dynamic("Xml parse error: elements nested deeper than " + std::to_string(MaxDepth) + " levels"));
                    n = make<Xml>(Element);
                    n->_text.assign(c.name());
                    atts.clear();
                    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) atts.push_back(a);
                    n->_attributes.reserve(atts.size());
                    for (pugi::xml_attribute a : atts) n->_attributes.emplace_back(a.name(), a.value());
                    // Childless elements are finished here and need no pass of their own. The
                    // pointer stays good when n is moved into the list below, since only the
                    // reference moves.
                    if (c.first_child()) stack.push_back({c, n.get(), it.depth + 1});
                    break;
                }
                case pugi::node_pcdata: n = textNode(PCData, c.value()); break;
                case pugi::node_cdata: n = textNode(CData, c.value()); break;
                case pugi::node_comment: n = textNode(Comment, c.value()); break;
                case pugi::node_doctype: n = textNode(DocType, c.value()); break;
                // The node has a single text, so target and data are joined by a space: target a
                // with data "b c" becomes "a b c". Without data no space is added.
                case pugi::node_pi: {
                    String v = c.name();
                    if (*c.value()) v += String(" ") + c.value();
                    n = createProcessingInstruction(v);
                    break;
                }
                // Rebuilt as instruction text, since there is no node type for declarations. The
                // values arrive with their escapes expanded, so they are escaped again, and double
                // quotes are used whatever the source had.
                case pugi::node_declaration: {
                    String v = c.name();
                    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
                        v += String(" ") + a.name() + "=\"";
                        Xml::escapeInto(v, a.value(), true);
                        v += '"';
                    }
                    n = createProcessingInstruction(v);
                    break;
                }
                // Skips the attaching below, where n would be null.
                default: continue;
            }
            // Must come before the move, which leaves n null.
            n->attachTo(it.dst);
            it.dst->_children.push_back(std::move(n));
        }
    }

    // pugixml drops a byte-order mark; here it stays, as the leading text it is.
    if (bom) {
        // Two marks give six bytes here. Any further mark was not at the start of pugixml's input
        // and is already in the parsed text.
        String marks = second ? String(kBom) + kBom : String(kBom);
        // Joined to leading text when there is some, so that the document does not begin with two
        // text nodes in a row.
        if (!root->_children.empty() && root->_children.front()->_type == PCData) {
            root->_children.front()->_text.insert(0, marks);
        } else {
            Ref<Xml> t = createPCData(marks);
            t->attachTo(root.get());
            root->_children.insert(root->_children.begin(), std::move(t));
        }
    }
    if (root->_children.empty()) root->addChild(createPCData(""));
    return root;
}

// ---- Node ----

const String& Xml::nodeName() const { return _type == Element ? _text : kEmpty; }

// An element's _text is its name, so its value lives apart in _elementValue, and reads as empty
// until one is set.
const String& Xml::nodeValue() const {
    if (_type != Element) return _text;
    return _elementValue ? *_elementValue : kEmpty;
}

// A value given to an element can be read back through nodeValue and is carried over by copy, but
// toString does not print it.
void Xml::set_nodeValue(const String& value) {
    if (_type != Element) _text = value;
    else if (_elementValue) *_elementValue = value;
    else _elementValue = std::make_unique<String>(value);
}

void Xml::set_nodeName(const String& name) {
    if (_type != Element) throwFault("Bad node type, expected Element");
    _text = name;
}

// ---- Attributes ----

const String* Xml::get(std::string_view name) const {
    // Names are short: compared inline, which beats a call to memcmp.
    const size_t n = name.size();
    for (const Attribute& a : _attributes) {
        if (a.first.size() != n) continue;
        const char* p = a.first.data();
        size_t i = 0;
        while (i < n && p[i] == name[i]) ++i;
        // The pointer leads into the attribute vector: adding or removing an attribute may
        // invalidate it.
        if (i == n) return &a.second;
    }
    return nullptr;
}

// An existing attribute keeps its place in the order; a new one goes to the end.
void Xml::set(const String& name, const String& value) {
    for (Attribute& a : _attributes) {
        if (a.first == name) {
            a.second = value;
            return;
        }
    }
    _attributes.emplace_back(name, value);
}

bool Xml::remove(const String& name) {
    for (auto it = _attributes.begin(); it != _attributes.end(); ++it) {
        if (it->first == name) {
            _attributes.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<String> Xml::attributes() const {
    std::vector<String> r;
    r.reserve(_attributes.size());
    for (const Attribute& a : _attributes) r.push_back(a.first);
    return r;
}

// ---- Children ----

std::vector<Ref<Xml>> Xml::elements() const {
    // The result holds its own references, so the caller may change this node's children while
    // going through it.
    std::vector<Ref<Xml>> r;
    for (const Ref<Xml>& c : _children)
        if (c->_type == Element) r.push_back(c);
    return r;
}

std::vector<Ref<Xml>> Xml::elementsNamed(const String& name) const {
    std::vector<Ref<Xml>> r;
    for (const Ref<Xml>& c : _children)
        if (c->_type == Element && c->_text == name) r.push_back(c);
    return r;
}

Ref<Xml> Xml::firstElement() const {
    for (const Ref<Xml>& c : _children)
        if (c->_type == Element) return c;
    return nullptr;
}

int Xml::elementsNumber() const {
    int n = 0;
    for (const Ref<Xml>& c : _children)
        if (c->_type == Element) ++n;
    return n;
}

void Xml::addChild(const Ref<Xml>& child) {
    if (!child) throwFault(Fault::NullObjectReference);
    // Climbs only Attached links, because a Former parent does not contain the node. After
    // p.clearChildren(), p may therefore be added below one of its former children.
    for (const Xml* up = this; up; up = up->_link == Attached ? up->_parent : nullptr) {
        if (up == child.get()) throwFault("Cannot add a node to itself or to one of its descendants");
    }
    Ref<Xml> keep = child;
    if (child->_link == Attached) child->_parent->removeChild(child.get());
    child->attachTo(this);
    _children.push_back(std::move(keep));
}

bool Xml::removeChild(Xml* child) {
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == child) {
            // Taken out before the erase so that the node is still alive while its link is reset.
            // If this was the last reference, the node is freed on return and the caller's pointer
            // is dead.
            Ref<Xml> keep = std::move(*it);
            _children.erase(it);
            keep->_link = Unlinked;
            keep->_parent = nullptr;
            return true;
        }
    }
    return false;
}

// Each former child takes one counted reference to this node: three children raise the count by
// three. attachTo or the child's destructor gives it back. Children with no other owner are freed
// when old goes, already marked Former, so theirs is returned at once.
void Xml::clearChildren() {
    std::vector<Ref<Xml>> old(std::move(_children));
    _children.clear();
    for (const Ref<Xml>& c : old) {
        c->_link = Former;
        c->_parent = Ref<Xml>(this).leak();
    }
}

// ---- Whole-tree operations ----

Ref<Xml> Xml::copy() const {
    ChunkPool::Scope chunked;
    // Copies one node without its links; the new node starts Unlinked, which is why the root of
    // the copy has no parent.
    auto shallow = [](const Xml* s) {
        Ref<Xml> d(make<Xml>(s->_type));
        d->_text = s->_text;
        if (s->_elementValue) d->_elementValue = std::make_unique<String>(*s->_elementValue);
        d->_attributes = s->_attributes;
        return d;
    };
    Ref<Xml> root = shallow(this);
    std::vector<std::pair<const Xml*, Xml*>> stack{{this, root.get()}};
    while (!stack.empty()) {
        // Copied by value, as the entry is popped on the next line.
        auto [s, d] = stack.back();
        stack.pop_back();
        d->_children.reserve(s->_children.size());
        for (const Ref<Xml>& c : s->_children) {
            Ref<Xml> n = shallow(c.get());
            n->attachTo(d);
            stack.emplace_back(c.get(), n.get());
            d->_children.push_back(std::move(n));
        }
    }
    return root;
}

// The elements put in out are new and detached; changing them leaves this tree as it is.
void Xml::allAttributes(const String& name, std::vector<Ref<Xml>>& out) const {
    std::vector<const Xml*> stack{this};
    while (!stack.empty()) {
        const Xml* n = stack.back();
        stack.pop_back();
        for (const Attribute& a : n->_attributes)
            if (name == "*" || a.first == name) out.push_back(createElementData("", a.first, a.second));
        // Pushed in reverse so that the first child is popped first: for children b and c, all of
        // b's subtree is done before c.
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
    }
}

String Xml::toString() {
    String out;
    // Each frame is a node and the index of the next child to print.
    std::vector<std::pair<const Xml*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        // References into the stack, so that raising i is remembered in the frame. They are dead
        // after a pop or a push.
        auto& [n, i] = stack.back();
        // True once per node: i is raised before the first child is entered, so coming back does
        // not print the opening part again.
        if (i == 0) {
            switch (n->_type) {
                case Element:
                    out += '<';
                    out += n->_text;
                    for (const Attribute& a : n->_attributes) {
                        out += ' ';
                        out += a.first;
                        out += "=\"";
                        Xml::escapeInto(out, a.second, true);
                        out += '"';
                    }
                    // A childless element is closed at once and leaves here, so the closing tag
                    // further down is printed only for elements with children.
                    if (n->_children.empty()) {
                        out += "/>";
                        stack.pop_back();
                        continue;
                    }
                    out += '>';
                    break;
                case PCData: Xml::escapeInto(out, n->_text, false); break;
                // This kind and the three below are written as stored, without escapes, just as
                // parseBuffer stored them.
                case CData: out += "<![CDATA[" + n->_text + "]]>"; break;
                case Comment: out += "<!--" + n->_text + "-->"; break;
                case DocType: out += "<!DOCTYPE " + n->_text + ">"; break;
                case ProcessingInstruction: out += "<?" + n->_text + "?>"; break;
                default: break;
            }
        }
        if (i < n->_children.size()) {
            const Xml* c = n->_children[i].get();
            // Has to precede the push, which may move the stack's storage and leave n and i
            // dangling.
            ++i;
            stack.emplace_back(c, 0);
            continue;
        }
        if (n->_type == Element) out += "</" + n->_text + ">";
        stack.pop_back();
    }
    return out;
}

// nodeType and parent get no setter: the type is fixed at construction, and the parent changes
// through the child operations, which keep both sides of the link in step.
RT_REGISTER_CLASS(Xml, "Xml", Object) {
    b.noFactory();
    b.readOnly("nodeType", &Xml::nodeType);
    b.property("nodeName", &Xml::nodeName, &Xml::set_nodeName);
    b.property("nodeValue", &Xml::nodeValue, &Xml::set_nodeValue);
    b.readOnly("parent", &Xml::parent);
}
