// A 400 × 300 text area under the vector theme holding a megabyte of Chinese and Latin
// paragraphs, driven by events queued on the stage, each step timed to its painted frame:
// the text set, keystrokes at the end and in the middle (p50 and p99 of each keystroke
// with its frame), ctrl+End, the vertical bar set to its maximum, ctrl+A.
// Beside the set text and the keystroke in the middle, the same work done with Pango alone
// in the same run, alternating with the area: one layout per paragraph at the field's width
// and font, the first screen drawn; and the paragraph typed into laid out again with the
// character in it, its screen drawn.
// TEXTAREA_BENCH_EACH=1 prints every keystroke's time; TEXTAREA_BENCH_PNG=path saves the
// stage after typing at the end; TEXTAREA_BENCH_KEYS=n types n characters in the middle.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>
#include "kit/display/DisplayRenderer.h"
#include "kit/text/Font.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "platform/SystemFonts.h"
#include "compat/avatar/Utf8StringOperation.h"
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

// This thread's processor time: a step's own work, without the waits a loaded machine adds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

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

// The peer: Pango by itself, one layout per paragraph, wrapped at the width the area's text
// is laid out at, in the area's font.
class PangoPeer {
public:
    PangoPeer() {
        _map = pango_cairo_font_map_new();
        _ctx = pango_font_map_create_context(_map);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(_ctx, o);
        cairo_font_options_destroy(o);
        _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300);
        _cr = cairo_create(_surface);
    }
    ~PangoPeer() {
        clear();
        if (_font) pango_font_description_free(_font);
        cairo_destroy(_cr);
        cairo_surface_destroy(_surface);
        g_object_unref(_ctx);
        g_object_unref(_map);
    }

    void setStyle(const TextFormat* f, double width) {
        if (_font) pango_font_description_free(_font);
        Ref<Font> font = SystemFonts::getFontInstance(f);
        _font = pango_font_description_new();
        pango_font_description_set_family(_font, font ? font->fontName.c_str() : f->fontName("sans-serif").c_str());
        pango_font_description_set_absolute_size(_font, f->sizeOr(12) * PANGO_SCALE);
        _width = width;
    }

    // Every paragraph of text laid out, the lines in a 300-pixel screen drawn; the lines laid out.
    int setText(const String& text) {
        clear();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == String::npos) end = text.size();
            _paras.push_back(text.substr(at, end - at));
            _chars.push_back(Utf8StringOperation::stringLength(_paras.back()));
            at = end + 1;
        }
        int lines = 0;
        for (const String& p : _paras) {
            PangoLayout* l = newLayout(p);
            lines += pango_layout_get_line_count(l);
            _layouts.push_back(l);
        }
        drawScreen(0);
        return lines;
    }

    // A character typed at character index at of the text: its paragraph laid out again and
    // drawn from there.
    void typeAt(int at, const char* c) {
        size_t i = 0;
        while (i + 1 < _paras.size() && at > _chars[i]) at -= _chars[i++] + 1;  // its "\n" too
        String& p = _paras[i];
        size_t b = 0;
        for (int k = 0; k < at && b < p.size(); ++k)
            do ++b;
            while (b < p.size() && (static_cast<unsigned char>(p[b]) & 0xC0) == 0x80);
        p.insert(b, c);
        ++_chars[i];
        g_object_unref(_layouts[i]);
        _layouts[i] = newLayout(p);
        drawScreen(i);
    }

private:
    PangoLayout* newLayout(const String& text) {
        PangoLayout* l = pango_layout_new(_ctx);
        pango_layout_set_font_description(l, _font);
        pango_layout_set_width(l, int(_width * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(l, text.data(), int(text.size()));
        pango_layout_get_line_count(l);  // lays it out
        return l;
    }

    void drawScreen(size_t from) {
        cairo_save(_cr);
        cairo_set_source_rgb(_cr, 1, 1, 1);
        cairo_paint(_cr);
        cairo_set_source_rgb(_cr, 0, 0, 0);
        double y = 0;
        for (size_t i = from; i < _layouts.size() && y < 300; ++i) {
            cairo_move_to(_cr, 2, y);
            pango_cairo_show_layout(_cr, _layouts[i]);
            PangoRectangle logical;
            pango_layout_get_pixel_extents(_layouts[i], nullptr, &logical);
            y += logical.height;
        }
        cairo_restore(_cr);
        cairo_surface_flush(_surface);
    }

    void clear() {
        for (PangoLayout* l : _layouts) g_object_unref(l);
        _layouts.clear();
        _paras.clear();
        _chars.clear();
    }

    PangoFontMap* _map;
    PangoContext* _ctx;
    cairo_surface_t* _surface;
    cairo_t* _cr;
    PangoFontDescription* _font = nullptr;
    double _width = 100;
    std::vector<String> _paras;
    std::vector<int> _chars;  // characters of each paragraph
    std::vector<PangoLayout*> _layouts;
};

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

double median(const std::vector<double>& v) { return percentile(v, 0.5); }

TextField* fieldOf(Area& a) { return a.element()->textField.get(); }

// The peer set to the area's font and to the width its text is laid out at.
void matchPeer(PangoPeer& peer, Area& a) {
    TextField* f = fieldOf(a);
    peer.setStyle(f->get_defaultTextFormat().get(), f->get_width() - 2 * TextLayout::GUTTER);
}

double paragraphsOf(const String& text) { return double(std::count(text.begin(), text.end(), '\n') + 1); }

// set_text of the megabyte to the first frame that paints it, and Pango laying out the same
// paragraphs, alternating.
static void BM_SetTextToFirstPaint(benchmark::State& state) {
    String text = paragraphs(kTextBytes);
    PangoPeer peer;
    std::vector<double> ours, peers, ratios, perPara;
    for (auto _ : state) {
        Area a = makeArea();
        uint64_t before = fieldOf(a)->layout().paragraphLayouts();
        Clock::time_point t = Clock::now();
        a.area->set_text(text);
        double ms = toPaintedFrame(t);
        state.SetIterationTime(ms / 1000);
        // Anything the first paint left for later is counted too.
        settle();
        state.counters["settled_ms"] = msSince(t);
        state.counters["lines"] = fieldOf(a)->get_numLines();
        perPara.push_back(double(fieldOf(a)->layout().paragraphLayouts() - before) / paragraphsOf(text));
        matchPeer(peer, a);
        benchStage()->removeChild(a.area.get());
        Clock::time_point tp = Clock::now();
        state.counters["peer_lines"] = peer.setText(text);
        double pms = msSince(tp);
        ours.push_back(ms);
        peers.push_back(pms);
        ratios.push_back(ms / pms);
    }
    state.counters["bytes"] = double(text.size());
    state.counters["ms"] = median(ours);
    state.counters["pango_ms"] = median(peers);
    state.counters["ratio"] = median(ratios);
    state.counters["layouts_per_paragraph"] = median(perPara);
}
BENCHMARK(BM_SetTextToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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

// 50 characters typed in the middle of the text, each followed by Pango laying out the
// paragraph typed into again with the character in it.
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
    PangoPeer peer;
    matchPeer(peer, a);
    peer.setText(text);
    std::vector<double> ms, cpu, peers, peersCpu;
    for (auto _ : state)
        for (int i = 0; i < (getenv("TEXTAREA_BENCH_KEYS") ? atoi(getenv("TEXTAREA_BENCH_KEYS")) : 50); ++i) {
            const char* c = i % 2 ? "中" : "x";
            double c0 = threadCpuMs();
            uint64_t laid = fieldOf(a)->layout().paragraphLayouts();
            ms.push_back(timed([&] { benchStage()->queueTextInput(c); }));
            cpu.push_back(threadCpuMs() - c0);
            if (getenv("TEXTAREA_BENCH_EACH"))
                fprintf(stderr, "[%d: %.2f ms, %d paragraphs, at %.6f] ", i, ms.back(),
                        int(fieldOf(a)->layout().paragraphLayouts() - laid), std::chrono::duration<double>(Clock::now().time_since_epoch()).count() - ms.back() / 1000);
            Clock::time_point t = Clock::now();
            c0 = threadCpuMs();
            peer.typeAt(middle + i, c);
            peersCpu.push_back(threadCpuMs() - c0);
            peers.push_back(msSince(t));
        }
    reportKeystrokes(state, ms);
    state.counters["cpu_p50_ms"] = median(cpu);
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["pango_p50_ms"] = median(peers);
    state.counters["pango_p99_ms"] = percentile(peers, 0.99);
    state.counters["pango_cpu_p50_ms"] = median(peersCpu);
    state.counters["ratio_p50"] = percentile(ms, 0.5) / median(peers);
    state.counters["cpu_ratio_p50"] = median(cpu) / median(peersCpu);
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
