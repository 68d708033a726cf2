#pragma once
// The XML node model: one node type for every kind, parsed with pugixml.
//
// Parsing keeps whitespace text nodes and never processes a DTD: a DOCTYPE is kept as
// a node holding its text, only the five predefined entities and character references
// are expanded, and any other entity reference stays in the text as written. Nesting
// deeper than MaxDepth is refused. Every walk over a tree (printing, copying, freeing,
// collecting attributes) is iterative, so deep trees built by code are safe too.
//
// Ownership: a node owns its children; the parent link does not own, except that the
// former children of clearChildren keep their parent alive (they still name it).
#include <memory>
#include <string_view>
#include <utility>
#include <vector>
#include "runtime/ChunkPool.h"
#include "runtime/Object.h"
#include "runtime/Dynamic.h"

class Xml : public Object {
    RT_CLASS(Xml)
public:
    enum NodeType : int {
        Element = 0,
        PCData = 1,
        CData = 2,
        Comment = 3,
        DocType = 4,
        ProcessingInstruction = 5,
        Document = 6,
    };
    static constexpr int MaxDepth = 4096;

    using Attribute = std::pair<String, String>;
    using AttributeList = std::vector<Attribute, ChunkPool::Allocator<Attribute>>;

    ~Xml() override;

    // ---- Creation ----
    // A Document whose children are the top-level nodes in document order; a text that
    // holds no node gives one empty text node. Throws a DynamicException whose text begins
    // with "Xml parse error: " when the text is not well formed or nested too deeply.
    static Ref<Xml> parse(const String& text);
    // The same, parsing in the given buffer (no copy of the text).
    static Ref<Xml> parse(String&& text);
    static Ref<Xml> createDocument();
    // Appends s with the printer's escapes (quotes and apostrophes only inside attributes).
    static void escapeInto(String& out, const String& s, bool attribute);
    static Ref<Xml> createElement(const String& name);
    static Ref<Xml> createPCData(const String& text);
    static Ref<Xml> createCData(const String& text);
    static Ref<Xml> createComment(const String& text);
    static Ref<Xml> createDocType(const String& text);
    static Ref<Xml> createProcessingInstruction(const String& text);
    // An element of that name whose only attribute is attName = attValue.
    static Ref<Xml> createElementData(const String& name, const String& attName, const String& attValue);

    // ---- Node ----
    int nodeType() const { return _type; }
    // The element's name as written (prefix included); empty for every other kind.
    const String& nodeName() const;
    void set_nodeName(const String& name);
    // Text of a text, CDATA, comment, doctype or processing-instruction node.
    const String& nodeValue() const;
    void set_nodeValue(const String& value);
    // The node that holds (or, after clearChildren, held) this one; null for a root.
    Ref<Xml> parent() const { return _link == Unlinked ? nullptr : Ref<Xml>(_parent); }

    // ---- Attributes (table in insertion order) ----
    const AttributeList& attributeMap() const { return _attributes; }
    // Null when there is no attribute of that name.
    const String* get(std::string_view name) const;
    void set(const String& name, const String& value);
    bool exists(std::string_view name) const { return get(name) != nullptr; }
    bool remove(const String& name);
    std::vector<String> attributes() const;

    // ---- Children ----
    const std::vector<Ref<Xml>>& children() const { return _children; }
    std::vector<Ref<Xml>> elements() const;
    std::vector<Ref<Xml>> elementsNamed(const String& name) const;
    Ref<Xml> firstElement() const;
    int elementsNumber() const;
    // Appends child, first detaching it from the node that holds it. Throws when child is
    // this node or one of its ancestors (the tree would own itself).
    void addChild(const Ref<Xml>& child);
    // False when child is not one of this node's children.
    bool removeChild(Xml* child);
    // Drops the child list; the former children keep their parent link.
    void clearChildren();

    // ---- Whole-tree operations ----
    // Deep copy without a parent.
    Ref<Xml> copy() const;
    // Appends to out, in document pre-order, one createElementData("", attribute) per
    // attribute matching name ("*" for every one) of this node and of every node below.
    void allAttributes(const String& name, std::vector<Ref<Xml>>& out) const;

    // Compact XML text of the node.
    String toString() override;

private:
    explicit Xml(int type) : _type(uint8_t(type)) {}
    // Nodes made by a parse or a copy share chunks (see ChunkPool); any other comes from the heap.
    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;
    template <class T, class... A>
    friend Ref<T> make(A&&...);
    static Ref<Xml> parseBuffer(char* text, size_t size);
    void attachTo(Xml* parent);

    // Kept small: a parse makes one node per element and per text between elements.
    enum Link : uint8_t {
        Unlinked,
        Attached,  // held in _parent's child list
        Former,    // _parent's clearChildren dropped it; _parent is owned
    };
    uint8_t _type;
    Link _link = Unlinked;
    String _text;  // an element's name, any other node's value
    std::unique_ptr<String> _elementValue;  // the rare value given to an element
    Xml* _parent = nullptr;
    std::vector<Ref<Xml>> _children;
    AttributeList _attributes;
};
