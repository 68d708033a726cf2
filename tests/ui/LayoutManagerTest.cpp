/*
 * Checks the order in which the shared LayoutManager runs its passes (commitProperties, measure,
 * updateDisplayList) and when it sends completion events. Recorder components write each hook and
 * event into g_log, and the tests filter that log and compare it as text. Putting a component on
 * the stage queues its work, which runs on the next frame or on a direct validate call. The
 * manager and the log are shared, so the fixture clears the log and adds and removes its own
 * listener around each test.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "kit/display/Error.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/events/UIEvent.h"

namespace {
// An entry is the component's name, a colon and then P, S, D or an event type, such as "c:S" for
// the child's measure.
std::vector<String> g_log;

// Logs every phase hook and every life-cycle event it receives.
class Recorder : public UIComponent {
    RT_CLASS(Recorder)
public:
    explicit Recorder(String n = "") : name(std::move(n)) {
        for (const char* t : {"initialize", "creationComplete", "updateComplete"})
            UIComponent::addEventListener(t, closure([this](const DynArgs& a) {
                g_log.push_back(name + ":" + a[0].as<Event>()->type);
                return Dynamic();
            }));
    }
    String name;
    std::function<void()> onDisplay, onMeasure;
    void commitProperties() override {
        g_log.push_back(name + ":P");
        UIComponent::commitProperties();
    }
    void measure() override {
        g_log.push_back(name + ":S");
        UIComponent::measure();
        if (onMeasure) onMeasure();
    }
    void updateDisplayList(double w, double h) override {
        g_log.push_back(name + ":D");
        if (onDisplay) {
            // The callback is moved out before it runs, so the further cycle it asks for does not
            // ask for yet another one.
            auto f = std::move(onDisplay);
            f();
        }
    }
};
}  // namespace
RT_REGISTER_CLASS(Recorder, "test.ui.Recorder", UIComponent) {}

class LayoutManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        g_log.clear();
        managerNotices = 0;
        KivGlobals::layoutManager->addEventListener("updateComplete", listener);
    }
    void TearDown() override {
        KivGlobals::layoutManager->removeEventListener("updateComplete", listener);
        clearUiTestStage();
    }
    // root (level 0 under the stage) > child (1) > grand (2)
    void buildTree() {
        root = make<Recorder>("r");
        child = make<Recorder>("c");
        grand = make<Recorder>("g");
        root->addChild(child.get());
        child->addChild(grand.get());
        uiTestStage()->addChild(root.get());
    }
    // The suffix includes the colon and is compared from the second character on, so this works
    // for one-letter names: "g:S" matches ":S", but "ok:D" does not match ":D".
    std::vector<String> only(const char* suffix) {
        std::vector<String> r;
        for (auto& s : g_log)
            if (s.size() > 2 && s.substr(1) == suffix) r.push_back(s);
        return r;
    }
    int managerNotices = 0;
    Ref<Function> listener = closure([this](const DynArgs&) {
        g_log.push_back("manager:updateComplete");
        ++managerNotices;
        return Dynamic();
    });
    Ref<Recorder> root, child, grand;
};

TEST_F(LayoutManagerTest, PassOrderAndCompletionOrder) {
    buildTree();
    EXPECT_TRUE(g_log.empty() || only(":P").empty());  // nothing validated before a frame
    uiTestStage()->frame();
    EXPECT_EQ(only(":P"), (std::vector<String>{"r:P", "c:P", "g:P"}));
    // Measuring runs from the deepest component outwards, because a parent needs its children's
    // sizes; the other two passes run from the root inwards.
    EXPECT_EQ(only(":S"), (std::vector<String>{"g:S", "c:S", "r:S"}));
    EXPECT_EQ(only(":D"), (std::vector<String>{"r:D", "c:D", "g:D"}));
    std::vector<String> tail;
    for (auto& s : g_log)
        if (s.find("updateComplete") != String::npos) tail.push_back(s);
    EXPECT_EQ(tail, (std::vector<String>{"g:updateComplete", "c:updateComplete", "r:updateComplete",
                                         "manager:updateComplete"}));
    EXPECT_TRUE(root->get_initialized() && grand->get_initialized());
    // With nothing left to do, the manager must have detached its own stage listeners.
    EXPECT_FALSE(KivGlobals::layoutManager->getField("listenersAttached").toBool());
}

TEST_F(LayoutManagerTest, LifeCycleEventsInOrder) {
    auto c = make<Recorder>("x");
    uiTestStage()->addChild(c.get());
    settleLayout();
    EXPECT_EQ(g_log.at(0), "x:initialize");
    // Event types start with a lower-case letter and the pass hooks log a capital, so the third
    // character separates "x:initialize" from "x:P".
    std::vector<String> events;
    for (auto& s : g_log)
        if (s.rfind("x:", 0) == 0 && s.size() > 3 && s[2] >= 'a') events.push_back(s);
    EXPECT_EQ(events, (std::vector<String>{"x:initialize", "x:creationComplete", "x:updateComplete"}));
}

TEST_F(LayoutManagerTest, SizeChangeInDisplayPassGivesSecondCycle) {
    buildTree();
    // The size pass of this cycle is already over when the child is displayed, so the request can
    // only be met by another cycle.
    child->onDisplay = [this] { grand->invalidateSize(); };
    int before = managerNotices;
    uiTestStage()->frame();
    // Second cycle: grand measured twice, and the notices follow the last cycle only.
    EXPECT_EQ(only(":S"), (std::vector<String>{"g:S", "c:S", "r:S", "g:S"}));
    auto firstNotice = std::find(g_log.begin(), g_log.end(), "g:updateComplete");
    // base() of a reverse iterator points one past the element it found, so one step back gives
    // the last measure itself.
    auto secondMeasure = std::find(g_log.rbegin(), g_log.rend(), "g:S").base() - 1;
    ASSERT_NE(firstNotice, g_log.end());
    EXPECT_LT(secondMeasure, firstNotice);
    EXPECT_EQ(managerNotices, before + 1);
}

TEST_F(LayoutManagerTest, ValidateClientWithSkipSendsNoNotices) {
    buildTree();
    KivGlobals::layoutManager->validateClient(child.get(), true);
    EXPECT_EQ(only(":P"), (std::vector<String>{"c:P", "g:P"}));
    EXPECT_EQ(only(":S"), (std::vector<String>{"g:S", "c:S"}));
    // With skip set, the display pass is left out as well as the notices, and the subtree does not
    // yet count as initialized.
    EXPECT_TRUE(only(":D").empty());
    EXPECT_TRUE(only(":updateComplete").empty());
    EXPECT_FALSE(child->get_initialized());
    // Without skip the subtree completes at once, deepest first; the root stays queued.
    KivGlobals::layoutManager->validateClient(child.get());
    EXPECT_EQ(only(":updateComplete"), (std::vector<String>{"g:updateComplete", "c:updateComplete"}));
    // The root is still waiting, so the manager may not announce that everything is complete.
    EXPECT_EQ(managerNotices, 0);
    EXPECT_FALSE(root->get_initialized());
}

namespace {
// Dirties itself for ever: its size pass asks for properties, its properties for size.
class Looper : public UIComponent {
public:
    int measures = 0;
    void commitProperties() override {
        UIComponent::commitProperties();
        // This request is made after the base call, and measure asks for properties in turn, so
        // the component is never done.
        invalidateSize();
    }
    void measure() override {
        ++measures;
        invalidateProperties();
    }
};
class Thrower : public UIComponent {
public:
    bool fail = true;
    void measure() override {
        if (fail) Error::raise("measure failed");
    }
};
}  // namespace

TEST_F(LayoutManagerTest, ValidateNowDrainsAtMostHundredCycles) {
    LayoutManager* lm = KivGlobals::layoutManager.get();
    lm->validateNow();  // nothing scheduled: returns at once
    EXPECT_EQ(managerNotices, 0);
    auto c = make<Looper>();
    uiTestStage()->addChild(c.get());
    lm->validateNow();
    // Each cycle measures the component once, so 100 measures mean that the limit ended the loop
    // and not a lack of work.
    EXPECT_EQ(c->measures, 100);
    // Work is still queued, so the manager must stay attached to go on with it later.
    EXPECT_TRUE(lm->getField("listenersAttached").toBool());
    // Without the removal this component would keep asking for work on later frames.
    uiTestStage()->removeChild(c.get());
    settleLayout();
}

TEST_F(LayoutManagerTest, ThrowingClientDoesNotStopTheManager) {
    struct Mode {
        bool catchSwitch;
        const char* reportedAs;
    };
    // The switch decides which event reports the exception: off gives "uncaughtError", on gives
    // "callLaterError".
    for (Mode m : {Mode{false, "uncaughtError"}, Mode{true, "callLaterError"}}) {
        clearUiTestStage();
        KivGlobals::catchCallLaterExceptions = m.catchSwitch;
        std::vector<String> reports;
        Ref<Function> onReport = closure([&](const DynArgs& a) {
            auto* e = a[0].as<Event>();
            reports.push_back(e->type);
            if (e->cancelable) e->preventDefault();  // keeps the kit from tracing it
            return Dynamic();
        });
        Stage* stage = uiTestStage();
        stage->addEventListener(m.reportedAs, onReport);
        auto bad = make<Thrower>();
        stage->addChild(bad.get());
        stage->frame();
        // One frame with one failing component must give exactly one report, of the expected type.
        EXPECT_EQ(reports, std::vector<String>{m.reportedAs}) << m.reportedAs;
        // Later work of another client still runs on the next frame.
        auto good = make<Recorder>("ok");
        stage->addChild(good.get());
        stage->frame();
        EXPECT_TRUE(good->get_initialized()) << m.reportedAs;
        EXPECT_NE(std::find(g_log.begin(), g_log.end(), "ok:D"), g_log.end()) << m.reportedAs;
        // The listener refers to reports, which ends with this turn of the loop, so it must be
        // detached first.
        stage->removeEventListener(m.reportedAs, onReport);
        stage->removeChild(bad.get());
        // Otherwise the "ok:D" of the first mode would satisfy the check in the second.
        g_log.clear();
    }
}
