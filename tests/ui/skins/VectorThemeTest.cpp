// The vector theme's table: control class paths to skin classes under the empty name,
// reached by a new theme, by name and through the injector rule the application installs.
#include <gtest/gtest.h>
#include "tests/ui/UiTestStage.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/Function.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/core/Injector.h"
#include "ui/managers/AppContainer.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/ButtonSkin.h"
#include "ui/skins/vector/CheckBoxSkin.h"
#include "ui/skins/vector/RadioButtonSkin.h"
#include "ui/skins/vector/TabBarButtonSkin.h"
#include "ui/skins/vector/ToggleButtonSkin.h"

namespace {
// Checks a theme that turns a control's class path into a skin class, using one expected table for
// the direct lookups and for real controls. The lookup tests read a theme just after it is made,
// then again after entries were overwritten and the theme applied a second time. Two further tests
// start from an application container: one asks the injector for its theme, the other puts a
// control of each row on the stage and looks at the skin it ends up wearing. The stage is shared
// state, cleared before and after each test.
class VectorThemeTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

// Row order matters as well as content, since one test compares the theme's keys with these rows
// by index. A new mapping in the theme therefore needs its row at the same position. Both columns
// are registry paths, and the application test creates a control from each key, so a key must name
// a skinnable component.
const struct {
    const char* key;
    const char* skinPath;
} kMapped[] = {
    {"org.zavevuzo.kivUI.components.Alert", "org.zavevuzo.kivUI.skins.vector.AlertSkin"},
    {"org.zavevuzo.kivUI.components.Button", "org.zavevuzo.kivUI.skins.vector.ButtonSkin"},
    {"org.zavevuzo.kivUI.components.CheckBox", "org.zavevuzo.kivUI.skins.vector.CheckBoxSkin"},
    {"org.zavevuzo.kivUI.components.ComboBox", "org.zavevuzo.kivUI.skins.vector.ComboBoxSkin"},
    {"org.zavevuzo.kivUI.components.DropDownList", "org.zavevuzo.kivUI.skins.vector.DropDownListSkin"},
    {"org.zavevuzo.kivUI.components.HScrollBar", "org.zavevuzo.kivUI.skins.vector.HScrollBarSkin"},
    {"org.zavevuzo.kivUI.components.HSlider", "org.zavevuzo.kivUI.skins.vector.HSliderSkin"},
    {"org.zavevuzo.kivUI.components.List", "org.zavevuzo.kivUI.skins.vector.ListSkin"},
    {"org.zavevuzo.kivUI.components.PageNavigator", "org.zavevuzo.kivUI.skins.vector.PageNavigatorSkin"},
    {"org.zavevuzo.kivUI.components.Panel", "org.zavevuzo.kivUI.skins.vector.PanelSkin"},
    {"org.zavevuzo.kivUI.components.ProgressBar", "org.zavevuzo.kivUI.skins.vector.ProgressBarSkin"},
    {"org.zavevuzo.kivUI.components.RadioButton", "org.zavevuzo.kivUI.skins.vector.RadioButtonSkin"},
    {"org.zavevuzo.kivUI.components.Scroller", "org.zavevuzo.kivUI.skins.vector.ScrollerSkin"},
    {"org.zavevuzo.kivUI.components.TabBar", "org.zavevuzo.kivUI.skins.vector.TabBarSkin"},
    {"org.zavevuzo.kivUI.components.TabBarButton", "org.zavevuzo.kivUI.skins.vector.TabBarButtonSkin"},
    {"org.zavevuzo.kivUI.components.TabNavigator", "org.zavevuzo.kivUI.skins.vector.TabNavigatorSkin"},
    {"org.zavevuzo.kivUI.components.TextArea", "org.zavevuzo.kivUI.skins.vector.TextAreaSkin"},
    {"org.zavevuzo.kivUI.components.TextInput", "org.zavevuzo.kivUI.skins.vector.TextInputSkin"},
    {"org.zavevuzo.kivUI.components.TitleWindow", "org.zavevuzo.kivUI.skins.vector.TitleWindowSkin"},
    {"org.zavevuzo.kivUI.components.ToggleButton", "org.zavevuzo.kivUI.skins.vector.ToggleButtonSkin"},
    // The tree shares the list's skin.
    {"org.zavevuzo.kivUI.components.Tree", "org.zavevuzo.kivUI.skins.vector.ListSkin"},
    {"org.zavevuzo.kivUI.components.supportClasses.TreeItemRenderer",
     "org.zavevuzo.kivUI.skins.vector.TreeItemRendererSkin"},
    {"org.zavevuzo.kivUI.components.VScrollBar", "org.zavevuzo.kivUI.skins.vector.VScrollBarSkin"},
    {"org.zavevuzo.kivUI.components.VSlider", "org.zavevuzo.kivUI.skins.vector.VSliderSkin"},
    {"org.zavevuzo.kivUI.components.supportClasses.ItemRenderer", "org.zavevuzo.kivUI.skins.vector.ItemRendererSkin"},
};
}  // namespace

TEST_F(VectorThemeTest, MapsEachControlToItsSkinClassUnderTheEmptyName) {
    // Nothing calls apply here, so making the theme must already have filled its table.
    auto theme = make<VectorTheme>();
    for (const auto& m : kMapped) {
        Dynamic skin = theme->getSkinName(Dynamic(m.key));
        // Stops the test on a wrong type, because the next checks dereference the class pointer.
        ASSERT_EQ(skin.type(), Dynamic::Type::Class) << m.key;
        EXPECT_EQ(skin.asClass()->path(), m.skinPath) << m.key;
        // Compares pointers: the theme must hold the registry's own class object, not merely one
        // with an equal path.
        EXPECT_EQ(skin.asClass(), ClassRegistry::find(m.skinPath)) << m.key;
        // Every entry is stored under the empty name.
        EXPECT_TRUE(theme->getSkinName(Dynamic(m.key), "small").isNull()) << m.key;
    }
    // Mapped in the table's order.
    std::vector<String> keys = theme->skinNameDic->map.keys();
    // Stops on a size mismatch, since the loop below indexes the expected table by the theme's key
    // count.
    ASSERT_EQ(keys.size(), std::size(kMapped));
    // A key is the control path, a # and the skin name. With the empty name nothing follows the #,
    // so the first is "org.zavevuzo.kivUI.components.Alert#".
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], String(kMapped[i].key) + "#");
    // The stored class makes the skin.
    Ref<Object> made = theme->getSkinName(Dynamic("org.zavevuzo.kivUI.components.Button")).asClass()->create({});
    EXPECT_NE(dynamic_cast<ButtonSkin*>(made.get()), nullptr);
    // An application's own skinnable class has no entry.
    EXPECT_TRUE(theme->getSkinName(Dynamic("com.example.FancyDial")).isNull());
}

// Puts a wrong skin on a known control and adds a foreign key, then applies the theme again. The
// known control gets its own skin back while the foreign entry survives, so applying overwrites
// key by key and does not empty the map first.
TEST_F(VectorThemeTest, ApplyingAgainReplacesTheSameKeys) {
    auto theme = make<VectorTheme>();
    theme->mapSkin(Dynamic("org.zavevuzo.kivUI.components.Button"), Dynamic(CheckBoxSkin::staticClass()));
    theme->mapSkin(Dynamic("com.example.FancyDial"), Dynamic(ButtonSkin::staticClass()));
    EXPECT_EQ(theme->getSkinName(Dynamic("org.zavevuzo.kivUI.components.Button")).asClass(),
              CheckBoxSkin::staticClass());
    theme->callMethod("apply", {});
    EXPECT_EQ(theme->getSkinName(Dynamic("org.zavevuzo.kivUI.components.Button")).asClass(),
              ButtonSkin::staticClass());
    EXPECT_EQ(theme->getSkinName(Dynamic("com.example.FancyDial")).asClass(), ButtonSkin::staticClass());
    // The 25 table rows plus the foreign key make 26; a second copy of the rows would show up as a
    // larger count.
    EXPECT_EQ(theme->skinNameDic->map.size(), std::size(kMapped) + 1);
}

// The container is made before the injector is asked. The request names the base Theme class, and
// the answer must be the vector theme.
TEST_F(VectorThemeTest, TheApplicationsThemeComesWithItsEntries) {
    auto app = make<AppContainer>();
    Dynamic theme = Injector::getInstance(Dynamic(Theme::staticClass()));
    ASSERT_NE(theme.as<VectorTheme>(), nullptr);
    EXPECT_EQ(theme.as<Theme>()->getSkinName(Dynamic("org.zavevuzo.kivUI.components.ToggleButton")).asClass(),
              ToggleButtonSkin::staticClass());
    // Created by name, as the injector does, the theme is filled as well.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.skins.themes.VectorTheme")->create({});
    EXPECT_EQ(static_cast<Theme*>(byName.get())->getSkinName(Dynamic("org.zavevuzo.kivUI.components.RadioButton"))
                  .asClass(),
              RadioButtonSkin::staticClass());
}

TEST_F(VectorThemeTest, EachMappedControlMadeByNameInAnApplicationHoldsItsSkin) {
    std::vector<String> errors;
    // Errors are gathered as text and their default handling is prevented, so one failing control
    // does not hide those after it and the list is judged at the end.
    auto onError = make<Closure>([&errors](const DynArgs& a) {
        auto* e = a[0].as<UncaughtErrorEvent>();
        errors.push_back(e->get_error().toString());
        e->preventDefault();
        return Dynamic();
    });
    uiTestStage()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, onError);
    auto app = make<AppContainer>();
    app->set_width(400);
    app->set_height(300);
    uiTestStage()->addChild(app.get());
    // Lets the empty application settle before the first control joins it.
    settleLayout();
    for (const auto& m : kMapped) {
        // A missing control or skin class fails here: nothing is skipped.
        ClassInfo* control = ClassRegistry::find(m.key);
        ClassInfo* skin = ClassRegistry::find(m.skinPath);
        ASSERT_NE(control, nullptr) << m.key;
        ASSERT_NE(skin, nullptr) << m.skinPath;
        Ref<Object> made = control->create({});
        // A borrowed pointer: the reference in made keeps the control alive after it leaves the
        // application.
        auto* c = dynamic_cast<SkinnableComponent*>(made.get());
        ASSERT_NE(c, nullptr) << m.key;
        c->set_width(120);
        c->set_height(60);
        app->addElement(ElementRef(c));
        // The skin is read only after this pass, once the control is on the stage and laid out.
        settleLayout();
        ASSERT_NE(c->get_skin(), nullptr) << m.key;
        // First the class of the skin instance worn, then the class recorded as the skin name;
        // both must be the table's.
        EXPECT_EQ(c->get_skin()->getClass(), skin) << m.key;
        EXPECT_EQ(c->get_skinName().asClass(), skin) << m.key;
        app->removeElement(c);
        // Settles once more after the removal, so errors raised by taking the control out are
        // still caught by the listener.
        settleLayout();
    }
    // The closure refers to the local error list, so it must not stay on the shared stage beyond
    // this test. Removal passes the same closure object that was added.
    uiTestStage()->removeEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, onError);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}
