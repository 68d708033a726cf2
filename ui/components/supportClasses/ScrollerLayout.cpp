/*
 * Lays out a scroller's viewport and its two scroll bars inside the target group, whose parent
 * must be the scroller. Policies, viewport and bars are read by name from that parent, and bar
 * visibility lives on the bars themselves, so the helpers re-read it instead of keeping a copy.
 * The measuring pass adds up insets, viewport and the bars that count. The display pass decides
 * which bars show, drops those that don't fit, then places everything. If an automatic bar
 * changed, it asks for another measurement, with invalidationCount stopping the two passes from
 * triggering each other endlessly.
 */
#include "ui/components/supportClasses/ScrollerLayout.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/core/IViewport.h"

const double ScrollerLayout::SDT = 1.0;

// The scroller sits a layer above this layout: it is read through its registered members.
namespace {
const char* const HSB = "horizontalScrollBar";
const char* const VSB = "verticalScrollBar";

double numberOf(Object* o, const char* name) { return o->getField(name).toNumber(); }
String textOf(Object* o, const char* name) { return o->getField(name).toString(); }
}  // namespace


// ---- The scroller and its bars ----

UIComponent* ScrollerLayout::getScroller() {
    // Faults without a target, but returns null when the target's parent is not a scroller, so
    // callers check the target first. The class is looked up on the first call only and that
    // result is kept, even if it is null.
    Ref<GroupBase> t = get__target();
    if (!t) throwFault(Fault::NullObjectReference);
    static ClassInfo* scrollerClass = ClassRegistry::find("org.zavevuzo.kivUI.components.Scroller");
    auto* parent = dynamic_cast<UIComponent*>(t->get_parent());
    return parent && scrollerClass && parent->getClass()->isSubclassOf(scrollerClass) ? parent : nullptr;
}

UIComponent* ScrollerLayout::requireScroller() {
    UIComponent* s = getScroller();
    if (!s) throwFault(Fault::NullObjectReference);
    return s;
}

// Null when the scroller has no such bar; a missing scroller still faults.
UIComponent* ScrollerLayout::bar(const char* name) { return requireScroller()->getField(name).as<UIComponent>(); }

UIComponent* ScrollerLayout::requireBar(const char* name) {
    UIComponent* b = bar(name);
    if (!b) throwFault(Fault::NullObjectReference);
    return b;
}

bool ScrollerLayout::barVisible(const char* name) {
    // A missing bar counts as hidden, so a true result also proves that the bar pointer is not
    // null.
    UIComponent* b = bar(name);
    return b && b->get_visible();
}

bool ScrollerLayout::setBarVisible(const char* name, bool value) {
    UIComponent* b = bar(name);
    // The result echoes the request even when there is no bar to change. Read the visibility back
    // to learn the real state.
    if (!b || b->get_visible() == value) return value;
    b->set_visible(value);
    b->setIncludeInLayoutQuietly(value);  // the layout itself is placing the bars: no parent invalidation
    return value;
}

bool ScrollerLayout::get_hsbVisible() { return barVisible(HSB); }
bool ScrollerLayout::set_hsbVisible(bool value) { return setBarVisible(HSB, value); }
bool ScrollerLayout::get_vsbVisible() { return barVisible(VSB); }
bool ScrollerLayout::set_vsbVisible(bool value) { return setBarVisible(VSB, value); }

double ScrollerLayout::hsbRequiredHeight() {
    UIComponent* hsb = requireBar(HSB);
    // The bar takes the place of the inset on its edge, so it claims at least that much: inset 1
    // and a bar 15 high give 15. Faults when the bar is missing.
    return mulMax(numberOf(requireScroller(), "minViewportInset"), hsb->get_preferredHeight());
}

double ScrollerLayout::vsbRequiredWidth() {
    UIComponent* vsb = requireBar(VSB);
    return mulMax(numberOf(requireScroller(), "minViewportInset"), vsb->get_preferredWidth());
}

bool ScrollerLayout::hsbFits(double w, double h, bool includeVSB) {
    UIComponent* vsb = bar(VSB);
    // With includeVSB, a visible vertical bar takes its share first. At w = 100, with a vertical
    // bar 15 wide and a horizontal minimum of 90, 85 is too little; with includeVSB false, the
    // full 100 is enough.
    if (vsb && vsb->get_visible() && includeVSB) {
        w -= vsb->get_preferredWidth();
        h -= vsb->get_minHeight();
    }
    UIComponent* hsb = requireBar(HSB);
    return w >= hsb->get_minWidth() && h >= hsb->get_preferredHeight();
}

bool ScrollerLayout::vsbFits(double w, double h, bool includeHSB) {
    // Mirror of hsbFits: a visible horizontal bar takes its minimum width and its preferred height
    // before the vertical bar is tested.
    UIComponent* hsb = bar(HSB);
    if (hsb && hsb->get_visible() && includeHSB) {
        w -= hsb->get_minWidth();
        h -= hsb->get_preferredHeight();
    }
    UIComponent* vsb = requireBar(VSB);
    return w >= vsb->get_preferredWidth() && h >= vsb->get_minHeight();
}

// ---- Content size ----

Ref<Point> ScrollerLayout::getLayoutContentSize(IViewport* viewport) {
    if (!viewport) throwFault(Fault::NullObjectReference);
    auto* group = dynamic_cast<GroupBase*>(viewport);
    if (group && _useMinimalContentSize) return measureContentSize(group);
    double w = viewport->get_contentWidth(), h = viewport->get_contentHeight();
    // One unknown dimension zeroes both, so no automatic bar appears on either axis until the two
    // are known.
    if (std::isnan(w) || std::isnan(h)) return make<Point>(0, 0);
    return make<Point>(w, h);
}

Ref<Point> ScrollerLayout::measureContentSize(GroupBase* viewport) {
    if (!viewport) throwFault(Fault::NullObjectReference);
    // Starting at 0: elements at negative positions widen the content, none shrinks it.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    int n = viewport->get_numElements();
    for (int i = 0; i < n; ++i) {
        ILayoutElement* e = inLayout(viewport->getElementAt(i));
        if (!e) continue;
        double x = e->get_preferredX(), y = e->get_preferredY();
        // The bounds round outward to whole pixels. An element at x = -10.5 with width 30.2 gives
        // minX = -11 and maxX = 20, a content width of 31.
        minX = floorInt(mulMin(minX, x));
        minY = floorInt(mulMin(minY, y));
        maxX = ceilInt(mulMax(maxX, x + e->get_preferredWidth()));
        maxY = ceilInt(mulMax(maxY, y + e->get_preferredHeight()));
    }
    return make<Point>(maxX - minX, maxY - minY);
}

// ---- Passes ----

void ScrollerLayout::measure() {
    // This test has to come before getScroller, which faults on a missing target.
    if (!get__target()) return;
    UIComponent* scroller = getScroller();
    if (!scroller) return;
    Ref<GroupBase> t = get__target();
    double inset = numberOf(scroller, "minViewportInset");
    bool includeBars = scroller->getField("measuredSizeIncludesScrollBars").toBool();
    UIComponent* hsb = bar(HSB);
    UIComponent* vsb = bar(VSB);

    // A bar counts when its policy always shows it, or when it is automatic and showing now.
    auto shows = [](const String& policy, UIComponent* b) {
        if (policy == "on") return b != nullptr;
        if (policy == "auto") return b && b->get_visible();
        return false;
    };
    bool showH = includeBars && shows(textOf(scroller, "horizontalScrollPolicy"), hsb);
    bool showV = includeBars && shows(textOf(scroller, "verticalScrollPolicy"), vsb);

    // One inset on the leading side, and the bar's thickness or a second inset on the trailing
    // side. With inset 1, a bar 15 high and a viewport 100 high, the total is 116, or 102 without
    // the bar.
    double measuredH = inset + (showH ? hsbRequiredHeight() : inset);
    double measuredW = inset + (showV ? vsbRequiredWidth() : inset);
    if (auto* viewport = scroller->getField("viewport").as<ILayoutElement>()) {
        if (includeBars) {
            // A counted bar also needs its minimum length, so a viewport shorter than that is
            // measured as if it were that long. hsb and vsb can be read here because a bar is
            // counted only when it exists.
            measuredW += mulMax(viewport->get_preferredWidth(), showH ? hsb->get_minWidth() : 0);
            measuredH += mulMax(viewport->get_preferredHeight(), showV ? vsb->get_minHeight() : 0);
        } else {
            measuredW += viewport->get_preferredWidth();
            measuredH += viewport->get_preferredHeight();
        }
    }
    t->set_measuredWidth(ceilInt(measuredW));
    t->set_measuredHeight(ceilInt(measuredH));
}

void ScrollerLayout::updateDisplayList(double w, double h) {
    if (!get__target()) return;
    UIComponent* scroller = getScroller();
    if (!scroller) return;
    Ref<GroupBase> t = get__target();
    Dynamic viewportValue = scroller->getField("viewport");
    auto* viewport = viewportValue.as<IViewport>();
    UIComponent* hsb = bar(HSB);
    UIComponent* vsb = bar(VSB);
    const double inset = numberOf(scroller, "minViewportInset");

    double contentW = 0, contentH = 0;
    if (viewport) {
        Ref<Point> size = getLayoutContentSize(viewport);
        contentW = size->x;
        contentH = size->y;
    }
    // NaN marks an axis without an explicit size; only such an axis is fitted to the available
    // room.
    double explicitW = NAN, explicitH = NAN;
    if (auto* component = viewportValue.as<UIComponent>()) {
        explicitW = component->get_explicitWidth();
        explicitH = component->get_explicitHeight();
    }
    // First assumption: no bars, an inset on both sides. The automatic policies are tested against
    // this size.
    double viewportW = std::isnan(explicitW) ? w - 2 * inset : explicitW;
    double viewportH = std::isnan(explicitH) ? h - 2 * inset : explicitH;
    // Kept from before any change, to detect at the end whether a bar came or went.
    const bool oldH = get_hsbVisible(), oldV = get_vsbVisible();

    bool hAuto = false, vAuto = false;
    String hPolicy = textOf(scroller, "horizontalScrollPolicy");
    if (hPolicy == "on") {
        set_hsbVisible(true);
    } else if (hPolicy == "auto") {
        // Without a bar or a viewport the visibility is left alone, and hAuto stays false so this
        // axis can't request another measurement.
        if (hsb && viewport) {
            hAuto = true;
            set_hsbVisible(contentW >= viewportW + SDT);
        }
    } else {
        set_hsbVisible(false);
    }
    String vPolicy = textOf(scroller, "verticalScrollPolicy");
    if (vPolicy == "on") {
        set_vsbVisible(true);
    } else if (vPolicy == "auto") {
        if (vsb && viewport) {
            vAuto = true;
            set_vsbVisible(contentH >= viewportH + SDT);
        }
    } else {
        set_vsbVisible(false);
    }

    // The viewport gives up the room of the visible bars (an explicit size stays).
    auto fitViewport = [&] {
        // A visible bar replaces the trailing inset while the leading one stays. With w = 200,
        // inset 1 and a bar 15 wide, the viewport gets 184 instead of 198.
        if (std::isnan(explicitW)) viewportW = w - (get_vsbVisible() ? vsbRequiredWidth() + inset : 2 * inset);
        if (std::isnan(explicitH)) viewportH = h - (get_hsbVisible() ? hsbRequiredHeight() + inset : 2 * inset);
    };
    fitViewport();

    // A bar that narrows the viewport can make the other automatic bar necessary.
    bool hDependent = false, vDependent = false;
    // With inset 0, w = 200 and content 190 wide, no horizontal bar is needed at first. A vertical
    // bar 15 wide leaves 185, and 190 >= 186 now brings it up. The dependent flag records that
    // this bar exists only because of the other.
    if (get_vsbVisible() && !get_hsbVisible() && hAuto && contentW >= viewportW + SDT) {
        set_hsbVisible(true);
        hDependent = true;
    } else if (!get_vsbVisible() && get_hsbVisible() && vAuto && contentH >= viewportH + SDT) {
        set_vsbVisible(true);
        vDependent = true;
    }

    if (get_hsbVisible() && get_vsbVisible()) {
        auto hideBoth = [&] {
            set_hsbVisible(false);
            set_vsbVisible(false);
        };
        // Both bars are wanted: keep both if they fit together, and hide both if neither fits even
        // alone. Otherwise one has to go.
        if (hsbFits(w, h) && vsbFits(w, h)) {
            // both stay
        } else if (!hsbFits(w, h, false) && !vsbFits(w, h, false)) {
            hideBoth();
        } else if (hDependent) {
            // The dependent bar is dropped first, since the other one caused it. If that other bar
            // can't stand alone either, neither is kept.
            if (vsbFits(w, h, false)) set_hsbVisible(false);
            else hideBoth();
        } else if (vDependent) {
            if (hsbFits(w, h, false)) set_vsbVisible(false);
            else hideBoth();
        } else if (vsbFits(w, h, false)) {
            set_hsbVisible(false);
        } else {
            set_vsbVisible(false);
        }
    } else if (get_hsbVisible() && !hsbFits(w, h)) {
        set_hsbVisible(false);
    } else if (get_vsbVisible() && !vsbFits(w, h)) {
        set_vsbVisible(false);
    }
    // Bars may have been added or hidden since the first fitting, so the viewport's size is worked
    // out again before it is placed.
    fitViewport();

    const bool hVisible = get_hsbVisible(), vVisible = get_vsbVisible();
    if (auto* element = viewportValue.as<ILayoutElement>()) {
        element->setLayoutBoundsSize(viewportW, viewportH);
        element->setLayoutBoundsPosition(inset, inset);
    }
    // The bars run along the bottom and the right edge; the corner between them stays empty.
    if (hVisible) {
        double hsbW = vVisible ? w - vsb->get_preferredWidth() : w;
        double hsbH = hsb->get_preferredHeight();
        // The minimum wins over the available room, so the bar can be longer than the space beside
        // the other bar when the scroller is small.
        hsb->setLayoutBoundsSize(mulMax(hsb->get_minWidth(), hsbW), hsbH);
        hsb->setLayoutBoundsPosition(0, h - hsbH);
    }
    if (vVisible) {
        double vsbW = vsb->get_preferredWidth();
        double vsbH = hVisible ? h - hsb->get_preferredHeight() : h;
        vsb->setLayoutBoundsSize(vsbW, mulMax(vsb->get_minHeight(), vsbH));
        vsb->setLayoutBoundsPosition(w - vsbW, 0);
    }

    // An automatic bar that came or went changes the measured size; two passes in a row at most.
    if (invalidationCount < 2 && ((vVisible != oldV && vAuto) || (hVisible != oldH && hAuto))) {
        t->invalidateSize();
        auto* group = dynamic_cast<GroupBase*>(viewport);
        // A viewport with a virtual layout is measured again as well, not just the target.
        if (group && group->get_layout() && group->get_layout()->get_useVirtualLayout()) group->invalidateSize();
        ++invalidationCount;
    } else {
        invalidationCount = 0;
    }
    // The target's own content size is the size it was given, however large the viewport's content
    // is.
    t->setContentSize(w, h);
}

RT_REGISTER_CLASS(ScrollerLayout, "org.zavevuzo.kivUI.components.supportClasses.ScrollerLayout", LayoutBase) {
    using C = ScrollerLayout;
    b.staticConst("SDT", &C::SDT);
    RT_PROP(useMinimalContentSize);
    RT_FIELD(invalidationCount);
    RT_ACCESSORS(hsbVisible);
    RT_ACCESSORS(vsbVisible);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    // New virtual operations, after the base's.
    RT_METHOD(hsbRequiredHeight);
    RT_METHOD(vsbRequiredWidth);
    RT_METHOD(getScroller);
    // The default lets calls by name leave out the last argument, which then includes the other
    // bar in the test.
    RT_METHOD(hsbFits, {Dynamic(true)});
    RT_METHOD(vsbFits, {Dynamic(true)});
    RT_METHOD(getLayoutContentSize);
    RT_METHOD(measureContentSize);
}
