/*
 * Checks small UI helpers by comparing results with fixed values: hex text, a CRC, lists of skin
 * parts, theme lookups, a dispatcher that builds its inner part late, and constants. Several
 * checks go through the runtime's class records by name as well as through direct C++ calls, so
 * both routes must agree. The two host classes are registered with their fields and skin parts
 * before the tests use them. Where sharing or late creation matters, the tests compare object
 * identity and not just content.
 */
#include <gtest/gtest.h>
#include "kit/utils/ByteArray.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Deflate.h"
#include "ui/core/CRC32Util.h"
#include "ui/core/GraphicsUtil.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/OnDemandEventDispatcher.h"
#include "ui/core/PopUpPosition.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/Theme.h"

namespace {
// Mixes a null part, a filled part, an undeclared object field and plain values, so a part list
// built from current values or field types would differ from the declared one.
class SkinHost : public Object {
    RT_CLASS(SkinHost)
public:
    double width = 1;
    Ref<Object> thumb;          // null until attached: a skin part
    Ref<Theme> track = make<Theme>();  // a skin part that already holds a value
    Ref<Object> helper;         // an object field, but no part
    String label = "x";
    int count = 0;
};
class DerivedSkinHost : public SkinHost {
    RT_CLASS(DerivedSkinHost)
public:
    Ref<Object> bar;
};
}  // namespace
RT_REGISTER_CLASS(SkinHost, "test.skin.SkinHost", Object) {
    b.field("width", &SkinHost::width);
    b.field("thumb", &SkinHost::thumb);
    b.field("track", &SkinHost::track);
    b.field("helper", &SkinHost::helper);
    b.field("label", &SkinHost::label);
    b.field("count", &SkinHost::count);
    // The order given here is the order the list comes back in: thumb at index 0, track at index
    // 1.
    SkinPartUtil::declareSkinParts(b.info(), {"thumb", "track"});
}
RT_REGISTER_CLASS(DerivedSkinHost, "test.skin.DerivedSkinHost", SkinHost) {
    b.field("bar", &DerivedSkinHost::bar);
    // Names only the part this class adds; thumb and track come from the base's declaration, which
    // makes three in all.
    SkinPartUtil::declareSkinParts(b.info(), {"bar"});
}

TEST(GraphicsUtilHex, Table) {
    struct Case { double v; int digits; const char* text; };
    // The digit count is a minimum width: 255 with 4 is padded to 00ff, while 4096 with 2 keeps
    // all of 1000. Zero still gives one digit when 0 are asked for.
    const Case cases[] = {{255, 4, "00ff"}, {4096, 2, "1000"}, {0, 0, "0"}, {10, 1, "a"}, {0xABCDEF, 6, "abcdef"}};
    for (const Case& c : cases) EXPECT_EQ(GraphicsUtil::getHex(c.v, c.digits), c.text) << c.v;
    EXPECT_EQ(GraphicsUtil::getColorHex24(255, 128, 0), "#ff8000");
    EXPECT_EQ(GraphicsUtil::getColorHex24(0, 0, 0), "#000000");
    EXPECT_EQ(GraphicsUtil::staticClass()->callStatic("getHex", {Dynamic(15)}).toString(), "f");  // digits omitted
}

TEST(CRC32UtilTest, MatchesTheLibraryCrcOverItsOwnTable) {
    auto empty = make<ByteArray>();
    EXPECT_EQ(CRC32Util::getCRC32(empty.get()), 0u);
    const String texts[] = {"a", "123456789", String(1000, 'z')};
    for (const String& t : texts) {
        auto bytes = ByteArray::fromString(t);
        // The reference value comes from a separate routine over the same bytes, so an error in
        // the helper's own table would show as a mismatch.
        uint32_t expected = Deflate::crc32(0, reinterpret_cast<const uint8_t*>(t.data()), t.size());
        EXPECT_EQ(CRC32Util::getCRC32(bytes.get()), expected);
    }
    EXPECT_EQ(CRC32Util::makeCrcTable()->length(), 256);
    // Each makeCrcTable call builds a new array, whereas get_crcTable hands out one shared array,
    // so changing the latter would affect later readers.
    EXPECT_NE(CRC32Util::makeCrcTable().get(), CRC32Util::get_crcTable().get());
    EXPECT_EQ(CRC32Util::get_crcTable().get(), CRC32Util::get_crcTable().get());
}

TEST(SkinPartUtilTest, ListsDeclaredPartsBaseFirstOncePerClass) {
    auto a = make<SkinHost>();
    auto b = make<SkinHost>();
    Ref<VectorObject> parts = SkinPartUtil::getSkinParts(a.get());
    ASSERT_EQ(parts->length(), 2);  // "helper" holds objects but was not declared
    EXPECT_EQ(parts->items[0].toString(), "thumb");
    EXPECT_EQ(parts->items[1].toString(), "track");
    // Two instances get the very same list object, so a caller must not modify it for one instance
    // alone.
    EXPECT_EQ(SkinPartUtil::getSkinParts(b.get()).get(), parts.get());
    auto d = make<DerivedSkinHost>();
    Ref<VectorObject> derived = SkinPartUtil::getSkinParts(d.get());
    ASSERT_EQ(derived->length(), 3);
    EXPECT_EQ(derived->items[0].toString(), "thumb");
    EXPECT_EQ(derived->items[2].toString(), "bar");
    EXPECT_EQ(SkinPartUtil::get_basicTypes()->length(), 6);
}

TEST(ThemeTest, KeysFromClassInstanceOrText) {
    auto theme = make<Theme>();
    EXPECT_TRUE(theme->getSkinName(Dynamic("x")).isNull());
    EXPECT_FALSE(theme->skinNameDic);  // a read creates nothing
    // The key is given as a class name in text; the class itself and an instance of it must then
    // lead to the same entry.
    theme->mapSkin(Dynamic("org.zavevuzo.kivUI.core.Theme"), Dynamic(1));
    EXPECT_EQ(theme->getSkinName(Dynamic(Theme::staticClass())).toInt(), 1);
    EXPECT_EQ(theme->getSkinName(Dynamic(theme)).toInt(), 1);
    theme->callMethod("mapSkin", {Dynamic(theme), Dynamic(2), Dynamic()});  // null part = ""
    EXPECT_EQ(theme->getSkinName(Dynamic(Theme::staticClass()), "").toInt(), 2);
    // A named part has its own entry and does not fall back to the value stored for the empty
    // part.
    EXPECT_TRUE(theme->getSkinName(Dynamic(Theme::staticClass()), "part").isNull());
}

TEST(OnDemandEventDispatcherTest, CreatesInnerDispatcherOnFirstListener) {
    auto d = make<OnDemandEventDispatcher>();
    EXPECT_TRUE(d->dispatchEvent(make<Event>("x")));
    EXPECT_FALSE(d->hasEventListener("x"));
    EXPECT_FALSE(d->willTrigger("x"));
    Ref<Function> fn = closure([](const DynArgs&) { return Dynamic(); });
    // Removing a listener that was never added must not create the inner dispatcher either.
    d->removeEventListener("x", fn);
    EXPECT_TRUE(d->getField("_dispatcher").isNull());
    Object* seenTarget = nullptr;
    Ref<Function> l = closure([&](const DynArgs& a) {
        seenTarget = a[0].as<Event>()->target.get();
        return Dynamic();
    });
    d->addEventListener("x", l);
    ASSERT_FALSE(d->getField("_dispatcher").isNull());
    d->dispatchEvent(make<Event>("x"));
    // Listeners sit on the inner dispatcher, yet the event must name the outer object as its
    // target.
    EXPECT_EQ(seenTarget, d.get());
    d->removeEventListener("x", l);
    EXPECT_FALSE(d->hasEventListener("x"));
    // Once created, the inner dispatcher stays, even with no listeners left.
    EXPECT_FALSE(d->getField("_dispatcher").isNull());
}

// The inner dispatcher, reached by name and kept past its owner, reports itself.
TEST(OnDemandEventDispatcherTest, InnerDispatcherKeptPastItsOwnerReportsItself) {
    auto d = make<OnDemandEventDispatcher>();
    Ref<Object> seen;
    d->addEventListener("x", closure([&](const DynArgs& a) {
        seen = a[0].as<Event>()->target;
        return Dynamic();
    }));
    // This reference keeps the inner dispatcher alive when the owner is released below, leaving it
    // without an outer object to report as target.
    Ref<Object> inner(d->getField("_dispatcher").asObject());
    ASSERT_TRUE(inner);
    d = nullptr;
    inner->callMethod("dispatchEvent", {Dynamic(make<Event>("x"))});
    EXPECT_EQ(seen.get(), inner.get());
}

TEST(FrameworkConstants, Values) {
    EXPECT_EQ(PopUpPosition::RIGHT_TOP, "right_above");
    // Only the difference counts, so the counter's starting value does not matter: the first read
    // adds one and the read by name adds none.
    int before = NavigationUnit::platformReads;
    EXPECT_EQ(NavigationUnit::get_DOWN(), 40);
    EXPECT_EQ(NavigationUnit::staticClass()->getStatic("DOWN").toInt(), 40);
    EXPECT_EQ(NavigationUnit::platformReads, before + 1);  // the second read copies nothing
    const int keys[] = {NavigationUnit::get_HOME(), NavigationUnit::get_END(), NavigationUnit::get_UP(),
                        NavigationUnit::get_DOWN(), NavigationUnit::get_LEFT(), NavigationUnit::get_RIGHT(),
                        NavigationUnit::get_PAGE_UP(), NavigationUnit::get_PAGE_DOWN()};
    // The two page codes defined by the class itself must not collide with a key code obtained
    // from the platform.
    for (int k : keys) {
        EXPECT_NE(k, NavigationUnit::PAGE_LEFT);
        EXPECT_NE(k, NavigationUnit::PAGE_RIGHT);
    }
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.ZaveVuzoConst")->getStatic("DEFAULT_FONT").toString(), "宋体");
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivCore.Vu_reduvovu")->getStatic("vu_reduvovu").toString().size(), 40u);
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.components.ProgressBarDirection")->getStatic("BOTTOM_TO_TOP").toString(),
              "bottomToTop");
}
