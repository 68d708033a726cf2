// Queries and edits of the XML node wrapper.
#include <gtest/gtest.h>
#include "XmlTestSupport.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

namespace {
// "name(parent)" of every item, comma separated.
String describe(const Ref<FastXMLList>& list) {
    // A null slot prints as "null" and an attribute item as name=value, so expected strings can
    // tell the kinds of item apart. An empty list gives "".
    String r;
    for (int i = 0; i < list->length(); ++i) {
        if (i) r += ",";
        Ref<FastXML> f = list->get(i);
        if (!f) { r += "null"; continue; }
        r += f->isAttributeItem() ? f->get_name() + "=" + f->toString() : f->get_name();
        // A root element prints without a suffix because parent() is null when the parent is the
        // document. For "<r><a/></r>" the child prints as "a(r)" and the root as "r".
        if (f->x && f->parent()) r += "(" + f->parent()->get_name() + ")";
    }
    return r;
}
// Goes through the constructor rather than FastXML::parse, so no clean-up runs. The rows that need
// comments, CDATA or blank text as nodes depend on that.
Ref<FastXML> doc(const char* text) { return make<FastXML>(Dynamic(text)); }
}  // namespace

// One table covers reading and editing. Each row names a small source, an action on its root and
// the exact text the action must yield. Rows for failures return the thrown message through
// thrownText, so they compare like the others.
TEST(FastXmlQuery, ChildrenDescendantsContainsTextAndEditsTable) {
    struct Case {
        const char* name;
        const char* source;
        // Receives the wrapper of the root element and may change it freely. Whatever it checks
        // has to be folded into one String, for instance names, a count and y/n flags joined by
        // semicolons.
        std::function<String(const Ref<FastXML>&)> run;
        const char* expected;
    };
    // Some results need care. descendants("*") gives a(r),b(r) because a match is not searched
    // further, so the a inside b is missed. In "<r>t<a/><!--c--><b/></r>" the length is 2, as text
    // and comments do not count. After appending "<n k='1'/>" the printout shows n but the length
    // stays 1, because what was added is a document, not an element.
    const Case cases[] = {
        {"children by name", "<r><a/><b><a/></b></r>", [](auto& r) { return describe(r->getChildren("a")); }, "a(r)"},
        {"descendants by name", "<r><a/><b><a/></b></r>", [](auto& r) { return describe(r->descendants("a")); }, "a(r),a(b)"},
        {"descendants * stops at matches", "<r><a/><b><a/></b></r>", [](auto& r) { return describe(r->descendants("*")); }, "a(r),b(r)"},
        {"matching element not searched", "<r><a><a/></a></r>", [](auto& r) { return describe(r->descendants("a")); }, "a(r)"},
        {"descendants in document order", "<r><x><a i='1'/></x><a i='2'/><y><z><a i='3'/></z></y></r>",
         [](auto& r) { return r->descendants("a")->attributes()->toString(); }, "1\r\n2\r\n3"},
        {"children and length", "<r>t<a/><!--c--><b/></r>",
         [](auto& r) { return describe(r->children()) + ";" + std::to_string(r->length()) + ";" + (r->hasChildren("b") ? "y" : "n") + (r->hasChildren("q") ? "y" : "n"); },
         "a(r),b(r);2;yn"},
        {"elements iterator is a snapshot", "<r><a/><b/></r>",
         [](auto& r) {
             // The iterator has to be taken before the append. The row expects the two elements
             // present at this moment, a and b, and nothing of the later child.
             Ref<FastXMLIterator> it = r->get_elements();
             r->appendChild(Dynamic("<c/>"));
             String s;
             while (it->hasNext()) s += it->next().as<FastXML>()->get_name();
             // One more next() after the last element must give null rather than throw.
             return s + (it->next().isNull() ? "|null" : "|?");
         },
         "ab|null"},
        {"text skips mixed content", "<a>hello<b>x</b></a>", [](auto& r) { return r->text()->toString(); }, "x\n"},
        {"text in pre-order", "<a><b>1</b><c><d>2</d></c><e>3</e></a>", [](auto& r) { return r->text()->toString(); }, "1\n\r\n2\n\r\n3\n"},
        {"innerData of CDATA between blanks", "<a>  <![CDATA[v]]>  </a>", [](auto& r) { return r->get_innerData(); }, "v"},
        {"innerData of one text", "<a>t</a>", [](auto& r) { return r->get_innerData(); }, "t"},
        {"innerData of an element", "<a><b/></a>", [](auto& r) { return thrownText([&] { r->get_innerData(); }); }, "a does not have data"},
        {"innerData of nothing", "<a/>", [](auto& r) { return thrownText([&] { r->get_innerData(); }); }, "a does not have data"},
        {"innerData of mixed", "<a>x<b/></a>", [](auto& r) { return thrownText([&] { r->get_innerData(); }); }, "a does not only have data"},
        {"textSelfOnly swallows failures", "<a>x<b/></a>", [](auto& r) { return String(r->textSelfOnly() ? "wrapper" : "null"); }, "null"},
        {"removeChild null keeps text", "<r>t<a/><b/>u</r>", [](auto& r) { r->removeChild(Dynamic()); return r->toString(); }, "<r>\n\tt\n\tu\n</r>\n"},
        {"removeChild by name", "<r><a/><b/><a/></r>", [](auto& r) { r->removeChild(Dynamic("a")); return r->toString(); }, "<r>\n\t<b/>\n</r>\n"},
        {"removeChild of a wrapper", "<r><a/><b/></r>",
         [](auto& r) { r->removeChild(Dynamic(r->getChildren("b")->get(0))); return r->toString(); }, "<r>\n\t<a/>\n</r>\n"},
        {"removeChild of a stranger", "<r><a/></r>",
         [](auto& r) { r->removeChild(Dynamic(doc("<a/>"))); return r->toString(); }, "<r>\n\t<a/>\n</r>\n"},
        {"setChildren of a text drops all", "<r>t<a/></r>", [](auto& r) { r->setChildren(Dynamic("x")); return r->toString(); }, "<r/>\n"},
        {"setChildren of a wrapper", "<r>t<a/></r>", [](auto& r) { r->setChildren(Dynamic(doc("<n/>"))); return r->toString(); }, "<r>\n\t<n/>\n</r>\n"},
        {"setChildren of a list", "<r><a/></r>",
         [](auto& r) { r->setChildren(Dynamic(make<FastXMLList>(Dynamic("<n/><m/>")))); return r->toString(); }, "<r>\n\t<n/>\n\t<m/>\n</r>\n"},
        {"setChildren with a child replaces by name", "<r><a/><b/><a/></r>",
         [](auto& r) { r->setChildren(Dynamic("a"), Dynamic(doc("<n/>"))); return r->toString(); }, "<r>\n\t<b/>\n\t<n/>\n</r>\n"},
        {"appendChild of a text adds a document", "<r><a/></r>",
         [](auto& r) { r->appendChild(Dynamic("<n k='1'/>")); return r->toString() + std::to_string(r->length()); },
         "<r>\n\t<a/>\n\t<n k=\"1\"/>\n</r>\n1"},
        {"appendChild moves a node of the same tree", "<r><a><b/></a><c/></r>",
         [](auto& r) { r->getChildren("c")->get(0)->appendChild(Dynamic(r->descendants("b")->get(0))); return r->toString(); },
         "<r>\n\t<a/>\n\t<c>\n\t\t<b/>\n\t</c>\n</r>\n"},
        {"appendChild of an ancestor is refused", "<r><a/></r>",
         [](auto& r) { return thrownText([&] { r->getChildren("a")->get(0)->appendChild(Dynamic(r)); }); },
         "Cannot add a node to itself or to one of its descendants"},
        {"appendChild of bad text leaves the node", "<r/>",
         [](auto& r) { thrownText([&] { r->appendChild(Dynamic("<x>")); }); return r->toString(); }, "<r/>\n"},
    };
    // The source is parsed anew for each row, so an edit in one row cannot reach another. EXPECT
    // lets the remaining rows run after a failure, and the row name tells which one it was.
    for (const Case& c : cases) EXPECT_EQ(c.run(doc(c.source)), c.expected) << c.name;
}

// Lookup works on two levels: the very node is found silently, while an equal but separate node is
// found by comparing content, which leaves a warning in the trace. Both look at direct children
// only.
TEST(FastXmlQuery, Contains) {
    Ref<FastXML> r = doc("<r><a/><b k='1'><c/></b></r>");
    // Set up before the first lookup, because the number of captured lines is what shows which of
    // the two ways found the child.
    TraceCapture t;
    EXPECT_TRUE(r->contains(Dynamic(r->getChildren("b")->get(0))));  // the very node: no trace
    EXPECT_TRUE(TraceCapture::lines().empty());
    EXPECT_TRUE(r->contains(Dynamic(doc("<a/>"))));  // equal, separately parsed
    ASSERT_EQ(TraceCapture::lines().size(), 1u);
    // The message is compared whole, odd spelling and embedded number included, so tidying it in
    // the class breaks this check.
    EXPECT_EQ(TraceCapture::lines()[0], "src/FastXML:643: warninng:----------------------fastxml contains is Worst!");
    EXPECT_FALSE(r->contains(Dynamic(doc("<c/>"))));  // a grandchild
    // Differs from the child b only in the value of k, 2 against 1, so attributes take part in the
    // comparison.
    EXPECT_FALSE(r->contains(Dynamic(doc("<b k='2'><c/></b>"))));
    EXPECT_FALSE(r->contains(Dynamic(doc("<b k='1'><d/></b>"))));  // same shape, other content
    // A string is not read as an element name here, although r has a child a. removeChild, in
    // contrast, does take "a" as a name.
    EXPECT_FALSE(r->contains(Dynamic("a")));
    EXPECT_FALSE(r->contains(Dynamic()));
}

TEST(FastXmlQuery, NamesKindsAndAttributes) {
    Ref<FastXML> r = doc("<ns:tag id='7' b='2'><!--c-->t<x:y/></ns:tag>");
    EXPECT_EQ(r->get_name(), "ns:tag");
    EXPECT_EQ(r->localName(), "tag");
    EXPECT_EQ(r->getChildren()->get(0)->localName(), "y");
    EXPECT_EQ(r->parent().get(), nullptr);  // the parent is the document
    EXPECT_EQ(r->getChildren()->get(0)->parent()->get_name(), "ns:tag");

    // The raw child list counts each node: comment 0, text 1, x:y 2. getChildren() holds elements
    // only, which is why x:y is its item 0 above.
    Ref<FastXML> comment = FastXML::wrap(r->x->children()[0]);
    Ref<FastXML> text = FastXML::wrap(r->x->children()[1]);
    EXPECT_EQ(comment->get_name(), "");
    EXPECT_EQ(comment->nodeKind(), "comment");
    EXPECT_EQ(r->nodeKind(), "element");
    {
        // A text node has no kind of its own: the answer is "" plus one trace line. The block ends
        // the capture before the attribute checks.
        TraceCapture t;
        EXPECT_EQ(text->nodeKind(), "");
        ASSERT_EQ(TraceCapture::lines().size(), 1u);
        EXPECT_EQ(TraceCapture::lines()[0], "src/FastXML:488: -------------------->notImplete");
    }

    // getAttribute drops a leading "@", so both spellings reach id. attribute() below takes the
    // name literally and finds nothing for "@id".
    EXPECT_EQ(r->getAttribute("@id").asString(), "7");
    EXPECT_EQ(r->getAttribute("id").asString(), "7");
    EXPECT_TRUE(r->getAttribute("none").isNull());
    EXPECT_FALSE(r->hasAttribute("none"));
    EXPECT_EQ(r->attribute("id")->toString(), "7");
    EXPECT_EQ(r->attribute("@id")->length(), 0);
    // Counts id and b, so it must stay ahead of the setAttribute calls, which add more.
    EXPECT_EQ(r->attributes()->length(), 2);
    EXPECT_EQ(r->attributes("b")->toString(), "2");
    // A null value is stored as the text "null" and does not remove the attribute; remove() does
    // that.
    r->setAttribute("n", Dynamic());
    EXPECT_EQ(r->getAttribute("n").asString(), "null");
    r->setAttribute("@odd", Dynamic(1.5));
    // Read from the node directly, since getAttribute would strip the "@" and look for "odd". The
    // fallback to "" turns a missing attribute into a failed comparison instead of a null
    // dereference.
    EXPECT_EQ(r->x->get("@odd") ? *r->x->get("@odd") : "", "1.5");  // no "@" removed here
    r->remove("n");
    EXPECT_FALSE(r->hasAttribute("n"));
    // One element with an empty name per matching attribute, in pre-order.
    EXPECT_EQ(doc("<r a='1'><b c='2'><d a='3'/></b></r>")->allAttributes("a")->toString(), "< a=\"1\"/>\n\r\n< a=\"3\"/>\n");
    EXPECT_EQ(doc("<r a='1'><b c='2'/></r>")->allAttributes()->length(), 2);
    EXPECT_TRUE(r->deepAttributes("a", Dynamic()).isNull());

    // A wrapper built without arguments holds an empty document. Reading any attribute there gives
    // "" where an element gives null, hasAttribute agrees by saying true, and only writing throws.
    Ref<FastXML> d = make<FastXML>();
    EXPECT_EQ(d->get_name(), "Document");
    EXPECT_EQ(d->getAttribute("x").asString(), "");
    EXPECT_TRUE(d->hasAttribute("x"));
    EXPECT_EQ(thrownText([&] { d->setAttribute("v", Dynamic(1)); }), "Cannot access document attribute v");

    // An attribute item answers only its names and text forms.
    Ref<FastXML> item = make<FastXML>(Dynamic("p:q"), Dynamic("v"));
    EXPECT_EQ(item->localName(), "q");
    EXPECT_EQ(item->parent().get(), nullptr);
    // Gives null where get_innerData() throws for the same item, in line with the table row in
    // which textSelfOnly swallows failures.
    EXPECT_EQ(item->textSelfOnly().get(), nullptr);
    // Each of these operations needs a node behind the wrapper, which an attribute item lacks, so
    // all four must raise the same null reference error.
    for (auto op : std::vector<std::function<void()>>{[&] { item->getChildren(); }, [&] { item->getAttribute("a"); },
                                                       [&] { item->copy(); }, [&] { item->get_innerData(); }}) {
        EXPECT_EQ(thrownText(op), "Null Object Reference");
    }
}

// Calls the wrapper by name through Dynamic and the class registry, where arguments may be null or
// left out, and then filters a list with a closure.
TEST(FastXmlQuery, ReflectionAndFilter) {
    Ref<FastXML> r = doc("<r><f v='1'/><f v='2'/><g/></r>");
    Dynamic rr(r);
    EXPECT_EQ(rr.callMethod("getChildren", {Dynamic()}).as<FastXMLList>()->length(), 3);  // null reads as "*"
    EXPECT_EQ(rr.callMethod("getChildren", {}).as<FastXMLList>()->length(), 3);
    // The property "name" and the method "get_name" must give the same answer.
    EXPECT_EQ(rr.get("name").asString(), "r");
    EXPECT_EQ(rr.callMethod("get_name", {}).asString(), "r");
    EXPECT_TRUE(rr.get("innerHTML").isString());
    EXPECT_EQ(ClassRegistry::find("FastXML")->getStatic("ignoreWhitespace").asBool(), false);
    // parse passes over the leading comment and wraps the root element, so the name is q.
    Dynamic parsed = ClassRegistry::find("FastXML")->callStatic("parse", {Dynamic("<!--x--><q/>")});
    EXPECT_EQ(parsed.as<FastXML>()->get_name(), "q");

    // Returns the attribute itself, not a bool. The filter therefore goes by its truth value: "1"
    // and "2" keep both f elements, and the null from g drops it.
    Dynamic pred(closure([](const DynArgs& a) { return a[0].as<FastXML>()->getAttribute("v"); }));
    EXPECT_EQ(describe(FastXML::filterNodes(r->getChildren(), pred)), "f(r),f(r)");
    EXPECT_EQ(thrownText([&] { FastXML::filterNodes(r->getChildren(), Dynamic()); }), "Null Function Pointer");
}
