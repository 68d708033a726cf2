/*
 * Builds UI event objects and checks their fields, text and clones, both through the class
 * registry by name and through the C++ types. The table-driven tests go through createByName, so
 * one row needs only a class name, positional arguments and a field name. The other tests hold
 * typed objects, which lets them compare array identity and dispatch state. No state passes from
 * one test to the next: each builds its own events.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/ClassInfo.h"
#include "ui/events/CloseEvent.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/MoveEvent.h"
#include "ui/events/PopUpEvent.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/events/ResizeEvent.h"
#include "ui/events/TreeEvent.h"
#include "ui/events/UIEvent.h"

// Quotes everything except null, so a failure message tells a null field (<null>) from an empty
// one ("").
static String text(const Dynamic& v) { return v.isNull() ? String("<null>") : "\"" + v.toString() + "\""; }

// Looks the class up under the events package and constructs it from positional arguments. An
// unknown class is a non-fatal failure that returns null, because a gtest ASSERT cannot be used in
// a function that returns a value; callers assert on the result before they use it.
static Ref<Object> createByName(const String& cls, const DynArgs& args) {
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivUI.events." + cls);
    EXPECT_NE(c, nullptr) << cls;
    return c ? c->create(args) : nullptr;
}

// Arguments follow constructor order. ResizeEvent and MoveEvent take their numbers straight after
// the type, while the other rows with arguments of their own leave positions 1 and 2 to bubbles
// and cancelable.
TEST(EventClasses, PositionalDefaultsByName) {
    struct Case {
        const char* cls;
        DynArgs args;
        const char* field;
        Dynamic expected;
    };
    // Rows come in contrasting groups. CloseEvent yields detail -1 when the argument is absent or
    // null but 0 when 0 is passed, so a default must replace null only and not every value that
    // converts to false.
    const Case cases[] = {
        {"TreeEvent", {Dynamic("itemOpen")}, "cancelable", Dynamic(true)},
        {"TreeEvent", {Dynamic("itemOpen")}, "itemIndex", Dynamic(-1)},
        {"TreeEvent", {Dynamic("itemOpen"), Dynamic(), Dynamic()}, "cancelable", Dynamic(true)},  // null takes default
        {"ResizeEvent", {Dynamic("resize"), Dynamic(10), Dynamic(20)}, "oldWidth", Dynamic(10.0)},
        {"ResizeEvent", {Dynamic("resize"), Dynamic(10), Dynamic(20)}, "oldHeight", Dynamic(20.0)},
        {"MoveEvent", {Dynamic("move"), Dynamic(10), Dynamic(20)}, "oldY", Dynamic(20.0)},
        {"IndexChangeEvent", {Dynamic("change"), Dynamic(false), Dynamic(false), Dynamic(3)}, "oldIndex", Dynamic(3)},
        {"IndexChangeEvent", {Dynamic("change"), Dynamic(false), Dynamic(false), Dynamic(3)}, "newIndex", Dynamic(-1)},
        {"StateChangeEvent", {Dynamic("currentStateChange"), Dynamic(), Dynamic(), Dynamic("a"), Dynamic("b")}, "oldState", Dynamic("a")},
        {"SkinPartEvent", {Dynamic("partAdded"), Dynamic(), Dynamic(), Dynamic("thumb")}, "partName", Dynamic("thumb")},
        {"RendererExistenceEvent", {Dynamic("rendererAdd")}, "index", Dynamic(-1)},
        {"ElementExistenceEvent", {Dynamic("elementAdd"), Dynamic(), Dynamic(), Dynamic(), Dynamic(4)}, "index", Dynamic(4)},
        {"CloseEvent", {Dynamic("close")}, "detail", Dynamic(-1)},
        {"CloseEvent", {Dynamic("close"), Dynamic(), Dynamic(), Dynamic()}, "detail", Dynamic(-1)},
        {"CloseEvent", {Dynamic("close"), Dynamic(), Dynamic(), Dynamic(0)}, "detail", Dynamic(0)},
        {"CollectionEvent", {Dynamic("collectionChange")}, "oldLocation", Dynamic(-1)},
        {"UIEvent", {Dynamic("initialize")}, "bubbles", Dynamic(false)},
        {"ListEvent", {Dynamic("itemClick"), Dynamic(), Dynamic(), Dynamic(1), Dynamic(2)}, "bubbles", Dynamic(false)},
        {"ListEvent", {Dynamic("itemClick"), Dynamic(), Dynamic(), Dynamic(1), Dynamic(2)}, "itemIndex", Dynamic(-1)},
        {"DragEvent", {Dynamic("dragStart")}, "cancelable", Dynamic(true)},
        {"DragEvent", {Dynamic("dragStart")}, "bubbles", Dynamic(false)},
        {"PopUpEvent", {Dynamic("addPopUp"), Dynamic(), Dynamic(), Dynamic(), Dynamic(true)}, "modal", Dynamic(true)},
    };
    // A class that cannot be created ends the whole test, since there is no object to read; a
    // wrong field value only reports, and the remaining rows still run.
    for (const Case& c : cases) {
        Ref<Object> e = createByName(c.cls, c.args);
        ASSERT_TRUE(e) << c.cls;
        EXPECT_TRUE(Dynamic::strictEquals(e->getField(c.field), c.expected))
            << c.cls << "." << c.field << " = " << e->getField(c.field).toString();
    }
}

// Two separately built events never share their arrays, and items and oldItems of one event differ
// too, but a clone refers to the same items array as its source.
TEST(EventClasses, CollectionEventTextAndSharedArrays) {
    auto e = make<CollectionEvent>("collectionChange", false, false, "add", 0);
    // Location 0 was passed, while oldLocation was left out and shows its default -1. The phase
    // reads 2 although the event was never dispatched.
    EXPECT_EQ(e->toString(),
              "[CollectionEvent kind=\"add\" location=0 oldLocation=-1 type=\"collectionChange\" bubbles=false "
              "cancelable=false eventPhase=2]");
    auto other = make<CollectionEvent>("collectionChange");
    ASSERT_TRUE(e->items && other->items);
    EXPECT_NE(e->items.get(), other->items.get());
    EXPECT_NE(e->items.get(), e->oldItems.get());
    Ref<Event> c = e->clone();
    auto* cc = dynamic_cast<CollectionEvent*>(c.get());
    ASSERT_NE(cc, nullptr);
    // Pushing through the clone makes the source's items one element long, which proves that the
    // array was shared and not copied.
    cc->items->push(Dynamic(1));
    EXPECT_EQ(e->items->length(), 1);
    EXPECT_EQ(cc->kind, "add");
}

// Sets both kinds of state on the source, then checks which of them reaches the clone: class and
// payload do, while phase and target start afresh.
TEST(EventClasses, CloneKeepsClassAndValuesButNotDispatchState) {
    auto t = make<TreeEvent>("itemOpening");
    t->opening = true;
    // Phase and target get values a new event would not have, so a clone that copied them would
    // fail the checks below.
    t->eventPhase = Event::BUBBLING_PHASE;
    t->target = make<Object>();
    Ref<Event> c = t->clone();
    auto* tc = dynamic_cast<TreeEvent*>(c.get());
    ASSERT_NE(tc, nullptr);
    EXPECT_TRUE(tc->opening);
    // cancelable was not set here; true is TreeEvent's own default and has to reach the clone as
    // well.
    EXPECT_TRUE(tc->cancelable);
    EXPECT_EQ(tc->eventPhase, Event::AT_TARGET);
    EXPECT_FALSE(tc->target);

    auto r = make<ResizeEvent>("resize", 10, 20);
    Ref<Event> rClone = r->clone();
    auto* rc = dynamic_cast<ResizeEvent*>(rClone.get());
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->oldWidth, 10);
    EXPECT_EQ(rc->oldHeight, 20);

    // Pop-up and UI events clone as the kit's plain event.
    auto p = make<PopUpEvent>("addPopUp", false, false, nullptr, true);
    // Cloning these two gives up the subclass, so code that receives a clone cannot cast it back
    // to PopUpEvent or UIEvent.
    EXPECT_EQ(p->clone()->getClass(), Event::staticClass());
    auto u = make<UIEvent>("updateComplete", true, true);
    Ref<Event> uc = u->clone();
    EXPECT_EQ(uc->getClass(), Event::staticClass());
    // The flags passed to the constructor survive even though the class does not.
    EXPECT_TRUE(uc->bubbles && uc->cancelable);
}

TEST(EventClasses, CreateUpdateEvent) {
    auto src = make<Object>();
    // The argument order is source, property, old value, new value; type and kind are filled in by
    // the factory.
    auto e = PropertyChangeEvent::createUpdateEvent(src, Dynamic("x"), Dynamic(1), Dynamic(2));
    EXPECT_EQ(e->type, "propertyChange");
    EXPECT_EQ(e->kind, "update");
    EXPECT_EQ(e->property.toString(), "x");
    EXPECT_EQ(e->oldValue.toInt(), 1);
    EXPECT_EQ(e->newValue.toInt(), 2);
    EXPECT_EQ(e->source.get(), src.get());
    EXPECT_FALSE(e->bubbles || e->cancelable);
    // The same factory called by name, as a script would, with a null old value. The result stays
    // in byName so that the raw pointers from as() remain valid while they are used.
    Dynamic byName = PropertyChangeEvent::staticClass()->callStatic(
        "createUpdateEvent", {Dynamic(src), Dynamic("y"), Dynamic(), Dynamic(3)});
    ASSERT_NE(byName.as<PropertyChangeEvent>(), nullptr);
    EXPECT_EQ(byName.as<PropertyChangeEvent>()->property.toString(), "y");
}

TEST(EventClasses, TypeConstants) {
    // Constants are found by their exact reflected spelling, so renaming one breaks lookups by
    // name even if its value stays the same.
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.events.TreeEvent")->getStatic("ITEM_RINGHTCLICK").toString(),
              "itemRightClick");
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.events.CollectionEventKind")->getStatic("REPLACE").toString(),
              "replace");
    EXPECT_EQ(UIEvent::CREATION_COMPLETE, "creationComplete");
    // Looks at the last entry of the statics list, so a static registered on UIEvent after
    // PLAY_COMPLETE makes this check fail.
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.events.UIEvent")->statics().back().name, "PLAY_COMPLETE");
}

// Text fields whose positional default is null keep null apart from the empty text,
// through construction by name, writes by name, clone and the text form.
TEST(EventClasses, NullableTextFieldsByName) {
    // Positions count from 0 with the type at 0, so newState at 4 is the fifth argument.
    struct Case {
        const char* cls;
        const char* field;
        size_t position;  // of the field's constructor parameter
        const char* type;
    };
    const Case cases[] = {
        {"PropertyChangeEvent", "kind", 3, "propertyChange"},
        {"StateChangeEvent", "oldState", 3, "currentStateChange"},
        {"StateChangeEvent", "newState", 4, "currentStateChange"},
        {"SkinPartEvent", "partName", 3, "partAdded"},
        {"CollectionEvent", "kind", 3, "collectionChange"},
    };
    // passed separates an argument that is absent from one that is present but null; value alone
    // could not, since it is null in both rows.
    struct Given {
        const char* what;
        bool passed;
        Dynamic value;
        Dynamic expected;
    };
    // Absent and null must both read back as null, while "" must come back as "" and not collapse
    // into null.
    const Given givens[] = {
        {"left out", false, Dynamic(), Dynamic()},
        {"null", true, Dynamic(), Dynamic()},
        {"empty", true, Dynamic(""), Dynamic("")},
        {"text", true, Dynamic("add"), Dynamic("add")},
    };
    for (const Case& c : cases) {
        for (const Given& g : givens) {
            // Names the field and the input in every failure of this round, for example
            // "SkinPartEvent.partName empty".
            SCOPED_TRACE(String(c.cls) + "." + c.field + " " + g.what);
            DynArgs args{Dynamic(c.type)};
            if (g.passed) {
                // Growing the list fills the skipped positions with null, which selects their
                // defaults. For newState the list becomes five long, with the type at 0, nulls at
                // 1 to 3 and the value at 4.
                args.resize(c.position + 1);
                args[c.position] = g.value;
            }
            Ref<Object> e = createByName(c.cls, args);
            ASSERT_TRUE(e);
            EXPECT_TRUE(Dynamic::strictEquals(e->getField(c.field), g.expected)) << text(e->getField(c.field));
            Dynamic copy = e->callMethod("clone", {});
            ASSERT_TRUE(copy.isObject());
            // These classes clone to their own class, unlike PopUpEvent and UIEvent above.
            EXPECT_EQ(copy.asObject()->getClass(), e->getClass());
            EXPECT_TRUE(Dynamic::strictEquals(copy.asObject()->getField(c.field), g.expected))
                << text(copy.asObject()->getField(c.field));
        }
        // A write by name converts to text and keeps null.
        Ref<Object> e = createByName(c.cls, {Dynamic(c.type)});
        // The number 5 must be stored as the text "5"; strictEquals would reject a field that
        // still held a number.
        e->setField(c.field, Dynamic(5));
        EXPECT_TRUE(Dynamic::strictEquals(e->getField(c.field), Dynamic("5")));
        // The field holds "5" at this point, so reading null afterwards shows that the write
        // cleared it and did not store some text for null.
        e->setField(c.field, Dynamic());
        EXPECT_TRUE(e->getField(c.field).isNull());
    }
}

// A null kind prints as the bare word null and an empty one as a pair of quotes, so the two stay
// distinct in the text form.
TEST(EventClasses, CollectionEventTextShowsANullKind) {
    struct Case { DynArgs args; const char* text; };
    const Case cases[] = {
        {{Dynamic("collectionChange")},
         "[CollectionEvent kind=null location=-1 oldLocation=-1 type=\"collectionChange\" bubbles=false "
         "cancelable=false eventPhase=2]"},
        {{Dynamic("collectionChange"), Dynamic(), Dynamic(), Dynamic(""), Dynamic(0)},
         "[CollectionEvent kind=\"\" location=0 oldLocation=-1 type=\"collectionChange\" bubbles=false "
         "cancelable=false eventPhase=2]"},
        {{Dynamic("collectionChange"), Dynamic(true), Dynamic(), Dynamic("add"), Dynamic(0)},
         "[CollectionEvent kind=\"add\" location=0 oldLocation=-1 type=\"collectionChange\" bubbles=true "
         "cancelable=false eventPhase=2]"},
    };
    for (const Case& c : cases) {
        Ref<Object> e = createByName("CollectionEvent", c.args);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->callMethod("toString", {}).toString(), c.text);
        Dynamic copy = e->callMethod("clone", {});
        // The clone must print exactly the same text, so a null kind may not turn into "" on the
        // way through clone.
        EXPECT_EQ(copy.callMethod("toString", {}).toString(), c.text);
    }
}
