// A 400 × 300 text area under the vector theme holding a megabyte of Chinese and Latin
// paragraphs, driven by events queued on the stage, each step timed to its painted frame:
// the text set, keystrokes at the end and in the middle (p50 and p99 of each keystroke
// with its frame), ctrl+End, the vertical bar set to its maximum, ctrl+A.
// TEXTAREA_BENCH_EACH=1 prints every keystroke's time; TEXTAREA_BENCH_PNG=path saves the
// stage after typing at the end.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>
#include "kit/display/DisplayRenderer.h"
#include "kit/display/Stage.h"
#include "kit/display/TextField.h"
#include "runtime/ClassInfo.h"
#include "src/avatar/Utf8StringOperation.h"
#include "ui/components/EditableText.h"
#include "ui/components/Scroller.h"
#include "ui/components/VScrollBar.h"
#include "ui/components/TextArea.h"
#include "ui/core/Injector.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/Theme.h"
#include "ui/managers/LayoutManager.h"
#include "ui/skins/themes/VectorTheme.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr size_t kTextBytes = 1 << 20;

Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        auto s = make<Stage>(400, 300);
        // Painted for real: the frames measured draw the text.
        Stage::setRenderer(&DisplayRenderer::renderStage);
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
        return s;
    }();
    return stage.get();
}

// Paragraphs of 20 to 120 pieces, Chinese phrases and Latin words mixed, up to n bytes.
String paragraphs(size_t n) {
    static const char* const pieces[] = {"更新程序", "正在下载文件", "version", "网络连接失败，", "please retry",
                                         "文件校验", "OrvanaUpdate", "安装目录", "download.zip", "。",
                                         "服务器返回", "timeout", "请稍候", "patch 1.2.3", "设计方案的三维模型"};
    String s;
    uint32_t x = 12345;
    while (s.size() < n) {
        x = x * 1103515245u + 12345u;
        int count = 20 + int((x >> 16) % 101);
        for (int i = 0; i < count && s.size() < n; ++i) {
            x = x * 1103515245u + 12345u;
            s += pieces[(x >> 16) % (sizeof pieces / sizeof pieces[0])];
            if ((x >> 8) % 3 == 0) s += " ";
        }
        s += "\n";
    }
    return s;
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Runs frames until one paints; the time from t to that paint. A step that paints nothing
// is a broken measurement, not a fast one.
double toPaintedFrame(Clock::time_point t) {
    Stage* s = benchStage();
    int64_t painted = s->paintCount();
    for (int i = 0; i < 10 && s->paintCount() == painted; ++i) s->frame();
    if (s->paintCount() == painted) {
        fprintf(stderr, "no frame painted\n");
        std::abort();
    }
    return msSince(t);
}

double timed(const std::function<void()>& queue) {
    Clock::time_point t = Clock::now();
    queue();
    return toPaintedFrame(t);
}

// Runs frames until the layout manager has nothing left (the scroll bar that the text
// brought in, and the narrower layout it causes).
void settle() {
    for (int i = 0; i < 20 && KivGlobals::layoutManager->listenersAttached; ++i) benchStage()->frame();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Area {
    Ref<TextArea> area;
    EditableText* element() { return dynamic_cast<EditableText*>(area->textDisplay.get()); }
    VScrollBar* bar() {
        auto* scroller = dynamic_cast<Scroller*>(area->scroller.get());
        return scroller ? scroller->verticalScrollBar.get() : nullptr;
    }
};

Area makeArea() {
    Stage* s = benchStage();
    Area a;
    a.area = make<TextArea>();
    a.area->set_width(400);
    a.area->set_height(300);
    s->addChild(a.area.get());
    for (int i = 0; i < 5; ++i) s->frame();
    // Focused by a click, as a user would.
    s->queueMouseDown(200, 150);
    s->queueMouseUp(200, 150);
    s->frame();
    return a;
}

// A key pressed and released, timed to its painted frame; the modifier is held until the
// frame has read it.
double key(int code, bool ctrl = false) {
    Stage* s = benchStage();
    s->setModifiers({ctrl, false, false});
    double ms = timed([&] {
        s->queueKeyDown(code);
        s->queueKeyUp(code);
    });
    s->setModifiers({});
    return ms;
}

void reportKeystrokes(benchmark::State& state, const std::vector<double>& ms) {
    if (getenv("TEXTAREA_BENCH_EACH"))
        for (size_t i = 0; i < ms.size(); ++i) fprintf(stderr, "%zu:%.1f ", i, ms[i]);
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["keystrokes"] = double(ms.size());
}
}  // namespace

// set_text of the megabyte to the first frame that paints it.
static void BM_SetTextToFirstPaint(benchmark::State& state) {
    String text = paragraphs(kTextBytes);
    for (auto _ : state) {
        Area a = makeArea();
        Clock::time_point t = Clock::now();
        a.area->set_text(text);
        double ms = toPaintedFrame(t);
        state.SetIterationTime(ms / 1000);
        // The bar that the text brings in narrows the text: laid out again, once.
        settle();
        state.counters["settled_ms"] = msSince(t);
        state.counters["lines"] = a.element()->textField->get_numLines();
        benchStage()->removeChild(a.area.get());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_SetTextToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 200 characters and Enter typed after ctrl+End, each with its frame.
static void BM_TypeAtEnd(benchmark::State& state) {
    String text = paragraphs(kTextBytes);
    Area a = makeArea();
    a.area->set_text(text);
    toPaintedFrame(Clock::now());
    settle();
    key(35, true);
    settle();
    std::vector<double> ms;
    static const char* const typed[] = {"文", "a", "字", " ", "b"};
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            double t = timed([&] { benchStage()->queueTextInput(typed[i % 5]); });
            ms.push_back(t);
        }
        ms.push_back(key(13));
    }
    reportKeystrokes(state, ms);
    if (getenv("TEXTAREA_BENCH_PNG")) DisplayRenderer::saveStagePng(benchStage(), getenv("TEXTAREA_BENCH_PNG"));
    benchStage()->removeChild(a.area.get());
}
BENCHMARK(BM_TypeAtEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

// 50 characters typed in the middle of the text.
static void BM_TypeInTheMiddle(benchmark::State& state) {
    String text = paragraphs(kTextBytes);
    Area a = makeArea();
    a.area->set_text(text);
    toPaintedFrame(Clock::now());
    settle();
    int middle = Utf8StringOperation::stringLength(text) / 2;
    a.area->setSelection(middle, middle);
    toPaintedFrame(Clock::now());
    settle();
    std::vector<double> ms;
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) ms.push_back(timed([&] { benchStage()->queueTextInput(i % 2 ? "中" : "x"); }));
    reportKeystrokes(state, ms);
    benchStage()->removeChild(a.area.get());
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(1);

// ctrl+End, the vertical bar set to its maximum, and ctrl+A, each from the top of the text
// to its painted frame.
static void BM_Navigation(benchmark::State& state) {
    String text = paragraphs(kTextBytes);
    Area a = makeArea();
    a.area->set_text(text);
    toPaintedFrame(Clock::now());
    settle();
    std::vector<double> end, bar, all;
    for (auto _ : state) {
        key(36, true);
        end.push_back(key(35, true));
        key(36, true);
        EditableText* e = a.element();
        VScrollBar* vbar = a.bar();
        if (!vbar) {
            state.SkipWithError("the text area's skin has no vertical bar");
            return;
        }
        bar.push_back(timed([&] { vbar->setValue(vbar->get_maximum()); }));
        all.push_back(key(65, true));
        state.counters["scrollV_at_max"] = e->textField->get_scrollV();
        state.counters["maxScrollV"] = e->textField->get_maxScrollV();
    }
    state.counters["ctrlEnd_ms"] = percentile(end, 0.5);
    state.counters["toMax_ms"] = percentile(bar, 0.5);
    state.counters["ctrlA_ms"] = percentile(all, 0.5);
    state.counters["selected"] = a.area->get_selectionEndIndex() - a.area->get_selectionBeginIndex();
    benchStage()->removeChild(a.area.get());
}
BENCHMARK(BM_Navigation)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
