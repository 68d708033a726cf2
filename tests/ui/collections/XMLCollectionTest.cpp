// The XML tree collection: rows, depths and children over a small document, the events of
// opening and closing with the rows each listener sees, node identity, open nodes, the shown
// root, bad sources, listeners that edit meanwhile, and a node opened among 100,000 rows.
#include <gtest/gtest.h>
#include <chrono>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "runtime/ClassInfo.h"
#include "tests/ui/collections/TreeCollectionSupport.h"
#include "ui/collections/XMLCollection.h"
#include "ui/events/CollectionEventKind.h"

using namespace treetest;

namespace {

String xmlCollectionNameOf(const Dynamic& d) {
    auto* f = d.as<FastXML>();
    return f ? f->get_name() : d.toString();
}

// A fresh wrapper of the first element below parent whose name is name, at any depth.
Ref<FastXML> find(const Ref<FastXML>& parent, const String& name) {
    Ref<FastXMLList> all = parent->descendants(name);
    return all->length() ? all->get(0) : nullptr;
}

struct XMLCollectionTree {
    Ref<FastXML> doc;
    Ref<XMLCollection> c;
    ChangeLog log;
    explicit XMLCollectionTree(const String& text) : doc(FastXML::parse(text)), c(make<XMLCollection>()) {
        c->set_source(doc);
        log.watch(c.get(), xmlCollectionNameOf);
        log.take();
    }
    // The row wrapper of the node called name.
    Ref<FastXML> row(const String& name) {
        for (int i = 0; i < c->get_length(); ++i)
            if (xmlCollectionNameOf(c->getItemAt(i)) == name) return c->getItemAt(i).asRef<FastXML>();
        return nullptr;
    }
    String rows() { return rowsOf(c.get(), xmlCollectionNameOf); }
};

const char* kDoc = "<a><b><c><e/></c></b><d/></a>";

TEST(XMLCollectionTest, RowsDepthsAndChildren) {
    XMLCollectionTree t(kDoc);
    EXPECT_EQ(t.rows(), "b d");
    EXPECT_EQ(t.c->get_length(), 2);
    EXPECT_EQ(t.c->getDepth(t.row("b")), 0);
    EXPECT_TRUE(t.c->hasChildren(t.row("b")));
    EXPECT_FALSE(t.c->hasChildren(t.row("d")));
    EXPECT_FALSE(t.c->isItemOpen(t.row("b")));
    // Depth is counted in the document, with or without a row.
    EXPECT_EQ(t.c->getDepth(find(t.doc, "e")), 2);
    EXPECT_TRUE(t.c->getItemAt(-1).isNull());
    EXPECT_TRUE(t.c->getItemAt(2).isNull());
    EXPECT_EQ(t.c->getItemIndex(Dynamic(t.row("d"))), 1);
    EXPECT_EQ(t.c->getItemIndex(Dynamic(find(t.doc, "c"))), -1);  // not a row

    // Text is no child; items that are no nodes are tolerated everywhere.
    XMLCollectionTree text("<a><b>only text</b></a>");
    EXPECT_FALSE(text.c->hasChildren(text.row("b")));
    const Dynamic others[] = {Dynamic(), Dynamic(3), Dynamic(String("b")), Dynamic(make<Array>())};
    for (const Dynamic& item : others) {
        SCOPED_TRACE(item.toString());
        EXPECT_FALSE(t.c->hasChildren(item));
        EXPECT_FALSE(t.c->isItemOpen(item));
        EXPECT_EQ(t.c->getDepth(item), 0);
        EXPECT_EQ(t.c->getItemIndex(item), -1);
        t.c->expandItem(item);
    }
    EXPECT_TRUE(t.log.take().empty());
    EXPECT_EQ(t.rows(), "b d");
}

TEST(XMLCollectionTest, OpeningAndClosingSendOneEventPerRowThenTheNodes) {
    XMLCollectionTree t(kDoc);
    struct Step {
        const char* what;
        std::function<void(XMLCollectionTree&)> act;
        std::vector<String> events;
        const char* rows;
    };
    const Step steps[] = {
        {"open b", [](XMLCollectionTree& t) { t.c->expandItem(t.row("b")); }, {"add 1 -1 [c] | b c d", "open 0 0 [b] | b c d"}, "b c d"},
        {"close b", [](XMLCollectionTree& t) { t.c->expandItem(t.row("b"), false); },
         {"remove 1 -1 [c] | b d", "close 0 0 [b] | b d"}, "b d"},
        {"open b, then c", [](XMLCollectionTree& t) {
             t.c->openNode(t.row("b"));
             t.c->openNode(t.row("c"));
         },
         {"add 1 -1 [c] | b c d", "open 0 0 [b] | b c d", "add 2 -1 [e] | b c e d", "open 1 1 [c] | b c e d"},
         "b c e d"},
        // Every "remove" at the same place; c stays open.
        {"close b with c open", [](XMLCollectionTree& t) { t.c->closeNode(t.row("b")); },
         {"remove 1 -1 [c] | b e d", "remove 1 -1 [e] | b d", "close 0 0 [b] | b d"}, "b d"},
        {"open b again", [](XMLCollectionTree& t) { t.c->openNode(t.row("b")); },
         {"add 1 -1 [c] | b c d", "add 2 -1 [e] | b c e d", "open 0 0 [b] | b c e d"}, "b c e d"},
        // Refused: already open, not a row, not open.
        {"refusals", [](XMLCollectionTree& t) {
             t.c->openNode(t.row("b"));
             t.c->openNode(t.doc);  // the hidden root is no row
             t.c->closeNode(t.row("d"));
         },
         {}, "b c e d"},
        // Closed while hidden: no event, and it comes back closed.
        {"close c under closed b", [](XMLCollectionTree& t) {
             Ref<FastXML> c = t.row("c");
             t.c->closeNode(t.row("b"));
             t.log.take();
             t.c->closeNode(c);
             EXPECT_FALSE(t.c->isItemOpen(c));
             t.c->openNode(t.row("b"));
         },
         {"add 1 -1 [c] | b c d", "open 0 0 [b] | b c d"}, "b c d"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(t);
        EXPECT_EQ(t.log.take(), s.events);
        EXPECT_EQ(t.rows(), s.rows);
    }
    EXPECT_EQ(t.c->getDepth(t.row("c")), 1);
}

TEST(XMLCollectionTest, NodesAreOneNodeWhateverTheWrapperButIndicesAreLoose) {
    XMLCollectionTree t(kDoc);
    Ref<FastXML> otherB = find(t.doc, "b");  // a second wrapper of b's node
    ASSERT_NE(otherB.get(), t.row("b").get());
    t.c->openNode(otherB);
    EXPECT_EQ(t.rows(), "b c d");
    EXPECT_TRUE(t.c->isItemOpen(t.row("b")));
    EXPECT_TRUE(t.c->isItemOpen(find(t.doc, "b")));
    t.c->openNode(t.row("b"));  // the same node: already open
    EXPECT_EQ(t.rows(), "b c d");
    // Loose equality compares wrappers: another wrapper is not found.
    EXPECT_EQ(t.c->getItemIndex(Dynamic(find(t.doc, "c"))), -1);
    EXPECT_EQ(t.c->getItemIndex(Dynamic(t.row("c"))), 1);
    t.c->closeNode(find(t.doc, "b"));
    EXPECT_EQ(t.rows(), "b d");
}

TEST(XMLCollectionTest, OpenNodesSourcesAndTheConstructor) {
    XMLCollectionTree t(kDoc);
    t.c->set_openNodes(Array::of({Dynamic(find(t.doc, "b"))}));
    EXPECT_EQ(t.log.take(), (std::vector<String>{"refresh -1 -1 [] | b c d"}));
    // Reading gives a copy: pushing into it opens nothing.
    Ref<Array> copy = t.c->get_openNodes();
    EXPECT_EQ(copy->length(), 1);
    EXPECT_NE(copy.get(), t.c->get_openNodes().get());
    copy->push(Dynamic(find(t.doc, "c")));
    EXPECT_FALSE(t.c->isItemOpen(find(t.doc, "c")));
    t.c->set_openNodes(nullptr);
    EXPECT_EQ(t.log.take(), (std::vector<String>{"refresh -1 -1 [] | b d"}));

    // The same document again: "reset", every node closed.
    t.c->openNode(t.row("b"));
    t.log.take();
    t.c->set_source(t.doc);
    EXPECT_EQ(t.log.take(), (std::vector<String>{"reset -1 -1 [] | b d"}));
    EXPECT_FALSE(t.c->isItemOpen(t.row("b")));
    EXPECT_EQ(t.c->get_openNodes()->length(), 0);

    // The constructor builds the rows from its open nodes and sends nothing.
    auto doc = FastXML::parse(kDoc);
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.collections.XMLCollection");
    Ref<Object> byName = cls->create({Dynamic(doc), Dynamic(Array::of({Dynamic(find(doc, "b"))}))});
    auto* built = dynamic_cast<XMLCollection*>(byName.get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(rowsOf(built, xmlCollectionNameOf), "b c d");
    EXPECT_TRUE(Dynamic(byName).isOf(ClassRegistry::find("org.zavevuzo.kivUI.collections.ITreeCollection")));
    EXPECT_EQ(byName->getField("length").toInt(), 3);
    EXPECT_EQ(dynamic_cast<XMLCollection*>(cls->create().get())->get_length(), 0);
}

TEST(XMLCollectionTest, ShownRootCountsAsOpen) {
    XMLCollectionTree t(kDoc);
    t.c->openNode(t.row("b"));
    t.log.take();
    t.c->set_showRoot(true);
    EXPECT_EQ(t.log.take(), (std::vector<String>{"refresh -1 -1 [] | a b c d"}));
    Ref<FastXML> a = t.row("a");
    EXPECT_TRUE(t.c->isItemOpen(a));
    EXPECT_EQ(t.c->getDepth(a), 0);
    EXPECT_EQ(t.c->getDepth(t.row("b")), 1);
    t.c->set_showRoot(true);  // unchanged: nothing
    t.c->openNode(a);         // open already: its children are not listed twice
    EXPECT_TRUE(t.log.take().empty());
    EXPECT_EQ(t.rows(), "a b c d");

    t.c->closeNode(a);
    EXPECT_EQ(t.log.take(), (std::vector<String>{"remove 1 -1 [b] | a c d", "remove 1 -1 [c] | a d",
                                                 "remove 1 -1 [d] | a", "close 0 0 [a] | a"}));
    t.c->refresh();
    EXPECT_EQ(t.rows(), "a");
    t.c->openNode(a);
    EXPECT_EQ(t.rows(), "a b c d");
    t.log.take();

    // A new source while shown is recorded open.
    t.c->set_source(FastXML::parse(kDoc));
    EXPECT_EQ(t.log.take(), (std::vector<String>{"reset -1 -1 [] | a b d"}));
    EXPECT_TRUE(t.c->isItemOpen(t.row("a")));

    t.c->set_showRoot(false);
    EXPECT_EQ(t.log.take(), (std::vector<String>{"refresh -1 -1 [] | b d"}));
    EXPECT_EQ(t.c->getDepth(t.row("b")), 0);

    // Without a source the flag only changes.
    auto empty = make<XMLCollection>();
    ChangeLog log;
    log.watch(empty.get(), xmlCollectionNameOf);
    empty->set_showRoot(true);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(empty->get_showRoot());
}

TEST(XMLCollectionTest, SourcesWithoutElementsGiveNoRows) {
    XMLCollectionTree t(kDoc);
    t.c->set_showRoot(true);
    t.log.take();
    const std::pair<const char*, Ref<FastXML>> sources[] = {
        {"attribute item", make<FastXML>(Dynamic(String("name")), Dynamic(String("value")))},
        {"text node", FastXML::parse("just text", false)},
        {"null", nullptr},
    };
    for (const auto& [what, source] : sources) {
        SCOPED_TRACE(what);
        t.c->set_source(source);
        EXPECT_EQ(t.log.take(), (std::vector<String>{"reset -1 -1 [] | "}));
        EXPECT_EQ(t.c->get_length(), 0);
        t.c->refresh();
        EXPECT_EQ(t.c->get_length(), 0);
        t.log.take();
    }
}

TEST(XMLCollectionTest, ListenersThatTouchTheRowsSeeRowByRowEdits) {
    // A listener reading the array itself sees exactly the rows so far.
    XMLCollectionTree t("<a><b><c/><f/><g/></b><d/></a>");
    std::vector<String> seen;
    t.log.also = [&](CollectionEvent* e) {
        if (e->kind != CollectionEventKind::ADD && e->kind != CollectionEventKind::REMOVE) return;
        Ref<Array> raw = t.c->getField("nodeList").asRef<Array>();
        String s;
        for (const Dynamic& d : raw->items) s += xmlCollectionNameOf(d);
        seen.push_back(s);
    };
    t.c->openNode(t.row("b"));
    EXPECT_EQ(seen, (std::vector<String>{"bcd", "bcfd", "bcfgd"}));
    seen.clear();
    t.c->closeNode(t.row("b"));
    EXPECT_EQ(seen, (std::vector<String>{"bfgd", "bgd", "bd"}));
    t.log.also = nullptr;
    t.log.take();

    // A listener that opens c while c is being added: f then lands right below c, before
    // c's child, as with one splice per row.
    XMLCollectionTree u("<a><b><c><e/></c><f/></b><d/></a>");
    u.log.also = [&](CollectionEvent* e) {
        if (e->kind == CollectionEventKind::ADD && xmlCollectionNameOf(e->items->get(0)) == "c") u.c->openNode(u.row("c"));
    };
    u.c->openNode(u.row("b"));
    EXPECT_EQ(u.log.take(), (std::vector<String>{"add 1 -1 [c] | b c d", "add 2 -1 [e] | b c e d",
                                                 "open 1 1 [c] | b c e d", "add 2 -1 [f] | b c f e d",
                                                 "open 0 0 [b] | b c f e d"}));
}

// Row i's name is its document position; the node to open has `children` children.
struct BigTree {
    Ref<FastXML> top;
    Ref<XMLCollection> c;
    Ref<FastXML> target;
};

BigTree bigTree(int groups, int perGroup, int children) {
    String text = "<r>";
    for (int g = 0; g < groups; ++g) {
        text += "<g>";
        for (int i = 0; i < perGroup; ++i) text += "<i/>";
        text += "</g>";
    }
    text += "<t>";
    for (int i = 0; i < children; ++i) text += "<k/>";
    text += "</t><z/></r>";
    BigTree b;
    b.top = FastXML::parse(text);
    b.c = make<XMLCollection>(b.top, b.top->getChildren("g")->l);
    b.target = b.top->getChildren("t")->get(0);
    return b;
}

TEST(XMLCollectionTest, OpeningAmongAHundredThousandRowsDoesNotSpliceRowByRow) {
    // 100 groups of 1,000 rows are open; t opens and closes 10,000 children below them.
    // Splicing one row at a time would move the 100,000 rows after t 10,000 times.
    BigTree b = bigTree(100, 1000, 10000);
    ASSERT_EQ(b.c->get_length(), 100 + 100000 + 2);
    int adds = 0, removes = 0;
    bool viewRight = true;
    b.c->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([&](const DynArgs& a) {
        auto* e = a[0].as<CollectionEvent>();
        int tIndex = 100100;
        if (e->kind == CollectionEventKind::ADD) {
            ++adds;
            // The new row is in place and z still follows it.
            viewRight &= e->location == tIndex + adds &&
                         Dynamic::strictEquals(b.c->getItemAt(e->location), e->items->get(0)) &&
                         xmlCollectionNameOf(b.c->getItemAt(e->location + 1)) == "z" && b.c->get_length() == 100102 + adds;
        } else if (e->kind == CollectionEventKind::REMOVE) {
            ++removes;
            viewRight &= e->location == tIndex + 1 && b.c->get_length() == 110102 - removes &&
                         xmlCollectionNameOf(b.c->getItemAt(tIndex + 10001 - removes)) == "z";
        }
        return Dynamic();
    }));
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    b.c->openNode(b.target);
    auto opened = Clock::now();
    EXPECT_EQ(adds, 10000);
    EXPECT_EQ(b.c->get_length(), 110102);
    EXPECT_EQ(xmlCollectionNameOf(b.c->getItemAt(110101)), "z");
    b.c->closeNode(b.target);
    auto closed = Clock::now();
    EXPECT_EQ(removes, 10000);
    EXPECT_EQ(b.c->get_length(), 100102);
    EXPECT_TRUE(viewRight);
    // Generous bounds (sanitizer builds included): row-by-row splicing takes seconds here.
    EXPECT_LT(std::chrono::duration<double>(opened - t0).count(), 1.0);
    EXPECT_LT(std::chrono::duration<double>(closed - opened).count(), 1.0);
}

TEST(XMLCollectionTest, AChainAHundredThousandDeepOpensWithoutDeepCalls) {
    constexpr int kDepth = 100000;
    Ref<Xml> node = Xml::createElement("n");
    Ref<Xml> deepest = node;
    for (int i = 1; i < kDepth; ++i) {
        Ref<Xml> parent = Xml::createElement("n");
        parent->addChild(node);
        node = parent;
    }
    Ref<Xml> doc = Xml::createDocument();
    doc->addChild(node);
    auto open = make<Array>();
    for (Xml* n = node.get(); n; n = n->firstElement().get()) open->push(Dynamic(FastXML::wrap(Ref<Xml>(n))));
    auto c = make<XMLCollection>();
    c->set_showRoot(true);
    c->set_source(FastXML::wrap(node));
    c->set_openNodes(open);
    EXPECT_EQ(c->get_length(), kDepth);
    EXPECT_EQ(c->getDepth(c->getItemAt(kDepth - 1)), kDepth - 1);
    c->closeNode(c->getItemAt(0).asRef<FastXML>());
    EXPECT_EQ(c->get_length(), 1);
    c->openNode(c->getItemAt(0).asRef<FastXML>());
    EXPECT_EQ(c->get_length(), kDepth);
    EXPECT_EQ(c->getItemAt(kDepth - 1).as<FastXML>()->x.get(), deepest.get());
}

}  // namespace
