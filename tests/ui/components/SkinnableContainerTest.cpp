// The skinnable container on the test stage: elements and a layout given before the skin
// wait in the hidden placeholder and the cache and move into the skin's content group and
// back out silently, the content group's element events come out from the container, the
// owner link hands removals back, a container without a skin builds its own content group,
// and a picture of a container in a simple framed skin.
#include <gtest/gtest.h>
#include <vector>
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/OpenFields.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/Group.h"
#include "ui/components/Rect.h"
#include "ui/components/SkinnableContainer.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/ElementExistenceEvent.h"
#include "ui/events/SkinPartEvent.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/VerticalLayout.h"

namespace {
// A light grey frame with the content group inset by 10 on every side.
class FramedSkin : public Skin {
    RT_CLASS(FramedSkin)
public:
    Ref<Group> contentGroup = make<Group>();
    FramedSkin() {
        contentGroup->set_left(10);
        contentGroup->set_right(10);
        contentGroup->set_top(10);
        contentGroup->set_bottom(10);
    }
    void createChildren() override {
        Skin::createChildren();
        addElement(contentGroup);
    }
    void updateDisplayList(double w, double h) override {
        Skin::updateDisplayList(w, h);
        Graphics* g = get_graphics();
        g->clear();
        g->beginFill(0xCCCCCC);
        g->drawRect(0, 0, w, h);
        g->endFill();
    }
};
// A skin with no content group at all.
class BareSkin : public Skin {
    RT_CLASS(BareSkin)
};
// A framed skin whose content group brings an element of its own.
class FilledSkin : public FramedSkin {
    RT_CLASS(FilledSkin)
public:
    Ref<Rect> own = make<Rect>();
    FilledSkin() { contentGroup->addElement(own); }
};
}  // namespace

RT_REGISTER_CLASS(FramedSkin, "test.container.FramedSkin", Skin) { b.field("contentGroup", &FramedSkin::contentGroup); }
RT_REGISTER_CLASS(BareSkin, "test.container.BareSkin", Skin) {}
RT_REGISTER_CLASS(FilledSkin, "test.container.FilledSkin", FramedSkin) {}

namespace {
// What the container sent: type, element, the element's logical owner at that moment and
// the event's target.
struct ElementLog {
    struct Entry {
        String type;
        Object* element;
        Object* owner;
        Object* target;
    };
    std::vector<Entry> entries;
    Ref<Function> listener = closure([this](const DynArgs& a) {
        auto* e = a[0].as<ElementExistenceEvent>();
        // The logical owner itself: get_owner falls back to the display parent.
        auto* element = dynamic_cast<UIComponent*>(e->element.get());
        Ref<Object> owner = element ? element->get__owner() : nullptr;
        entries.push_back({e->type, e->element.get(), owner.get(), e->target.get()});
        return Dynamic();
    });
    void watch(SkinnableContainer* c) {
        c->addEventListener(ElementExistenceEvent::ELEMENT_ADD, listener);
        c->addEventListener(ElementExistenceEvent::ELEMENT_REMOVE, listener);
    }
};

Ref<Rect> box(int colour, double w = 40, double h = 30) {
    auto r = make<Rect>();
    r->set_fillColor(colour);
    r->set_width(w);
    r->set_height(h);
    return r;
}

class SkinnableContainerTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Object* obj(const ElementRef& e) { return e.object(); }
    static std::vector<Object*> elementsOf(IContainer* c) {
        std::vector<Object*> out;
        for (int i = 0; i < c->get_numElements(); ++i) out.push_back(c->getElementAt(i).object());
        return out;
    }
    static void showOnStage(SkinnableContainer* c, double w = 200, double h = 120) {
        c->set_width(w);
        c->set_height(h);
        uiTestStage()->addChild(c);
        settleLayout();
    }
};

TEST_F(SkinnableContainerTest, ElementsBeforeTheSkinWaitHiddenThenMoveInSilently) {
    auto c = make<SkinnableContainer>();
    ElementLog log;
    log.watch(c.get());
    auto a = box(0xFF0000), b = box(0x0000FF);
    c->addElement(a);
    c->addElement(b);

    Ref<Group> holder(c->get_currentContentGroup());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder.get(), c->getField("_placeHolderGroup").as<Group>());
    EXPECT_EQ(c->get_currentContentGroup(), holder.get());  // the same placeholder every time
    EXPECT_FALSE(holder->get_visible());
    EXPECT_EQ(holder->get_parent(), c.get());
    EXPECT_EQ(a->get_parent(), holder.get());
    EXPECT_EQ(c->get_numElements(), 2);
    EXPECT_EQ(obj(c->getElementAt(1)), b.get());
    ASSERT_EQ(log.entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(log.entries[i].type, "elementAdd");
        EXPECT_EQ(log.entries[i].owner, c.get()) << "owner set before the event";
        EXPECT_EQ(log.entries[i].target, c.get());
    }
    // Reading the group again registered nothing twice: one event per addition.
    auto d = box(0x00FF00);
    c->addElement(d);
    EXPECT_EQ(log.entries.size(), 3u);

    c->set_skinName(Dynamic(FramedSkin::staticClass()));
    showOnStage(c.get());
    auto* skin = dynamic_cast<FramedSkin*>(c->get_skin());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(c->contentGroup.get(), skin->contentGroup.get());
    EXPECT_TRUE(c->getField("_placeHolderGroup").isNull());
    EXPECT_EQ(holder->get_parent(), nullptr);
    EXPECT_EQ(elementsOf(skin->contentGroup.get()), (std::vector<Object*>{a.get(), b.get(), d.get()}));
    EXPECT_EQ(a->get_parent(), skin->contentGroup.get());
    for (Rect* r : {a.get(), b.get(), d.get()}) EXPECT_EQ(r->get_owner().get(), c.get());
    EXPECT_EQ(log.entries.size(), 3u) << "the move sends no element events";

    // Now the content group's own events come out from the container.
    c->removeElement(b.get());
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[3].type, "elementRemove");
    EXPECT_EQ(log.entries[3].owner, nullptr) << "owner cleared before the event";
    EXPECT_EQ(log.entries[3].target, c.get());
}

TEST_F(SkinnableContainerTest, ACachedLayoutReachesThePartAndComesBackWhenTheSkinGoes) {
    auto c = make<SkinnableContainer>();
    auto layout = make<HorizontalLayout>();
    c->set_layout(layout.get());
    EXPECT_EQ(c->get_layout(), layout.get());
    auto a = box(0xFF0000), b = box(0x0000FF);
    c->addElement(a);
    c->addElement(b);
    ElementLog log;
    log.watch(c.get());

    c->set_skinName(Dynamic(FramedSkin::staticClass()));
    showOnStage(c.get());
    Ref<Group> part = c->contentGroup;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->get_layout(), layout.get());
    OpenFields* cache = c->contentGroupProperties->openFields();
    EXPECT_TRUE(!cache || !cache->has("layout")) << "the cache is emptied";
    EXPECT_EQ(b->get_x(), 46);  // laid out in a row: 40 wide, gap 6

    // Detached: the elements wait off the display list, the layout goes back to the cache.
    c->set_skinName(Dynamic(BareSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(c->contentGroup, nullptr);
    EXPECT_EQ(part->get_layout(), nullptr);
    EXPECT_EQ(part->get_numElements(), 0);
    EXPECT_EQ(c->get_layout(), layout.get());
    Group* holder = c->getField("_placeHolderGroup").as<Group>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->get_parent(), nullptr);
    EXPECT_EQ(elementsOf(c.get()), (std::vector<Object*>{a.get(), b.get()}));
    EXPECT_EQ(a->get_owner().get(), c.get());
    EXPECT_TRUE(log.entries.empty()) << "moving out sends no element events";

    // Elements added meanwhile still reach the container's listeners.
    auto d = box(0x00FF00);
    c->addElement(d);
    EXPECT_EQ(log.entries.size(), 1u);

    c->set_skinName(Dynamic(FramedSkin::staticClass()));
    settleLayout();
    ASSERT_NE(c->contentGroup, nullptr);
    EXPECT_EQ(c->contentGroup->get_layout(), layout.get());
    EXPECT_EQ(elementsOf(c->contentGroup.get()), (std::vector<Object*>{a.get(), b.get(), d.get()}));
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(SkinnableContainerTest, APartsOwnElementsStayUnlessElementsAreWaiting) {
    struct Case {
        bool waiting;
        bool ownStays;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.waiting);
        auto c = make<SkinnableContainer>();
        auto a = box(0xFF0000);
        if (k.waiting) c->addElement(a);
        c->set_skinName(Dynamic(FilledSkin::staticClass()));
        showOnStage(c.get());
        auto* skin = dynamic_cast<FilledSkin*>(c->get_skin());
        ASSERT_NE(skin, nullptr);
        std::vector<Object*> want;
        if (k.ownStays) want.push_back(skin->own.get());
        if (k.waiting) want.push_back(a.get());
        EXPECT_EQ(elementsOf(c.get()), want);
        clearUiTestStage();
    }
}

TEST_F(SkinnableContainerTest, RemovalsGoThroughTheOwnerAndHandTheElementBack) {
    auto c = make<SkinnableContainer>();
    c->set_skinName(Dynamic(FramedSkin::staticClass()));
    showOnStage(c.get());
    ElementLog log;
    log.watch(c.get());
    IVisualElement* raw;
    {
        auto only = box(0x00FF00, 17, 9);
        c->addElement(only);
        raw = only.get();
    }  // the container is its only holder now
    ElementRef back = c->removeElement(raw);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_width(), 17);
    EXPECT_EQ(back->get_owner(), nullptr);
    EXPECT_EQ(c->get_numElements(), 0);

    // Adding an element of the container elsewhere takes it out through the owner link.
    auto a = box(0xFF0000);
    c->addElement(a);
    auto other = make<Group>();
    uiTestStage()->addChild(other.get());
    other->addElement(a);
    EXPECT_EQ(c->get_numElements(), 0);
    EXPECT_EQ(a->get_parent(), other.get());
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[3].type, "elementRemove");
    EXPECT_EQ(log.entries[3].element, a.get());

    // Bad input: the group's errors, nothing changed.
    c->addElement(a);
    EXPECT_THROW(c->removeElementAt(5), DynamicException);
    EXPECT_THROW(c->addElementAt(box(0), 3), DynamicException);
    EXPECT_EQ(elementsOf(c.get()), (std::vector<Object*>{a.get()}));
}

TEST_F(SkinnableContainerTest, WithoutASkinTheContainerBuildsAFullSizeContentGroup) {
    auto c = make<SkinnableContainer>();
    std::vector<String> parts;
    c->addEventListener(SkinPartEvent::PART_ADDED, closure([&](const DynArgs& a) {
                            parts.push_back(a[0].as<SkinPartEvent>()->partName.value_or("?"));
                            return Dynamic();
                        }));
    auto a = box(0xFF0000);
    c->addElement(a);
    showOnStage(c.get(), 150, 90);
    ASSERT_NE(c->contentGroup, nullptr);
    EXPECT_EQ(parts, std::vector<String>{"contentGroup"});
    EXPECT_EQ(c->contentGroup->get_percentWidth(), 100);
    EXPECT_EQ(c->contentGroup->get_percentHeight(), 100);
    EXPECT_EQ(c->contentGroup->get_parent(), c.get());
    EXPECT_EQ(c->contentGroup->get_width(), 150);
    EXPECT_EQ(c->contentGroup->get_height(), 90);
    EXPECT_EQ(elementsOf(c.get()), std::vector<Object*>{a.get()});
    EXPECT_TRUE(c->getField("_placeHolderGroup").isNull());
}

TEST_F(SkinnableContainerTest, PictureOfAContainerInAFramedSkin) {
    auto c = make<SkinnableContainer>();
    auto layout = make<VerticalLayout>();
    c->set_layout(layout.get());
    c->addElement(box(0xFF0000, 60, 30));
    c->addElement(box(0x0000FF, 100, 20));
    c->set_skinName(Dynamic(FramedSkin::staticClass()));
    showOnStage(c.get(), 200, 120);
    paintUiStage();
    savePicture(uiTestStage(), "skinnable-container-framed");
    Stage* s = uiTestStage();
    EXPECT_TRUE(near(pixelAt(s, 5, 5), rgb(0xCCCCCC)));      // the frame
    EXPECT_TRUE(near(pixelAt(s, 195, 115), rgb(0xCCCCCC)));  // frame's far corner
    EXPECT_TRUE(near(pixelAt(s, 40, 25), rgb(0xFF0000)));    // first box at (10, 10)
    EXPECT_TRUE(near(pixelAt(s, 80, 25), rgb(0xCCCCCC)));    // right of the first box
    EXPECT_TRUE(near(pixelAt(s, 60, 55), rgb(0x0000FF)));    // second box 6 below it
    EXPECT_TRUE(near(pixelAt(s, 205, 60), rgb(0xFFFFFF)));   // outside stays white

    // Without its skin nothing of the content shows.
    c->set_skinName(Dynamic(BareSkin::staticClass()));
    paintUiStage();
    savePicture(uiTestStage(), "skinnable-container-bare");
    EXPECT_TRUE(near(pixelAt(s, 40, 25), rgb(0xFFFFFF)));
    EXPECT_TRUE(near(pixelAt(s, 60, 55), rgb(0xFFFFFF)));
}

}  // namespace
