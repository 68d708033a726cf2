// The object tree collection: rows over plain objects with hidden children skipped, the
// events of opening, closing and removing with the rows each listener sees, the root shown
// and hidden, parent links and depths, links that loop, a node opened among 100,000 rows
// and a chain 100,000 deep.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <random>
#include "runtime/ClassInfo.h"
#include "tests/ui/collections/TreeCollectionSupport.h"
#include "ui/collections/ObjectCollection.h"
#include "ui/events/CollectionEventKind.h"

using namespace treetest;

namespace {

using Node = Ref<DynamicObject>;

Node node(const char* name, std::initializer_list<Node> kids = {}) {
    auto children = make<Array>();
    for (const Node& k : kids) children->push(Dynamic(k));
    return DynamicObject::of({{"name", Dynamic(String(name))}, {"children", Dynamic(children)}});
}

String nameOf(const Dynamic& d) {
    if (auto* o = d.as<DynamicObject>()) return o->getField("name").toString();
    return d.toString();
}

// r(a(c(x), d hidden), b)
struct Tree {
    Node x = node("x"), c = node("c", {x}), d = node("d"), a = node("a", {c, d}), b = node("b"), r = node("r", {a, b});
    Ref<ObjectCollection> col = make<ObjectCollection>();
    ChangeLog log;
    explicit Tree(bool showRoot = false) {
        d->setField("visible", Dynamic(false));
        col->set_showRoot(showRoot);
        col->set_source(Dynamic(r));
        log.watch(col.get(), nameOf);
        log.take();
    }
    // Parent links and children arrays would keep each other alive.
    ~Tree() {
        for (const Node& n : {x, c, d, a, b, r}) n->setField("parent", Dynamic());
    }
    String rows() { return rowsOf(col.get(), nameOf); }
};

TEST(ObjectCollectionTest, SourceOpensAHiddenRootAndSkipsHiddenChildren) {
    Tree t;
    EXPECT_EQ(t.rows(), "a b");
    EXPECT_TRUE(t.col->isItemOpen(Dynamic(t.r)));
    EXPECT_EQ(t.col->get_openNodes()->length(), 1);
    EXPECT_TRUE(t.col->hasChildren(Dynamic(t.a)));  // two children, one hidden
    EXPECT_FALSE(t.col->hasChildren(Dynamic(t.b)));  // an empty array
    t.col->openNode(Dynamic(t.a));
    EXPECT_EQ(t.log.take(), (std::vector<String>{"add 1 -1 [c] | a c b", "open 0 0 [a] | a c b"}));

    // With the root shown it is the one closed row; opening it lists its children.
    Tree shown(true);
    EXPECT_EQ(shown.rows(), "r");
    EXPECT_FALSE(shown.col->isItemOpen(Dynamic(shown.r)));
    shown.col->expandItem(Dynamic(shown.r));
    EXPECT_EQ(shown.log.take(), (std::vector<String>{"add 1 -1 [a] | r a", "add 2 -1 [b] | r a b",
                                                     "open 0 0 [r] | r a b"}));
}

TEST(ObjectCollectionTest, OpeningClosingAndRemovingSendOneEventPerRow) {
    Tree t;
    struct Step {
        const char* what;
        std::function<void(Tree&)> act;
        std::vector<String> events;
        const char* rows;
    };
    const Step steps[] = {
        // Opened before it is a row: recorded, nothing sent.
        {"open c early", [](Tree& t) {
             t.col->openNode(Dynamic(t.c));
             EXPECT_TRUE(t.col->isItemOpen(Dynamic(t.c)));
         },
         {}, "a b"},
        {"open a", [](Tree& t) { t.col->openNode(Dynamic(t.a)); },
         {"add 1 -1 [c] | a c b", "add 2 -1 [x] | a c x b", "open 0 0 [a] | a c x b"}, "a c x b"},
        {"close a with c open", [](Tree& t) { t.col->expandItem(Dynamic(t.a), false); },
         {"remove 1 -1 [c] | a x b", "remove 1 -1 [x] | a b", "close 0 0 [a] | a b"}, "a b"},
        {"c stays open", [](Tree& t) {
             EXPECT_TRUE(t.col->isItemOpen(Dynamic(t.c)));
             t.col->openNode(Dynamic(t.a));
             t.log.take();
         },
         {}, "a c x b"},
        {"update", [](Tree& t) {
             t.col->itemUpdated(Dynamic(t.x));
             t.col->itemUpdated(Dynamic(t.d));  // not a row
         },
         {"update 2 -1 [x] | a c x b"}, "a c x b"},
        // An open item leaves: its rows with events, then it leaves its parent and its row.
        {"remove a", [](Tree& t) {
             ObjectCollection::assignParent(Dynamic(t.r));
             t.col->removeItem(Dynamic(t.a));
             EXPECT_EQ(t.r->getField("children").as<Array>()->length(), 1);
             EXPECT_TRUE(t.a->getField("parent").isNull());
             EXPECT_FALSE(t.col->isItemOpen(Dynamic(t.a)));
         },
         {"remove 1 -1 [c] | a x b", "remove 1 -1 [x] | a b", "close 0 0 [a] | a b", "remove 0 -1 [a] | b"},
         "b"},
        // Without a parent link only the closing happens.
        {"remove unlinked", [](Tree& t) {
             t.col->openNode(Dynamic(t.b));
             t.b->setField("parent", Dynamic());
             t.col->removeItem(Dynamic(t.b));
         },
         {"open 0 0 [b] | b", "close 0 0 [b] | b"}, "b"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(t);
        EXPECT_EQ(t.log.take(), s.events);
        EXPECT_EQ(t.rows(), s.rows);
    }
}

TEST(ObjectCollectionTest, ChildrenLengthsRootModesAndOpenNodes) {
    Tree t;
    // A map without a length has no children, though its values would be listed.
    auto map = make<StringMap>();
    map->map.set("one", Dynamic(node("m1")));
    map->map.set("two", Dynamic(node("m2")));
    Node withMap = DynamicObject::of({{"name", Dynamic(String("w"))}, {"children", Dynamic(map)}});
    const std::pair<const char*, Dynamic> items[] = {
        {"null", Dynamic()}, {"number", Dynamic(3)}, {"no field", Dynamic(DynamicObject::of({}))},
        {"null children", Dynamic(DynamicObject::of({{"children", Dynamic()}}))}, {"map", Dynamic(withMap)}};
    for (const auto& [what, item] : items) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(t.col->hasChildren(item));
        EXPECT_EQ(t.col->getDepth(item), 0);
    }
    auto listed = make<Array>();
    t.col->openNode(Dynamic(withMap));
    t.col->addChildren(Dynamic(withMap), listed);
    EXPECT_EQ(listed->length(), 2);

    // Hiding the root opens it, and it stays open when shown again.
    Tree shown(true);
    shown.col->set_showRoot(false);
    EXPECT_EQ(shown.log.take(), (std::vector<String>{"refresh -1 -1 [] | a b"}));
    EXPECT_TRUE(shown.col->isItemOpen(Dynamic(shown.r)));
    shown.col->set_showRoot(true);
    EXPECT_EQ(shown.log.take(), (std::vector<String>{"refresh -1 -1 [] | r a b"}));

    // Open items set at once: one "refresh"; the getter copies.
    t.col->set_openNodes(Array::of({Dynamic(t.r), Dynamic(t.a)}));
    t.log.take();
    EXPECT_EQ(t.rows(), "a c b");
    Ref<Array> copy = t.col->get_openNodes();
    copy->push(Dynamic(t.c));
    EXPECT_FALSE(t.col->isItemOpen(Dynamic(t.c)));
    t.col->set_openNodes(nullptr);
    EXPECT_EQ(t.log.take(), (std::vector<String>{"refresh -1 -1 [] | "}));
    t.col->set_source(Dynamic());
    EXPECT_EQ(t.log.take(), (std::vector<String>{"reset -1 -1 [] | "}));
    t.col->set_showRoot(true);  // no source: no event
    EXPECT_TRUE(t.log.take().empty());
}

TEST(ObjectCollectionTest, ParentLinksAndDepthsInBothModes) {
    for (bool showRoot : {false, true}) {
        SCOPED_TRACE(showRoot);
        Tree t(showRoot);
        ObjectCollection::assignParent(Dynamic(t.r));
        EXPECT_EQ(t.a->getField("parent").asObject(), t.r.get());
        // Hidden children get their links too.
        EXPECT_EQ(t.d->getField("parent").asObject(), t.a.get());
        int top = showRoot ? 1 : 0;
        EXPECT_EQ(t.col->getDepth(Dynamic(t.r)), 0);
        EXPECT_EQ(t.col->getDepth(Dynamic(t.a)), top);
        EXPECT_EQ(t.col->getDepth(Dynamic(t.c)), top + 1);
        EXPECT_EQ(t.col->getDepth(Dynamic(t.x)), top + 2);
    }
    // Other keys, by name, with a child that cannot take a field passed over.
    Node leaf = DynamicObject::of({{"name", Dynamic(String("leaf"))}});
    auto kids = Array::of({Dynamic(5), Dynamic(leaf)});
    Node top = DynamicObject::of({{"kids", Dynamic(kids)}});
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.collections.ObjectCollection");
    ASSERT_NE(cls, nullptr);
    EXPECT_NO_THROW(cls->callStatic("assignParent", {Dynamic(top), Dynamic(String("kids")), Dynamic(String("up"))}));
    EXPECT_EQ(leaf->getField("up").asObject(), top.get());
    leaf->setField("up", Dynamic());
    Ref<Object> byName = cls->create({Dynamic(String("kids")), Dynamic()});
    EXPECT_EQ(byName->getField("childrenKey").toString(), "kids");
    EXPECT_EQ(byName->getField("parentKey").toString(), "parent");
    byName->setField("source", Dynamic(top));
    EXPECT_EQ(byName->getField("length").toInt(), 2);
    EXPECT_TRUE(Dynamic(byName).isOf(ClassRegistry::find("org.zavevuzo.kivUI.collections.ITreeCollection")));
}

TEST(ObjectCollectionTest, IdentityForRowsLooseEqualityForIndices) {
    auto col = make<ObjectCollection>();
    Node r = DynamicObject::of({{"children", Dynamic(Array::of({Dynamic(1), Dynamic(String("x")), Dynamic(2.5)}))}});
    col->set_source(Dynamic(r));
    EXPECT_EQ(col->get_length(), 3);
    EXPECT_EQ(col->getItemIndex(Dynamic(String("1"))), 0);  // loose
    EXPECT_EQ(col->getItemIndex(Dynamic(String("2.5"))), 2);
    ChangeLog log;
    log.watch(col.get(), nameOf);
    col->itemUpdated(Dynamic(String("1")));  // not the same value: nothing
    col->itemUpdated(Dynamic(1.0));          // an equal number is the same item
    EXPECT_EQ(log.take(), (std::vector<String>{"update 0 -1 [1] | 1 x 2.5"}));
    col->openNode(Dynamic(String("x")));
    EXPECT_TRUE(col->isItemOpen(Dynamic(String("x"))));
    EXPECT_EQ(log.take(), (std::vector<String>{"open 1 1 [x] | 1 x 2.5"}));

    // An item under two parents is two rows; the first one is its place.
    Node c = node("c", {node("y")}), a = node("a", {c}), b = node("b", {c}), top = node("r", {a, b});
    auto dag = make<ObjectCollection>();
    dag->set_source(Dynamic(top));
    dag->set_openNodes(Array::of({Dynamic(top), Dynamic(a), Dynamic(b)}));
    ChangeLog dagLog;
    dagLog.watch(dag.get(), nameOf);
    dag->itemUpdated(Dynamic(c));
    dag->openNode(Dynamic(c));  // the first c opens
    dag->itemUpdated(Dynamic(c));
    // The second c was listed before c opened: only its own row goes, and no row that is
    // not there is announced.
    dag->closeNode(Dynamic(b));
    dag->itemUpdated(Dynamic(c));
    EXPECT_EQ(dagLog.take(), (std::vector<String>{"update 1 -1 [c] | a c b c", "add 2 -1 [y] | a c y b c",
                                                  "open 1 1 [c] | a c y b c", "update 1 -1 [c] | a c y b c",
                                                  "remove 4 -1 [c] | a c y b",
                                                  "close 3 3 [b] | a c y b", "update 1 -1 [c] | a c y b"}));
}

// Parent links and children arrays hold each other: take them apart level by level so that
// nothing is freed through a long chain of destructors.
void dismantle(std::vector<Node>& nodes) {
    for (Node& n : nodes) {
        n->setField("children", Dynamic());
        n->setField("parent", Dynamic());
    }
    nodes.clear();
}

TEST(ObjectCollectionTest, LinksThatLoopAreFollowedOnce) {
    Node a = node("a"), b = node("b"), r = node("r", {a});
    a->getField("children").as<Array>()->push(Dynamic(b));
    b->getField("children").as<Array>()->push(Dynamic(r));  // back to the root
    b->getField("children").as<Array>()->push(Dynamic(a));  // and to its parent
    auto col = make<ObjectCollection>();
    col->set_source(Dynamic(r));
    col->set_openNodes(Array::of({Dynamic(r), Dynamic(a), Dynamic(b)}));
    EXPECT_EQ(rowsOf(col.get(), nameOf), "a b");
    ObjectCollection::assignParent(Dynamic(r));
    // r's parent link now points back down; depth counts distinct ancestors and ends.
    EXPECT_EQ(r->getField("parent").asObject(), b.get());
    EXPECT_EQ(a->getField("parent").asObject(), b.get());
    EXPECT_EQ(col->getDepth(Dynamic(b)), 0);  // a, then b again: one ancestor
    EXPECT_EQ(col->getDepth(Dynamic(r)), 1);  // b, a, then b again: two
    col->closeNode(Dynamic(a));
    EXPECT_EQ(rowsOf(col.get(), nameOf), "a");
    std::vector<Node> all{a, b, r};
    dismantle(all);
}

// r(a(r), s(s)): a child that is its own ancestor and a node that is its own child. The
// rows are built with each object once on its path; closing and opening a node must take
// away and put back just the rows it shows, not walk up through the link again.
TEST(ObjectCollectionTest, ClosingANodeInALoopRemovesOnlyItsOwnRows) {
    Node a = node("a"), s = node("s"), r = node("r", {a, s});
    a->getField("children").as<Array>()->push(Dynamic(r));
    s->getField("children").as<Array>()->push(Dynamic(s));
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.collections.ObjectCollection");
    ASSERT_NE(cls, nullptr);
    Ref<Object> col = cls->create({});
    auto* tree = dynamic_cast<ObjectCollection*>(col.get());
    ASSERT_NE(tree, nullptr);
    col->setField("source", Dynamic(r));
    col->setField("openNodes", Dynamic(Array::of({Dynamic(r), Dynamic(a), Dynamic(s)})));
    ChangeLog log;
    log.watch(tree, nameOf);
    col->callMethod("refresh", {});
    EXPECT_EQ(log.take(), (std::vector<String>{"refresh -1 -1 [] | a s"}));
    struct Step {
        const char* method;
        Node item;
        std::vector<String> events;
    } steps[] = {
        {"closeNode", a, {"close 0 0 [a] | a s"}},
        {"openNode", a, {"open 0 0 [a] | a s"}},
        {"closeNode", s, {"close 1 1 [s] | a s"}},
        {"expandItem", s, {"open 1 1 [s] | a s"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(String(step.method) + " " + nameOf(Dynamic(step.item)));
        col->callMethod(step.method, {Dynamic(step.item)});
        EXPECT_EQ(log.take(), step.events);
        EXPECT_EQ(col->getField("length").toInt(), 2);
    }
    // Asked for directly, a row lists what it shows; from the root the loop is passed over.
    auto listed = make<Array>();
    col->callMethod("addChildren", {Dynamic(a), Dynamic(listed)});
    EXPECT_EQ(listed->length(), 0);
    col->callMethod("addChildren", {Dynamic(r), Dynamic(listed)});
    EXPECT_EQ(rowsOf(tree, nameOf), "a s");
    EXPECT_EQ(listed->length(), 2);
    col->setField("source", Dynamic());
    std::vector<Node> all{a, s, r};
    dismantle(all);
}

namespace {
// The rows of a new collection over the same source with the same open nodes.
String freshRows(ObjectCollection* col) {
    auto other = make<ObjectCollection>();
    other->set_showRoot(col->get_showRoot());
    other->set_source(col->get_source());
    other->set_openNodes(col->get_openNodes());
    String rows = rowsOf(other.get(), nameOf);
    other->set_source(Dynamic());
    return rows;
}

// A tree whose nodes also link back to an ancestor or to themselves, with some children
// hidden; opened and closed node by node, it must always show the rows that a collection
// built afresh with the same open nodes shows, and its events must describe each change.
struct LoopedTree {
    std::vector<Node> nodes;
    Ref<ObjectCollection> col = make<ObjectCollection>();
    std::vector<String> mirror;  // the rows as the events describe them

    LoopedTree(std::mt19937& rng, int size, bool showRoot) {
        std::vector<int> parentOf(size_t(size), -1);
        for (int i = 0; i < size; ++i) {
            nodes.push_back(node(("n" + std::to_string(i)).c_str()));
            if (i == 0) continue;
            parentOf[size_t(i)] = int(rng() % unsigned(i));
            kids(parentOf[size_t(i)])->push(Dynamic(nodes.back()));
            if (rng() % 8 == 0) nodes.back()->setField("visible", Dynamic(false));
        }
        // Links back: to the node itself or to one of its ancestors, at any place among its children.
        for (int i = 0; i < size; ++i) {
            if (rng() % 2) continue;
            std::vector<int> up{i};
            for (int p = parentOf[size_t(i)]; p != -1; p = parentOf[size_t(p)]) up.push_back(p);
            Ref<Array> k = kids(i);
            size_t at = rng() % (k->items.size() + 1);
            k->items.insert(k->items.begin() + long(at), Dynamic(nodes[size_t(up[rng() % up.size()])]));
        }
        col->set_showRoot(showRoot);
        col->set_source(Dynamic(nodes[0]));
        mirror = names(col.get());
        col->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([this](const DynArgs& a) {
            auto* e = a[0].as<CollectionEvent>();
            bool add = e->kind == CollectionEventKind::ADD, remove = e->kind == CollectionEventKind::REMOVE;
            if ((add || remove) && (e->location < 0 || size_t(e->location) + (remove ? 1 : 0) > mirror.size())) {
                ADD_FAILURE() << "row event outside the rows: " << e->location;
            } else if (add) {
                mirror.insert(mirror.begin() + e->location, nameOf(e->items->get(0)));
            } else if (remove) {
                EXPECT_EQ(mirror.at(size_t(e->location)), nameOf(e->items->get(0)));
                mirror.erase(mirror.begin() + e->location);
            }
            return Dynamic();
        }));
    }
    ~LoopedTree() {
        col->set_source(Dynamic());
        dismantle(nodes);
    }
    Ref<Array> kids(int i) { return nodes[size_t(i)]->getField("children").as<Array>(); }
    static std::vector<String> names(ObjectCollection* c) {
        std::vector<String> out;
        for (int i = 0; i < c->get_length(); ++i) out.push_back(nameOf(c->getItemAt(i)));
        return out;
    }
    void toggle(int i) { col->expandItem(Dynamic(nodes[size_t(i)]), !col->isItemOpen(Dynamic(nodes[size_t(i)]))); }
};
}  // namespace

TEST(ObjectCollectionTest, OpeningAndClosingLoopedTreesInAnyOrderKeepsTheRowsOfAFreshBuild) {
    // Every order of opening and closing each node of r(a(r), s(s)) twice: exhaustively.
    for (bool showRoot : {false, true}) {
        std::vector<int> order{1, 1, 2, 2};
        if (showRoot) order = {0, 0, 1, 1, 2, 2};
        do {
            Node a = node("a"), s = node("s"), r = node("r", {a, s});
            a->getField("children").as<Array>()->push(Dynamic(r));
            s->getField("children").as<Array>()->push(Dynamic(s));
            std::vector<Node> all{r, a, s};
            auto col = make<ObjectCollection>();
            col->set_showRoot(showRoot);
            col->set_source(Dynamic(r));
            String done;
            for (int i : order) {
                col->expandItem(Dynamic(all[size_t(i)]), !col->isItemOpen(Dynamic(all[size_t(i)])));
                done += nameOf(Dynamic(all[size_t(i)]));
                ASSERT_EQ(rowsOf(col.get(), nameOf), freshRows(col.get())) << showRoot << " " << done;
            }
            col->set_source(Dynamic());
            dismantle(all);
        } while (std::next_permutation(order.begin(), order.end()));
    }

    // Random trees with links back, seeded so that a failure repeats.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        bool showRoot = round % 2;
        LoopedTree t(rng, 2 + int(rng() % 10), showRoot);
        for (int step = 0; step < 40; ++step) {
            // The hidden root is no row: closing it leaves the rows as they are.
            int first = showRoot ? 0 : 1;
            int i = first + int(rng() % unsigned(int(t.nodes.size()) - first));
            t.toggle(i);
            ASSERT_EQ(rowsOf(t.col.get(), nameOf), freshRows(t.col.get())) << "round " << round << " step " << step;
            ASSERT_EQ(t.mirror, LoopedTree::names(t.col.get())) << "round " << round << " step " << step;
        }
    }
}

TEST(ObjectCollectionTest, AChainAHundredThousandDeepOpensWithoutDeepCalls) {
    constexpr int kDepth = 100000;
    std::vector<Node> chain;
    chain.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) chain.push_back(node("n"));
    for (int i = 0; i + 1 < kDepth; ++i) chain[size_t(i)]->getField("children").as<Array>()->push(Dynamic(chain[size_t(i) + 1]));
    ObjectCollection::assignParent(Dynamic(chain[0]));
    auto col = make<ObjectCollection>();
    col->set_showRoot(true);
    col->set_source(Dynamic(chain[0]));
    auto open = make<Array>();
    for (const Node& n : chain) open->push(Dynamic(n));
    col->set_openNodes(open);
    EXPECT_EQ(col->get_length(), kDepth);
    EXPECT_EQ(col->getDepth(col->getItemAt(kDepth - 1)), kDepth - 1);
    col->closeNode(Dynamic(chain[0]));
    EXPECT_EQ(col->get_length(), 1);
    col->openNode(Dynamic(chain[0]));
    EXPECT_EQ(col->get_length(), kDepth);
    EXPECT_EQ(col->getItemAt(kDepth - 1).asObject(), chain.back().get());
    col->set_source(Dynamic());
    open = nullptr;
    dismantle(chain);
}

TEST(ObjectCollectionTest, OpeningAmongAHundredThousandRowsDoesNotSpliceRowByRow) {
    // 100 open groups of 1,000 rows; t opens and closes 10,000 children below them.
    std::vector<Node> groups;
    auto top = make<Array>();
    for (int g = 0; g < 100; ++g) {
        Node group = node("g");
        auto kids = group->getField("children").as<Array>();
        for (int i = 0; i < 1000; ++i) kids->push(Dynamic(node("i")));
        groups.push_back(group);
        top->push(Dynamic(group));
    }
    Node target = node("t");
    for (int i = 0; i < 10000; ++i) target->getField("children").as<Array>()->push(Dynamic(node("k")));
    top->push(Dynamic(target));
    top->push(Dynamic(node("z")));
    Node root = DynamicObject::of({{"children", Dynamic(top)}});
    auto col = make<ObjectCollection>();
    col->set_source(Dynamic(root));
    auto open = Array::of({Dynamic(root)});
    for (const Node& g : groups) open->push(Dynamic(g));
    col->set_openNodes(open);
    ASSERT_EQ(col->get_length(), 100102);

    const int tIndex = 100100;
    int adds = 0, removes = 0;
    bool viewRight = true;
    col->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([&](const DynArgs& a) {
        auto* e = a[0].as<CollectionEvent>();
        if (e->kind == CollectionEventKind::ADD) {
            ++adds;
            viewRight &= e->location == tIndex + adds &&
                         Dynamic::strictEquals(col->getItemAt(e->location), e->items->get(0)) &&
                         nameOf(col->getItemAt(e->location + 1)) == "z" && col->get_length() == 100102 + adds;
        } else if (e->kind == CollectionEventKind::REMOVE) {
            ++removes;
            viewRight &= e->location == tIndex + 1 && col->get_length() == 110102 - removes &&
                         nameOf(col->getItemAt(tIndex + 10001 - removes)) == "z";
        }
        return Dynamic();
    }));
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    col->openNode(Dynamic(target));
    auto opened = Clock::now();
    EXPECT_EQ(adds, 10000);
    EXPECT_EQ(nameOf(col->getItemAt(110101)), "z");
    col->closeNode(Dynamic(target));
    auto closed = Clock::now();
    EXPECT_EQ(removes, 10000);
    EXPECT_EQ(col->get_length(), 100102);
    EXPECT_TRUE(viewRight);
    // Generous bounds (sanitizer builds included): row-by-row splicing takes seconds here.
    EXPECT_LT(std::chrono::duration<double>(opened - t0).count(), 1.0);
    EXPECT_LT(std::chrono::duration<double>(closed - opened).count(), 1.0);
}

}  // namespace

namespace {
// The members of a class that stand in want, in table order.
String listed(ClassInfo* c, const std::vector<String>& want) {
    String all;
    for (const MemberInfo& m : c->ownMembers())
        if (std::find(want.begin(), want.end(), m.name) != want.end() && all.find("," + m.name + ",") == String::npos)
            all += "," + m.name + ",";
    return all;
}
String joined(const std::vector<String>& names) {
    String all;
    for (const String& n : names) all += "," + n + ",";
    return all;
}

TEST(TreeCollectionTablesTest, InterfaceAndClassesListTheirMembersInOrder) {
    String tree;
    for (const MemberInfo& m : ITreeCollection::staticClass()->ownMembers()) tree += (tree.empty() ? "" : ",") + m.name;
    EXPECT_TRUE(tree.ends_with("getItemIndex,hasChildren,isItemOpen,expandItem,getDepth")) << tree;
    EXPECT_TRUE(ITreeCollection::staticClass()->isSubclassOf(ICollection::staticClass()));

    const std::vector<String> xml = {"_source", "get_source", "set_source", "nodeList", "_openNodes",
                                     "get_openNodes", "set_openNodes", "get_length", "getItemAt", "getItemIndex",
                                     "_showRoot", "get_showRoot", "set_showRoot", "addChildren", "hasChildren",
                                     "isItemOpen", "expandItem", "openNode", "closeNode", "getDepth", "refresh",
                                     "dispatchCoEvent"};
    EXPECT_EQ(listed(ClassRegistry::find("org.zavevuzo.kivUI.collections.XMLCollection"), xml), joined(xml));
    const std::vector<String> objects = {
        "childrenKey", "parentKey", "_source", "get_source", "set_source", "nodeList", "_openNodes",
        "get_openNodes", "set_openNodes", "get_length", "getItemAt", "getItemIndex", "itemUpdated", "removeItem",
        "_showRoot", "get_showRoot", "set_showRoot", "addChildren", "hasChildren", "isItemOpen", "expandItem",
        "openNode", "closeNode", "getDepth", "refresh", "dispatchCoEvent"};
    EXPECT_EQ(listed(ClassRegistry::find("org.zavevuzo.kivUI.collections.ObjectCollection"), objects), joined(objects));
}
}  // namespace
