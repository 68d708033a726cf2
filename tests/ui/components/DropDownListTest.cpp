// The drop-down list under the vector theme, as a user meets it: a press on its face opens
// the rows below it, a press on a row commits that row and closes, a wheel turn outside
// cancels; the face shows the selected item's label or the prompt; the component's "open"
// and "close" follow the next validation.
#include "kit/display/Error.h"
#include "runtime/Exception.h"
#include "tests/ui/components/DropDownTestSupport.h"
#include "ui/components/DropDownList.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/core/IStateClient.h"
#include "ui/skins/vector/ComboBoxSkin.h"
#include "ui/skins/vector/DropDownListSkin.h"
#include "ui/text/Label.h"

using namespace dropdowntest;

namespace {

// The face's middle: the list sits at (20, 20), 150 × 24.
constexpr double kFaceX = 95, kFaceY = 32;
constexpr double kDropDownListOutX = 350, kDropDownListOutY = 280;

class DropDownListTest : public DropDownTest {
protected:
    void show(bool withData = true, const String& prompt = "") {
        list = place<DropDownList>(20, 20, 150, 24);
        if (withData) list->set_dataProvider(fruitsAndCities().get());
        if (!prompt.empty()) list->set_prompt(prompt);
        log.watch(list.get(), {"open", "close", "change", "itemClick", "updateComplete"});
        settleLayout();
        log.take();
    }
    DropDownListSkin* skin() { return list->get_skinObject().as<DropDownListSkin>(); }
    String face() { return skin()->labelDisplay->get_text(); }
    String state() { return skin()->get_currentState(); }
    bool shown() { return list->dropDown && list->dropDown->get_parent() == sm.get(); }
    // The rows whose renderer shows selected.
    std::vector<int> highlighted() {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) {
            auto* r = dynamic_cast<IItemRenderer*>(list->dataGroup->getElementAt(i).object());
            if (r && r->get_selected()) out.push_back(i);
        }
        return out;
    }
    void openByClick() {
        click(kFaceX, kFaceY);
        wait(300);
    }
    // The log without the validations.
    Lines events() {
        Lines out;
        for (auto& l : log.take())
            if (l != "updateComplete") out.push_back(l);
        return out;
    }

    Ref<DropDownList> list;
    EventLog log;
};

TEST_F(DropDownListTest, PressingARowCommitsItAndClosesAfterTheNextValidation) {
    show();
    EXPECT_EQ(state(), "normal");
    EXPECT_EQ(skin()->popUp, nullptr) << "the drop-down waits for the first open";

    // The controller opens within the press; the component says so after validating.
    stage()->queueMouseMove(kFaceX, kFaceY);
    stage()->queueMouseDown(kFaceX, kFaceY);
    stage()->processInput();
    EXPECT_TRUE(list->get_isDropDownOpen());
    EXPECT_TRUE(log.lines.empty());
    settleLayout();
    Lines opened = log.take();
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened.back(), "open");
    EXPECT_EQ(opened[opened.size() - 2], "updateComplete");
    stage()->queueMouseUp(kFaceX, kFaceY);
    input();
    wait(300);
    EXPECT_EQ(state(), "open");
    ASSERT_TRUE(shown());
    EXPECT_EQ(list->dataGroup, skin()->dataGroup);
    EXPECT_EQ(list->dropDown.get(), skin()->dropDown.get());
    EXPECT_EQ(list->get_dropDownController()->get_dropDown().get(), skin()->dropDown.get());

    // Row 3: "itemClick" in the press; the commit and "close" in the passes after it.
    Ref<Point> row3 = rowPoint(list.get(), 3);
    stage()->queueMouseMove(row3->x, row3->y);
    stage()->queueMouseDown(row3->x, row3->y);
    stage()->processInput();
    EXPECT_EQ(log.lines, Lines{"itemClick 3"});
    EXPECT_FALSE(list->get_isDropDownOpen());
    settleLayout();
    Lines closed = log.take();
    EXPECT_EQ(closed.front(), "itemClick 3");
    EXPECT_EQ(closed[1], "change 3");
    EXPECT_EQ(closed.back(), "close");
    EXPECT_EQ(closed[closed.size() - 2], "updateComplete");
    stage()->queueMouseUp(row3->x, row3->y);
    input();
    wait(300);
    EXPECT_EQ(list->get_selectedIndex(), 3);
    EXPECT_EQ(face(), "上海");
    EXPECT_EQ(state(), "normal");
    EXPECT_FALSE(shown());

    // Opened again: the committed row is the highlighted one; a press outside commits it again.
    openByClick();
    EXPECT_EQ(highlighted(), std::vector<int>{3});
    EXPECT_EQ(list->get_userProposedSelectedIndex(), 3);
    click(kDropDownListOutX, kDropDownListOutY);
    EXPECT_EQ(events(), (Lines{"open", "close"}));
    EXPECT_EQ(list->get_selectedIndex(), 3);
}

TEST_F(DropDownListTest, AWheelTurnOutsideCancelsAndTheCommittedRowIsHighlightedAgain) {
    show();
    list->set_selectedIndex(1);
    settleLayout();
    openByClick();
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    // The highlight moves (as a subclass would move it while open).
    list->changeHighlightedSelection(2);
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    EXPECT_TRUE(list->isItemIndexSelected(2));
    EXPECT_FALSE(list->isItemIndexSelected(1));
    log.take();
    wheel(kDropDownListOutX, kDropDownListOutY);
    EXPECT_FALSE(list->get_isDropDownOpen());
    EXPECT_EQ(events(), Lines{"close"});
    EXPECT_EQ(list->get_selectedIndex(), 1);
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    EXPECT_EQ(face(), "Banana");
}

TEST_F(DropDownListTest, TheFaceShowsTheSelectedLabelOrThePrompt) {
    // Neither data nor prompt: an empty face.
    show(false);
    EXPECT_EQ(face(), "");
    clearUiTestStage();
    sm = make<SystemManager>();
    stage()->addChild(sm.get());

    show(true, "Select a city");
    EXPECT_EQ(face(), "Select a city");
    openByClick();
    clickRow(list.get(), 1);
    wait(300);
    EXPECT_EQ(face(), "Banana");
    // A new prompt does not replace an item's label.
    list->set_prompt("Pick one");
    settleLayout();
    EXPECT_EQ(face(), "Banana");
    list->set_selectedIndex(-1);
    settleLayout();
    EXPECT_EQ(face(), "Pick one");

    // The label follows the label function, the data provider and the collection.
    list->set_selectedIndex(2);
    settleLayout();
    EXPECT_EQ(face(), "北京");
    list->set_labelFunction(make<Closure>([](const DynArgs& a) { return Dynamic("<" + a[0].toString() + ">"); }));
    settleLayout();
    EXPECT_EQ(face(), "<北京>");
    auto items = list->get_dataProvider();
    dynamic_cast<ArrayCollection*>(items)->replaceItemAt(Dynamic("Beijing"), 2);
    settleLayout();
    EXPECT_EQ(face(), "<Beijing>");
    list->set_dataProvider(make<ArrayCollection>(Array::of({Dynamic("only")})).get());
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), -1);
    EXPECT_EQ(face(), "Pick one");
}

TEST_F(DropDownListTest, ADisabledListReportsDisabledAndItsDropDownStaysOpen) {
    show();
    openByClick();
    list->set_enabled(false);
    settleLayout();
    EXPECT_EQ(list->getCurrentSkinState(), "disabled");
    EXPECT_EQ(state(), "disabled");
    EXPECT_TRUE(shown());
    EXPECT_DOUBLE_EQ(skin()->get_alpha(), 0.5);
    list->set_enabled(true);
    settleLayout();
    EXPECT_EQ(state(), "open");
    EXPECT_DOUBLE_EQ(skin()->get_alpha(), 1);
    click(kDropDownListOutX, kDropDownListOutY);
    wait(300);
    EXPECT_FALSE(shown());
}

TEST_F(DropDownListTest, ANullControllerIsRefusedAndAReplacedOneLetsGo) {
    show();
    Ref<DropDownController> first = list->get_dropDownController();
    try {
        list->set_dropDownController(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const DynamicException& e) {
        EXPECT_NE(e.value().as<Error>(), nullptr);
    }
    EXPECT_EQ(list->get_dropDownController(), first);

    list->set_selectedIndex(0);
    settleLayout();
    openByClick();
    list->changeHighlightedSelection(2);
    log.take();
    auto second = make<DropDownController>();
    list->set_dropDownController(second);
    settleLayout();
    // The old one closed as a cancel and holds nothing any more.
    EXPECT_FALSE(first->get_isOpen());
    EXPECT_EQ(first->get_openButton(), nullptr);
    EXPECT_EQ(first->get_dropDown(), nullptr);
    EXPECT_EQ(events(), Lines{"close"});
    EXPECT_EQ(list->get_selectedIndex(), 0);
    EXPECT_EQ(second->get_openButton().get(), list->openButton.get());
    wait(300);
    // One press, one toggle: only the new controller opens.
    click(kFaceX, kFaceY);
    EXPECT_TRUE(second->get_isOpen());
    EXPECT_FALSE(first->get_isOpen());
    click(kFaceX, kFaceY);
    EXPECT_FALSE(second->get_isOpen());
    EXPECT_EQ(events(), (Lines{"open", "close"}));
}

TEST_F(DropDownListTest, InHoverModeRestingOnTheFaceOpensAndMovingAwayCommits) {
    show();
    list->get_dropDownController()->set_rollOverOpenDelay(200);
    pointer(kFaceX, kFaceY);
    wait(150);
    EXPECT_FALSE(list->get_isDropDownOpen());
    wait(100);
    EXPECT_TRUE(list->get_isDropDownOpen());
    wait(300);
    // Over the rows it stays; a press on one commits it.
    Ref<Point> row2 = rowPoint(list.get(), 2);
    pointer(row2->x, row2->y);
    EXPECT_TRUE(list->get_isDropDownOpen());
    click(row2->x, row2->y);
    EXPECT_EQ(list->get_selectedIndex(), 2);
    EXPECT_EQ(events(), (Lines{"open", "itemClick 2", "change 2", "close"}));
    wait(300);

    // Opened again, moved off everything: a committing close that keeps row 2.
    pointer(kFaceX, kFaceY);
    wait(250);
    pointer(kDropDownListOutX, kDropDownListOutY);
    EXPECT_FALSE(list->get_isDropDownOpen());
    EXPECT_EQ(list->get_selectedIndex(), 2);
    EXPECT_EQ(events(), (Lines{"open", "close"}));
}

TEST_F(DropDownListTest, TheLabelWaitsForItsPartAndAGivenItemShowsUntilTheNextRefresh) {
    show(true, "Select a city");
    // A skin without labelDisplay: changes raise nothing.
    list->set_skinName(Dynamic(ComboBoxSkin::staticClass()));
    settleLayout();
    EXPECT_FALSE(list->labelDisplay);
    list->set_prompt("Later");
    list->set_selectedIndex(1);
    settleLayout();
    list->set_selectedIndex(-1);
    settleLayout();
    // The drop-down list skin again: the prompt set meanwhile shows.
    list->set_skinName(Dynamic(DropDownListSkin::staticClass()));
    settleLayout();
    ASSERT_TRUE(list->labelDisplay);
    EXPECT_EQ(face(), "Later");

    Dynamic(list).callMethod("updateLabelDisplay", {Dynamic("上海")});
    EXPECT_EQ(face(), "上海");
    list->set_selectedIndex(0);
    settleLayout();
    EXPECT_EQ(face(), "Apple");
}

TEST_F(DropDownListTest, PageSizeAndStatesByName) {
    EXPECT_EQ(DropDownListBase::staticClass()->getStatic("PAGE_SIZE"), Dynamic(5));
    show();
    Dynamic d(list);
    EXPECT_FALSE(d.get("isDropDownOpen").toBool());
    d.callMethod("openDropDown", {});
    settleLayout();
    EXPECT_TRUE(d.get("isDropDownOpen").toBool());
    EXPECT_EQ(state(), "open");
    d.callMethod("closeDropDown", {Dynamic(false)});
    settleLayout();
    EXPECT_EQ(state(), "normal");
    EXPECT_EQ(events(), (Lines{"open", "close"}));
}

}  // namespace
