#pragma once
// The XML access layer: a wrapper of one node of an `Xml` tree with the XML programming
// interface of converted code (children, attributes and descendants by name, text, edits,
// printing). Wrappers are not cached: identity of wrapped nodes is decided on `x`.
//
// An attribute item is a wrapper built from a name and a value: it has no node, only
// `_name` and `_value`; most operations on it fail with "Null Object Reference".
#include <memory>
#include "runtime/Containers.h"
#include "runtime/Xml.h"

class FastXML;
class FastXMLList;
class FastXMLIterator;

// ---- Access objects ----
// Small objects that answer one question about a node by name (`resolve`). They accept
// open fields through reflection; reading a field never calls resolve.
class XmlAccess : public Object {
public:
    explicit XmlAccess(const Dynamic& node) : _x(node.asRef<Xml>()) {}
    Ref<Xml> get_x_() const { return _x; }
    // A value that is not an XML node stores null.
    void set_x_(const Dynamic& node) { _x = node.asRef<Xml>(); }
protected:
    Xml& node() const;  // "Null Object Reference" when there is none
    Ref<Xml> _x;
};

// "_FastXML.NodeAccess": the first child element of that name.
class NodeAccess : public XmlAccess {
    RT_CLASS(NodeAccess)
public:
    using XmlAccess::XmlAccess;
    Ref<FastXML> resolve(const String& name);
};

// "_FastXML.NodeListAccess": every child element of that name.
class NodeListAccess : public XmlAccess {
    RT_CLASS(NodeListAccess)
public:
    using XmlAccess::XmlAccess;
    Ref<FastXMLList> resolve(const String& name);
};

// "_FastXML.AttribAccess": the value of the attribute of exactly that name.
class AttribAccess : public XmlAccess {
    RT_CLASS(AttribAccess)
public:
    using XmlAccess::XmlAccess;
    String resolve(const String& name);
};

// "_FastXML.HasAttribAccess": whether the attribute exists.
class HasAttribAccess : public XmlAccess {
    RT_CLASS(HasAttribAccess)
public:
    using XmlAccess::XmlAccess;
    bool resolve(const String& name);
};

// "_FastXML.HasNodeAccess": whether a child element of that name exists.
class HasNodeAccess : public XmlAccess {
    RT_CLASS(HasNodeAccess)
public:
    using XmlAccess::XmlAccess;
    bool resolve(const String& name);
};

// ---- The wrapper ----
class FastXML : public Object {
    RT_CLASS(FastXML)
public:
    // First match wins: a text source with a non-null value makes an attribute item; null
    // makes an empty document; a text is parsed (cleaned up when deleteNotes is true); an
    // `Xml` node or another wrapper's node is shared. Anything else throws
    // "Invalid parameter type " and the value's class path (or "null").
    explicit FastXML(const Dynamic& source = Dynamic(), const Dynamic& value = Dynamic(), bool deleteNotes = false);
    // A wrapper of node (shared, not copied).
    static Ref<FastXML> wrap(const Ref<Xml>& node);

    // ---- Fields ----
    Ref<Xml> x;          // null in an attribute item
    static bool ignoreWhitespace;  // kept for converted code; nothing reads it

    bool isAttributeItem() const { return !_value.isNull(); }

    // ---- Access objects, made on first read ----
    Ref<NodeAccess> get_node();
    Ref<NodeListAccess> get_nodes();
    Ref<AttribAccess> get_att();
    Ref<HasAttribAccess> get_has();
    Ref<HasNodeAccess> get_hasNode();
    void set_node(const Ref<NodeAccess>& v);
    void set_nodes(const Ref<NodeListAccess>& v);
    void set_att(const Ref<AttribAccess>& v);
    void set_has(const Ref<HasAttribAccess>& v);
    void set_hasNode(const Ref<HasNodeAccess>& v);

    // ---- Parsing and clean-up ----
    // Parses text (after the clean-up when deleteNotes is true, then trimmed) and wraps the
    // document's first node of any kind. Throws the parser's error for text that is not
    // well formed.
    static Ref<FastXML> parse(const String& text, bool deleteNotes = true);
    // One wrapper per top-level element, in a plain array.
    static Ref<Array> parseFastXMLList(const String& text, bool deleteNotes = true);
    // Every carriage return, line feed and tab becomes one blank.
    static String deleteEnterSpace(const String& text);
    // Removes every span from start through the first end after it (the start marker alone
    // when end is null); a start with no end after it cuts the rest of the text. An empty
    // start leaves nothing when end is given, and the text unchanged when it is not.
    static String deleteNotes(const String& text, const String& start, const Dynamic& end);

    // ---- Printing ----
    String toXMLString();
    String toString() override;
    String get_innerHTML();
    Ref<FastXML> copy();
    Ref<FastXML> valueOf();

    // ---- Names and kinds ----
    String get_name();
    String getName() { return get_name(); }
    String localName();
    String nodeKind();
    Ref<FastXML> parent();

    // ---- Attributes ----
    Dynamic getAttribute(const String& name);  // text or null
    bool hasAttribute(const String& name);
    Ref<FastXMLList> attribute(const String& name);
    Ref<FastXMLList> attributes(const String& name = "*");
    Ref<FastXMLList> allAttributes(const String& name = "*");
    Dynamic deepAttributes(const String& name, const Dynamic& list);
    void setAttribute(const String& name, const Dynamic& value);
    void remove(const String& name);

    // ---- Children and descendants ----
    Ref<FastXMLList> getChildren(const String& name = "*");
    Ref<FastXMLList> children() { return getChildren("*"); }
    Ref<FastXMLList> elementsChild() { return getChildren("*"); }
    int length();
    bool hasChildren(const String& name = "*");
    bool hasComplexContent();
    Ref<FastXMLIterator> get_elements();
    Ref<FastXMLList> descendants(const String& name = "*");
    bool contains(const Dynamic& other);

    // ---- Text ----
    String get_innerData();
    Ref<FastXML> textSelfOnly();
    Ref<FastXMLList> text();

    // ---- Edits ----
    Ref<FastXML> appendChild(const Dynamic& child);
    void removeChild(const Dynamic& child);
    Ref<FastXML> setChildren(const Dynamic& value, const Dynamic& child = Dynamic());
    void setName(const String& name) {}

    static Ref<FastXMLList> filterNodes(const Ref<FastXMLList>& list, const Dynamic& predicate);

    // The pretty form of a node: tab indentation, one line feed per line.
    static String prettyPrint(const Xml* node);

private:
    struct NoParse {};
    explicit FastXML(NoParse, Ref<Xml> node) : x(std::move(node)) {}
    // Wrappers made for a whole child list share chunks with each other (see ChunkPool).
    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;
    template <class T, class... A>
    friend Ref<T> make(A&&...);
    Xml& node() const;  // "Null Object Reference" in an attribute item
    bool accessAllowed() const { return !isAttributeItem(); }

    // Made with the first read or write of one of them, so that the many wrappers of a
    // child list that nobody asks stay small.
    struct AccessObjects {
        uint8_t made = 0;  // which ones exist
        Ref<NodeAccess> node;
        Ref<NodeListAccess> nodes;
        Ref<AttribAccess> att;
        Ref<HasAttribAccess> has;
        Ref<HasNodeAccess> hasNode;
    };
    std::unique_ptr<AccessObjects> _access;
    AccessObjects& access();
    Dynamic _name;  // attribute item's name (read through name), else null
    Dynamic _value;  // attribute item's value, else null; non-null marks an attribute item
    bool _deleteNotes = false;
};
