/*
 * Checks an array-backed collection from three sides: the contents it reports, the
 * "collectionChange" events it sends and what reflection tells about its class. Most event tests
 * build a collection, attach a log or listener, make the calls and compare the recorded text with
 * a literal list, so the order of the calls is part of each expectation. The log has to be
 * attached before the calls it should see. The collection shares its array with the caller, which
 * is why some tests compare array pointers and not just contents. The last two tests go through
 * the class registry and the member tables.
 */
#include <gtest/gtest.h>
#include "kit/display/Error.h"
#include "runtime/Bind.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/IItemRendererOwner.h"
#include "ui/events/CollectionEvent.h"

namespace {
// Every "collectionChange" as "kind loc old [items] [oldItems]".
struct ChangeLog {
    std::vector<String> lines;
    // The listener keeps the address of this log and is not removed again, so the log must neither
    // move nor die while the collection can still send events.
    void watch(ArrayCollection* c) {
        c->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([this](const DynArgs& a) {
            auto* e = a[0].as<CollectionEvent>();
            // Checked for every logged event, so each test that uses the log also covers these two
            // flags.
            EXPECT_FALSE(e->bubbles);
            EXPECT_FALSE(e->cancelable);
            // For a move the new index comes first: an item going from 0 to 2 is logged as "move 2
            // 0 [g] []". Both arrays are joined without a null test, so an event has to carry an
            // empty array where it has no items.
            lines.push_back(e->kind.value_or("null") + " " + std::to_string(e->location) + " " +
                            std::to_string(e->oldLocation) + " [" + e->items->join(",") + "] [" +
                            e->oldItems->join(",") + "]");
            return Dynamic();
        }));
    }
};

Ref<Array> letters(std::initializer_list<const char*> s) {
    auto a = make<Array>();
    for (const char* x : s) a->push(Dynamic(String(x)));
    return a;
}

// Turns the outcome of a call into text, so that a wrong exception and a missing one both show up
// as a readable mismatch. An Error gives its class name and message, another thrown value gives
// "value: ...", and a normal return gives "nothing thrown". Exceptions of other C++ types pass
// through to the test framework.
String thrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (Error* err = asError(e.value())) return err->getClass()->shortName() + ": " + err->message;
        return "value: " + e.value().toString();
    }
    return "nothing thrown";
}
}  // namespace

TEST(ArrayCollectionTest, SourceIsKeptAndNullBecomesEmpty) {
    auto src = letters({"a", "b"});
    auto c = make<ArrayCollection>(src);
    // Comparing pointers proves that the array is wrapped and not copied; the push further down
    // relies on the same sharing.
    EXPECT_EQ(c->get_source().get(), src.get());
    EXPECT_EQ(c->get_length(), 2);

    auto empty = make<ArrayCollection>();
    ASSERT_TRUE(empty->get_source());
    EXPECT_EQ(empty->get_length(), 0);

    ChangeLog log;
    log.watch(c.get());
    // A null source is swapped for an empty array, so callers can use get_source without a null
    // test. The swap still counts as a new source and sends "reset".
    c->set_source(nullptr);
    ASSERT_TRUE(c->get_source());
    EXPECT_EQ(c->get_length(), 0);
    // Direct changes of the array are announced only by refresh.
    auto other = letters({"x"});
    c->set_source(other);
    other->push(Dynamic(String("y")));
    EXPECT_EQ(c->get_length(), 2);
    c->refresh();
    // Two resets for the two set_source calls and one refresh. The push between them raised the
    // length from 1 to 2 but left no line here.
    EXPECT_EQ(log.lines, (std::vector<String>{"reset -1 -1 [] []", "reset -1 -1 [] []", "refresh -1 -1 [] []"}));
}

TEST(ArrayCollectionTest, EveryChangeSendsItsEvent) {
    auto c = make<ArrayCollection>(letters({"a", "b", "c"}));
    ChangeLog log;
    log.watch(c.get());
    c->addItem(Dynamic(String("d")));             // a b c d
    c->addItemAt(Dynamic(String("e")), 1);        // a e b c d
    // Index 5 equals the length at this point, which is the highest index an insertion accepts.
    c->addItemAt(Dynamic(String("f")), 5);        // append: a e b c d f
    EXPECT_EQ(c->removeItemAt(2).toString(), "b");  // a e c d f
    EXPECT_EQ(c->replaceItemAt(Dynamic(String("g")), 0).toString(), "a");  // g e c d f
    // The target index is the item's place in the finished list: g leaves 0, the rest becomes e c
    // d f, and inserting at 2 gives e c g d f.
    EXPECT_EQ(c->moveItemAt(0, 2).toString(), "g");  // e c g d f
    // Moving an item onto its own place changes nothing, yet it is still announced as "move 1 1".
    c->moveItemAt(1, 1);
    c->itemUpdated(Dynamic(String("d")));
    c->itemUpdated(Dynamic(String("zz")));  // not in the collection: nothing
    EXPECT_EQ(c->get_source()->join(","), "e,c,g,d,f");
    // Nine calls give eight lines, because the update of "zz" is silent. A replacement lists the
    // new item first and the old one second.
    EXPECT_EQ(log.lines, (std::vector<String>{
                             "add 3 -1 [d] []",
                             "add 1 -1 [e] []",
                             "add 5 -1 [f] []",
                             "remove 2 -1 [b] []",
                             "replace 0 -1 [g] [a]",
                             "move 2 0 [g] []",
                             "move 1 1 [c] []",
                             "update 3 -1 [d] []",
                         }));
}

TEST(ArrayCollectionTest, ItemAccessAndLooseIndex) {
    auto src = make<Array>();
    src->push(Dynamic(1));
    src->push(Dynamic(String("2")));
    src->push(Dynamic(2));
    auto c = make<ArrayCollection>(src);
    // Reading outside the range gives null on both sides, whereas the changing methods throw for
    // such an index.
    EXPECT_TRUE(c->getItemAt(-1).isNull());
    EXPECT_TRUE(c->getItemAt(3).isNull());
    EXPECT_EQ(c->getItemAt(2).toInt(), 2);
    // Loose equality, lowest index first.
    EXPECT_EQ(c->getItemIndex(Dynamic(2)), 1);
    // A value without a match gives -1, not an exception.
    EXPECT_EQ(c->getItemIndex(Dynamic(7)), -1);
    // The string "1" matches the number 1 at index 0, so contains compares as loosely as
    // getItemIndex.
    EXPECT_TRUE(c->contains(Dynamic(String("1"))));
}

TEST(ArrayCollectionTest, RemoveAllAndReplaceAllSendElementSteps) {
    auto c = make<ArrayCollection>(letters({"a", "b", "c"}));
    ChangeLog log;
    log.watch(c.get());
    auto x = letters({"x"});
    c->replaceAll(x);
    // The array passed in becomes the source itself, although the events describe the change item
    // by item.
    EXPECT_EQ(c->get_source().get(), x.get());
    c->replaceAll(letters({"p", "q"}));
    c->removeAll();
    // Emptying an already empty collection still sends its event, with an empty item list.
    c->removeAll();
    // A null array empties the collection step by step and leaves an array of its own.
    c->replaceAll(letters({"m", "n"}));
    c->replaceAll(nullptr);
    ASSERT_TRUE(c->get_source());
    EXPECT_EQ(c->get_length(), 0);
    // The surplus tail goes first, then shared positions are replaced, then extra items are added.
    // From a b c to x, the new length is 1, so b and c both leave at index 1 before x replaces a
    // at 0. In contrast, removeAll sends one event holding all the items, as in "remove 0 -1 [p,q]
    // []".
    EXPECT_EQ(log.lines, (std::vector<String>{
                             "remove 1 -1 [b] []",
                             "remove 1 -1 [c] []",
                             "replace 0 -1 [x] [a]",
                             "replace 0 -1 [p] [x]",
                             "add 1 -1 [q] []",
                             "remove 0 -1 [p,q] []",
                             "remove 0 -1 [] []",
                             "add 0 -1 [m] []",
                             "add 1 -1 [n] []",
                             "remove 0 -1 [m] []",
                             "remove 0 -1 [n] []",
                         }));
}

TEST(ArrayCollectionTest, ListenersOfReplaceAllSeeTheCollectionAsEachStepLeftIt) {
    auto old = letters({"a", "b", "c", "d", "e", "f"});
    auto c = make<ArrayCollection>(old);
    std::vector<String> seen;
    // Calls back into the collection while replaceAll is still running, so every reading method
    // has to agree with the step just announced, not with the start or the end of the whole
    // change.
    c->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([&](const DynArgs& a) {
        auto* e = a[0].as<CollectionEvent>();
        String row = e->kind.value_or("null") + " " + e->items->join(",") + ": " + std::to_string(c->get_length());
        // Runs from -1 up to and including the length, so each row starts and ends with a null
        // that marks the bounds valid at that moment.
        for (int i = -1; i <= c->get_length(); ++i) row += " " + c->getItemAt(i).toString();
        row += " idx " + std::to_string(c->getItemIndex(e->items->get(0)));
        row += c->contains(Dynamic(String("f"))) ? " has f" : "";
        // Reading the array mid-way shows it as the steps left it.
        if (e->kind == String("remove") && e->items->get(0).toString() == "d") row += " [" + c->get_source()->join(",") + "]";
        seen.push_back(row);
        return Dynamic();
    }));
    c->replaceAll(letters({"x", "y"}));
    // Going from six items to two removes at index 2 four times, with lengths 5, 4, 3 and 2. A
    // removed item already has index -1 when its event arrives, and "has f" disappears only with
    // f's own removal.
    EXPECT_EQ(seen, (std::vector<String>{
                        "remove c: 5 null a b d e f null idx -1 has f",
                        "remove d: 4 null a b e f null idx -1 has f [a,b,e,f]",
                        "remove e: 3 null a b f null idx -1 has f",
                        "remove f: 2 null a b null idx -1",
                        "replace x: 2 null x b null idx 0",
                        "replace y: 2 null x y null idx 1",
                    }));
    // The caller's old array was cut to the kept head; the new one is kept as is.
    EXPECT_EQ(old->join(","), "x,y");
    EXPECT_EQ(c->get_source()->join(","), "x,y");
}

TEST(ArrayCollectionTest, ListenersLiveOnTheForwardingDispatcherWithTheCollectionAsTarget) {
    auto c = make<ArrayCollection>(letters({"a"}));
    EXPECT_FALSE(c->hasEventListener(CollectionEvent::COLLECTION_CHANGE));
    EXPECT_FALSE(c->willTrigger(CollectionEvent::COLLECTION_CHANGE));
    std::vector<Object*> targets;
    // Kept in a variable because removeEventListener further down needs the same closure that was
    // added.
    auto listener = closure([&](const DynArgs& a) {
        targets.push_back(a[0].as<Event>()->target.get());
        return Dynamic();
    });
    c->addEventListener(CollectionEvent::COLLECTION_CHANGE, listener);
    EXPECT_TRUE(c->hasEventListener(CollectionEvent::COLLECTION_CHANGE));
    EXPECT_TRUE(c->eventDispatcher->hasEventListener(CollectionEvent::COLLECTION_CHANGE));
    EXPECT_TRUE(c->willTrigger(CollectionEvent::COLLECTION_CHANGE));
    c->addItem(Dynamic(String("b")));
    ASSERT_EQ(targets.size(), 1u);
    // The listeners sit on the inner dispatcher, but the event must name the collection as its
    // target. The cast brings both sides to the same base pointer type.
    EXPECT_EQ(targets[0], static_cast<Object*>(c.get()));

    // Events of the caller's own go out the same way; a prevented one answers false.
    c->addEventListener("ask", closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    EXPECT_FALSE(c->dispatchEvent(make<Event>("ask", false, true)));
    // No listener is registered for "other", so nothing prevents the event and the answer is true.
    EXPECT_TRUE(c->dispatchEvent(make<Event>("other", false, true)));

    c->removeEventListener(CollectionEvent::COLLECTION_CHANGE, listener);
    EXPECT_FALSE(c->hasEventListener(CollectionEvent::COLLECTION_CHANGE));
    c->addItem(Dynamic(String("c")));
    EXPECT_EQ(targets.size(), 1u);
}

TEST(ArrayCollectionTest, ReflectionListsTheMembersInDeclarationOrder) {
    String methodsAndFields;
    // Properties are left out, so the list holds just fields and methods. The comparison is exact:
    // adding, renaming or reordering one of those members means changing this string too.
    for (const MemberInfo& m : ArrayCollection::staticClass()->ownMembers())
        if (m.kind != MemberInfo::Kind::Property) methodsAndFields += (methodsAndFields.empty() ? "" : ",") + m.name;
    EXPECT_EQ(methodsAndFields,
              "_source,get_source,set_source,refresh,contains,checkIndex,get_length,addItem,addItemAt,getItemAt,"
              "getItemIndex,itemUpdated,removeAll,removeItemAt,replaceItemAt,replaceAll,moveItemAt,dispatchCoEvent,"
              "eventDispatcher,addEventListener,removeEventListener,dispatchEvent,hasEventListener,willTrigger");
}

TEST(ArrayCollectionTest, IndicesOutOfRangeThrowAndChangeNothing) {
    auto c = make<ArrayCollection>(letters({"a", "b", "c", "d", "e"}));
    ChangeLog log;
    log.watch(c.get());
    const String err5 = "RangeError: 索引:\"5\"超出集合元素索引范围";
    struct Case {
        const char* what;
        std::function<void()> run;
        String message;
    };
    // Insertion accepts the length itself, so its first bad index is 6 for five items. Removing,
    // replacing and moving already reject 5, and a move rejects it for the old and the new index
    // alike.
    std::vector<Case> cases = {
        {"addItemAt length + 1", [&] { c->addItemAt(Dynamic(String("z")), 6); },
         "RangeError: 索引:\"6\"超出集合元素索引范围"},
        {"addItemAt -1", [&] { c->addItemAt(Dynamic(String("z")), -1); },
         "RangeError: 索引:\"-1\"超出集合元素索引范围"},
        {"removeItemAt length", [&] { c->removeItemAt(5); }, err5},
        {"removeItemAt -1", [&] { c->removeItemAt(-1); }, "RangeError: 索引:\"-1\"超出集合元素索引范围"},
        {"replaceItemAt length", [&] { c->replaceItemAt(Dynamic(String("z")), 5); }, err5},
        {"moveItemAt old out", [&] { c->moveItemAt(5, 0); }, err5},
        {"moveItemAt new = length", [&] { c->moveItemAt(0, 5); }, err5},
        {"checkIndex", [&] { c->checkIndex(5); }, err5},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(thrownMessage(k.run), k.message) << k.what;
        // Compared after each case, so a call that changed the array before throwing is caught
        // under its own name.
        EXPECT_EQ(c->get_source()->join(","), "a,b,c,d,e") << k.what;
    }
    // A rejected index must send no event either, so the range test has to come before both the
    // change and its announcement.
    EXPECT_TRUE(log.lines.empty());
}

TEST(ArrayCollectionTest, ByNameConstructionAndSource) {
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.collections.ArrayCollection");
    ASSERT_NE(cls, nullptr);
    // The reference o owns the object; c below is only a typed view of it and is valid as long as
    // o is.
    Ref<Object> o = cls->create({});
    auto* c = dynamic_cast<ArrayCollection*>(o.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_length(), 0);
    // Setting "source" by name has to reach the real setter: the length read by name afterwards is
    // 2, taken from the new array.
    Dynamic(o.get()).set("source", Dynamic(letters({"a", "b"}).get()));
    EXPECT_EQ(Dynamic(o.get()).get("length").toInt(), 2);
    EXPECT_TRUE(Dynamic(o.get()).isOf(ICollection::staticClass()));
    EXPECT_EQ(Dynamic(o.get()).callMethod("getItemAt", {Dynamic(1)}).toString(), "b");
}

TEST(CollectionInterfacesTest, TablesListTheirMembersInOrder) {
    auto names = [](ClassInfo* c) {
        String all;
        for (const MemberInfo& m : c->ownMembers()) all += (all.empty() ? "" : ",") + m.name;
        return all;
    };
    EXPECT_EQ(names(ICollection::staticClass()),
              "addEventListener,dispatchEvent,hasEventListener,removeEventListener,willTrigger,get_length,getItemAt,"
              "getItemIndex");
    // The lookup by name must return the very same ClassInfo object as staticClass, not an equal
    // one.
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.collections.ICollection"), ICollection::staticClass());
    String renderer = names(IItemRenderer::staticClass());
    // Only the end of the list is fixed, so members listed ahead of these may change without
    // failing the test. The whole list is printed on a mismatch.
    EXPECT_TRUE(renderer.ends_with(
        "set_selected,get_selected,set_label,get_label,set_itemIndex,get_itemIndex,set_data,get_data"))
        << renderer;
    EXPECT_TRUE(IItemRenderer::staticClass()->isSubclassOf(ILayoutElement::staticClass()));
    EXPECT_EQ(names(IItemRendererOwner::staticClass()), "updateRenderer");
    EXPECT_EQ(IItemRendererOwner::staticClass()->path(), "org.zavevuzo.kivUI.components.IItemRendererOwner");
}
