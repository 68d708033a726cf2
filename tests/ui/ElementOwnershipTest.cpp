// Whatever a container, an owner link or a system-manager link hands back stays alive in
// the caller's hands when the other side let go of its last reference.
#include <gtest/gtest.h>
#include <functional>
#include "UiTestStage.h"
#include "ui/components/Group.h"
#include "ui/managers/SystemManager.h"

namespace {
// Makes an element named `name` whose only owner is the container.
using Fill = std::function<void(const String& name)>;
// Takes the element out again and answers what the call handed back, as an object.
using Take = std::function<Ref<Object>()>;

struct RemovalCase {
    const char* what;
    std::function<void(Ref<Group>& group, Ref<SystemManager>& sm, Fill& fill, Take& take)> setUp;
};

Ref<UIComponent> named(const String& name) {
    auto c = make<UIComponent>();
    c->set_name(name);
    return c;
}

// The answer, read as a component; a freed element makes this a use after free.
String nameOf(Object* o) {
    auto* c = dynamic_cast<UIComponent*>(o);
    return c ? c->get_name() : String("(not a component)");
}

// References to the one element of the group or the manager.
int firstElementRefs(Ref<Group>& group, Ref<SystemManager>& sm) {
    Group* holder = group->get_numChildren() > 0 ? group.get() : static_cast<Group*>(sm.get());
    return holder->getChildAt(0)->refCount();
}

const RemovalCase kRemovals[] = {
    {"Group::removeElementAt",
     [](Ref<Group>& g, Ref<SystemManager>&, Fill& fill, Take& take) {
         fill = [&g](const String& n) { g->addElement(named(n).get()); };
         take = [&g] {
             auto r = g->removeElementAt(0);
             return Ref<Object>(dynamic_cast<Object*>(&*r));
         };
     }},
    {"Group::removeElement with a plain pointer",
     [](Ref<Group>& g, Ref<SystemManager>&, Fill& fill, Take& take) {
         fill = [&g](const String& n) { g->addElement(named(n).get()); };
         take = [&g] {
             auto* plain = dynamic_cast<IVisualElement*>(g->getChildAt(0));
             auto r = g->removeElement(plain);
             return Ref<Object>(dynamic_cast<Object*>(&*r));
         };
     }},
    {"Group removeElementAt by name",
     [](Ref<Group>& g, Ref<SystemManager>&, Fill& fill, Take& take) {
         fill = [&g](const String& n) { g->addElement(named(n).get()); };
         take = [&g] { return Ref<Object>(g->callMethod("removeElementAt", {Dynamic(0)}).asObject()); };
     }},
    {"SystemManager::removeElementAt",
     [](Ref<Group>&, Ref<SystemManager>& sm, Fill& fill, Take& take) {
         fill = [&sm](const String& n) { sm->addElement(named(n).get()); };
         take = [&sm] {
             auto r = sm->removeElementAt(0);
             return Ref<Object>(dynamic_cast<Object*>(&*r));
         };
     }},
    {"SystemContainer::removeElementAt",
     [](Ref<Group>&, Ref<SystemManager>& sm, Fill& fill, Take& take) {
         fill = [&sm](const String& n) { sm->get_popUpContainer()->addElement(named(n).get()); };
         take = [&sm] {
             auto r = sm->get_popUpContainer()->removeElementAt(0);
             return Ref<Object>(dynamic_cast<Object*>(&*r));
         };
     }},
    {"SystemContainer::removeElement with a plain pointer",
     [](Ref<Group>&, Ref<SystemManager>& sm, Fill& fill, Take& take) {
         fill = [&sm](const String& n) { sm->get_toolTipContainer()->addElement(named(n).get()); };
         take = [&sm] {
             auto* plain = dynamic_cast<IVisualElement*>(sm->getChildAt(0));
             auto r = sm->get_toolTipContainer()->removeElement(plain);
             return Ref<Object>(dynamic_cast<Object*>(&*r));
         };
     }},
    {"SystemContainer removeElementAt by name",
     [](Ref<Group>&, Ref<SystemManager>& sm, Fill& fill, Take& take) {
         fill = [&sm](const String& n) { sm->get_popUpContainer()->addElement(named(n).get()); };
         take = [&sm] {
             Object* layer = dynamic_cast<Object*>(sm->get_popUpContainer());
             return Ref<Object>(layer->callMethod("removeElementAt", {Dynamic(0)}).asObject());
         };
     }},
};
}  // namespace

class ElementOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(ElementOwnershipTest, ARemovedElementOutlivesTheContainerThatWasItsOnlyOwner) {
    for (const RemovalCase& c : kRemovals) {
        SCOPED_TRACE(c.what);
        Ref<Group> group = make<Group>();
        Ref<SystemManager> sm = make<SystemManager>();
        Fill fill;
        Take take;
        c.setUp(group, sm, fill, take);
        fill("only");
        // The layout manager lets go of what it validated: the container is the only owner.
        settleLayout();
        ASSERT_EQ(firstElementRefs(group, sm), 2);  // its element list and its display list
        Ref<Object> answer = take();
        ASSERT_TRUE(answer);
        EXPECT_EQ(nameOf(answer.get()), "only");
        // The caller's reference is now the last one: dropping it frees the element.
        EXPECT_EQ(answer->refCount(), 1);
        WeakRef<Object> watch(answer.get());
        answer = nullptr;
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(ElementOwnershipTest, AGroupTakesAnElementWhoseOldGroupWasItsOnlyOwner) {
    auto from = make<Group>();
    auto to = make<Group>();
    from->addElement(named("moved"));
    to->addElement(from->getElementAt(0));
    EXPECT_EQ(from->get_numElements(), 0);
    ASSERT_EQ(to->get_numElements(), 1);
    EXPECT_EQ(nameOf(to->getElementAt(0).object()), "moved");
}

// The owner and the system manager are weak links; what the getters answer is the caller's.
TEST_F(ElementOwnershipTest, OwnerAndSystemManagerGettersAnswerLiveObjects) {
    auto element = named("element");
    {
        auto owner = named("owner");
        element->ownerChanged(owner.get());
        auto got = element->get_owner();
        owner = nullptr;
        EXPECT_EQ(nameOf(&*got), "owner");
    }
    // The owner gone, the link reads as the display parent (none here).
    EXPECT_FALSE(element->get_owner());

    auto sm = make<SystemManager>();
    sm->set_name("manager");
    sm->addElement(element.get());
    auto got = element->get_systemManager();
    sm->removeElement(element.get());
    sm = nullptr;
    EXPECT_EQ(nameOf(&*got), "manager");
    got = nullptr;
    // The cached link has gone with the manager.
    EXPECT_FALSE(element->get_systemManager());
}
