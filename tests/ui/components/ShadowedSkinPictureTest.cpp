// The skins that carry a rectangular drop shadow, each over the white test stage: panel,
// title window, alert with one and with two buttons, page navigator, and the open drop-down
// of the drop-down list and the combo box. The shadow is compared with the same picture with
// the shadow hidden: inside the shadowed box nothing changes; outside, the shadow fades
// going away from the box and the eight pieces meet without seams.
#include <algorithm>
#include <cmath>
#include <vector>
#include "kit/filters/DropShadowFilter.h"
#include "kit/display/Graphics.h"
#include "kit/display/GraphicsCommand.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/DropDownTestSupport.h"
#include "ui/components/Alert.h"
#include "ui/components/ComboBox.h"
#include "ui/components/DropDownList.h"
#include "ui/components/Group.h"
#include "ui/components/PageNavigator.h"
#include "ui/components/Panel.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/components/TitleWindow.h"
#include "ui/skins/vector/ComboBoxSkin.h"
#include "ui/skins/vector/DropDownListSkin.h"

using namespace dropdowntest;

namespace {

// The painted stage, one 0xRRGGBB per pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    static Picture of(Stage* s) {
        Picture p;
        p.w = s->get_stageWidth();
        p.h = s->get_stageHeight();
        p.px.assign(s->pixels(), s->pixels() + size_t(p.w) * size_t(p.h));
        return p;
    }
    Rgb at(int x, int y) const {
        uint32_t v = px[size_t(y) * size_t(w) + size_t(x)];
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
};

// The first rectangular drop shadow in a display subtree.
RectangularDropShadow* findShadow(DisplayObject* d) {
    if (auto* s = dynamic_cast<RectangularDropShadow*>(d)) return s;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(d))
        for (int i = 0; i < c->get_numChildren(); ++i)
            if (RectangularDropShadow* s = findShadow(c->getChildAt(i))) return s;
    return nullptr;
}

// How the shadow's darkness is read at a point.
enum class Ground {
    // The box stands on the white stage: the darkness there, shadow and the window's own
    // glow together, is what must fade.
    White,
    // The box lies partly over other controls: the share of what lies beneath, as painted
    // with the shadow hidden, that the black shadow takes away.
    AsDrawn,
};

class ShadowedSkinPictureTest : public DropDownTest {
protected:
    void SetUp() override {
        DropDownTest::SetUp();
        Injector::mapClass(Dynamic(Alert::staticClass()), Dynamic(Alert::staticClass()));
    }
    template <class T>
    Ref<T> window(const String& title) {
        auto c = place<T>(70, 60, 240, 150);
        c->set_title(title);
        return c;
    }
    template <class T>
    DisplayObject* openDropDown(const String& name) {
        auto control = place<T>(100, 40, 150, 24);
        control->set_dataProvider(fruitsAndCities().get());
        // Open by the pointer, on the open button at the control's right end.
        click(240, 52);
        wait(300);
        auto* skin = control->get_skinObject().asObject();
        Group* dropDown = nullptr;
        if (auto* list = dynamic_cast<DropDownListSkin*>(skin)) dropDown = list->dropDown.get();
        if (auto* combo = dynamic_cast<ComboBoxSkin*>(skin)) dropDown = combo->dropDown.get();
        EXPECT_TRUE(dropDown && dropDown->get_stage()) << name << " is open";
        return dropDown;
    }
    // Paints and saves the picture, then probes the first shadow under root.
    void probe(DisplayObject* root, const String& name, Ground ground);
};

void ShadowedSkinPictureTest::probe(DisplayObject* root, const String& name, Ground ground) {
    SCOPED_TRACE(name.c_str());
    ASSERT_NE(root, nullptr);
    RectangularDropShadow* shadow = findShadow(root);
    ASSERT_NE(shadow, nullptr);
    pointer(399, 299);
    paintUiStage();
    savePicture(stage(), name);
    Picture with = Picture::of(stage());
    shadow->set_visible(false);
    paintUiStage();
    Picture without = Picture::of(stage());
    shadow->set_visible(true);
    paintUiStage();

    Ref<Point> origin = shadow->localToGlobal(make<Point>(0, 0).get());
    int bx = int(origin->x), by = int(origin->y);
    int bw = int(std::ceil(shadow->get_width())), bh = int(std::ceil(shadow->get_height()));
    ASSERT_TRUE(shadow->leftShadow && shadow->rightShadow && shadow->topShadow && shadow->bottomShadow);
    int L = shadow->leftShadow->get_width(), R = shadow->rightShadow->get_width();
    int T = shadow->topShadow->get_height(), B = shadow->bottomShadow->get_height();
    ASSERT_TRUE(bx - L >= 0 && by - T >= 0 && bx + bw + R <= with.w && by + bh + B <= with.h) << "on the stage";

    // Inside the box: every pixel exactly as the skin drew it.
    int differ = 0;
    for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) {
            Rgb a = with.at(x, y), b = without.at(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            if (++differ <= 5)
                ADD_FAILURE() << "inside the box at " << x - bx << "," << y - by << ": " << a.r << "," << a.g << ","
                              << a.b << " instead of " << b.r << "," << b.g << "," << b.b;
        }
    EXPECT_EQ(differ, 0) << "pixels inside the box changed by the shadow";

    // Outside: the darkness along the middle of each edge and the diagonal of each corner.
    auto shade = [&](int x, int y) {
        Rgb a = with.at(x, y), b = without.at(x, y);
        if (ground == Ground::White) return 255 - a.g;
        return b.g == 0 ? 0 : 255 - (255 * a.g + b.g / 2) / b.g;
    };
    // Below, the kit's filter gives the offset silhouette only strength / 255 of opacity, so
    // the shadow starts `distance` rows under the box; from there it fades like the others,
    // but for the ripple of the blur's second pass (at most 2 of 255 from pixel to pixel).
    int dx = 0, dy = 0;
    DropShadowFilter(shadow->get_distance(), shadow->get_angle()).offset(dx, dy);
    ASSERT_EQ(dx, 0);
    ASSERT_GT(dy, 0);
    struct Walk {
        const char* where;
        int x0, y0, stepX, stepY, length, from, tolerance;
    };
    const Walk walks[] = {
        {"left edge", bx - 1, by + bh / 2, -1, 0, L, 0, 0},
        {"right edge", bx + bw, by + bh / 2, 1, 0, R, 0, 0},
        {"top edge", bx + bw / 2, by - 1, 0, -1, T, 0, 0},
        {"bottom edge", bx + bw / 2, by + bh, 0, 1, B, dy, 2},
        {"top-left corner", bx - 1, by - 1, -1, -1, std::min(L, T), 0, 0},
        {"top-right corner", bx + bw, by - 1, 1, -1, std::min(R, T), 0, 0},
        {"bottom-left corner", bx - 1, by + bh, -1, 1, std::min(L, B), dy, 2},
        {"bottom-right corner", bx + bw, by + bh, 1, 1, std::min(R, B), dy, 2},
    };
    // Over other controls the ratio of two rounded pixels is itself rounded: 1 of 255 more.
    int rounding = ground == Ground::AsDrawn ? 1 : 0;
    for (const Walk& w : walks) {
        String seen;
        bool fades = true;
        int last = 255;
        for (int k = w.from; k < w.length; ++k) {
            int v = shade(w.x0 + k * w.stepX, w.y0 + k * w.stepY);
            seen += " " + std::to_string(v);
            if (v > last + w.tolerance + rounding) fades = false;
            last = v;
        }
        EXPECT_TRUE(fades) << w.where << ": darkness going outward:" << seen;
    }
    // Shadow there is: along each edge, and reaching farther below than above.
    EXPECT_GT(shade(bx - 1, by + bh / 2), 10);
    EXPECT_GT(shade(bx + bw / 2, by - 1), 10);
    EXPECT_GT(shade(bx + bw / 2, by + bh + dy), 10);
    EXPECT_GT(B, T);

    // The seams: where a corner piece meets an edge strip, neighbours along the edge differ
    // by at most 3. The strips are the last four of the eight rectangles.
    std::vector<const GraphicsCommand*> rects;
    for (const GraphicsCommand& c : shadow->get_graphics()->commandList().commands)
        if (c.op == GraphicsCommand::Rect) rects.push_back(&c);
    ASSERT_EQ(rects.size(), 8u);
    for (int i = 4; i < 8; ++i) {
        const double* v = rects[size_t(i)]->v;
        int x0 = bx + int(v[0]), y0 = by + int(v[1]), w = int(v[2]), h = int(v[3]);
        bool vertical = i < 6;  // left and right strips run down, top and bottom across
        int worst = 0;
        for (int across = 0; across < (vertical ? w : h); ++across) {
            auto at = [&](int along) {
                return vertical ? shade(x0 + across, y0 + along) : shade(x0 + along, y0 + across);
            };
            int n = vertical ? h : w;
            worst = std::max({worst, std::abs(at(0) - at(-1)), std::abs(at(n - 1) - at(n))});
        }
        EXPECT_LE(worst, 3) << "seams of strip " << i - 4 << " (left, right, top, bottom)";
    }
}

}  // namespace

TEST_F(ShadowedSkinPictureTest, PanelAndTitleWindow) {
    auto panel = window<Panel>("面板");
    probe(panel.get(), "shadowed-panel", Ground::White);
    sm->removeElement(panel.get());
    auto titled = window<TitleWindow>("窗口");
    probe(titled.get(), "shadowed-title-window", Ground::White);
}

TEST_F(ShadowedSkinPictureTest, AlertWithOneAndWithTwoButtons) {
    struct Case {
        const char* picture;
        const char* message;
        const char* second;
    } cases[] = {
        {"shadowed-alert-one-button", "保存完成", ""},
        {"shadowed-alert-two-buttons", "确定要删除这个文件吗？", "取消"},
    };
    for (const Case& c : cases) {
        auto alert = window<Alert>("提示");
        alert->set_contentText(c.message);
        alert->set_firstButtonLabel("确定");
        alert->set_secondButtonLabel(c.second);
        settleLayout();
        EXPECT_EQ(alert->secondButton->get_visible(), *c.second != 0) << c.picture;
        probe(alert.get(), c.picture, Ground::White);
        sm->removeElement(alert.get());
    }
}

TEST_F(ShadowedSkinPictureTest, PageNavigator) {
    auto nav = place<PageNavigator>(70, 60, 260, 180);
    probe(nav.get(), "shadowed-page-navigator", Ground::White);
}

TEST_F(ShadowedSkinPictureTest, OpenDropDownListAndComboBox) {
    // The drop-down's shadow reaches up over the control it hangs from.
    probe(openDropDown<DropDownList>("the drop-down list"), "shadowed-drop-down-list-open", Ground::AsDrawn);
    clearUiTestStage();
    sm = make<SystemManager>();
    stage()->addChild(sm.get());
    probe(openDropDown<ComboBox>("the combo box"), "shadowed-combo-box-open", Ground::AsDrawn);
}
