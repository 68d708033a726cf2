// The track base as a user meets it: a horizontal test track whose skin has a thumb and a
// track, dragged through pointer events injected on the headless stage. Moves are
// coalesced to one value update per frame, the last one flushed at the release, and a
// press that ends over another child of the control comes back as a click on it.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "kit/display/Graphics.h"
#include "kit/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/components/supportClasses/TrackBase.h"

namespace {
// A drawn push button a pointer can hit.
Ref<Button> trackBaseBox(double w, double h, int color) {
    auto c = make<Button>();
    c->set_width(w);
    c->set_height(h);
    Graphics* g = c->get_graphics();
    g->beginFill(color);
    g->drawRect(0, 0, w, h);
    g->endFill();
    return c;
}

// A track 200 x 30 with a 20 x 20 thumb along its top edge.
class TestTrackSkin : public Skin {
    RT_CLASS(TestTrackSkin)
public:
    Ref<Button> track = trackBaseBox(200, 30, 0xCCCCCC);
    Ref<Button> thumb = trackBaseBox(20, 20, 0x336699);
    void createChildren() override {
        Skin::createChildren();
        addElement(track.get());
        addElement(thumb.get());
    }
};

// Values along the 180 pixels the thumb can travel.
class TestTrack : public TrackBase {
    RT_CLASS(TestTrack)
public:
    double travel() { return track->get_width() - thumb->get_width(); }
    double pointToValue(double x, double y) override {
        if (!thumb || !track) return get_minimum();
        return get_minimum() + x / travel() * (get_maximum() - get_minimum());
    }
    void updateSkinDisplayList() override {
        if (!thumb || !track) return;
        double span = get_maximum() - get_minimum();
        thumb->set_x(span > 0 ? (get_value() - get_minimum()) / span * travel() : 0);
    }
};
}  // namespace

RT_REGISTER_CLASS(TestTrackSkin, "test.range.TestTrackSkin", Skin) {
    RT_FIELD(track);
    RT_FIELD(thumb);
}
RT_REGISTER_CLASS(TestTrack, "test.range.TestTrack", TrackBase) {}

namespace {
const char* const kTrackBaseTypes[] = {"thumbPress", "changeStart", "thumbDrag", "change", "thumbRelease", "changeEnd", "click"};

class TrackBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        host = make<TestTrack>();
        host->set_skinName(Dynamic(TestTrackSkin::staticClass()));
        host->set_x(50);
        host->set_y(100);
        host->set_width(200);
        host->set_height(30);
        for (const char* t : kTrackBaseTypes)
            host->addEventListener(t, closure([this](const DynArgs& a) {
                                       auto* e = a[0].as<Event>();
                                       // Only what the control itself sends, not a child's bubbling.
                                       if (e->target.get() != host.get()) return Dynamic();
                                       log.push_back(e->type);
                                       if (auto* m = a[0].as<MouseEvent>()) clicks.push_back({m->localX, m->localY});
                                       return Dynamic();
                                   }));
        stage()->addChild(host.get());
        settleLayout();
        ASSERT_NE(host->thumb, nullptr);
        ASSERT_NE(host->track, nullptr);
    }
    void TearDown() override {
        host = nullptr;
        clearUiTestStage();
    }
    static Stage* stage() { return uiTestStage(); }
    static void press(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->queueMouseDown(x, y);
        stage()->frame();
    }
    static void release(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->queueMouseUp(x, y);
        stage()->frame();
    }
    std::vector<String> take() {
        std::vector<String> r;
        r.swap(log);
        return r;
    }
    static std::vector<String> seq(std::initializer_list<const char*> items) {
        return std::vector<String>(items.begin(), items.end());
    }
    int count(const char* type) const { return int(std::count(log.begin(), log.end(), String(type))); }

    Ref<TestTrack> host;
    std::vector<String> log;
    struct At {
        double x, y;
    };
    std::vector<At> clicks;
};

TEST_F(TrackBaseTest, ManyMovesInAFrameCostOneUpdateAndTheThumbFollowsAtOnce) {
    press(60, 110);  // the thumb's centre; the grab point is (10, 10)
    EXPECT_EQ(take(), seq({"thumbPress", "changeStart"}));
    Point* clickOffset = host->getField("clickOffset").as<Point>();
    ASSERT_NE(clickOffset, nullptr);
    EXPECT_EQ(clickOffset->x, 10);
    EXPECT_TRUE(host->hasEventListener("enterFrame"));

    double x = 60;
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 10; ++i) stage()->queueMouseMove(x += 2, 110);
        stage()->frame();
        // The thumb's corner is at the pointer less the grab point, drawn in this frame.
        double corner = x - 10 - 50;
        EXPECT_EQ(host->get_value(), std::floor(corner / 180 * 100 + 0.5));
        EXPECT_DOUBLE_EQ(host->thumb->get_x(), host->get_value() / 100 * 180);
    }
    EXPECT_EQ(count("thumbDrag"), 3);
    EXPECT_EQ(count("change"), 3);
    EXPECT_EQ(log, seq({"thumbDrag", "change", "thumbDrag", "change", "thumbDrag", "change"}));
    log.clear();

    release(x, 110);
    EXPECT_EQ(take(), seq({"thumbRelease", "changeEnd"}));
    EXPECT_FALSE(host->hasEventListener("enterFrame"));
    // Moves after the release move nothing.
    double after = host->get_value();
    stage()->queueMouseMove(200, 110);
    stage()->frame();
    EXPECT_EQ(host->get_value(), after);
    EXPECT_TRUE(log.empty());
}

TEST_F(TrackBaseTest, APressAndReleaseWithoutMovingSendsTheFourDragEventsOnly) {
    press(60, 110);
    stage()->frame();
    release(60, 110);
    EXPECT_EQ(take(), seq({"thumbPress", "changeStart", "thumbRelease", "changeEnd"}));
    EXPECT_EQ(host->get_value(), 0);
    EXPECT_FALSE(host->hasEventListener("enterFrame"));
}

TEST_F(TrackBaseTest, AMoveAndAReleaseInOneFrameApplyTheMoveBeforeTheRelease) {
    press(60, 110);
    stage()->queueMouseMove(150, 110);
    stage()->queueMouseUp(150, 110);
    stage()->frame();
    // The release found the track under the pointer (the thumb had not moved yet): the press
    // ended over another child, so a click follows the drag's end.
    EXPECT_EQ(take(),
              seq({"thumbPress", "changeStart", "thumbDrag", "change", "thumbRelease", "changeEnd", "click"}));
    EXPECT_EQ(host->get_value(), 50);  // (150 - 10 - 50) / 180
    EXPECT_FALSE(host->hasEventListener("enterFrame"));
}

TEST_F(TrackBaseTest, MovesWithinHalfASnapIntervalChangeNothing) {
    host->set_snapInterval(10);
    settleLayout();
    press(60, 110);
    for (int i = 1; i <= 8; ++i) stage()->queueMouseMove(60 + i, 110);  // 8 px: 4.4 of 10
    stage()->frame();
    EXPECT_EQ(host->get_value(), 0);
    EXPECT_EQ(count("change"), 0);
    stage()->queueMouseMove(60 + 9.5, 110);  // 5.3: the next multiple
    stage()->frame();
    EXPECT_EQ(host->get_value(), 10);
    EXPECT_EQ(count("change"), 1);
    release(69.5, 110);
}

TEST_F(TrackBaseTest, APressEndingOverAnotherChildComesBackAsAClickInTheControlsSpace) {
    struct Case {
        const char* name;
        double pressX, pressY, releaseX, releaseY;
        bool clicked;
    };
    const Case cases[] = {
        {"thumb pressed, released over the track", 60, 110, 150, 125, true},
        {"track pressed, released over the thumb", 150, 125, 60, 110, true},
        {"pressed and released on the track", 150, 125, 170, 126, false},
        {"released outside the control", 60, 110, 350, 250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->setValue(0);
        settleLayout();
        log.clear();
        clicks.clear();
        press(c.pressX, c.pressY);
        release(c.releaseX, c.releaseY);
        release(c.releaseX, c.releaseY);  // nothing pressed any more: no second click
        if (c.clicked) {
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks[0].x, c.releaseX - 50);
            EXPECT_EQ(clicks[0].y, c.releaseY - 100);
        } else {
            EXPECT_TRUE(clicks.empty());
        }
        EXPECT_TRUE(host->mouseDownTarget.lock() == nullptr);
    }
}

TEST_F(TrackBaseTest, AStepSendsChangeOnlyWhenTheValueMoves) {
    host->set_value(100);
    settleLayout();
    log.clear();
    host->changeValueByStep();
    EXPECT_TRUE(log.empty());
    host->changeValueByStep(false);
    EXPECT_EQ(take(), seq({"change"}));
    host->changeValueByStep();
    EXPECT_EQ(take(), seq({"change"}));
    EXPECT_EQ(host->get_value(), 100);

    // The value's place on the track follows in the next display-list pass.
    host->set_value(50);
    EXPECT_TRUE(host->getField("invalidateDisplayListFlag").toBool());
    settleLayout();
    EXPECT_DOUBLE_EQ(host->thumb->get_x(), 90);
    // The same value again invalidates nothing.
    host->set_value(50);
    EXPECT_FALSE(host->getField("invalidateDisplayListFlag").toBool());
    EXPECT_EQ(host->TrackBase::pointToValue(120, 5), host->get_minimum());
}

}  // namespace
