/*
 * Checks DebugUtil through the class registry, so names, conversions and setter results are tested
 * as a by-name caller sees them. Values go in with setStatic or callStatic and are read back
 * through the typed statics. The cases share those statics, so the switch test sets _isDevelopment
 * back to null when it ends. The last test captures trace output instead of reading a value.
 */
#include <gtest/gtest.h>

#include "moduleloader/DebugUtil.h"
#include "runtime/ClassInfo.h"
#include "compat/avatar/SupportTestUtil.h"

using supporttest::TraceCapture;

namespace {
ClassInfo* debugUtil() { return ClassRegistry::find("com.quenby.lumivo.moduleloader.DebugUtil"); }

// What the updater's local web-configuration step reads under the switch.
String webConfigPath() {
    // The switch is read on each call, so a changed field shows in the next path.
    return String("./assets/") + (debugUtil()->getStatic("IsDevelopment").toBool() ? "webConfig-test.xml" : "webConfig.xml");
}
}  // namespace

TEST(DebugUtilTest, DevelopmentSwitchIsTurnedOnOnlyThroughTheField) {
    struct Case {
        Dynamic written;  // into _isDevelopment by name
        bool development;
        const char* webConfig;
    } cases[] = {
        {Dynamic(), false, "./assets/webConfig.xml"},
        {Dynamic(true), true, "./assets/webConfig-test.xml"},
        {Dynamic(false), false, "./assets/webConfig.xml"},
        {Dynamic("false"), false, "./assets/webConfig.xml"},
        {Dynamic(1), true, "./assets/webConfig-test.xml"},
    };
    // Each row writes before it reads, so no row depends on the one before. A null counts as off,
    // the text "false" as false, and the number 1 as true.
    for (auto& c : cases) {
        SCOPED_TRACE(c.written.toString());
        debugUtil()->setStatic("_isDevelopment", c.written);
        EXPECT_EQ(DebugUtil::get_IsDevelopment(), c.development);
        EXPECT_EQ(webConfigPath(), c.webConfig);
    }
    // Writing the property leaves the switch as it was.
    debugUtil()->setStatic("_isDevelopment", Dynamic());
    // The field is null here, so a property write that got through would turn the switch on.
    debugUtil()->setStatic("IsDevelopment", Dynamic(true));
    EXPECT_FALSE(DebugUtil::get_IsDevelopment());
    EXPECT_TRUE(DebugUtil::_isDevelopment.isNull());
    debugUtil()->setStatic("_isDevelopment", Dynamic(true));
    // The setter is given false but must answer true, which is what the field holds.
    EXPECT_TRUE(debugUtil()->callStatic("set_IsDevelopment", {Dynamic(false)}).toBool());
    EXPECT_TRUE(DebugUtil::get_IsDevelopment());
    debugUtil()->setStatic("_isDevelopment", Dynamic());
}

TEST(DebugUtilTest, PlatformFlagsAreConstants) {
    // False differs from what isPCPlatform and isVeln report, so a write that took hold would show
    // below.
    for (const char* flag : {"isNewAPI", "isPCPlatform", "isVeln"}) debugUtil()->setStatic(flag, Dynamic(false));
    EXPECT_FALSE(debugUtil()->getStatic("isNewAPI").toBool());
    EXPECT_TRUE(debugUtil()->getStatic("isPCPlatform").toBool());
    EXPECT_TRUE(debugUtil()->getStatic("isVeln").toBool());
    // The backing field is still false while the property reads true, so the two are separate.
    EXPECT_FALSE(DebugUtil::_ajc_isVeln);
    // The number 2 arrives as true, both in the answer and in the field.
    EXPECT_TRUE(debugUtil()->callStatic("set_isVeln", {Dynamic(2)}).toBool());
    EXPECT_TRUE(DebugUtil::_ajc_isVeln);
    EXPECT_TRUE(debugUtil()->callStatic("set_isNewAPI", {Dynamic(true)}).toBool());
    // Only the first eleven names and their order are fixed; resize drops later ones, and a
    // shorter list would be padded with empty names and fail.
    std::vector<String> first11(supporttest::staticNames("com.quenby.lumivo.moduleloader.DebugUtil"));
    first11.resize(11);
    EXPECT_EQ(first11, (std::vector<String>{"_isDevelopment", "_ajc_isVeln", "get_isVeln", "set_isVeln", "get_isNewAPI",
                                            "set_isNewAPI", "get_isPCPlatform", "set_isPCPlatform", "set_IsDevelopment",
                                            "get_IsDevelopment", "console"}));
}

TEST(DebugUtilTest, ConsoleTracesOneLine) {
    for (const char* message : {"", "插件加载完成 ok"}) {
        // A new capture for each message keeps the expected list at exactly one line, also for the
        // empty message.
        TraceCapture capture;
        debugUtil()->callStatic("console", {Dynamic(message)});
        EXPECT_EQ(TraceCapture::lines(), std::vector<String>{"moduleloader/DebugUtil:115: " + String(message)});
    }
}
