// The movie-clip wrapper over a five-frame kit clip stepped by stage frames and over a clip
// object of its own kind: calls queued before the clip arrives, frames from 0, labels,
// frame scripts and their marks, the end of the clip with and without repetition, and
// "playComplete".
#include <gtest/gtest.h>
#include <map>
#include "kit/display/Error.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Shape.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/UIMovieClip.h"
#include "ui/events/UIEvent.h"

// A clip that is not the kit's: frames from 0, its own repetition flag.
class FakeClip : public Sprite, public virtual IMovieClip {
    RT_CLASS(FakeClip)
public:
    int frames = 3;
    int current = 0;
    bool repeat = true;
    std::vector<String> calls;
    std::map<int, Ref<Function>> scripts;

    int get_totalFrames() override { return frames; }
    int get_currentFrame() override { return current; }
    bool set_repeatPlay(bool value) override { return repeat = value; }
    bool get_repeatPlay() override { return repeat; }
    Ref<Array> get_frameLabels() override { return Array::of({Dynamic(String("intro"))}); }
    void gotoAndPlay(const Dynamic& frame) override { calls.push_back("gotoAndPlay " + frame.toString()); }
    void gotoAndStop(const Dynamic& frame) override { calls.push_back("gotoAndStop " + frame.toString()); }
    void play() override { calls.push_back("play"); }
    void stop() override { calls.push_back("stop"); }
    void addFrameScript(int frame, const Ref<Function>& callback) override {
        if (callback) scripts[frame] = callback;
        else scripts.erase(frame);
    }
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override {
        Sprite::addEventListener(type, listener, useCapture, priority, useWeakReference);
    }
    bool dispatchEvent(const Ref<Event>& event) override { return Sprite::dispatchEvent(event); }
    bool hasEventListener(const String& type) override { return Sprite::hasEventListener(type); }
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override {
        Sprite::removeEventListener(type, listener, useCapture);
    }
    bool willTrigger(const String& type) override { return Sprite::willTrigger(type); }
};

RT_REGISTER_CLASS(FakeClip, "tests.ui.FakeClip", Sprite) {
    b.implements(IMovieClip::staticClass());
    RT_GETTER(totalFrames);
    RT_GETTER(currentFrame);
    RT_PROP_ONLY(repeatPlay);
    RT_GETTER(frameLabels);
    RT_METHOD(gotoAndPlay);
    RT_METHOD(gotoAndStop);
    RT_METHOD(play);
    RT_METHOD(stop);
    RT_METHOD(addFrameScript);
}

namespace {

class UIMovieClipTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override {
        clearUiTestStage();
        MovieClip::stopAllClips();
    }
    // Five frames, the label "mid" on the third.
    static Ref<MovieClip> kitClip() {
        auto clip = make<MovieClip>();
        clip->setTotalFrames(5);
        clip->addFrameLabel("mid", 3);
        return clip;
    }
    // The wrapper on the stage with skin, validated.
    static void show(UIMovieClip* mc, const Dynamic& skin) {
        mc->set_skinName(skin);
        uiTestStage()->addChild(mc);
        settleLayout();
    }
    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) uiTestStage()->frame();
    }
    // Counts "playComplete".
    static Ref<Function> counter(int& n) {
        return closure([&n](const DynArgs&) {
            ++n;
            return Dynamic();
        });
    }
};

TEST_F(UIMovieClipTest, CallsBeforeTheClipReachItCountedFromZero) {
    struct Case {
        const char* what;
        std::function<void(UIMovieClip*)> queue;
        int firstEntered;  // the wrapper's frame that the replayed calls entered first
        bool playing;
    };
    const Case cases[] = {
        {"gotoAndPlay 3", [](UIMovieClip* m) { m->gotoAndPlay(Dynamic(3)); }, 3, true},
        {"label", [](UIMovieClip* m) { m->gotoAndStop(Dynamic(String("mid"))); }, 2, false},
        {"in order", [](UIMovieClip* m) {
             m->gotoAndStop(Dynamic(1));
             m->play();
             m->stop();
         },
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearUiTestStage();
        auto mc = make<UIMovieClip>();
        EXPECT_FALSE(mc->get_hasContent());
        EXPECT_EQ(mc->get_currentFrame(), 0);
        EXPECT_EQ(mc->get_totalFrames(), 0);
        std::vector<int> entered;
        for (int f = 0; f < 5; ++f) mc->addFrameScript(f, closure([&entered, m = mc.get()](const DynArgs&) {
            entered.push_back(m->get_currentFrame());
            return Dynamic();
        }));
        c.queue(mc.get());
        Ref<MovieClip> clip = kitClip();
        show(mc.get(), Dynamic(clip));
        EXPECT_TRUE(mc->get_hasContent());
        EXPECT_TRUE(mc->isMovieClip);
        ASSERT_FALSE(entered.empty());
        EXPECT_EQ(entered[0], c.firstEntered);
        EXPECT_EQ(clip->get_isPlaying(), c.playing);
        EXPECT_EQ(mc->get_currentFrame(), clip->get_currentFrame() - 1);
        EXPECT_EQ(mc->actionCache->length(), 0);
        clip->stop();
    }
    // Frame counts and labels as read from the clip; the labels come as a copy.
    auto mc = make<UIMovieClip>();
    show(mc.get(), Dynamic(kitClip()));
    EXPECT_EQ(mc->get_totalFrames(), 5);
    Ref<Array> labels = mc->get_frameLabels();
    ASSERT_EQ(labels->length(), 1);
    EXPECT_EQ(labels->get(0).get("name").toString(), "mid");
    labels->push(Dynamic(1));
    EXPECT_EQ(mc->get_frameLabels()->length(), 1);
    // With the clip here, calls go straight to it.
    mc->gotoAndStop(Dynamic(0));
    EXPECT_EQ(mc->get_currentFrame(), 0);
}

TEST_F(UIMovieClipTest, ASkinThatIsNoClipDropsTheQueue) {
    auto mc = make<UIMovieClip>();
    mc->gotoAndPlay(Dynamic(3));
    show(mc.get(), Dynamic(make<Shape>()));
    EXPECT_FALSE(mc->get_hasContent());
    EXPECT_EQ(mc->actionCache->length(), 0);
    EXPECT_EQ(mc->get_currentFrame(), 0);
    Ref<MovieClip> clip = kitClip();
    mc->set_skinName(Dynamic(clip));
    settleLayout();
    EXPECT_TRUE(mc->get_hasContent());
    EXPECT_EQ(clip->get_currentFrame(), 1);  // nothing replayed
    EXPECT_FALSE(clip->get_isPlaying());
    // The old clip loses the wrapper's scripts when the skin changes again.
    mc->set_skinName(Dynamic(make<Shape>()));
    settleLayout();
    EXPECT_FALSE(mc->get_hasContent());
    EXPECT_EQ(mc->get_totalFrames(), 0);
    clip->gotoAndPlay(Dynamic(1));
    int completes = 0;
    mc->addEventListener(UIEvent::PLAY_COMPLETE, counter(completes));
    stepFrames(6);
    EXPECT_EQ(completes, 0);
    clip->stop();
}

TEST_F(UIMovieClipTest, TheLastFrameEndsThePlay) {
    struct Case {
        bool repeat;
        int frames;      // stage frames stepped from the first frame
        int completes;   // "playComplete" received
        int kitFrame;    // where the clip is then
        bool playing;
    };
    const Case cases[] = {
        {false, 12, 1, 5, false},  // stops on the last frame, announced once
        {true, 14, 3, 5, true},    // frames 5 at steps 4, 9 and 14
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        clearUiTestStage();
        auto mc = make<UIMovieClip>();
        mc->set_repeatPlay(c.repeat);
        int lastFrameScripts = 0;
        mc->addFrameScript(4, counter(lastFrameScripts));
        int completes = 0;
        mc->addEventListener(UIEvent::PLAY_COMPLETE, counter(completes));
        Ref<MovieClip> clip = kitClip();
        show(mc.get(), Dynamic(clip));
        mc->gotoAndPlay(Dynamic(0));
        stepFrames(c.frames);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(lastFrameScripts, c.completes);
        EXPECT_EQ(clip->get_currentFrame(), c.kitFrame);
        EXPECT_EQ(clip->get_isPlaying(), c.playing);
        clip->stop();
    }
}

TEST_F(UIMovieClipTest, FrameScriptsAndTheirMarks) {
    auto mc = make<UIMovieClip>();
    std::vector<int> seen;
    auto note = closure([&](const DynArgs&) {
        seen.push_back(mc->get_currentFrame());
        return Dynamic();
    });
    mc->addFrameScript(1, note);  // marked before the clip exists
    EXPECT_TRUE(mc->frameMarkList[1]);
    Ref<MovieClip> clip = kitClip();
    show(mc.get(), Dynamic(clip));
    clip->gotoAndStop(Dynamic(2));
    EXPECT_EQ(seen, std::vector<int>{1});
    // Removing a script takes its mark too; the last frame keeps its end callback.
    mc->addFrameScript(1, nullptr);
    EXPECT_EQ(mc->frameMarkList.count(1), 0u);
    clip->gotoAndStop(Dynamic(1));
    clip->gotoAndStop(Dynamic(2));
    EXPECT_EQ(seen, std::vector<int>{1});
    mc->addFrameScript(4, nullptr);
    EXPECT_TRUE(mc->frameMarkList[4]);
    int completes = 0;
    mc->addEventListener(UIEvent::PLAY_COMPLETE, counter(completes));
    clip->gotoAndStop(Dynamic(5));
    EXPECT_EQ(completes, 1);

    // A negative frame is refused and changes nothing; a far one costs one entry.
    try {
        mc->addFrameScript(-1, note);
        ADD_FAILURE() << "no error";
    } catch (const DynamicException& e) {
        EXPECT_NE(e.value().as<RangeError>(), nullptr);
    }
    auto detached = make<UIMovieClip>();
    detached->addFrameScript(1000000000, note);
    EXPECT_EQ(detached->frameMarkList.size(), 1u);
    EXPECT_EQ(Dynamic(detached).get("frameMarkList").as<IntMap>()->map.get(1000000000).toBool(), true);
    EXPECT_EQ(detached->callBackList.size(), 1u);
}

TEST_F(UIMovieClipTest, AClipOfItsOwnKindGetsFramesAndRepetitionAsTheyAre) {
    auto mc = make<UIMovieClip>();
    mc->set_repeatPlay(false);
    mc->gotoAndPlay(Dynamic(2));
    mc->gotoAndStop(Dynamic(String("intro")));
    int onZero = 0;
    mc->addFrameScript(0, counter(onZero));
    auto fake = make<FakeClip>();
    fake->frames = 1;
    show(mc.get(), Dynamic(fake));
    EXPECT_TRUE(mc->get_hasContent());
    EXPECT_FALSE(mc->isMovieClip);
    EXPECT_FALSE(fake->repeat);
    EXPECT_EQ(fake->calls, (std::vector<String>{"gotoAndPlay 2", "gotoAndStop intro"}));
    EXPECT_EQ(mc->get_totalFrames(), 1);
    EXPECT_EQ(mc->get_frameLabels()->get(0).toString(), "intro");
    mc->set_repeatPlay(true);
    EXPECT_TRUE(fake->repeat);
    fake->current = 0;
    EXPECT_EQ(mc->get_currentFrame(), 0);

    // On a one-frame clip a script on frame 0 is the end callback: it runs the program's
    // callback and announces the end, and stops nothing (not a kit clip).
    ASSERT_EQ(fake->scripts.count(0), 1u);
    int completes = 0;
    mc->addEventListener(UIEvent::PLAY_COMPLETE, counter(completes));
    fake->scripts[0]->call({});
    EXPECT_EQ(onZero, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fake->calls.size(), 2u);
}

TEST_F(UIMovieClipTest, RegisteredByNameWithTheClipInterface) {
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.components.UIMovieClip");
    ASSERT_NE(cls, nullptr);
    Ref<Object> o = cls->create();
    EXPECT_TRUE(Dynamic(o).isOf(ClassRegistry::find("org.zavevuzo.kivCore.IMovieClip")));
    EXPECT_TRUE(Dynamic(o).get("repeatPlay").toBool());
    Dynamic(o).set("repeatPlay", Dynamic(false));
    EXPECT_FALSE(Dynamic(o).get("repeatPlay").toBool());
    String names;
    for (const MemberInfo& m : IMovieClip::staticClass()->ownMembers()) names += (names.empty() ? "" : ",") + m.name;
    EXPECT_TRUE(names.ends_with("get_totalFrames,get_currentFrame,set_repeatPlay,get_repeatPlay,get_frameLabels,"
                                "gotoAndPlay,gotoAndStop,play,stop,addFrameScript"))
        << names;
}

}  // namespace
