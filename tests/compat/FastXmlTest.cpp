// Construction, clean-up, parsing and printing of the XML node wrapper.
#include <gtest/gtest.h>
#include <random>
#include "XmlTestSupport.h"
#include "runtime/ClassInfo.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"

namespace {
// The clean-up's marker removal as first written: cut the first span, search again from
// the start. (Unterminated markers cut to the end, as the fixed version does.)
String naiveDeleteNotes(String s, const String& start, const String& end) {
    for (;;) {
        size_t a = s.find(start);
        if (a == String::npos) return s;
        size_t e = end.empty() ? a + start.size() : s.find(end, a + start.size());
        s.erase(a, e == String::npos ? String::npos : e + end.size() - a);
    }
}
}  // namespace

TEST(FastXml, PrintingTable) {
    struct Case { const char* source; const char* printed; };
    const Case cases[] = {
        {"<a>hi</a>", "<a>\n\thi\n</a>\n"},
        {"<a/>", "<a/>\n"},
        {"<a> </a>", "<a>\n\t \n</a>\n"},
        {"<a x='x\"y'/>", "<a x=\"x&quot;y\"/>\n"},
        {"<a x=\"&lt;&amp;&gt;'\">&lt;&amp;&gt;'\"</a>", "<a x=\"&lt;&amp;&gt;&#039;\">\n\t&lt;&amp;&gt;'\"\n</a>\n"},
        {"<r><b><c k='1'/></b>t</r>", "<r>\n\t<b>\n\t\t<c k=\"1\"/>\n\t</b>\n\tt\n</r>\n"},
        {"<a><![CDATA[x<y]]></a>", "<a>\n\t<![CDATA[x<y]]>\n</a>\n"},
        {"<a><!-- \tc\r\nd --></a>", "<a>\n\t<!-- cd -->\n</a>\n"},
        {"<a><!--   --></a>", "<a/>\n"},        // blank comment: no content
        {"<a><?pi x?></a>", "<a/>\n"},          // instructions do not count as content
        {"<a><b/><?pi x?></a>", "<a>\n\t<b/>\n<?pi x?>\n</a>\n"},
        {"<!DOCTYPE r>", "<!DOCTYPE r>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(make<FastXML>(Dynamic(c.source))->toString(), c.printed) << c.source;
    EXPECT_EQ(make<FastXML>()->toString(), "");  // an empty document prints nothing
    auto r = make<FastXML>(Dynamic("<r><a/>x<b>y</b></r>"));
    EXPECT_EQ(r->get_innerHTML(), "<a/>\nx\n<b>\n\ty\n</b>\n");
    EXPECT_EQ(r->toXMLString(), r->toString());
}

TEST(FastXml, ConstructionSources) {
    // parse wraps the root element; the constructor keeps the declaration.
    const char* decl = "<?xml version=\"1.0\"?><r a=\"1\"/>";
    EXPECT_EQ(FastXML::parse(decl)->get_name(), "r");
    auto ctor = make<FastXML>(Dynamic(decl));
    EXPECT_EQ(ctor->x->nodeType(), Xml::ProcessingInstruction);
    EXPECT_EQ(ctor->toString(), "<?xml version=\"1.0\"?>\n");

    auto shared = make<FastXML>(Dynamic(ctor));
    EXPECT_EQ(shared->x.get(), ctor->x.get());
    auto fromNode = make<FastXML>(Dynamic(ctor->x));
    EXPECT_EQ(fromNode->x.get(), ctor->x.get());
    EXPECT_EQ(make<FastXML>()->x->nodeType(), Xml::Document);

    auto item = make<FastXML>(Dynamic("id"), Dynamic("5"));
    EXPECT_TRUE(item->isAttributeItem());
    EXPECT_EQ(item->x.get(), nullptr);
    EXPECT_EQ(item->toXMLString(), "<id>5</id>");
    EXPECT_EQ(item->toString(), "5");
    EXPECT_EQ(item->get_name(), "id");
    EXPECT_EQ(item->get_att().get(), nullptr);  // attribute items have no access objects

    struct Bad { Dynamic v; const char* text; };
    for (const Bad& b : {Bad{Dynamic(5), "Invalid parameter type null"}, Bad{Dynamic(true), "Invalid parameter type null"},
                         Bad{Dynamic(DynamicObject::of({{"a", Dynamic(1)}})), "Invalid parameter type null"},
                         Bad{Dynamic(make<Array>()), "Invalid parameter type Array"},
                         Bad{Dynamic(FastXML::staticClass()), "Invalid parameter type null"}}) {
        EXPECT_EQ(thrownText([&] { make<FastXML>(b.v); }), b.text);
    }
    // Through the registry, with the declared defaults.
    Ref<Object> viaName = ClassRegistry::find("FastXML")->create({Dynamic("<q/>")});
    EXPECT_EQ(viaName->getField("name").asString(), "q");
    EXPECT_EQ(viaName->getField("_deleteNotes").asBool(), false);
    EXPECT_TRUE(viaName->getField("_value").isNull());
}

TEST(FastXml, ParseWithCleanUp) {
    struct Case { const char* source; const char* printed; };
    const Case cases[] = {
        {"<a>x<!-- c -->y</a>", "<a>\n\txy\n</a>\n"},
        {"<a><![CDATA[p>q]]></a>", "<a>\n\tq]]&gt;\n</a>\n"},
        {"<?xml version=\"1.0\"?>\r\n<!-- head -->\r\n<r>\r\n\t<f a=\"1\"/>\r\n</r>\r\n", "<r>\n\t   \n\t<f a=\"1\"/>\n\t  \n</r>\n"},
        {"<!DOCTYPE r><r/>", "<r/>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FastXML::parse(c.source)->toString(), c.printed) << c.source;
    EXPECT_EQ(*FastXML::parse("<a v='x\r\ny'/>")->x->get("v"), "x  y");
    EXPECT_EQ(*FastXML::parse("<a v='x\r\ny'/>", false)->x->get("v"), "x\r\ny");
    for (const char* empty : {"", "  \t\n"}) {
        Ref<FastXML> f = FastXML::parse(empty);
        EXPECT_EQ(f->x->nodeType(), Xml::PCData);
        EXPECT_EQ(f->toString(), "");
        TraceCapture t;
        EXPECT_EQ(f->nodeKind(), "");
    }
    // A byte-order mark is a leading text node, not trimmed away.
    Ref<FastXML> bom = FastXML::parse("\xEF\xBB\xBF<r/>");
    EXPECT_EQ(bom->x->nodeType(), Xml::PCData);

    Ref<Array> tops = FastXML::parseFastXMLList("<?xml version='1.0'?><a/>t<!--c--><b/> <c/>");
    ASSERT_EQ(tops->length(), 3);
    EXPECT_EQ(tops->get(2).as<FastXML>()->get_name(), "c");
}

TEST(FastXml, DeleteNotesTerminatesAndMatchesRescan) {
    struct Case { const char* text; const char* start; const char* end; const char* result; };
    const Case cases[] = {
        {"a<!--x-->b<!--y-->c", "<!--", "-->", "abc"},
        {"a<!-- never closed", "<!--", "-->", "a"},  // cut to the end, and terminate
        {"a<!--x", "<!--", nullptr, "ax"},
        {"<<!--1-->!--2-->z", "<!--", "-->", "z"},   // a marker formed across the cut
        {"<?a?><?b>", "<?", ">", ""},
        {"none", "<!", ">", "none"},
    };
    for (const Case& c : cases) {
        Dynamic end = c.end ? Dynamic(c.end) : Dynamic();
        EXPECT_EQ(FastXML::deleteNotes(c.text, c.start, end), c.result) << c.text;
    }
    // Same result as the rescanning form on random texts rich in marker pieces.
    std::mt19937 rng(7);
    const char* pieces[] = {"<", "!", "-", "--", ">", "-->", "<!--", "a", " ", "<!", "?"};
    for (int i = 0; i < 3000; ++i) {
        String s;
        for (int j = int(rng() % 30); j > 0; --j) s += pieces[rng() % 11];
        EXPECT_EQ(FastXML::deleteNotes(s, "<!--", Dynamic("-->")), naiveDeleteNotes(s, "<!--", "-->")) << s;
        EXPECT_EQ(FastXML::deleteNotes(s, "<!", Dynamic(">")), naiveDeleteNotes(s, "<!", ">")) << s;
        EXPECT_EQ(FastXML::deleteNotes(s, "--", Dynamic()), naiveDeleteNotes(s, "--", "")) << s;
    }
    EXPECT_EQ(FastXML::deleteEnterSpace("a\r\nb\tc"), "a  b c");
}

// An empty start marker stands at the front of every text: spans are cut from the front
// until no end is left, and then the rest goes. It used to loop for ever.
TEST(FastXml, DeleteNotesWithAnEmptyStartMarkerEnds) {
    struct Case { const char* text; const char* end; const char* result; };
    const Case cases[] = {
        {"a-->b-->c", "-->", ""},
        {"abc", "-->", ""},
        {"", "-->", ""},
        {"abc", nullptr, "abc"},  // nothing to cut
    };
    for (const Case& c : cases) {
        Dynamic end = c.end ? Dynamic(c.end) : Dynamic();
        EXPECT_EQ(FastXML::deleteNotes(c.text, "", end), c.result) << c.text;
    }
}

// parse runs the clean-up steps and the trim in fewer passes; the outcome must be that of
// the steps run one after the other on the whole text.
TEST(FastXml, CleanUpInParseEqualsTheStepsOneByOne) {
    auto steps = [](String s) {
        for (char& c : s)
            if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        s = naiveDeleteNotes(s, "<!--", "-->");
        s = naiveDeleteNotes(s, "<!", ">");
        return naiveDeleteNotes(s, "<?", ">");
    };
    auto outcome = [](const String& text, bool cleanUp) -> String {
        try {
            return FastXML::parse(text, cleanUp)->toXMLString();
        } catch (const DynamicException& e) {
            return "error: " + e.value().toString();
        }
    };
    std::mt19937 rng(11);
    const char* pieces[] = {"<", "!", "-", ">", "?", "-->", "<!--", "<!", "<?", "\r\n", "\t", " ", "<a>", "</a>", "<b/>", "x"};
    int wellFormed = 0;
    for (int i = 0; i < 3000; ++i) {
        String s;
        for (int j = int(rng() % 24); j > 0; --j) s += pieces[rng() % 16];
        String expected = outcome(steps(s), false);
        EXPECT_EQ(outcome(s, true), expected) << s;
        wellFormed += expected.rfind("error: ", 0) != 0;
    }
    EXPECT_GT(wellFormed, 300);  // the texts exercise more than the error path
}

TEST(FastXml, BadDocumentsThrowNeverCrash) {
    String deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    const String bad[] = {"<a><b></a>", "<r><f a='1'/><f a=", "<<<>>>", deep, String("<a>\0</a>", 8)};
    for (const String& t : bad) {
        String text = thrownText([&] { FastXML::parse(t); });
        EXPECT_EQ(text.rfind("Xml parse error: ", 0), 0u) << t.substr(0, 30) << " -> " << text;
        EXPECT_NE(thrownText([&] { make<FastXML>(Dynamic(t)); }), "<no throw>");
        EXPECT_NE(thrownText([&] { make<FastXMLList>(Dynamic(t)); }), "<no throw>");
    }
    // Entities are never expanded.
    Ref<FastXML> e = make<FastXML>(Dynamic("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"));
    EXPECT_EQ(e->x->nodeType(), Xml::DocType);
}

TEST(FastXml, CopyAndValueOf) {
    Ref<FastXML> r = FastXML::parse("<r><a k='1'/></r>");
    Ref<FastXML> c = r->get_node()->resolve("a")->copy();
    EXPECT_EQ(c->parent().get(), nullptr);
    c->setAttribute("k", Dynamic("2"));
    EXPECT_EQ(r->getChildren("a")->getAttribute("k").asString(), "1");
    TraceCapture t;
    EXPECT_EQ(r->valueOf().get(), r.get());
    ASSERT_EQ(TraceCapture::lines().size(), 1u);
    EXPECT_EQ(TraceCapture::lines()[0], "src/FastXML:524: --------------->Warning:  valueOf Not Implemented");
}
