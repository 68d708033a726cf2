// Layouts drawn headless and looked at pixel by pixel at element and bar edges: a scrolled,
// clipped vertical stack, a tile grid justified with its gaps, and the scroller example.
#include <gtest/gtest.h>
#include <cstdlib>
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "tests/ui/layouts/StandInScrollerSkin.h"
#include "ui/components/Group.h"
#include "ui/components/Rect.h"
#include "ui/components/Scroller.h"
#include "ui/layouts/TileLayout.h"
#include "ui/layouts/VerticalLayout.h"

namespace {
constexpr int WHITE = 0xFFFFFF;
const int colours[] = {0xFF0000, 0x00A000, 0x0000FF, 0xFF8000, 0x800080, 0x008080, 0x808000, 0xFF00FF,
                       0x00FFFF, 0x404040};

Ref<Rect> rect(double w, double h, int colour) {
    auto r = make<Rect>();
    r->set_width(w);
    r->set_height(h);
    r->set_fillColor(colour);
    return r;
}

struct Probe {
    int x, y, colour;
};
}  // namespace

class LayoutPictureTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }
    static void render(const char* name) {
        paintUiStage();
        savePicture(stage(), name);
    }
    static void expectPixels(const std::vector<Probe>& probes) {
        const uint32_t* px = stage()->pixels();
        for (const Probe& p : probes) {
            uint32_t v = px[size_t(p.y) * size_t(stage()->get_stageWidth()) + size_t(p.x)] & 0xFFFFFF;
            EXPECT_EQ(v, uint32_t(p.colour)) << "at " << p.x << "," << p.y << std::hex << " got " << v
                                             << " want " << p.colour;
        }
    }
};

TEST_F(LayoutPictureTest, AScrolledClippedStackShowsOnlyItsWindow) {
    auto g = make<Group>();
    g->set_layout(make<VerticalLayout>().get());
    for (int i = 0; i < 10; ++i) g->addElement(rect(120, 30, colours[i]).get());
    g->set_x(20);
    g->set_y(20);
    g->set_width(200);
    g->set_height(150);
    g->set_clipAndEnableScrolling(true);
    stage()->addChild(g.get());
    settleLayout();
    g->set_verticalScrollPosition(45);
    render("layout-vertical-scrolled");
    // Element k spans 36k to 36k + 30; the window shows 45 to 195 from y 20 on the stage.
    expectPixels({
        {25, 20, colours[1]},   // element 1 cut at the window's top
        {25, 40, colours[1]},   // its last row (66 - 45 = 21)
        {25, 42, WHITE},        // the gap below it
        {25, 47, colours[2]},   // element 2 starts at 72
        {139, 50, colours[2]},  // its right edge (120 wide)
        {141, 50, WHITE},
        {25, 169, colours[5]},  // the window's last row: element 5 (180 to 210)
        {25, 171, WHITE},       // below the window: clipped
        {25, 19, WHITE},        // above the window: clipped
    });
}

TEST_F(LayoutPictureTest, ATileGridSpreadsItsSpareWidthOverTheGaps) {
    auto layout = make<TileLayout>();
    layout->set_columnAlign("justifyUsingGap");
    auto g = make<Group>();
    g->set_layout(layout.get());
    for (int i = 0; i < 10; ++i) g->addElement(rect(50, 30, colours[i]).get());
    g->set_x(10);
    g->set_y(10);
    g->set_width(300);
    g->set_height(200);
    stage()->addChild(g.get());
    render("layout-tile-justified");
    // Columns at 0, 62, 125, 187, 250; rows at 0 and 36.
    expectPixels({
        {10, 10, colours[0]},   {59, 39, colours[0]},  {60, 20, WHITE},         {72, 20, colours[1]},
        {135, 20, colours[2]},  {196, 20, WHITE},      {197, 20, colours[3]},   {309, 20, colours[4]},
        {10, 41, WHITE},        {10, 46, colours[5]},  {309, 75, colours[9]},   {309, 77, WHITE},
    });
}

TEST_F(LayoutPictureTest, TheScrollerShowsBothBarsAndLeavesTheCornerEmpty) {
    auto scroller = make<Scroller>();
    // Stand-in bars, 15 thick with a minimum length of 30, hidden until the layout shows them.
    scroller->set_skinName(Dynamic(StandInScrollerSkin::staticClass()));
    scroller->set_x(50);
    scroller->set_y(50);
    scroller->set_width(100);
    scroller->set_height(100);
    stage()->addChild(scroller.get());
    auto viewport = make<Group>();
    viewport->addElement(rect(90, 300, 0x00A000).get());
    scroller->set_viewport(viewport.get());
    render("layout-scroller-bars");
    EXPECT_EQ(viewport->get_width(), 85);
    EXPECT_EQ(viewport->get_height(), 85);
    // Viewport 85 x 85 at (0, 0), bars along the bottom and the right edge.
    expectPixels({
        {50, 50, 0x00A000},  {134, 134, 0x00A000}, {135, 50, 0xFF0000}, {149, 134, 0xFF0000},
        {50, 135, 0x0000FF}, {134, 149, 0x0000FF}, {140, 140, WHITE},   {149, 149, WHITE},
        {134, 50, 0x00A000}, {151, 100, WHITE},
    });
}
