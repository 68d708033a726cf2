/*
 * Exercises a keyed map that spreads its values over shared groups, and a pool that hands stored
 * objects back. In the map, keyDic leads from a key to a group, and the group is a Dictionary that
 * holds the values, so a lookup needs both halves. Several tests therefore compare group identity
 * through keyDic as well as the results of get.
 */
#include <gtest/gtest.h>
#include "runtime/ClassBuilder.h"
#include "ui/display/Recycler.h"
#include "ui/display/SharedMap.h"

namespace {
Dynamic obj() { return Dynamic(make<Object>()); }
}  // namespace

TEST(SharedMap, GroupsFillUpToTheirSize) {
    struct Case {
        int asked, used;
    };
    // Sizes below 1 come out as 1, so a group can hold at least one value.
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{2, 2}, Case{200, 200}})
        EXPECT_EQ(make<SharedMap>(c.asked)->groupSize, c.used) << c.asked;
    auto m = make<SharedMap>(2);
    Dynamic a = obj(), b = obj(), c = obj();
    m->set("a", a);
    m->set("b", b);
    m->set("c", c);
    // With size 2, "a" and "b" fill the first group and "c" opens a second.
    Dynamic ga = m->keyDic->map.get("a"), gb = m->keyDic->map.get("b"), gc = m->keyDic->map.get("c");
    EXPECT_EQ(ga.asObject(), gb.asObject());
    EXPECT_NE(ga.asObject(), gc.asObject());
    EXPECT_EQ(m->totalKeys, 3);
    EXPECT_EQ(m->get("a"), a);
    EXPECT_EQ(m->get("c"), c);
    std::vector<String> keys;
    Ref<VectorObject> listed = m->get_keys();
    for (const Dynamic& k : listed->items) keys.push_back(k.asString());
    EXPECT_EQ(keys, (std::vector<String>{"a", "b", "c"}));
    EXPECT_EQ(m->get_values()->length(), 3);
}

TEST(SharedMap, SameValueUnderTwoKeysAndResetting) {
    auto m = make<SharedMap>(10);
    Dynamic v = obj(), w = obj();
    m->set("k", v);
    Object* group = m->keyDic->map.get("k").asObject();
    m->set("k", v);  // the value it has: same group
    EXPECT_EQ(m->keyDic->map.get("k").asObject(), group);
    EXPECT_EQ(m->get("k"), v);
    m->set("j", v);  // already in the group under "k": a new group
    EXPECT_NE(m->keyDic->map.get("j").asObject(), group);
    EXPECT_EQ(m->get("j"), v);
    EXPECT_EQ(m->get("k"), v);
    // Replacing the value under "k" must not disturb "j", which still refers to v.
    m->set("k", w);
    EXPECT_EQ(m->get("k"), w);
    EXPECT_EQ(m->get("j"), v);
}

TEST(SharedMap, RemoveHasAndMissingKeys) {
    auto m = make<SharedMap>();
    Dynamic v = obj();
    m->set("x", v);
    EXPECT_TRUE(m->has("x"));
    EXPECT_TRUE(m->remove("x"));
    EXPECT_TRUE(m->get("x").isNull());
    EXPECT_FALSE(m->has("x"));
    EXPECT_EQ(m->get_keys()->length(), 0);
    EXPECT_FALSE(m->remove("x"));
    // The size is taken first to prove that reading a missing key adds no entry.
    size_t before = m->keyDic->map.size();
    EXPECT_TRUE(m->get("never").isNull());
    EXPECT_EQ(m->keyDic->map.size(), before);
    // A key whose value left its group is dropped by refresh.
    m->set("y", v);
    Dynamic g = m->keyDic->map.get("y");
    g.as<Dictionary>()->remove(v);
    EXPECT_TRUE(m->keyDic->map.has("y"));
    m->refresh();
    EXPECT_FALSE(m->keyDic->map.has("y"));
}

TEST(SharedMap, ReachableByName) {
    Ref<Object> m = ClassRegistry::find("org.zavevuzo.kivUtils.SharedMap")->create({Dynamic(3)});
    EXPECT_EQ(m->getField("groupSize").toInt(), 3);
    m->callMethod("set", {Dynamic("n"), obj()});
    EXPECT_EQ(m->getField("keys").as<VectorObject>()->length(), 1);
    // Without an argument the group size is 200.
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUtils.SharedMap")->create({})->getField("groupSize").toInt(), 200);
}

TEST(Recycler, PoolsEachObjectOnce) {
    auto r = make<Recycler>();
    EXPECT_TRUE(r->get().isNull());
    Dynamic a = obj(), b = obj();
    r->push(a);
    // The second push of a must be ignored; otherwise the second get below would return a instead
    // of b.
    r->push(a);
    r->push(b);
    Dynamic first = r->get(), second = r->get();
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_TRUE(r->get().isNull());
    r->push(a);
    r->reset();
    EXPECT_TRUE(r->get().isNull());
    EXPECT_TRUE(ClassRegistry::find("org.zavevuzo.kivUtils.Recycler")->create({})->getField("cache").isObject());
}
