// The view stack on the test stage: one page shown at a time, pages created when first
// shown, the selection moving with insertions and removals, and the stack read as the
// collection of its page names.
#include <gtest/gtest.h>
#include "kit/display/Error.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/ViewStack.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/UIEvent.h"
#include "ui/layouts/BasicLayout.h"
#include "ui/layouts/VerticalLayout.h"

namespace {
// A page that counts its creation and has a fixed size.
class ViewStackPage : public UIComponent {
public:
    explicit ViewStackPage(const String& name, double w = 100, double h = 50) {
        set_name(name);
        set_width(w);
        set_height(h);
    }
    int created = 0;
    void createChildren() override { ++created; }
};

String viewStackThrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (Error* err = asError(e.value())) return err->getClass()->shortName() + ": " + err->message;
        return "value: " + e.value().toString();
    }
    return "nothing thrown";
}

class ViewStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        stack = make<ViewStack>();
        for (const char* n : {"a", "b", "c"}) pages.push_back(make<ViewStackPage>(n));
        for (const char* type : {"valueCommit", "IndexChanged", "collectionChange"})
            stack->addEventListener(type, closure([this, type](const DynArgs& a) {
                String line = type;
                if (auto* ce = a[0].as<CollectionEvent>())
                    line += " " + ce->kind.value_or("") + " " + std::to_string(ce->location) + " " +
                            std::to_string(ce->oldLocation) + " " + ce->items->get(0).toString();
                log.push_back(line);
                return Dynamic();
            }));
    }
    void TearDown() override { clearUiTestStage(); }

    // The three pages added, the stack on the stage and validated; the log emptied.
    void showFilled() {
        for (auto& p : pages) stack->addElement(p.get());
        uiTestStage()->addChild(stack.get());
        settleLayout();
        log.clear();
    }
    bool inDisplayList(int i) { return pages[size_t(i)]->get_parent() == stack.get(); }
    bool shown(int i) { return pages[size_t(i)]->get_visible() && pages[size_t(i)]->get_includeInLayout(); }
    bool hidden(int i) { return !pages[size_t(i)]->get_visible() && !pages[size_t(i)]->get_includeInLayout(); }
    std::vector<String> displayNames() {
        std::vector<String> names;
        for (int i = 0; i < stack->get_numChildren(); ++i) names.push_back(stack->getChildAt(i)->get_name());
        return names;
    }

    Ref<ViewStack> stack;
    std::vector<Ref<ViewStackPage>> pages;
    std::vector<String> log;
};
}  // namespace

TEST_F(ViewStackTest, TheFirstPageIsShownSilentlyAndTheOthersWaitUncreated) {
    for (auto& p : pages) stack->addElement(p.get());
    EXPECT_EQ(stack->get_selectedIndex(), 0);
    uiTestStage()->addChild(stack.get());
    settleLayout();
    EXPECT_EQ(stack->get_selectedIndex(), 0);
    EXPECT_EQ(stack->get_selectedChild().object(), pages[0].get());
    // One request accepted (valueCommit) but nobody asked to be told of the index.
    EXPECT_EQ(std::count(log.begin(), log.end(), "IndexChanged"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "valueCommit"), 1);
    EXPECT_TRUE(inDisplayList(0));
    EXPECT_FALSE(inDisplayList(1));
    EXPECT_FALSE(inDisplayList(2));
    EXPECT_EQ(pages[0]->created, 1);
    EXPECT_EQ(pages[1]->created + pages[2]->created, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(hidden(1) && hidden(2));
    // The stack measures its one shown page.
    EXPECT_EQ(stack->get_width(), 100);
    EXPECT_EQ(stack->get_height(), 50);
}

TEST_F(ViewStackTest, SelectingAPageCommitsInTheNextPassAndKeepsElementOrder) {
    showFilled();
    pages[2]->set_width(160);
    stack->set_selectedIndex(2);
    EXPECT_EQ(log, (std::vector<String>{"valueCommit"}));
    EXPECT_EQ(stack->get_selectedIndex(), 2);
    EXPECT_EQ(stack->getField("_selectedIndex").toInt(), 0) << "committed only in the properties pass";
    settleLayout();
    EXPECT_EQ(log, (std::vector<String>{"valueCommit", "IndexChanged"}));
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(hidden(0));
    EXPECT_EQ(pages[2]->created, 1);
    EXPECT_FALSE(inDisplayList(1));
    EXPECT_EQ(displayNames(), (std::vector<String>{"a", "c"}));
    EXPECT_EQ(stack->get_width(), 160) << "the size follows the shown page only";

    // Nothing pending, nothing new; the same index again is no request.
    log.clear();
    stack->invalidateProperties();
    settleLayout();
    stack->set_selectedIndex(2);
    settleLayout();
    EXPECT_TRUE(log.empty());

    // A silent request still commits, without "IndexChanged"; by element too.
    stack->setSelectedIndex(1, false);
    settleLayout();
    EXPECT_EQ(log, (std::vector<String>{"valueCommit"}));
    EXPECT_EQ(displayNames(), (std::vector<String>{"a", "b", "c"}));
    EXPECT_TRUE(shown(1) && hidden(2));
    stack->set_selectedChild(pages[0].get());
    auto stranger = make<ViewStackPage>("x");
    stack->set_selectedChild(stranger.get());
    EXPECT_EQ(stack->get_selectedIndex(), 0);
}

TEST_F(ViewStackTest, RemovalsMoveTheSelectionBackToTheFirstPage) {
    showFilled();
    stack->set_selectedIndex(2);
    settleLayout();
    log.clear();

    // A page before the selection: the same page stays shown at its new index.
    ElementRef removed = stack->removeElementAt(0);
    EXPECT_EQ(removed.object(), pages[0].get());
    EXPECT_EQ(stack->get_selectedIndex(), 1);
    settleLayout();
    EXPECT_EQ(stack->get_selectedChild().object(), pages[2].get());
    EXPECT_TRUE(shown(0)) << "a removed page leaves visible and in layout";
    EXPECT_EQ(pages[0]->get_parent(), nullptr);
    EXPECT_EQ(log, (std::vector<String>{"valueCommit", "collectionChange remove 0 -1 a", "IndexChanged"}));

    // The selected page itself: back to index 0.
    stack->removeElement(pages[2].get());
    settleLayout();
    EXPECT_EQ(stack->get_selectedIndex(), 0);
    EXPECT_EQ(stack->get_selectedChild().object(), pages[1].get());
    EXPECT_TRUE(shown(1));

    // The only page, selected at 0: still 0 until the pass, then none; no "valueCommit".
    log.clear();
    stack->removeElementAt(0);
    EXPECT_EQ(stack->get_selectedIndex(), 0);
    settleLayout();
    EXPECT_EQ(stack->get_selectedIndex(), -1);
    EXPECT_EQ(stack->get_selectedChild(), nullptr);
    EXPECT_EQ(log, (std::vector<String>{"collectionChange remove 0 -1 b"}));
}

TEST_F(ViewStackTest, AnInsertionBeforeTheSelectionKeepsThePageOnlyOnceInitialized) {
    // Before initialization the index stays and now names the inserted page.
    stack->addElement(pages[0].get());
    stack->addElement(pages[1].get());
    stack->set_selectedIndex(1);
    stack->addElementAt(pages[2].get(), 0);
    EXPECT_EQ(stack->get_selectedIndex(), 1);
    uiTestStage()->addChild(stack.get());
    settleLayout();
    EXPECT_EQ(stack->get_selectedChild().object(), pages[0].get());

    // After it the index moves with the page.
    auto d = make<ViewStackPage>("d");
    stack->addElementAt(d.get(), 0);
    EXPECT_EQ(stack->get_selectedIndex(), 2);
    settleLayout();
    EXPECT_EQ(stack->get_selectedChild().object(), pages[0].get());
    EXPECT_FALSE(d->get_visible());
    EXPECT_EQ(d->get_parent(), nullptr);
}

TEST_F(ViewStackTest, AnOutOfRangeSelectionLeavesTheOldPageUntilTheNextCommitHidesIt) {
    showFilled();
    stack->set_selectedIndex(5);
    EXPECT_EQ(stack->get_selectedIndex(), 5);
    settleLayout();
    EXPECT_EQ(stack->get_selectedIndex(), -1);
    EXPECT_EQ(stack->get_selectedChild(), nullptr);
    EXPECT_TRUE(shown(0)) << "the page shown before keeps its look";
    // The next valid selection hides the page still showing: one page shows, not two.
    stack->set_selectedIndex(1);
    settleLayout();
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(hidden(0));
    EXPECT_TRUE(hidden(2));
}

TEST_F(ViewStackTest, CreatingAllChildrenPutsEveryPageInTheDisplayListHidden) {
    showFilled();
    stack->set_createAllChildren(true);
    EXPECT_EQ(displayNames(), (std::vector<String>{"a", "b", "c"}));
    settleLayout();
    EXPECT_EQ(pages[1]->created, 1);
    EXPECT_EQ(pages[2]->created, 1);
    EXPECT_TRUE(shown(0) && hidden(1) && hidden(2));
    auto d = make<ViewStackPage>("d");
    stack->addElementAt(d.get(), 1);
    EXPECT_EQ(displayNames(), (std::vector<String>{"a", "d", "b", "c"}));
    EXPECT_FALSE(d->get_visible());
    // Switching back takes nothing out.
    stack->set_createAllChildren(false);
    EXPECT_EQ(stack->get_numChildren(), 4);

    // With some pages deferred, a page inserted past the display children still enters.
    auto other = make<ViewStack>();
    uiTestStage()->addChild(other.get());
    other->addElement(make<ViewStackPage>("p").get());
    other->addElement(make<ViewStackPage>("q").get());
    other->set_createAllChildren(false);
    settleLayout();
    other->setField("_createAllChildren", Dynamic(true));  // as if switched on between the two insertions
    auto r = make<ViewStackPage>("r");
    other->addElementAt(r.get(), 2);
    EXPECT_EQ(r->get_parent(), other.get());
}

TEST_F(ViewStackTest, TheStackIsTheCollectionOfItsPageNames) {
    for (auto& p : pages) stack->addElement(p.get());
    EXPECT_EQ(log, (std::vector<String>{"valueCommit", "collectionChange add 0 -1 a", "collectionChange add 1 -1 b",
                                        "collectionChange add 2 -1 c"}));
    ICollection* c = stack.get();
    EXPECT_EQ(c->get_length(), 3);
    EXPECT_EQ(c->getItemAt(1).toString(), "b");
    EXPECT_EQ(c->getItemIndex(Dynamic("b")), 1);
    EXPECT_EQ(c->getItemIndex(Dynamic("zz")), -1);
    EXPECT_EQ(viewStackThrownMessage([&] { c->getItemAt(9); }), "RangeError: 索引:\"9\"超出可视元素索引范围");
    // Reached by name, as a tab bar reads it.
    EXPECT_EQ(stack->getField("length").toInt(), 3);
    EXPECT_TRUE(stack->getClass()->isSubclassOf(ICollection::staticClass()));
    EXPECT_TRUE(stack->getClass()->isSubclassOf(IViewStack::staticClass()));
    stack->setField("selectedIndex", Dynamic(2));
    EXPECT_EQ(static_cast<IViewStack*>(stack.get())->get_selectedIndex(), 2);
}

TEST_F(ViewStackTest, TheLayoutStaysAbsolute) {
    LayoutBase* basic = stack->get_layout();
    ASSERT_NE(dynamic_cast<BasicLayout*>(basic), nullptr);
    auto vertical = make<VerticalLayout>();
    stack->set_layout(vertical.get());
    EXPECT_EQ(stack->get_layout(), basic);
    stack->setField("layout", Dynamic(vertical.get()));
    EXPECT_EQ(stack->get_layout(), basic);
}
