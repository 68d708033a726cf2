// A motion path made by class path as an application makes it: its property reads null
// until given one, and its values take their defaults.
#include "EffectsTestSupport.h"
#include "runtime/ClassInfo.h"
#include "ui/effects/animation/MotionPath.h"

class MotionPathTest : public EngineTest {};

TEST_F(MotionPathTest, ByClassPathThePropertyIsNullUntilGiven) {
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.effects.animation.MotionPath");
    ASSERT_NE(cls, nullptr);
    struct Case {
        const char* what;
        DynArgs args;
        Dynamic property;
        double from, to;
    } cases[] = {
        {"no arguments", {}, Dynamic(), 0, 1},
        {"a name", {Dynamic("x")}, Dynamic("x"), 0, 1},
        {"an empty name", {Dynamic("")}, Dynamic(""), 0, 1},
        {"null and a start", {Dynamic(), Dynamic(2.0)}, Dynamic(), 2, 1},
        {"all three", {Dynamic("w"), Dynamic(2.0), Dynamic(3.0)}, Dynamic("w"), 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Object> path = cls->create(c.args);
        EXPECT_EQ(path->getField("property"), c.property);
        EXPECT_EQ(path->getField("_property"), c.property);
        EXPECT_EQ(path->callMethod("get_property", {}), c.property);
        EXPECT_EQ(path->getField("valueFrom").toNumber(), c.from);
        EXPECT_EQ(path->getField("valueTo").toNumber(), c.to);
        // The setter stores the value as it is and answers it, null included.
        EXPECT_EQ(path->callMethod("set_property", {Dynamic("y")}), Dynamic("y"));
        EXPECT_EQ(path->getField("property"), Dynamic("y"));
        path->setField("property", Dynamic());
        EXPECT_TRUE(path->getField("property").isNull());
    }
    EXPECT_FALSE(make<MotionPath>()->get_property().has_value());
}

TEST_F(MotionPathTest, APathWithoutAPropertyWritesTheFieldANullKeyNames) {
    auto anim = make<Animation>();
    anim->set_easer(nullptr);
    anim->get_motionPaths()->items.emplace_back(make<MotionPath>(std::nullopt, 4, 8));
    anim->set_duration(0);
    anim->play();
    EXPECT_EQ(anim->get_currentValue()->getField("null").toNumber(), 8);
}
