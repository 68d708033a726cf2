// XML operations for converted code.
#include <gtest/gtest.h>
#include "XmlTestSupport.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/display/Sprite.h"
#include "compat/avatar/XMLOperation.h"

namespace {
// Fixture whose members differ in kind, so one description covers a number, strings, two
// underscore names, a field called parent, a method and a static. The tests never change its
// values; only the strainer list decides which underscore name gets through.
class Described : public Object {
    RT_CLASS(Described)
public:
    double count = 3;
    String label = "l";
    String _styleImage = "s";
    String _private = "p";
    Ref<Object> parent;
    int run() { return 1; }
    static int LIMIT;
};
int Described::LIMIT = 4;

// The raising getter sits between two plain fields, so the listing also proves that a failed read
// does not stop the members after it from being described.
class RaisingGetter : public Object {
    RT_CLASS(RaisingGetter)
public:
    String before = "b";
    String get_broken() { throwFault(Fault::NullObjectReference); }
    String after = "a";
};

// "name:type" of every child, with the child's element name.
String fields(const Ref<FastXML>& t) {
    String r;
    Ref<FastXMLList> kids = t->getChildren();
    for (int i = 0; i < kids->length(); ++i) {
        Ref<FastXML> k = kids->get(i);
        // A member without a type leaves the third part empty, so a numeric count reads
        // "variable:count:;" rather than being skipped.
        r += k->get_name() + ":" + k->getAttribute("name").toString() + ":" + k->getAttribute("type").toString() + ";";
    }
    return r;
}
}  // namespace

// The expected listings follow this registration order, with the static last. Moving a line here,
// or adding a member, changes the strings that DescribeType compares.
RT_REGISTER_CLASS(Described, "test.Described", Object) {
    b.field("count", &Described::count);
    b.field("label", &Described::label);
    b.field("_styleImage", &Described::_styleImage);
    b.field("_private", &Described::_private);
    b.field("parent", &Described::parent);
    b.method("run", &Described::run);
    b.staticField("LIMIT", &Described::LIMIT);
}

RT_REGISTER_CLASS(RaisingGetter, "test.RaisingGetter", Object) {
    b.field("before", &RaisingGetter::before);
    // Registered in the middle on purpose: the expected text has "variable:broken:;" between the
    // two String entries.
    RT_PROP_ONLY_READONLY(broken);
    b.field("after", &RaisingGetter::after);
}

TEST(XmlOperation, AMemberWhoseReadRaisesIsListedWithoutAType) {
    Ref<FastXML> t = XMLOperation::describeType(Dynamic(make<RaisingGetter>()));
    EXPECT_EQ(fields(t), "variable:before:String;variable:broken:;variable:after:String;");
}

TEST(XmlOperation, DescribeType) {
    Ref<FastXML> t = XMLOperation::describeType(Dynamic(make<Described>()));
    EXPECT_EQ(t->get_name(), "type");
    // The root element carries the registered name, not the C++ class name.
    EXPECT_EQ(t->getAttribute("name").asString(), "test.Described");
    // The static name reads nothing from an instance, so it has no type.
    EXPECT_EQ(fields(t), "variable:count:;variable:label:String;variable:_styleImage:String;constant:LIMIT:;");

    // From the class itself: instance names read nothing; the static reads its value.
    Ref<FastXML> c = XMLOperation::describeType(Dynamic(Described::staticClass()));
    // Described through its class, run does appear as a variable, unlike in the listing of an
    // instance. LIMIT stays untyped because its value is a number, as count is above.
    EXPECT_EQ(fields(c), "variable:count:;variable:label:;variable:_styleImage:;variable:run:;constant:LIMIT:;");

    Ref<FastXML> five = XMLOperation::describeType(Dynamic(5));
    // Neither a plain number nor an open object has registered members to list, so both give a
    // bare element without even a name attribute.
    EXPECT_EQ(five->toString(), "<type/>\n");
    EXPECT_EQ(XMLOperation::describeType(Dynamic(DynamicObject::of({{"a", Dynamic(1)}})))->toString(), "<type/>\n");

    // The strainer list is read on every call.
    Ref<Array> saved = XMLOperation::arryrStrainerAttribute;
    // Written by name through the registry, which must reach the same static that the C++ code
    // reads. With only "_private" in the list the two underscore names swap: _private is listed
    // and _styleImage disappears.
    ClassRegistry::find("avatar.XMLOperation")->setStatic("arryrStrainerAttribute", Dynamic(Array::of({Dynamic("_private")})));
    EXPECT_EQ(fields(XMLOperation::describeType(Dynamic(make<Described>()))),
              "variable:count:;variable:label:String;variable:_private:String;constant:LIMIT:;");
    // The list is a static that outlives this test, so leaving it changed would alter the listings
    // of tests that run later in the same process.
    XMLOperation::arryrStrainerAttribute = saved;
    // A method has no field description, so asking for run gives null rather than an element.
    EXPECT_EQ(XMLOperation::parseTypeField(Dynamic(make<Described>()), "run").get(), nullptr);
}

TEST(XmlOperation, ParseXML) {
    EXPECT_EQ(XMLOperation::parseXML(Dynamic()).get(), nullptr);
    EXPECT_EQ(XMLOperation::parseXML(Dynamic("")).get(), nullptr);
    // The boundary lies between one space and two: a single space still counts as nothing, while
    // two spaces are parsed into a text node.
    EXPECT_EQ(XMLOperation::parseXML(Dynamic(" ")).get(), nullptr);
    Ref<FastXML> two = XMLOperation::parseXML(Dynamic("  "));
    ASSERT_NE(two.get(), nullptr);
    EXPECT_EQ(two->x->nodeType(), Xml::PCData);
    EXPECT_EQ(XMLOperation::parseXML(Dynamic(make<FastXMLList>())).get(), nullptr);
    Ref<FastXMLList> l = make<FastXMLList>(Dynamic("<a/><b/>"));
    // A list yields its first element, as the very wrapper the list holds; an empty list gives
    // null.
    EXPECT_EQ(XMLOperation::parseXML(Dynamic(l)).get(), l->get(0).get());
    Ref<FastXML> a = XMLOperation::parseXML(Dynamic("<a b=\"1\"/>"));
    EXPECT_EQ(a->get_name(), "a");
    EXPECT_EQ(XMLOperation::parseXML(Dynamic(a)).get(), a.get());
    // A raw node gets a new wrapper, so the comparison is on the node inside. A value that is
    // already a FastXML comes back as the same object.
    EXPECT_EQ(XMLOperation::parseXML(Dynamic(a->x))->x.get(), a->x.get());
    EXPECT_EQ(thrownText([] { XMLOperation::parseXML(Dynamic(5)); }), "Invalid parameter type null");
    // rfind with position 0 tests only whether the message starts with this prefix; the rest of
    // the text is left open.
    EXPECT_EQ(thrownText([] { XMLOperation::parseXML(Dynamic("<a>")); }).rfind("Xml parse error: ", 0), 0u);
}

TEST(XmlOperation, IndexOfFastXmlAndSetAttribute) {
    Ref<FastXML> r = make<FastXML>(Dynamic("<r><a/><a/></r>"));
    Ref<FastXML> second = r->getChildren()->get(1);
    // The number and the string are passed over but still count as positions, so the second
    // element is found at index 3.
    auto arr = Array::of({Dynamic(1), Dynamic(r->getChildren()->get(0)), Dynamic("x"), Dynamic(r->getChildren()->get(1))});
    EXPECT_EQ(XMLOperation::indexOfFastXml(arr, second), 3);  // another wrapper of the same node
    // An element that looks the same but is another node is not a match; identity of the node
    // decides, not its content.
    EXPECT_EQ(XMLOperation::indexOfFastXml(arr, make<FastXML>(Dynamic("<a/>"))), -1);
    EXPECT_EQ(thrownText([&] { XMLOperation::indexOfFastXml(nullptr, second); }), "Null Object Reference");
    EXPECT_EQ(thrownText([&] { XMLOperation::indexOfFastXml(arr, nullptr); }), "Null Object Reference");
    // A null element raises only once an XML item has to be compared with it. This array holds
    // just a number, so the search ends with -1.
    EXPECT_EQ(XMLOperation::indexOfFastXml(Array::of({Dynamic(1)}), nullptr), -1);

    XMLOperation::setAttribute(Dynamic(second), "k", Dynamic(2));
    EXPECT_EQ(second->getAttribute("k").asString(), "2");
    EXPECT_EQ(thrownText([] { XMLOperation::setAttribute(Dynamic("x"), "k", Dynamic(1)); }), "Null Object Reference");
    // A FastXML made without an argument wraps a document, which cannot hold attributes.
    EXPECT_EQ(thrownText([] { XMLOperation::setAttribute(Dynamic(make<FastXML>()), "k", Dynamic(1)); }),
              "Cannot access document attribute k");
    // Reachable by name.
    ClassInfo* op = ClassRegistry::find("avatar.XMLOperation");
    ASSERT_NE(op, nullptr);
    std::vector<String> names;
    for (const StaticInfo& s : op->statics()) names.push_back(s.name);
    // The whole list is compared in order, so a new or moved static has to be entered here too.
    EXPECT_EQ(names, (std::vector<String>{"arryrStrainerAttribute", "parseTypeField", "describeType", "parseXML", "indexOfFastXml", "setAttribute"}));
}

// The parent of a display object is listed as the read-only accessor it is, in its place
// among the instance members; a variable named parent is still left out.
TEST(XmlOperation, ADisplayObjectListsItsParentAsAReadOnlyAccessor) {
    ClassInfo* ops = ClassRegistry::find("avatar.XMLOperation");
    ASSERT_NE(ops, nullptr);
    auto holder = make<Sprite>();
    auto inside = make<Sprite>();
    holder->addChild(inside.get());
    // The type is that of the parent actually read: a sprite inside another has one, a lone sprite
    // reads null and gets none. From the class nothing is read, so the accessor is listed untyped.
    struct Case {
        const char* what;
        Dynamic value;
        int accessors;     // elements "accessor" named parent
        const char* type;  // its type attribute
    } cases[] = {
        {"a sprite in a sprite", Dynamic(inside), 1, "kit.display.Sprite"},
        {"a sprite alone", Dynamic(make<Sprite>()), 1, ""},
        {"the class of display objects", Dynamic(Sprite::staticClass()), 1, ""},
        {"an object with a parent field", Dynamic(make<Described>()), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FastXML> t = ops->callStatic("describeType", {c.value}).asRef<FastXML>();
        ASSERT_TRUE(t);
        Ref<FastXMLList> kids = t->getChildren();
        // -1 means not found yet, which keeps index 0 usable as a real position.
        int accessors = 0, firstConstant = -1, at = -1;
        for (int i = 0; i < kids->length(); ++i) {
            Ref<FastXML> k = kids->get(i);
            if (k->get_name() == "constant" && firstConstant == -1) firstConstant = i;
            if (k->getAttribute("name").toString() != "parent") continue;
            ASSERT_EQ(k->get_name(), "accessor");
            ++accessors;
            at = i;
            EXPECT_EQ(k->getAttribute("access").toString(), "readonly");
            EXPECT_EQ(k->getAttribute("type").toString(), c.type);
        }
        EXPECT_EQ(accessors, c.accessors);
        if (accessors) {
            EXPECT_GT(at, 0);  // after the members of the classes below it
            // A class without constants leaves nothing to compare the position with.
            if (firstConstant != -1) {
                EXPECT_LT(at, firstConstant);
            }
        }
    }
    // The one field that describes a single member still answers null for it.
    EXPECT_EQ(XMLOperation::parseTypeField(Dynamic(inside), "parent").get(), nullptr);
    holder->removeChild(inside.get());
}
