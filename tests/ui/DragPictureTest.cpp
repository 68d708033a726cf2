// The drag image as the user sees it: half-transparent under the mouse at the grab
// offset, over white and over a drop target, and shrinking towards the mouse on a drop.
#include "DragTestSupport.h"
#include "PictureSupport.h"

namespace {
struct Probe {
    int x, y;
    Rgb want;
};

const Rgb kWhite{255, 255, 255};
const Rgb kGreen{0x00, 0xAA, 0x00};
const Rgb kImageOverWhite{0x8B, 0xC7, 0xFF};
const Rgb kImageOverGreen{0x0B, 0x9D, 0x80};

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
