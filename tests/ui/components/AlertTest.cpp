// The alert under the vector theme on a system manager: what Alert.show makes of its
// arguments (defaults only for null), the injector rule that names the class, the order of
// its setters, the three ways of closing it, the "don't show again" box, the row of
// buttons, the error without a rule, and pictures of the skin.
#include "kit/display/Error.h"
#include "runtime/Exception.h"
#include "tests/ui/components/WindowSupport.h"
#include "ui/components/Alert.h"
#include "ui/core/Injector.h"
#include "ui/events/CloseEvent.h"
#include "ui/managers/impl/PopUpManagerImpl.h"
#include "ui/skins/vector/AlertSkin.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/text/Label.h"

using namespace windowtest;

namespace {
// The alert skin with a check box in the button row.
class CheckAlertSkin : public AlertSkin {
    // Pairs with the RT_REGISTER_CLASS entry further down, which gives the class its runtime name
    // and base; a subclass added here needs both.
    RT_CLASS(CheckAlertSkin)
public:
    // Registered below under this same name. The box tests read it back as the alert's own
    // dontShowAgainCheckBox, so field name and registered name have to stay equal.
    Ref<CheckBox> dontShowAgainCheckBox;
    void createChildren() override {
        // The base builds its children first, so the box joins a finished alert skin and is added
        // after them.
        AlertSkin::createChildren();
        dontShowAgainCheckBox = make<CheckBox>();
        dontShowAgainCheckBox->set_left(10);
        dontShowAgainCheckBox->set_top(40);
        addElement(dontShowAgainCheckBox.get());
    }
};
// An application's alert with its own skin.
class CheckAlert : public Alert {
    RT_CLASS(CheckAlert)
public:
    // The skin is given as a class object, not a string, and in the constructor, so that an
    // instance made by the injector has it without further setup.
    CheckAlert() { set_skinName(Dynamic(CheckAlertSkin::staticClass())); }
};
// Records, at each virtual setter, what show had done before it.
class OrderAlert : public Alert {
    RT_CLASS(OrderAlert)
public:
    // A function-local static, shared by all instances because show creates the alert itself and a
    // test cannot hand it a log. It outlives a test, which is why SetUp clears it.
    static std::vector<String>& log() {
        static std::vector<String> lines;
        return lines;
    }
    // Logs before calling the base, so the line holds what was stored earlier: with the arguments
    // of the order test it reads "first:正文|标题|delete|200". The int cast keeps to_string from
    // printing "200.000000".
    String set_firstButtonLabel(const String& value) override {
        log().push_back("first:" + get_contentText() + "|" + get_title() + "|" +
                        (get_isDelete() ? "delete" : "plain") + "|" + std::to_string(int(get_maxHeight())));
        return Alert::set_firstButtonLabel(value);
    }
    // Reads the first label back through its getter: "second:好" proves that the first label was
    // already stored when the second one arrived.
    String set_secondButtonLabel(const String& value) override {
        log().push_back("second:" + get_firstButtonLabel());
        return Alert::set_secondButtonLabel(value);
    }
    // The last setter logged, so it also checks the handler and the pop-up state. "hidden" here,
    // with get_isPopUp true after show returns, shows that popping up follows all the setters.
    String set_icon(const String& value) override {
        log().push_back("icon:" + get_secondButtonLabel() + "|" + getField("_dontShowAgainText").toString() + "|" +
                        (closeHandler ? "handler" : "none") + "|" + (get_isPopUp() ? "shown" : "hidden"));
        return Alert::set_icon(value);
    }
};
}  // namespace

RT_REGISTER_CLASS(CheckAlertSkin, "test.alert.CheckAlertSkin", AlertSkin) {
    b.field("dontShowAgainCheckBox", &CheckAlertSkin::dontShowAgainCheckBox);
}
RT_REGISTER_CLASS(CheckAlert, "test.alert.CheckAlert", Alert) {}
RT_REGISTER_CLASS(OrderAlert, "test.alert.OrderAlert", Alert) {}

namespace {
class AlertTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OrderAlert::log().clear();
    }
    // Maps the Alert class to cls, which show then instantiates. Without such a rule show throws,
    // so a test calls this before its first alert unless it maps a value or wants the error.
    static void alertRule(ClassInfo* cls = Alert::staticClass()) {
        Injector::mapClass(Dynamic(Alert::staticClass()), Dynamic(cls));
    }
    // False also stands for another manager implementation or an alert without pop-up data, so
    // only a true result proves that the data was found.
    static bool modal(Alert* a) {
        auto* impl = dynamic_cast<PopUpManagerImpl*>(PopUpManager::get_impl());
        PopUpData* data = impl ? impl->findPopUpData(a) : nullptr;
        return data && data->modal;
    }
    // Takes the middle of the object and converts it to stage coordinates, so the click goes
    // through the pointer path. The object needs a settled layout first, or its size and place are
    // not final.
    static void clickOn(DisplayObject* d) {
        auto [x, y] = onStage(d, d->get_width() / 2, d->get_height() / 2);
        click(x, y);
    }
    // "(none)" keeps a missing display part apart from one that shows an empty text.
    static String text(const IRef<IDisplayText>& t) { return t ? t->get_text() : "(none)"; }

public:
    // Public because CloseTrail does not derive from the fixture and still has to ask whether an
    // alert is listed.
    static bool listedNow(Object* popUp) { return listed(popUp); }
};

// "<who>:<detail>" in the order things happen, with whether the alert was still listed.
struct CloseTrail {
    std::vector<String> lines;
    // Filled in after show returns, since the handler must be passed to show before the alert
    // exists. While it is null no line gets the "+listed" mark.
    Alert* alert = nullptr;
    // The closure keeps a plain pointer to this trail, so the trail must outlive every click that
    // can reach it. The tests declare it before the alert for that reason.
    Ref<Function> record(const String& who) {
        return closure([this, who](const DynArgs& a) {
            auto* e = a[0].as<CloseEvent>();
            String line = who + ":" + e->detail.toString();
            lines.push_back(line + (alert && AlertTest::listedNow(alert) ? "+listed" : ""));
            return Dynamic();
        });
    }
};
}  // namespace

TEST_F(AlertTest, AMessageAloneGivesAModalCentredBoxWithOneButton) {
    alertRule();
    Ref<Alert> alert = Alert::show("保存完成");
    settleLayout();
    ASSERT_TRUE(listed(alert.get()));
    EXPECT_TRUE(alert->get_isPopUp());
    EXPECT_TRUE(modal(alert.get()));
    ASSERT_NE(dynamic_cast<AlertSkin*>(alert->get_skinObject().asObject()), nullptr);
    EXPECT_EQ(text(alert->contentDisplay), "保存完成");
    EXPECT_EQ(alert->get_title(), "");
    ASSERT_TRUE(alert->firstButton);
    EXPECT_EQ(alert->firstButton->get_label(), "确定");
    ASSERT_TRUE(alert->secondButton);
    // A button without a label is both invisible and out of the layout. If it only turned
    // invisible, it would still take up room in the row and push the first button off centre.
    EXPECT_FALSE(alert->secondButton->get_visible());
    EXPECT_FALSE(alert->secondButton->get_includeInLayout());
    // The stock skin has no such box, so the part stays null and get_dontShowAgain has to answer
    // false without it.
    EXPECT_FALSE(alert->dontShowAgainCheckBox);
    EXPECT_FALSE(alert->get_dontShowAgain());
    // Centred on the 400 x 300 system manager, between the skin's width limits.
    double w = alert->get_width(), h = alert->get_height();
    EXPECT_GE(w, 170);
    EXPECT_LE(w, 310);
    EXPECT_GE(h, 100);
    // A box 200 wide would stand at x = (400 - 200) / 2 = 100; the half pixel leaves room for
    // rounding.
    EXPECT_NEAR(alert->get_x(), (400 - w) / 2, 0.5);
    EXPECT_NEAR(alert->get_y(), (300 - h) / 2, 0.5);
    // The lone first button sits in the middle of the box.
    auto [bx, by] = onStage(alert->firstButton.get(), alert->firstButton->get_width() / 2, 0);
    EXPECT_NEAR(bx, alert->get_x() + w / 2, 1);

    // Two calls, two alerts.
    Ref<Alert> second = Alert::show("再来一个");
    // The rule yields a new object per call, and the second box does not replace the first.
    EXPECT_NE(second.get(), alert.get());
    EXPECT_TRUE(listed(alert.get()));
    EXPECT_TRUE(listed(second.get()));
}

TEST_F(AlertTest, ShowByNameTakesDefaultsOnlyForNull) {
    alertRule();
    // A null Dynamic, standing for an argument that is passed but not given. An empty string or
    // false is a value and must survive, as the "every argument" case shows.
    const Dynamic N;
    struct Case {
        const char* what;
        DynArgs args;
        String content, title, first, second;
        bool secondShown, isModal, centred;
        double maxHeight;
        String boxText, icon;
        bool isDelete;
    } cases[] = {
        {"message only", {Dynamic("m")}, "m", "", "确定", "", false, true, true, 10000, "", "", false},
        {"all null", {N, N, N, N, N, N, N, N, N, N, N}, "", "", "确定", "", false, true, true, 10000, "", "", false},
        {"every argument",
         {Dynamic("m"), Dynamic("T"), N, Dynamic(""), Dynamic(""), Dynamic(false), Dynamic(false), Dynamic(250),
          Dynamic("false"), Dynamic("warn"), Dynamic(true)},
         "m", "T", "", "", false, false, false, 250, "false", "warn", true},
        {"two buttons, height 0",
         {Dynamic("m"), N, N, Dynamic("是"), Dynamic("否"), Dynamic(true), Dynamic(true), Dynamic(0)},
         "m", "", "是", "否", true, true, true, 10000, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes through the runtime's call by name, so the defaults are tested for a short argument
        // list as well as for explicit nulls.
        Dynamic made = Alert::staticClass()->callStatic("show", c.args);
        Ref<Alert> alert = made.asRef<Alert>();
        ASSERT_TRUE(alert);
        settleLayout();
        EXPECT_EQ(alert->get_contentText(), c.content);
        EXPECT_EQ(text(alert->contentDisplay), c.content);
        EXPECT_EQ(alert->get_title(), c.title);
        // The default "确定" appears for null only: the "every argument" case passes "" and expects
        // the label to stay empty.
        EXPECT_EQ(alert->firstButton->get_label(), c.first);
        EXPECT_EQ(alert->get_secondButtonLabel(), c.second);
        EXPECT_EQ(alert->secondButton->get_visible(), c.secondShown);
        EXPECT_EQ(alert->secondButton->get_includeInLayout(), c.secondShown);
        EXPECT_EQ(modal(alert.get()), c.isModal);
        // Without centring the box stays at the origin, where a new alert starts.
        if (!c.centred) {
            EXPECT_EQ(alert->get_x(), 0);
            EXPECT_EQ(alert->get_y(), 0);
        } else {
            EXPECT_NEAR(alert->get_x(), (400 - alert->get_width()) / 2, 0.5);
        }
        // A height of 0 counts as no limit and leaves 10000, the same as null, while 250 arrives
        // unchanged.
        EXPECT_EQ(alert->get_maxHeight(), c.maxHeight);
        EXPECT_EQ(alert->getField("_dontShowAgainText").toString(), c.boxText);
        EXPECT_EQ(alert->get_icon(), c.icon);
        EXPECT_EQ(alert->get_isDelete(), c.isDelete);
        // Takes the box down so that alerts do not pile up from case to case.
        PopUpManager::removePopUp(alert.get());
    }
}

TEST_F(AlertTest, ShowCallsTheSettersInOrderAndPopsUpLast) {
    alertRule(OrderAlert::staticClass());
    Ref<Function> handler = closure([](const DynArgs&) { return Dynamic(); });
    Ref<Alert> alert = Alert::show("正文", "标题", handler, "好", "不", true, true, 200, "不再提示", "info", true);
    EXPECT_NE(dynamic_cast<OrderAlert*>(alert.get()), nullptr);
    // Read as a chain: content, title, delete flag and height come before the first label, then
    // the second label, then the box text and handler, then the icon. Reordering the calls in show
    // changes these lines.
    EXPECT_EQ(OrderAlert::log(), (std::vector<String>{"first:正文|标题|delete|200", "second:好",
                                                      "icon:不|不再提示|handler|hidden"}));
    EXPECT_TRUE(alert->get_isPopUp());
}

TEST_F(AlertTest, EachButtonClosesTheBoxAndTellsTheHandlerWhich) {
    alertRule();
    struct Case {
        const char* button;
        std::vector<String> trail;
    } cases[] = {
        {"first", {"handler:firstButton"}},
        {"second", {"handler:secondButton"}},
        // The window's own "close" first, while still shown; then the handler.
        {"close", {"alert:-1+listed", "handler:closeButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Declared before the alert, hence destroyed after it, so the recorded closures do not
        // outlive what they point to.
        CloseTrail trail;
        Ref<Alert> alert = Alert::show("确认删除？", "提示", trail.record("handler"), std::nullopt, "取消");
        trail.alert = alert.get();
        // Both listeners write into one vector, which makes their relative order visible. The
        // first two cases have no "alert" line, so those buttons send no "close" event from the
        // alert itself.
        alert->addEventListener(CloseEvent::CLOSE, trail.record("alert"));
        settleLayout();
        // The cast gives the branches a common pointer type.
        DisplayObject* button = String(c.button) == "first"    ? static_cast<DisplayObject*>(alert->firstButton.get())
                                : String(c.button) == "second" ? alert->secondButton.get()
                                                               : alert->closeButton.get();
        clickOn(button);
        // The handler's lines carry no "+listed": the box is already off the pop-up list when the
        // handler runs, whichever button was used.
        EXPECT_EQ(trail.lines, c.trail);
        EXPECT_FALSE(listed(alert.get()));
        EXPECT_EQ(alert->get_parent(), nullptr);
    }
    // Without a handler the box still closes.
    Ref<Alert> alert = Alert::show("无处理函数");
    settleLayout();
    clickOn(alert->firstButton.get());
    EXPECT_FALSE(listed(alert.get()));
}

TEST_F(AlertTest, TheDontShowAgainBoxFollowsItsTextAndEachTick) {
    // A registered instance names the class; it is never shown itself.
    auto registered = make<CheckAlert>();
    // Only the class of the registered instance matters: show makes a new CheckAlert, as the
    // inequality check below confirms.
    Injector::mapValue(Dynamic(Alert::staticClass()), Dynamic(registered));
    struct Case {
        const char* text;  // null: not given
        bool shown;
        String label;
        // Whether a tick reaches the alert. This is separate from being shown: "false" hides the
        // box yet still listens, while "" and null do neither.
        bool listens;
    } cases[] = {
        {"下次不再提示", true, "下次不再提示", true},
        {"false", false, "false", true},
        {"", false, "", false},
        {nullptr, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        Ref<Alert> alert = Alert::show("m", std::nullopt, nullptr, std::nullopt, std::nullopt, true, true, 0,
                                       c.text ? std::optional<String>(c.text) : std::nullopt);
        ASSERT_NE(dynamic_cast<CheckAlert*>(alert.get()), nullptr);
        EXPECT_NE(alert.get(), static_cast<Alert*>(registered.get()));
        settleLayout();
        ASSERT_TRUE(alert->dontShowAgainCheckBox);
        CheckBox* box = alert->dontShowAgainCheckBox.get();
        EXPECT_EQ(box->get_visible(), c.shown);
        EXPECT_EQ(box->get_includeInLayout(), c.shown);
        EXPECT_EQ(box->get_label(), c.label);
        // Shown by hand where it was hidden, so that the pointer can reach it.
        box->set_visible(true);
        settleLayout();
        clickOn(box);
        EXPECT_TRUE(box->get_selected());
        // The box itself is ticked in every case, but the alert follows only where it listens.
        // With "" the box is selected and the alert still answers false.
        EXPECT_EQ(alert->get_dontShowAgain(), c.listens);
        clickOn(box);
        EXPECT_FALSE(alert->get_dontShowAgain());
        clickOn(alert->firstButton.get());
        EXPECT_EQ(alert->get_dontShowAgain(), false) << "still readable after closing";
        // The registered instance must not have been popped up in place of the new one.
        EXPECT_FALSE(listed(registered.get()));
    }
}

TEST_F(AlertTest, ASecondLabelGivenLaterShowsTheButtonAndTheRowCentresWhatIsInIt) {
    alertRule();
    Ref<Alert> alert = Alert::show("m", std::nullopt, nullptr, std::nullopt, std::nullopt);
    settleLayout();
    auto centreOf = [](Button* b) { return onStage(b, b->get_width() / 2, 0).first; };
    double middle = alert->get_x() + alert->get_width() / 2;
    EXPECT_NEAR(centreOf(alert->firstButton.get()), middle, 1);
    alert->set_secondButtonLabel("取消");
    settleLayout();
    EXPECT_TRUE(alert->secondButton->get_visible());
    EXPECT_TRUE(alert->secondButton->get_includeInLayout());
    EXPECT_EQ(alert->secondButton->get_label(), "取消");
    // Read again, because a second button may change the width of the box and with it the middle.
    middle = alert->get_x() + alert->get_width() / 2;
    double left = centreOf(alert->firstButton.get()), right = centreOf(alert->secondButton.get());
    EXPECT_LT(left, middle);
    EXPECT_GT(right, middle);
    // In a centred row the mean of the two centres misses the middle by a quarter of the
    // difference in button widths, so this also demands widths within about 4 of each other.
    EXPECT_NEAR((left + right) / 2, middle, 1);
    // The row stays 10 above the bottom.
    auto [bx, by] = onStage(alert->secondButton.get(), 0, alert->secondButton->get_height());
    EXPECT_NEAR(by, alert->get_y() + alert->get_height() - 10, 0.5);
    // An empty label undoes the change: the button leaves the row and the first one returns to the
    // middle.
    alert->set_secondButtonLabel("");
    settleLayout();
    EXPECT_FALSE(alert->secondButton->get_visible());
    EXPECT_NEAR(centreOf(alert->firstButton.get()), alert->get_x() + alert->get_width() / 2, 1);
}

TEST_F(AlertTest, WithoutAnAlertRuleShowThrowsAndShowsNothing) {
    try {
        Alert::show("m");
        ADD_FAILURE() << "no error";
    } catch (const DynamicException& e) {
        // The thrown value travels inside DynamicException, so the Error has to be unwrapped
        // before its message can be compared.
        auto* error = e.value().as<Error>();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message,
                  "调用了未配置的注入规则！Class#named:org.zavevuzo.kivUI.components.Alert#。 "
                  "请先在项目初始化里配置指定的注入规则，再调用对应单例。");
    }
    // Both the manager's list and the container on the system manager are empty, so the failure
    // comes before anything is added. The test depends on no Alert rule being mapped at this
    // point.
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    EXPECT_EQ(sm->get_popUpContainer()->get_numElements(), 0);
}

TEST_F(AlertTest, PicturesOfTheAlertSkin) {
    alertRule();
    struct Look {
        const char* name;
        const char* message;
        const char* second;
        bool enabled;
    } looks[] = {
        {"alert-one-button", "保存完成", "", true},
        {"alert-two-buttons", "确定要删除这个文件吗？删除以后不能恢复，请再确认一次。", "取消", true},
        {"alert-disabled", "保存完成", "取消", false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The sixth argument makes the alert non-modal; centring keeps its default.
        Ref<Alert> alert = Alert::show(look.message, "提示", nullptr, std::nullopt, look.second, false);
        alert->set_enabled(look.enabled);
        // Parks the pointer in the lower left corner. A centred box at most 310 wide starts at x =
        // 45 or later, so no button is hovered in the picture.
        pointer(2, 298);
        paintUiStage();
        savePicture(stage(), look.name);
        double w = alert->get_width(), h = alert->get_height();
        EXPECT_GE(w, 170);
        EXPECT_LE(w, 310);
        double alpha = look.enabled ? 1 : 0.5;
        EXPECT_EQ(static_cast<AlertSkin*>(alert->get_skinObject().asObject())->get_alpha(), alpha);
        int x0 = int(alert->get_x()), y0 = int(alert->get_y());
        // The colour expected once the skin's alpha is blended over white. At 0.5 the channel 0xD4
        // = 212 becomes 212 * 0.5 + 127.5 = 233.5, rounded to 234; at 1 it is unchanged.
        auto faded = [&](int c) {
            Rgb v = rgb(c);
            auto one = [&](int ch) { return int(std::lround(ch * alpha + 255 * (1 - alpha))); };
            return Rgb{one(v.r), one(v.g), one(v.b)};
        };
        EXPECT_TRUE(near(pixelAt(stage(), x0, y0 + int(h) / 2), faded(0xD4D4D4), 2));
        EXPECT_TRUE(near(pixelAt(stage(), x0 + int(w) / 2, y0 + 29), faded(0xDDDDDD), 2));
        // The first button's box: its border ring at the top edge.
        auto [bx, by] = onStage(alert->firstButton.get(), alert->firstButton->get_width() / 2, 0);
        EXPECT_TRUE(near(pixelAt(stage(), int(bx), int(by)), faded(vectorlook::borderColor(0)), 3));
        // The next picture must not contain this alert.
        PopUpManager::removePopUp(alert.get());
    }
}

TEST_F(AlertTest, AClosedAlertNobodyHoldsIsReleased) {
    alertRule();
    // Declared outside the block so that it can be asked after the trail and the last strong
    // reference of the test are gone.
    WeakRef<Alert> gone;
    {
        CloseTrail trail;
        Ref<Alert> alert = Alert::show("m", "t", trail.record("handler"), std::nullopt, "取消");
        settleLayout();
        clickOn(alert->secondButton.get());
        ASSERT_EQ(trail.lines, std::vector<String>{"handler:secondButton"});
        // Set while the alert is still alive; leaving the block then drops the test's own
        // reference.
        gone.reset(alert.get());
    }
    // Layout and a frame run once more, so that work still queued for the alert cannot be what
    // keeps it alive.
    settleLayout();
    stage()->frame();
    EXPECT_EQ(gone.lock(), nullptr) << "the alert, its skin and its listeners form no cycle";
}

TEST_F(AlertTest, PropertiesByNameAndAHandlerThatIsNoFunction) {
    alertRule();
    // A close handler that is no function counts as none: the box still closes.
    Ref<Alert> alert =
        Alert::staticClass()->callStatic("show", {Dynamic("m"), Dynamic(), Dynamic("not a function")}).asRef<Alert>();
    ASSERT_TRUE(alert);
    // The string is turned into a null handler, not kept and called later.
    EXPECT_EQ(alert->closeHandler, nullptr);
    settleLayout();
    EXPECT_TRUE(alert->getField("isLargerFirstButton").toBool());
    EXPECT_TRUE(alert->getField("isLargerSecondButton").toBool());
    EXPECT_FALSE(alert->getField("isDelete").toBool());
    alert->setField("contentText", Dynamic("新内容"));
    // Checked without settling the layout: the setters pass the new text and labels on to the skin
    // parts at once.
    EXPECT_EQ(text(alert->contentDisplay), "新内容");
    alert->setField("firstButtonLabel", Dynamic("知道了"));
    EXPECT_EQ(alert->firstButton->get_label(), "知道了");
    alert->setField("secondButtonLabel", Dynamic("稍后"));
    EXPECT_TRUE(alert->secondButton->get_visible());
    alert->setField("icon", Dynamic("warning"));
    alert->setField("isDelete", Dynamic(true));
    alert->setField("isLargerSecondButton", Dynamic(false));
    EXPECT_EQ(alert->get_icon(), "warning");
    EXPECT_TRUE(alert->get_isDelete());
    EXPECT_FALSE(alert->get_isLargerSecondButton());
    EXPECT_FALSE(alert->getField("dontShowAgain").toBool());
    // The same string that a handler receives as the detail when the close button is used.
    EXPECT_EQ(Alert::staticClass()->getStatic("CLOSE_BUTTON").toString(), "closeButton");
    clickOn(alert->firstButton.get());
    EXPECT_FALSE(listed(alert.get()));
}
