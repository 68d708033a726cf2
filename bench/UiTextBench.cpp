// Measuring and truncating 10,000 labels of mixed Chinese and Latin text: each label is
// 160 pixels wide, shows at most two lines and cuts the rest with "...".
#include <benchmark/benchmark.h>
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/LayoutManager.h"
#include "ui/text/Label.h"

namespace {
constexpr int kLabels = 10000;

Stage* benchStage() {
    // A function-local static: the stage is created once, after class registration, and shared by
    // both benchmarks.
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        return make<Stage>(800, 600);
    }();
    return stage.get();
}

// Deterministic texts of 40 to 100 characters, Chinese phrases and Latin words mixed.
String mixedText(uint32_t seed) {
    static const char* const pieces[] = {"更新程序", "正在下载", "version", "网络连接失败", "please retry",
                                         "文件校验", "OrvanaUpdate", "安装目录", "download.zip", "，",
                                         "服务器", "timeout", "请稍候", "patch 1.2.3", "。"};
    String s;
    // Unsigned arithmetic wraps, so a given seed yields the same text on every run.
    uint32_t x = seed * 2654435761u + 12345u;
    // Seed 0 gives 40, seed 60 gives 100 and seed 61 starts again at 40. The length is checked
    // before a piece is added, so the last piece may overshoot the target.
    int target = 40 + int(seed % 61);
    while (Utf8StringOperation::stringLength(s) < target) {
        x = x * 1103515245u + 12345u;
        // Takes the higher bits because the low bits of such a generator repeat with short
        // periods.
        s += pieces[(x >> 16) % (sizeof pieces / sizeof pieces[0])];
        if ((x >> 8) % 3 == 0) s += " ";
    }
    return s;
}

struct Labels {
    Ref<UIComponent> root;
    std::vector<Ref<Label>> all;
};

Labels makeLabels() {
    Labels l;
    l.root = make<UIComponent>();
    for (int i = 0; i < kLabels; ++i) {
        auto label = make<Label>();
        label->set_width(160);
        label->set_maxDisplayedLines(2);
        // The index is the seed, so neighbouring labels differ in target length.
        label->set_text(mixedText(uint32_t(i)));
        l.root->addChild(label.get());
        l.all.push_back(label);
    }
    return l;
}
}  // namespace

// One validation cycle: every label measured, laid out and cut.
static void BM_MeasureAndTruncate10k(benchmark::State& state) {
    Stage* stage = benchStage();
    Labels labels = makeLabels();
    stage->addChild(labels.root.get());
    LayoutManager* lm = KivGlobals::layoutManager.get();
    uint32_t round = 0;
    int truncated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Gives every label a seed 7,919 above its previous one: label 0 goes from 0 to 7,919, a
        // target of 90 characters instead of 40. Building the texts stays outside the timing.
        for (int i = 0; i < kLabels; ++i) labels.all[size_t(i)]->set_text(mixedText(uint32_t(i) + round * 7919u));
        state.ResumeTiming();
        lm->validateNow();
        state.PauseTiming();
        // Reset each round, so the counter reports the last round, not a sum.
        truncated = 0;
        for (auto& l : labels.all) truncated += l->get_isTruncated();
        state.ResumeTiming();
    }
    state.counters["labels"] = kLabels;
    state.counters["truncated"] = truncated;
    // An inverted rate is time divided by count, in seconds: 0.6 s over three rounds is 0.6 /
    // 30,000, or 20 microseconds per label.
    state.counters["us_per_label"] =
        benchmark::Counter(double(kLabels) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stage->removeChild(labels.root.get());
}
BENCHMARK(BM_MeasureAndTruncate10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cut alone on one long label: the cost of finding the cut point.
static void BM_TruncateOneLongLabel(benchmark::State& state) {
    Stage* stage = benchStage();
    auto label = make<Label>();
    label->set_width(160);
    label->set_maxDisplayedLines(2);
    String text;
    // Seeds 0 to 39 have targets of 40 to 79, at least 2,380 characters together.
    for (int i = 0; i < 40; ++i) text += mixedText(uint32_t(i));
    label->set_text(text);
    stage->addChild(label.get());
    KivGlobals::layoutManager->validateNow();
    for (auto _ : state) {
        // Text and width stay unchanged, so only the display list is marked for renewal; this call
        // is timed too.
        label->invalidateDisplayList();
        KivGlobals::layoutManager->validateNow();
    }
    state.counters["chars"] = Utf8StringOperation::stringLength(text);
    state.counters["truncated"] = label->get_isTruncated();
    stage->removeChild(label.get());
}
BENCHMARK(BM_TruncateOneLongLabel)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
