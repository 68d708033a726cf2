/*
 * Checks the static rule tables behind Injector: a class or a value is registered under a key,
 * getInstance resolves the key, and the first successful resolution of a class rule turns it into
 * a value rule. Two small registered classes serve as targets, one counting its constructions and
 * one whose constructor can throw, while an interface serves as a key. The tables, the counter and
 * the throw flag are static, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/Injector.h"

namespace {
class InjService : public Object {
    RT_CLASS(InjService)
public:
    InjService() { ++built; }
    static int built;
};
int InjService::built = 0;

class InjFailing : public Object {
    RT_CLASS(InjFailing)
public:
    InjFailing() {
        // The flag is read on each construction, so one test can see the same class rule fail
        // first and then succeed.
        if (failNext) throwFault("boom");
    }
    static bool failNext;
};
bool InjFailing::failNext = true;

class IInjKey {
    RT_INTERFACE(IInjKey)
};
}  // namespace

RT_REGISTER_CLASS(InjService, "test.inj.InjService", Object) {}
RT_REGISTER_CLASS(InjFailing, "test.inj.InjFailing", Object) {}
RT_REGISTER_INTERFACE(IInjKey, "test.inj.IInjKey");

class InjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null value drops the table of the previous test. The getters are still expected to
        // give a usable, empty dictionary afterwards.
        Injector::set_mapClassDic(Dynamic());
        Injector::set_mapValueDic(Dynamic());
        InjService::built = 0;
        InjFailing::failNext = true;
    }
};

TEST_F(InjectorTest, ClassRuleBuildsOneInstanceAndBecomesValueRule) {
    Injector::mapClass(Dynamic(IInjKey::staticClass()), Dynamic(InjService::staticClass()));
    Dynamic a = Injector::getInstance(Dynamic(IInjKey::staticClass()));
    // The text is the registered name of the interface and the rule name is the default one, so
    // both lookups must end at the same key.
    Dynamic b = Injector::getInstance(Dynamic("test.inj.IInjKey"), "");
    ASSERT_NE(a.as<InjService>(), nullptr);
    EXPECT_EQ(a.asObject(), b.asObject());
    EXPECT_EQ(InjService::built, 1);
    // A stored key is the key text, a '#' and the rule name, so an unnamed rule ends in '#'.
    EXPECT_FALSE(Injector::get_mapClassDic()->map.has("test.inj.IInjKey#"));
    EXPECT_TRUE(Injector::hasMapRule(Dynamic(IInjKey::staticClass())));
}

TEST_F(InjectorTest, ValueWinsOverClassAndNamesSeparateRules) {
    auto value = make<InjService>();
    Injector::mapValue(Dynamic(IInjKey::staticClass()), Dynamic(value));
    Injector::mapClass(Dynamic(IInjKey::staticClass()), Dynamic(InjService::staticClass()));
    // The make call above already raised the counter to 1; from zero it counts just what the
    // injector builds.
    InjService::built = 0;
    EXPECT_EQ(Injector::getInstance(Dynamic(IInjKey::staticClass())).asObject(), value.get());
    EXPECT_EQ(InjService::built, 0);
    EXPECT_FALSE(Injector::hasMapRule(Dynamic(IInjKey::staticClass()), "other"));
    // An instance key is its class's key.
    EXPECT_EQ(Injector::getKey(Dynamic(value)), "test.inj.InjService");
    EXPECT_EQ(Injector::getKey(Dynamic("any text")), "any text");
}

TEST_F(InjectorTest, FalsyValuesCountAsAbsent) {
    const Dynamic falsy[] = {Dynamic(false), Dynamic(0), Dynamic(), Dynamic("false"), Dynamic(NAN)};
    for (const Dynamic& v : falsy) {
        Injector::mapValue(Dynamic("k"), v);
        EXPECT_FALSE(Injector::hasMapRule(Dynamic("k"))) << v.toString();
        EXPECT_THROW(Injector::getInstance(Dynamic("k")), DynamicException);
    }
    // A class rule left behind is used once the value is falsy.
    Injector::mapClass(Dynamic("k"), Dynamic(InjService::staticClass()));
    EXPECT_NE(Injector::getInstance(Dynamic("k")).as<InjService>(), nullptr);
}

TEST_F(InjectorTest, MissingRuleThrowsKitErrorNamingTheKey) {
    try {
        Injector::getInstance(Dynamic("org.zavevuzo.kivUI.managers.IFocusManager"));
        FAIL();
    } catch (const DynamicException& e) {
        Error* err = asError(e.value());
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->message,
                  "调用了未配置的注入规则！Class#named:org.zavevuzo.kivUI.managers.IFocusManager#。 "
                  "请先在项目初始化里配置指定的注入规则，再调用对应单例。");
    }
    // A failed lookup must not leave an entry for the missing key.
    EXPECT_EQ(Injector::get_mapValueDic()->map.size(), 0u);
}

TEST_F(InjectorTest, FailingConstructorKeepsTheClassRule) {
    Injector::mapClass(Dynamic("svc"), Dynamic(InjFailing::staticClass()));
    EXPECT_THROW(Injector::getInstance(Dynamic("svc")), DynamicException);
    // The class rule may go only after construction has succeeded, or the retry below would find
    // no rule.
    EXPECT_TRUE(Injector::get_mapClassDic()->map.has("svc#"));
    InjFailing::failNext = false;
    EXPECT_NE(Injector::getInstance(Dynamic("svc")).as<InjFailing>(), nullptr);
}

TEST_F(InjectorTest, ReachableByName) {
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivCore.Injector");
    ASSERT_NE(c, nullptr);
    std::vector<String> names;
    for (auto& s : c->statics()) names.push_back(s.name);
    std::vector<String> order = {"_ajc_mapClassDic", "get_mapClassDic", "set_mapClassDic", "mapClass", "getKey",
                                 "_ajc_mapValueDic", "get_mapValueDic", "set_mapValueDic", "mapValue",
                                 "hasMapRule", "getInstance"};
    ASSERT_GE(names.size(), order.size());
    // Just the leading names are compared, so more statics may follow, but the order of these is
    // fixed.
    EXPECT_EQ(std::vector<String>(names.begin(), names.begin() + order.size()), order);
    c->callStatic("mapValue", {Dynamic("byName"), Dynamic(5)});
    EXPECT_EQ(c->callStatic("getInstance", {Dynamic("byName")}).toInt(), 5);
    EXPECT_TRUE(c->callStatic("hasMapRule", {Dynamic("byName"), Dynamic()}).toBool());  // null name is ""
}
