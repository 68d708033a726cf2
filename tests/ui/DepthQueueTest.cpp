/*
 * Checks a queue that hands out components by nest level, lowest first with shift and highest
 * first with pop, and that can limit the search to one component's subtree.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "ui/managers/layoutClass/DepthQueue.h"

static Ref<UIComponent> at(int level) {
    auto c = make<UIComponent>();
    // The level is set by hand, so ordering can be tested without building a display tree.
    c->set_nestLevel(level);
    return c;
}

TEST(DepthQueueTest, ShiftAndPopByLevel) {
    auto a = at(2), b = at(5);
    auto q = make<DepthQueue>();
    q->insert(b.get());
    // Inserted after the deeper one, so the order that comes out is due to the level and not to
    // insertion.
    q->insert(a.get());
    EXPECT_EQ(q->shift().get(), a.get());
    EXPECT_EQ(q->shift().get(), b.get());
    EXPECT_FALSE(q->shift());
    EXPECT_TRUE(q->isEmpty());
    q->insert(a.get());
    q->insert(b.get());
    EXPECT_EQ(q->pop().get(), b.get());
    EXPECT_EQ(q->pop().get(), a.get());
    EXPECT_FALSE(q->pop());
}

TEST(DepthQueueTest, DuplicateInsertAndStaleRemove) {
    auto a = at(3);
    auto q = make<DepthQueue>();
    q->insert(a.get());
    q->insert(a.get());
    // Bins are indexed by level, and a second insert of the same component adds nothing.
    EXPECT_EQ(q->depthBins[3]->length, 1);
    // A level change since insertion: remove without a level misses, shift still finds it.
    a->set_nestLevel(4);
    // The search goes to bin 4, the current level, while the component still lies in bin 3.
    EXPECT_FALSE(q->remove(a.get()));
    EXPECT_EQ(q->shift().get(), a.get());
    EXPECT_TRUE(q->isEmpty());
    // Reachable by name.
    Dynamic byName = Dynamic(q).callMethod("isEmpty", {});
    EXPECT_TRUE(byName.toBool());
}

TEST(DepthQueueTest, SubtreeRemovalStaysInsideTheTarget) {
    auto root = make<UIComponent>(), child = make<UIComponent>(), grand = make<UIComponent>();
    auto stranger = make<UIComponent>();
    root->addChild(child.get());
    child->addChild(grand.get());
    // Has a level but no parent link to root, so belonging to the subtree has to decide, not the
    // level.
    stranger->set_nestLevel(2);
    auto q = make<DepthQueue>();
    for (UIComponent* c : {root.get(), child.get(), grand.get(), stranger.get()}) q->insert(c);
    // Deepest member of child's subtree: grand, then child itself, then nothing.
    EXPECT_EQ(q->removeLargestChild(child.get()).get(), grand.get());
    EXPECT_EQ(q->removeLargestChild(child.get()).get(), child.get());
    EXPECT_FALSE(q->removeLargestChild(child.get()));
    // The target counts as a member of its own subtree; root is the last one left in it.
    EXPECT_EQ(q->removeSmallestChild(root.get()).get(), root.get());
    EXPECT_FALSE(q->removeSmallestChild(root.get()));  // the stranger is outside
    EXPECT_EQ(q->shift().get(), stranger.get());
}
