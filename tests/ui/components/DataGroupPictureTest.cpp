// A data group drawn headless: its rows stacked without gaps, justified to its width,
// clipped to its window, at the top and scrolled half a row into the list.
#include <gtest/gtest.h>
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/DataGroupTestSupport.h"

using namespace dgtest;

namespace {
constexpr int WHITE = 0xFFFFFF;
constexpr int EVEN = int(TestRowRenderer::EVEN_COLOUR);
constexpr int ODD = int(TestRowRenderer::ODD_COLOUR);

struct DataGroupPictureProbe {
    int x, y, colour;
};

void expectPixels(const std::vector<DataGroupPictureProbe>& probes) {
    for (const DataGroupPictureProbe& p : probes)
        EXPECT_TRUE(near(pixelAt(uiTestStage(), p.x, p.y), rgb(p.colour))) << "at " << p.x << "," << p.y;
}

// Some pixel of the band is much darker than the row colours: text is drawn there.
bool hasTextIn(int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixelAt(uiTestStage(), x, y).r < 128) return true;
    return false;
}
}  // namespace

class DataGroupPictureTest : public DataGroupTestBase {};

TEST_F(DataGroupPictureTest, RowsFillTheWindowAtTheTopAndWhenScrolled) {
    auto group = make<DataGroup>();
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_layout(virtualLayout().get());
    group->set_dataProvider(numberedItems(1000).get());
    group->set_x(20);
    group->set_y(20);
    group->set_width(200);
    group->set_height(100);
    group->set_clipAndEnableScrolling(true);
    stage()->addChild(group.get());
    paintUiStage();
    savePicture(stage(), "datagroup-top");
    // Row k covers 20k to 20k + 20 below y 20; the window ends at 120, the group at x 220.
    expectPixels({
        {150, 21, EVEN},  {150, 38, EVEN},  {150, 41, ODD},  {150, 59, ODD},  {150, 61, EVEN},
        {219, 105, EVEN}, {150, 118, EVEN},  {150, 122, WHITE}, {222, 50, WHITE}, {150, 18, WHITE},
    });
    EXPECT_TRUE(hasTextIn(26, 80, 22, 38));  // "item 0"
    EXPECT_TRUE(hasTextIn(26, 80, 102, 118));  // "item 4"

    group->set_verticalScrollPosition(30);
    paintUiStage();
    savePicture(stage(), "datagroup-scrolled");
    // Now row k covers 20k - 10 to 20k + 10: row 1 cut at the top, row 6 at the bottom.
    expectPixels({
        {150, 21, ODD},   {150, 28, ODD},   {150, 31, EVEN}, {150, 49, EVEN}, {150, 51, ODD},
        {150, 111, EVEN}, {150, 119, EVEN}, {150, 121, WHITE}, {150, 19, WHITE},
    });
    EXPECT_TRUE(hasTextIn(26, 80, 32, 48));   // "item 2"
}
