/*
 * Checks the three loader event classes as listeners and by-name callers meet them: their type
 * texts, construction from dynamic arguments, cloning, dispatch and field access. Construction by
 * name returns a plain object reference and clone returns a base event, so the tests cast down
 * before they look at subclass fields. The events carry references, not copies, so a descriptor or
 * main object must stay the same object from construction through clone. None of the three
 * bubbles, which the dispatch test confirms with a parent and child sprite.
 */
#include <gtest/gtest.h>

#include "compat/FastXML.h"
#include "kit/display/Sprite.h"
#include "moduleloader/ConfigLoaderEvent.h"
#include "moduleloader/ModuleLoaderErrorEvent.h"
#include "moduleloader/ModuleLoaderEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"

namespace {
const String kPackage = "com.quenby.lumivo.moduleloader.";
ClassInfo* cls(const char* name) { return ClassRegistry::find(kPackage + name); }
}  // namespace

// These texts are what listeners register under, so changing one cuts off code that uses the
// literal, as the manager tests do.
TEST(LoaderEventsTest, TypeConstantsByName) {
    struct Case {
        const char* cls;
        const char* name;
        const char* value;
    } cases[] = {
        {"ModuleLoaderEvent", "MODULE_LOADER_COMPLETE", "moduleLoaderComplete"},
        {"ModuleLoaderEvent", "MODULE_BATCH_LOADER_COMPLETE", "moduleBatchLoaderComplete"},
        {"ModuleLoaderEvent", "MODULE_INITIALIZE", "moduleInitialize"},
        {"ModuleLoaderErrorEvent", "MODULE_LOADER_ERROR", "moduleLoaderError"},
        {"ConfigLoaderEvent", "CONFIG_LOAD_COMPLETE", "configLoadComplete"},
        {"ConfigLoaderEvent", "CONFIG_LOAD_ERROR", "configLoadError"},
    };
    for (auto& c : cases) EXPECT_EQ(cls(c.cls)->getStatic(c.name), Dynamic(c.value)) << c.name;
}

TEST(LoaderEventsTest, ConstructionByNameFillsTheFieldsAndDefaults) {
    Ref<FastXML> xml = FastXML::parse("<plugin version=\"1\"/>");
    auto main = make<DynamicObject>();
    // The arguments go by position: type, name, descriptor, main object.
    Ref<Object> ok = cls("ModuleLoaderEvent")->create({Dynamic("moduleLoaderComplete"), Dynamic("P"), Dynamic(xml), Dynamic(main)});
    // The cast is asserted before use, because a wrong class would give a null pointer and crash
    // the checks below.
    auto* e = dynamic_cast<ModuleLoaderEvent*>(ok.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, "moduleLoaderComplete");
    EXPECT_EQ(e->name, std::optional<String>("P"));
    // Pointers are compared because an equal but separately parsed descriptor would not do.
    EXPECT_EQ(e->propertiesXml.get(), xml.get());
    EXPECT_EQ(e->moduleMain, Dynamic(main));
    EXPECT_FALSE(e->bubbles);
    EXPECT_FALSE(e->cancelable);

    // Only a type and a name: the empty text and the code 0, also for null arguments.
    for (DynArgs args : {DynArgs{Dynamic("moduleLoaderError"), Dynamic("P")},
                         DynArgs{Dynamic("moduleLoaderError"), Dynamic("P"), Dynamic(), Dynamic()}}) {
        // Two arguments, and four with nulls at the end, must build the same event; a null error
        // code becomes 0 and a null text becomes empty.
        Ref<Object> made = cls("ModuleLoaderErrorEvent")->create(args);
        auto* err = dynamic_cast<ModuleLoaderErrorEvent*>(made.get());
        ASSERT_TRUE(err);
        EXPECT_EQ(err->text, "");
        EXPECT_EQ(err->get_errorID(), 0);
        EXPECT_EQ(err->name, std::optional<String>("P"));
        EXPECT_FALSE(err->bubbles || err->cancelable);
    }
    // The second argument is the number 42, and construction must still succeed; only the type is
    // checked afterwards.
    Ref<Object> config = cls("ConfigLoaderEvent")->create({Dynamic("configLoadComplete"), Dynamic(42)});
    EXPECT_EQ(dynamic_cast<Event*>(config.get())->type, "configLoadComplete");
}

TEST(LoaderEventsTest, CloneKeepsTheSameReferencesAndValues) {
    Ref<FastXML> xml = FastXML::parse("<plugin/>");
    auto main = make<DynamicObject>();
    auto e = make<ModuleLoaderEvent>("moduleLoaderComplete", "P", xml, Dynamic(main));
    // The result is typed as the base event; the cast below proves that clone kept the subclass.
    Ref<Event> copy = e->clone();
    auto* c = dynamic_cast<ModuleLoaderEvent*>(copy.get());
    ASSERT_TRUE(c);
    // A clone that returned the event itself would pass the field checks, so the addresses must
    // differ.
    EXPECT_NE(c, e.get());
    EXPECT_EQ(c->type, "moduleLoaderComplete");
    EXPECT_EQ(c->name, std::optional<String>("P"));
    EXPECT_EQ(c->propertiesXml.get(), xml.get());
    // The copy is shallow: both events point to one main object, and a change made through either
    // is seen through both.
    EXPECT_EQ(c->moduleMain.asObject(), main.get());

    // The text and 7003 differ from the defaults, so a clone that dropped them would show "" and
    // 0.
    auto err = make<ModuleLoaderErrorEvent>("moduleLoaderError", "Q", "broken", 7003);
    Ref<Event> errCopy = err->clone();
    auto* ec = dynamic_cast<ModuleLoaderErrorEvent*>(errCopy.get());
    ASSERT_TRUE(ec);
    EXPECT_EQ(ec->type, "moduleLoaderError");
    EXPECT_EQ(ec->name, std::optional<String>("Q"));
    EXPECT_EQ(ec->text, "broken");
    EXPECT_EQ(ec->get_errorID(), 7003);
}

TEST(LoaderEventsTest, NoneOfTheThreeReachesAParent) {
    auto parent = make<Sprite>();
    auto child = make<Sprite>();
    parent->addChild(child.get());
    int atParent = 0, atChild = 0;
    // The three type texts differ, so the listeners added in one round are not called by the event
    // of another.
    std::vector<Ref<Event>> events = {make<ModuleLoaderEvent>("moduleLoaderComplete"),
                                      make<ModuleLoaderErrorEvent>("moduleLoaderError", "P"),
                                      make<ConfigLoaderEvent>("configLoadComplete")};
    for (auto& e : events) {
        parent->addEventListener(e->type, closure([&](const DynArgs&) { ++atParent; return Dynamic(); }));
        child->addEventListener(e->type, closure([&](const DynArgs&) { ++atChild; return Dynamic(); }));
        child->dispatchEvent(e);
    }
    // The child's count proves that each event was dispatched, which gives the parent's zero its
    // meaning.
    EXPECT_EQ(atChild, 3);
    EXPECT_EQ(atParent, 0);
}

TEST(LoaderEventsTest, FieldsByNameAndADescriptorThatIsNotXml) {
    auto e = make<ModuleLoaderEvent>("x");
    Ref<FastXML> xml = FastXML::parse("<plugin/>");
    e->setField("propertiesXml", Dynamic(xml));
    EXPECT_EQ(e->getField("propertiesXml"), Dynamic(xml));
    // Text is not parsed into XML here. The write clears the field to null and does not keep the
    // descriptor set before.
    e->setField("propertiesXml", Dynamic("<plugin/>"));
    EXPECT_TRUE(e->getField("propertiesXml").isNull());
    e->setField("name", Dynamic("N"));
    // Unlike the descriptor, this field takes any dynamic value, here a plain number.
    e->setField("moduleMain", Dynamic(5));
    EXPECT_EQ(e->getField("name"), Dynamic("N"));
    EXPECT_EQ(e->getField("moduleMain"), Dynamic(5));
    EXPECT_EQ(e->getField("type"), Dynamic("x"));  // the base class's field

    auto err = make<ModuleLoaderErrorEvent>("moduleLoaderError");
    err->setField("name", Dynamic("E"));
    EXPECT_EQ(err->getField("name"), Dynamic("E"));
    EXPECT_EQ(err->getField("errorID"), Dynamic(0));
}
