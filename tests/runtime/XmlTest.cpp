/*
 * Covers parsing, editing, copying, printing and freeing of Xml trees. A parse gives a Document
 * node whose children hold the text's nodes in order, whitespace included, and many checks print a
 * tree to compare it with its source. Parent links are tested closely because they depend on how a
 * child left its parent: by removal, by clearing, by moving or by the parent's death. Counts of
 * live objects and of pool chunks show what a step really frees.
 */
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include "runtime/ChunkPool.h"
#include "runtime/Exception.h"
#include "runtime/Xml.h"

namespace {
// An empty answer means that the text was parsed, so the same helper serves texts expected to pass
// and to fail.
String xmlErrorOf(const String& text) {
    try {
        Xml::parse(text);
    } catch (const DynamicException& e) {
        return e.what();
    }
    return "";
}
String deepText(int depth) {
    String s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
}
}  // namespace

TEST(Xml, ParseKeepsWhitespaceTextAndAttributes) {
    Ref<Xml> doc = Xml::parse("<a> <b x='1'/>text</a>");
    EXPECT_EQ(doc->nodeType(), Xml::Document);
    ASSERT_EQ(doc->children().size(), 1u);
    Ref<Xml> a = doc->firstElement();
    EXPECT_EQ(a->parent().get(), doc.get());
    const auto& c = a->children();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0]->nodeType(), Xml::PCData);
    EXPECT_EQ(c[0]->nodeValue(), " ");
    EXPECT_EQ(c[1]->nodeType(), Xml::Element);
    EXPECT_EQ(c[1]->nodeName(), "b");
    ASSERT_NE(c[1]->get("x"), nullptr);
    EXPECT_EQ(*c[1]->get("x"), "1");
    // A missing attribute is a null pointer, which keeps it apart from one with an empty value.
    EXPECT_EQ(c[1]->get("y"), nullptr);
    EXPECT_EQ(c[1]->parent().get(), a.get());
    EXPECT_EQ(c[2]->nodeValue(), "text");
    EXPECT_EQ(c[2]->nodeName(), "");
    // Counts only element children: one of the three here, as the other two are text.
    EXPECT_EQ(a->elementsNumber(), 1);
    // The parse does not remember the quote style, so '1' is printed in double quotes.
    EXPECT_EQ(a->toString(), "<a> <b x=\"1\"/>text</a>");
}

TEST(Xml, NodeKindsAndCodes) {
    Ref<Xml> doc = Xml::parse("<?xml version=\"1.0\"?><!DOCTYPE r><!--c--><r><![CDATA[<x>]]><?pi data?>&lt;&#65;</r>");
    struct Case { size_t index; int type; const char* value; };
    const auto& top = doc->children();
    ASSERT_EQ(top.size(), 4u);
    for (const Case& k : {Case{0, Xml::ProcessingInstruction, "xml version=\"1.0\""}, Case{1, Xml::DocType, "r"},
                          Case{2, Xml::Comment, "c"}}) {
        EXPECT_EQ(top[k.index]->nodeType(), k.type);
        EXPECT_EQ(top[k.index]->nodeValue(), k.value);
    }
    const auto& inner = top[3]->children();
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_EQ(inner[0]->nodeType(), Xml::CData);
    EXPECT_EQ(inner[0]->nodeValue(), "<x>");
    EXPECT_EQ(inner[1]->nodeType(), Xml::ProcessingInstruction);
    EXPECT_EQ(inner[1]->nodeValue(), "pi data");
    // Both references are decoded and joined into one text node. Printing escapes the < again but
    // writes A plainly, so the meaning is kept and not the spelling.
    EXPECT_EQ(inner[2]->nodeValue(), "<A");
    EXPECT_EQ(doc->toString(), "<?xml version=\"1.0\"?><!DOCTYPE r><!--c--><r><![CDATA[<x>]]><?pi data?>&lt;A</r>");
}

TEST(Xml, EmptyTextAndByteOrderMark) {
    // Even an empty text gives the document one text child, so callers find a node there.
    for (const char* t : {"", "   "}) {
        Ref<Xml> doc = Xml::parse(t);
        ASSERT_EQ(doc->children().size(), 1u);
        EXPECT_EQ(doc->children()[0]->nodeType(), Xml::PCData);
        EXPECT_EQ(doc->children()[0]->nodeValue(), t);
    }
    Ref<Xml> doc = Xml::parse("\xEF\xBB\xBF<a/>");
    ASSERT_EQ(doc->children().size(), 2u);
    // The mark becomes a text node of its own ahead of the element.
    EXPECT_EQ(doc->children()[0]->nodeValue(), "\xEF\xBB\xBF");
    EXPECT_EQ(doc->children()[1]->nodeName(), "a");
    // Every mark is kept, however many lead the text, so a print parses back to itself.
    for (const char* t : {"\xEF\xBB\xBF\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFx",
                          "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF\xBB\xBF-\x0C"}) {
        String once = Xml::parse(t)->toString();
        EXPECT_EQ(once, t);
        EXPECT_EQ(Xml::parse(once)->toString(), once);
    }
}

TEST(Xml, EntitiesAreNeverExpanded) {
    // External entity: the reference stays as written, the file is never read.
    Ref<Xml> doc = Xml::parse("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>");
    EXPECT_EQ(doc->firstElement()->children()[0]->nodeValue(), "&e;");
    // Billion laughs: nothing grows.
    String lol = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    // Nine levels, each naming the one below ten times: expanding lol9 would give 10^9 copies of
    // the first text.
    for (int i = 1; i < 10; ++i) {
        lol += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) lol += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        lol += "\">";
    }
    lol += "]><lolz>&lol9;</lolz>";
    doc = Xml::parse(lol);
    EXPECT_EQ(doc->firstElement()->children()[0]->nodeValue(), "&lol9;");
    // The bound is on the printed size, which would explode if a reference were expanded on the
    // way out.
    EXPECT_LT(doc->toString().size(), lol.size() * 2);
}

TEST(Xml, MalformedTextThrows) {
    for (const char* t : {"<a><b></a>", "<a>", "<a x='1'", "<<<>>>", "</a>", "<a x=1/>"}) {
        EXPECT_EQ(xmlErrorOf(t).rfind("Xml parse error: ", 0), 0u) << t;
    }
    // Random bytes either parse or throw; they never crash.
    std::mt19937 rng(42);
    // sizeof minus one drops only the closing terminator, so the written \0 stays in the draw and
    // zero bytes reach the parser. The fixed seed repeats the same texts in each run.
    const char alphabet[] = "<>/!?[]-=\"' &;#xaCDT\n\0";
    for (int i = 0; i < 2000; ++i) {
        String s;
        // Lengths run from 0 to 39, so empty texts are tried too.
        for (int j = int(rng() % 40); j > 0; --j) s += alphabet[rng() % (sizeof alphabet - 1)];
        try {
            Xml::parse(s);
        } catch (const DynamicException&) {
        }
    }
}

TEST(Xml, DeepNestingIsRefusedAndDeepTreesAreSafe) {
    EXPECT_NE(xmlErrorOf(deepText(100000)).find("deeper than"), String::npos);
    // The limit itself is still allowed; only deeper text is refused.
    EXPECT_EQ(xmlErrorOf(deepText(Xml::MaxDepth)), "");
    // A tree built by code has no depth limit: copy, print and free it.
    Ref<Xml> root = Xml::createElement("a");
    root->set("k", "v");
    // Each round wraps the tree in a new parent, so the attribute ends up at the very bottom and
    // the outermost element is named "r". With the starting element that makes 200001 nodes.
    for (int i = 0; i < 200000; ++i) {
        Ref<Xml> p = Xml::createElement(i + 1 < 200000 ? "a" : "r");
        p->addChild(root);
        root = p;
    }
    // At this depth a call per level could exhaust the stack in copying, searching, printing or
    // freeing.
    Ref<Xml> copy = root->copy();
    std::vector<Ref<Xml>> atts;
    copy->allAttributes("*", atts);
    // Finding the one attribute shows that the copy reaches down to the deepest element.
    ASSERT_EQ(atts.size(), 1u);
    EXPECT_EQ(root->toString().size(), copy->toString().size());
    int64_t before = Object::liveCount();
    copy = nullptr;
    // One object per element goes; the attribute adds none to the count.
    EXPECT_EQ(Object::liveCount(), before - 200001);
}

TEST(Xml, CopyClearAndAllAttributes) {
    Ref<Xml> doc = Xml::parse("<r id='1'><a x='2' y='3'><b x='4'/></a>t<c/></r>");
    Ref<Xml> r = doc->firstElement();
    Ref<Xml> c = r->copy();
    // A copy is detached, even though its source sits in a document.
    EXPECT_EQ(c->parent().get(), nullptr);
    EXPECT_EQ(c->toString(), r->toString());
    c->firstElement()->set("x", "changed");
    EXPECT_EQ(*r->firstElement()->get("x"), "2");  // deep: the original is untouched

    std::vector<Ref<Xml>> all;
    // "*" collects the attributes of the element itself and of its descendants in document order,
    // each as a nameless node holding a single name and value.
    r->allAttributes("*", all);
    std::vector<String> seen;
    for (const Ref<Xml>& e : all) {
        EXPECT_EQ(e->nodeName(), "");
        ASSERT_EQ(e->attributeMap().size(), 1u);
        seen.push_back(e->attributeMap()[0].first + "=" + e->attributeMap()[0].second);
    }
    EXPECT_EQ(seen, (std::vector<String>{"id=1", "x=2", "y=3", "x=4"}));
    all.clear();
    r->allAttributes("x", all);
    EXPECT_EQ(all.size(), 2u);

    Ref<Xml> a = r->firstElement();
    r->clearChildren();
    EXPECT_TRUE(r->children().empty());
    EXPECT_EQ(a->parent().get(), r.get());  // former children keep their parent link
    Ref<Xml> other = Xml::createElement("o");
    other->addChild(a);  // not held by r any more: nothing to detach
    EXPECT_EQ(a->parent().get(), other.get());

    Ref<Xml> e = Xml::createElementData("n", "k", "v");
    EXPECT_EQ(e->toString(), "<n k=\"v\"/>");
}

TEST(Xml, AddChildMovesAndRefusesCycles) {
    Ref<Xml> doc = Xml::parse("<r><a><b/></a><c/></r>");
    Ref<Xml> r = doc->firstElement();
    Ref<Xml> a = r->firstElement();
    Ref<Xml> b = a->firstElement();
    Ref<Xml> c = r->elementsNamed("c")[0];
    // addChild moves the node: b leaves a before it appears under c.
    c->addChild(b);
    EXPECT_EQ(a->elementsNumber(), 0);
    EXPECT_EQ(b->parent().get(), c.get());
    // By now r holds c and c holds b, so this would close a loop. The print below shows that the
    // refused calls changed nothing.
    EXPECT_THROW(b->addChild(r), DynamicException);
    EXPECT_THROW(b->addChild(b), DynamicException);
    EXPECT_EQ(r->toString(), "<r><a/><c><b/></c></r>");
    EXPECT_TRUE(r->removeChild(a.get()));
    // removeChild cuts the parent link, unlike clearChildren; a second removal finds no such child
    // and answers false.
    EXPECT_EQ(a->parent().get(), nullptr);
    EXPECT_FALSE(r->removeChild(a.get()));

    a->set("x", "1");
    a->set("y", "q\"<&'");
    // Setting a name again replaces the value in place, so x stays ahead of y.
    a->set("x", "2");
    EXPECT_EQ(a->attributes(), (std::vector<String>{"x", "y"}));
    EXPECT_EQ(a->toString(), "<a x=\"2\" y=\"q&quot;&lt;&amp;&#039;\"/>");
    EXPECT_TRUE(a->remove("x"));
    EXPECT_FALSE(a->exists("x"));
}

TEST(Xml, NodesOfAParseOutliveTheirDocumentOnAnyThread) {
    // Both counts are taken before the thread starts, as the checks compare against them and not
    // against zero.
    const long chunks = ChunkPool::chunksInUse();
    const int64_t objects = Object::liveCount();
    Ref<Xml> kept;
    std::thread([&] {
        String text = "<r>";
        for (int i = 0; i < 2000; ++i) text += "<f n='" + std::to_string(i) + "' long='" + String(40, 'x') + "'/> ";
        text += "</r>";
        Ref<Xml> doc = Xml::parse(text);
        EXPECT_GT(ChunkPool::chunksInUse(), chunks + 5);  // the nodes share chunks
        // The spaces between the elements are text nodes, which elements() leaves out, so index
        // 1234 is the element with n='1234'.
        kept = doc->firstElement()->elements()[1234];
        kept->set("n", "changed");
        kept->set("added", "1");  // the table grows out of its chunk
    }).join();
    // Only the kept node is left, and only the chunk it sits in.
    EXPECT_EQ(Object::liveCount(), objects + 1);
    // The link to a parent inside the parse does not keep that parent alive; it reads null once
    // the rest of the tree is gone.
    EXPECT_EQ(kept->parent().get(), nullptr);
    EXPECT_EQ(ChunkPool::chunksInUse(), chunks + 1);
    EXPECT_EQ(kept->toString(), "<f n=\"changed\" long=\"" + String(40, 'x') + "\" added=\"1\"/>");
    kept = nullptr;
    EXPECT_EQ(Object::liveCount(), objects);
    // Freeing the last node gives its chunk back, though another thread allocated it.
    EXPECT_EQ(ChunkPool::chunksInUse(), chunks);
}

TEST(Xml, NamesValuesAndTheFormerParentLink) {
    // An element's name and value are apart; every other kind has only a value.
    Ref<Xml> e = Xml::createElement("e");
    EXPECT_EQ(e->nodeValue(), "");
    e->set_nodeValue("v");
    EXPECT_EQ(e->nodeName(), "e");
    EXPECT_EQ(e->nodeValue(), "v");
    EXPECT_EQ(e->copy()->nodeValue(), "v");
    Ref<Xml> t = Xml::createPCData("x");
    t->set_nodeValue("y");
    EXPECT_EQ(t->nodeName(), "");
    EXPECT_EQ(t->nodeValue(), "y");
    // Text has no name to set, so this throws instead of being ignored.
    EXPECT_THROW(t->set_nodeName("n"), DynamicException);

    // After clearChildren a former child alone keeps its former parent alive.
    Ref<Xml> a;
    {
        // The document is a temporary and dies at once; r alone holds the tree from here on.
        Ref<Xml> r = Xml::parse("<r><a/></r>")->firstElement();
        a = r->firstElement();
        r->clearChildren();
    }
    ASSERT_NE(a->parent().get(), nullptr);
    EXPECT_EQ(a->parent()->nodeName(), "r");
    int64_t before = Object::liveCount();
    a = nullptr;
    // Two objects go: a and the former parent that only a was holding.
    EXPECT_EQ(Object::liveCount(), before - 2);
    // Adding a former child elsewhere lets go of the former parent.
    Ref<Xml> b;
    {
        Ref<Xml> r = Xml::parse("<r><b/></r>")->firstElement();
        b = r->firstElement();
        r->clearChildren();
    }
    // This count includes b and the former parent r, so an equal count after adding o means that r
    // was released.
    before = Object::liveCount();
    Ref<Xml> other = Xml::createElement("o");
    other->addChild(b);
    EXPECT_EQ(Object::liveCount(), before);  // o came, r went
    EXPECT_EQ(b->parent().get(), other.get());
}

// The declaration's attributes are printed escaped like any other attribute, so that what
// is printed parses again to the same document.
TEST(Xml, DeclarationPrintsEscapedAndParsesAgain) {
    struct Case { const char* text; const char* printed; };
    // Values are printed in double quotes whatever the source used, so an inner double quote has
    // to become &quot; or the output would end the value early.
    const Case cases[] = {
        {"<?xml version='1\"0'?><a/>", "<?xml version=\"1&quot;0\"?><a/>"},
        {"<?xml version=\"1&amp;0\" encoding='a&lt;b'?><a/>", "<?xml version=\"1&amp;0\" encoding=\"a&lt;b\"?><a/>"},
        {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\"?><a/>"},
    };
    for (const Case& c : cases) {
        String once = Xml::parse(c.text)->toString();
        EXPECT_EQ(once, c.printed) << c.text;
        EXPECT_EQ(xmlErrorOf(once), "") << c.text;
        // Printing a second time must change nothing, which would catch an & that is escaped
        // twice.
        EXPECT_EQ(Xml::parse(once)->toString(), once) << c.text;
    }
}
