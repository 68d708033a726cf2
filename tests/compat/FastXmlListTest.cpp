// The node list, the five access objects and qualified names.
#include <gtest/gtest.h>
#include "XmlTestSupport.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "compat/QName.h"

TEST(FastXmlList, ConstructionAndItems) {
    // The blank between the second and third element does not become an item.
    Ref<FastXMLList> l = make<FastXMLList>(Dynamic("<a/><b/> <c/>"));
    ASSERT_EQ(l->length(), 3);
    EXPECT_EQ(l->get(2)->get_name(), "c");
    EXPECT_EQ(make<FastXMLList>(Dynamic(""))->length(), 0);
    EXPECT_EQ(make<FastXMLList>()->length(), 0);

    // A list built on an array shares it instead of copying it, so changes show on both sides.
    auto arr = make<Array>();
    Ref<FastXMLList> shared = make<FastXMLList>(Dynamic(arr));
    shared->addXml(l->get(0));
    EXPECT_EQ(arr->length(), 1);  // the caller's array grows
    EXPECT_EQ(shared->getArray().get(), arr.get());

    // An index outside the list, on either side, gives null and no fault.
    EXPECT_EQ(l->get(-1).get(), nullptr);
    EXPECT_EQ(l->get(3).get(), nullptr);
    // The copy has its own item array: removals from it leave the first list at three.
    Ref<FastXMLList> c = l->copy();
    c->removeChild(Dynamic(-1));  // from the end
    EXPECT_EQ(c->length(), 2);
    EXPECT_EQ(l->length(), 3);
    c->removeChild(Dynamic(-10));  // before the start: the first
    EXPECT_EQ(c->get(0)->get_name(), "b");
    // Past the end nothing is removed, so the one remaining item stays.
    c->removeChild(Dynamic(5));
    EXPECT_EQ(c->length(), 1);
    // Writing past the end fills the gap with null items: a list of one becomes b, null, null, a.
    c->set(3, l->get(0));
    EXPECT_EQ(c->length(), 4);
    EXPECT_EQ(c->get(2).get(), nullptr);

    // Joining makes a new list, 3 + 4 = 7 items with the nulls included, and leaves its receiver
    // unchanged.
    Ref<FastXMLList> both = l->addXmlList(c);
    EXPECT_EQ(both->length(), 7);
    EXPECT_EQ(l->length(), 3);
    EXPECT_EQ(thrownText([&] { l->addXmlList(nullptr); }), "Null Object Reference");

    Ref<FastXMLIterator> it = l->iterator();
    String names;
    while (it->hasNext()) names += it->next().as<FastXML>()->get_name();
    EXPECT_EQ(names, "abc");

    // Reflection: a null index reads as 0; a value that is not a wrapper is stored as null.
    Dynamic dl(l);
    EXPECT_EQ(dl.callMethod("get", {Dynamic()}).as<FastXML>()->get_name(), "a");
    dl.callMethod("set", {Dynamic(0), Dynamic("text")});
    EXPECT_EQ(l->get(0).get(), nullptr);
    // The number 5 is not a wrapper, so a null item is appended and the length goes from 3 to 4.
    dl.callMethod("addXml", {Dynamic(5)});
    EXPECT_EQ(l->length(), 4);
    EXPECT_EQ(thrownText([&] { l->getChildren(); }), "Null Object Reference");  // a null item

    // A list of another kind of source has no item array.
    EXPECT_EQ(thrownText([&] { make<FastXMLList>(Dynamic(3))->length(); }), "Null Object Reference");
}

TEST(FastXmlList, AttributesTextAndCollecting) {
    // The first f has a child g and the second only text, which lets the checks below tell items,
    // children and text apart.
    Ref<FastXMLList> l = make<FastXMLList>(Dynamic("<f a='1'><g a='x'/></f><f b='2'>t</f>"));
    EXPECT_EQ(l->getAttribute("@a").asString(), "1");
    EXPECT_TRUE(make<FastXMLList>(Dynamic("<f/><f a='1'/>"))->getAttribute("a").isNull());  // first item only
    // An empty list answers with empty text, unlike a first item that lacks the attribute, which
    // gives null.
    EXPECT_EQ(make<FastXMLList>()->getAttribute("a").asString(), "");
    // Only the items' own attributes are collected, so the "x" on the inner g is missing; values
    // are joined with a carriage return and line feed.
    EXPECT_EQ(l->attributes()->toString(), "1\r\n2");
    EXPECT_EQ(l->getChildren("g")->length(), 1);
    // Just g is counted; the text "t" is not a descendant here.
    EXPECT_EQ(l->descendants()->length(), 1);
    EXPECT_EQ(l->text()->toString(), "t\n");  // wrappers of text nodes print as such
    EXPECT_TRUE(l->hasComplexContent());
    EXPECT_FALSE(make<FastXMLList>()->hasComplexContent());

    // Each item strips one "@" from the name left by the item before it, so the first stores "@k"
    // and the second "k". The null value is stored as the text "null".
    l->setAttribute("@@k", Dynamic());  // "@k" on the first, "k" from then on
    EXPECT_EQ(l->get(0)->getAttribute("@@k").asString(), "null");
    EXPECT_EQ(*l->get(1)->x->get("k"), "null");

    // The second item is a document, which cannot carry attributes, so the fault comes after the
    // first item has been written and nothing is undone.
    Ref<FastXMLList> docs = FastXMLList::of({Dynamic(l->get(0)), Dynamic(make<FastXML>())});
    EXPECT_EQ(thrownText([&] { docs->setAttribute("z", Dynamic(1)); }), "Cannot access document attribute z");
    EXPECT_EQ(l->get(0)->getAttribute("z").asString(), "1");  // items before the document changed
    EXPECT_EQ(thrownText([&] { FastXMLList::of({Dynamic(make<FastXML>())})->getAttribute("q"); }),
              "Cannot access document attribute q");

    // A text argument names children instead of an index: g leaves the first f, which then has
    // none.
    l->removeChild(Dynamic("g"));
    EXPECT_EQ(l->get(0)->length(), 0);

    // Items made from a name and a value print the value alone.
    auto items = FastXMLList::of({Dynamic(make<FastXML>(Dynamic("a"), Dynamic("1"))), Dynamic(make<FastXML>(Dynamic("b"), Dynamic("2")))});
    EXPECT_EQ(items->toString(), "1\r\n2");
    TraceCapture t;
    // The call returns empty text and leaves exactly one warning. Its whole line is compared,
    // number included, so a change to the traced number or wording fails here.
    EXPECT_EQ(items->toXMLString(), "");
    ASSERT_EQ(TraceCapture::lines().size(), 1u);
    EXPECT_EQ(TraceCapture::lines()[0], "src/FastXMLList:200: --------------->Warning:  FastXMLList Not realized");

    // The filter function receives one item per call and keeps those it answers true for; only the
    // second f has "b".
    Dynamic odd(closure([](const DynArgs& a) { return Dynamic(a[0].as<FastXML>()->hasAttribute("b")); }));
    EXPECT_EQ(l->filter(odd)->length(), 1);
    EXPECT_EQ(thrownText([&] { l->filter(Dynamic()); }), "Null Function Pointer");
}

TEST(FastXmlAccess, ResolveTable) {
    Ref<FastXML> cfg = make<FastXML>(Dynamic("<cfg ver=\"2\"><item/><item/></cfg>"));
    struct Case { const char* what; std::function<String()> run; const char* expected; };
    // Two cases show that names are taken literally: "@ver" is not stripped to "ver", and "*" is
    // no wildcard. An unknown name gives an empty list from nodes, but a fault from node and att.
    const Case cases[] = {
        {"att ver", [&] { return cfg->get_att()->resolve("ver"); }, "2"},
        {"att code", [&] { return thrownText([&] { cfg->get_att()->resolve("code"); }); }, "cfg is missing attribute code"},
        {"has ver", [&] { return String(cfg->get_has()->resolve("ver") ? "true" : "false"); }, "true"},
        {"has @ver", [&] { return String(cfg->get_has()->resolve("@ver") ? "true" : "false"); }, "false"},
        {"nodes item", [&] { return std::to_string(cfg->get_nodes()->resolve("item")->length()); }, "2"},
        {"nodes none", [&] { return std::to_string(cfg->get_nodes()->resolve("none")->length()); }, "0"},
        {"node item", [&] { return cfg->get_node()->resolve("item")->get_name(); }, "item"},
        {"hasNode item", [&] { return String(cfg->get_hasNode()->resolve("item") ? "true" : "false"); }, "true"},
        {"hasNode *", [&] { return String(cfg->get_hasNode()->resolve("*") ? "true" : "false"); }, "false"},
        {"node other", [&] { return thrownText([&] { cfg->get_node()->resolve("other"); }); }, "cfg is missing element other"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;

    // A wrapper made without arguments is a document, so attribute access faults whatever the
    // name, and the missing-element text says "Document" in place of an element name.
    Ref<FastXML> d = make<FastXML>();
    EXPECT_EQ(thrownText([&] { d->get_att()->resolve("a"); }), "Cannot access document attribute a");
    EXPECT_EQ(thrownText([&] { d->get_has()->resolve("a"); }), "Cannot access document attribute a");
    EXPECT_EQ(thrownText([&] { d->get_node()->resolve("a"); }), "Document is missing element a");
}

TEST(FastXmlAccess, LazyAndReflective) {
    Ref<FastXML> cfg = make<FastXML>(Dynamic("<cfg ver=\"2\"/>"));
    int64_t before = Object::liveCount();
    Ref<AttribAccess> att = cfg->get_att();
    EXPECT_EQ(Object::liveCount(), before + 1);  // made on demand, one at a time
    // Asking again gives the same object, both directly and through the reflected field "att".
    EXPECT_EQ(cfg->get_att().get(), att.get());
    EXPECT_EQ(cfg->getField("att").as<AttribAccess>(), att.get());

    Dynamic a(att);
    EXPECT_EQ(a.get("__x").as<Xml>(), cfg->x.get());
    EXPECT_TRUE(a.get("resolve").isFunction());
    EXPECT_EQ(a.callMethod("resolve", {Dynamic("ver")}).asString(), "2");
    EXPECT_TRUE(a.get("ver").isNull());  // reading never resolves
    // Assigning an unknown name adds a field to the access object itself: 9 stays a number, while
    // resolve reads the XML attribute.
    a.set("ver", Dynamic(9));
    EXPECT_EQ(a.get("ver").asInt(), 9);
    EXPECT_EQ(att->fieldNames(), (std::vector<String>{"__x", "ver"}));
    // A value that is not a node is stored as null, so the next resolve has nothing to read and
    // faults.
    a.set("__x", Dynamic("not a node"));
    EXPECT_TRUE(a.get("__x").isNull());
    EXPECT_EQ(thrownText([&] { att->resolve("ver"); }), "Null Object Reference");

    // The nested access classes can also be created by their registered path; cfg has no child
    // elements, so the answer is false.
    Ref<Object> made = ClassRegistry::find("_FastXML.HasNodeAccess")->create({Dynamic(cfg->x)});
    EXPECT_EQ(made->callMethod("resolve", {Dynamic("x")}).asBool(), false);
    for (const char* path : {"_FastXML.NodeAccess", "_FastXML.NodeListAccess", "_FastXML.AttribAccess", "_FastXML.HasAttribAccess"})
        EXPECT_NE(ClassRegistry::find(path), nullptr) << path;
}

TEST(QNameTest, FieldsAndText) {
    Ref<Object> q = ClassRegistry::find("QName")->create({Dynamic("ns"), Dynamic("item")});
    EXPECT_EQ(q->getField("localName").asString(), "item");
    // The first constructor argument does not show up as spaceName, which starts as empty text.
    EXPECT_EQ(q->getField("spaceName").asString(), "");
    EXPECT_EQ(q->toString(), "_item");
    // Writing localName goes through to the field localName_, and the number is turned into text.
    q->setField("localName", Dynamic(5));
    EXPECT_EQ(q->getField("localName_").asString(), "5");
    // The setter returns the value it was given, and a null stays null instead of becoming empty
    // text.
    EXPECT_TRUE(q->callMethod("set_spaceName", {Dynamic()}).isNull());
    EXPECT_TRUE(q->getField("spaceName").isNull());
}
