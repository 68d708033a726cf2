/*
 * Fills the theme with its default skins from one constant table. Constructing the theme runs
 * apply(), which walks the rows in order and passes each to mapSkin() with an empty name. Rows
 * need not pair one to one: Tree is given the same ListSkin as List. Skins used inside other
 * skins, such as ComboBoxButtonSkin, have no row, because the enclosing skin sets them on its own
 * children.
 */
#include "ui/skins/themes/VectorTheme.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/AlertSkin.h"
#include "ui/skins/vector/ButtonSkin.h"
#include "ui/skins/vector/CheckBoxSkin.h"
#include "ui/skins/vector/ComboBoxSkin.h"
#include "ui/skins/vector/DropDownListSkin.h"
#include "ui/skins/vector/HScrollBarSkin.h"
#include "ui/skins/vector/HSliderSkin.h"
#include "ui/skins/vector/ItemRendererSkin.h"
#include "ui/skins/vector/ListSkin.h"
#include "ui/skins/vector/PageNavigatorSkin.h"
#include "ui/skins/vector/PanelSkin.h"
#include "ui/skins/vector/ProgressBarSkin.h"
#include "ui/skins/vector/RadioButtonSkin.h"
#include "ui/skins/vector/ScrollerSkin.h"
#include "ui/skins/vector/TabBarButtonSkin.h"
#include "ui/skins/vector/TabBarSkin.h"
#include "ui/skins/vector/TabNavigatorSkin.h"
#include "ui/skins/vector/TextAreaSkin.h"
#include "ui/skins/vector/TextInputSkin.h"
#include "ui/skins/vector/TitleWindowSkin.h"
#include "ui/skins/vector/ToggleButtonSkin.h"
#include "ui/skins/vector/TreeItemRendererSkin.h"
#include "ui/skins/vector/VScrollBarSkin.h"
#include "ui/skins/vector/VSliderSkin.h"

namespace {
// One row pairs a component, known by its registered path, with a skin, known by its C++ class.
// The skin side is checked by the compiler, but the path is plain text, so a misspelt one still
// builds and simply maps a key that matches no component.
struct Entry {
    const char* hostComponentKey;
    // A function rather than a ClassInfo pointer, so the table needs nothing but constants and no
    // skin class is requested while static objects are being initialised. The call happens in
    // apply().
    ClassInfo* (*skin)();
};

// In mapping order; a new skin takes its row in place.
const Entry kEntries[] = {
    {"org.zavevuzo.kivUI.components.Alert", &AlertSkin::staticClass},
    {"org.zavevuzo.kivUI.components.Button", &ButtonSkin::staticClass},
    {"org.zavevuzo.kivUI.components.CheckBox", &CheckBoxSkin::staticClass},
    {"org.zavevuzo.kivUI.components.ComboBox", &ComboBoxSkin::staticClass},
    {"org.zavevuzo.kivUI.components.DropDownList", &DropDownListSkin::staticClass},
    {"org.zavevuzo.kivUI.components.HScrollBar", &HScrollBarSkin::staticClass},
    {"org.zavevuzo.kivUI.components.HSlider", &HSliderSkin::staticClass},
    {"org.zavevuzo.kivUI.components.List", &ListSkin::staticClass},
    {"org.zavevuzo.kivUI.components.PageNavigator", &PageNavigatorSkin::staticClass},
    {"org.zavevuzo.kivUI.components.Panel", &PanelSkin::staticClass},
    {"org.zavevuzo.kivUI.components.ProgressBar", &ProgressBarSkin::staticClass},
    {"org.zavevuzo.kivUI.components.RadioButton", &RadioButtonSkin::staticClass},
    {"org.zavevuzo.kivUI.components.Scroller", &ScrollerSkin::staticClass},
    {"org.zavevuzo.kivUI.components.TabBar", &TabBarSkin::staticClass},
    {"org.zavevuzo.kivUI.components.TabBarButton", &TabBarButtonSkin::staticClass},
    {"org.zavevuzo.kivUI.components.TabNavigator", &TabNavigatorSkin::staticClass},
    {"org.zavevuzo.kivUI.components.TextArea", &TextAreaSkin::staticClass},
    {"org.zavevuzo.kivUI.components.TextInput", &TextInputSkin::staticClass},
    {"org.zavevuzo.kivUI.components.TitleWindow", &TitleWindowSkin::staticClass},
    {"org.zavevuzo.kivUI.components.ToggleButton", &ToggleButtonSkin::staticClass},
    {"org.zavevuzo.kivUI.components.Tree", &ListSkin::staticClass},
    {"org.zavevuzo.kivUI.components.supportClasses.TreeItemRenderer", &TreeItemRendererSkin::staticClass},
    {"org.zavevuzo.kivUI.components.VScrollBar", &VScrollBarSkin::staticClass},
    {"org.zavevuzo.kivUI.components.VSlider", &VSliderSkin::staticClass},
    {"org.zavevuzo.kivUI.components.supportClasses.ItemRenderer", &ItemRendererSkin::staticClass},
};
}  // namespace

// Mapping during construction means a new theme object is complete as soon as it exists, with no
// separate setup call.
VectorTheme::VectorTheme() { apply(); }

void VectorTheme::apply() {
    for (const Entry& e : kEntries) mapSkin(Dynamic(e.hostComponentKey), Dynamic(e.skin()), "");
}

// apply is registered as well, so it can also be reached by name through the runtime class.
RT_REGISTER_CLASS(VectorTheme, "org.zavevuzo.kivUI.skins.themes.VectorTheme", Theme) { RT_METHOD(apply); }
