// The drag image as the user sees it: half-transparent under the mouse at the grab
// offset, over white and over a drop target, and shrinking towards the mouse on a drop.
#include <sys/stat.h>
#include <cstdlib>
#include "DragTestSupport.h"
#include "kit/display/DisplayRenderer.h"

namespace {
struct Rgb {
    int r, g, b;
};

Rgb pixelAt(Stage* s, int x, int y) {
    uint32_t p = s->pixels()[size_t(y) * size_t(s->get_stageWidth()) + size_t(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

struct Probe {
    int x, y;
    Rgb want;
};

const Rgb kWhite{255, 255, 255};
const Rgb kGreen{0x00, 0xAA, 0x00};
const Rgb kImageOverWhite{0x8B, 0xC7, 0xFF};
const Rgb kImageOverGreen{0x0B, 0x9D, 0x80};

String savePicture(Stage* s, const String& name) {
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    String path = dir + "/" + name;
    EXPECT_TRUE(DisplayRenderer::saveStagePng(s, path));
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return path;
}
}  // namespace

class DragPictureTest : public DragTest {
protected:
    static void paint() {
        settleLayout();
        stage()->paint(true);
    }
    static void check(const std::initializer_list<Probe>& probes) {
        for (const Probe& p : probes) EXPECT_TRUE(near(pixelAt(stage(), p.x, p.y), p.want)) << p.x << "," << p.y;
    }
};

TEST_F(DragPictureTest, DragImageFollowsTheMouseAtTheGrabOffsetAndShrinksOnTheDrop) {
    auto initiator = box(nullptr, 50, 50, 60, 40, 0x888888);
    auto target = box(nullptr, 200, 50, 80, 60, 0x00AA00);
    accepting(target.get());
    auto image = make<Sprite>();
    image->get_graphics()->beginFill(0x1790FF);
    image->get_graphics()->drawRect(0, 0, 40, 30);
    dragFrom(initiator.get(), image.get(), [] { manager()->dragProxy->setField("showEffect", Dynamic(true)); });
    press(60, 55);  // grabbed 20, 10 from the image's corner

    move(120, 200);
    paint();
    // The image covers 100..139 x 190..219.
    check({{100, 190, kImageOverWhite}, {139, 219, kImageOverWhite}, {120, 205, kImageOverWhite},
           {98, 205, kWhite}, {141, 205, kWhite}, {120, 188, kWhite}, {120, 221, kWhite}});

    move(230, 80);
    paint();
    savePicture(stage(), "drag-over-target.png");
    // 210..249 x 70..99, inside the target.
    check({{211, 71, kImageOverGreen}, {248, 98, kImageOverGreen}, {205, 60, kGreen}, {252, 80, kGreen},
           {230, 102, kGreen}, {120, 205, kWhite}});

    release(230, 80);
    frameAfter(100);
    paint();
    savePicture(stage(), "drag-drop-100ms.png");
    // Half the size, half-way from 210, 70 to the mouse: 220..239 x 75..89.
    check({{221, 76, kImageOverGreen}, {238, 88, kImageOverGreen}, {242, 80, kGreen}, {230, 92, kGreen},
           {215, 80, kGreen}});

    for (int i = 0; i < 20 && DragManager::get_isDragging(); ++i) frameAfter(17);
    paint();
    check({{230, 80, kGreen}, {225, 85, kGreen}});
}
