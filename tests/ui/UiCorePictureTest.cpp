// A modal pop-up over an application's content, drawn headless and looked at pixel by
// pixel: the mask darkens everything under it by half, the pop-up itself stays clean.
#include <gtest/gtest.h>
#include <cstdlib>
#include "PictureSupport.h"
#include "UiTestStage.h"
#include "ui/components/Rect.h"
#include "ui/managers/AppContainer.h"
#include "ui/managers/PopUpManager.h"

namespace {
Ref<Rect> rect(double x, double y, double w, double h, int color) {
    auto r = make<Rect>();
    r->set_x(x);
    r->set_y(y);
    r->set_width(w);
    r->set_height(h);
    r->set_fillColor(color);
    return r;
}
}  // namespace

class UiCorePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        stage()->resize(400, 274);
    }
    void TearDown() override {
        clearUiTestStage();
        stage()->resize(400, 300);
    }
    static Stage* stage() { return uiTestStage(); }
    static void render() { paintUiStage(); }
};

TEST_F(UiCorePictureTest, TheModalMaskDarkensTheContentButNotThePopUp) {
    auto app = make<AppContainer>();
    stage()->addChild(app.get());
    // Red across the top, a blue band, and the white stage showing below.
    auto ground = rect(0, 0, 400, 120, 0xFF0000);
    auto band = rect(20, 150, 360, 50, 0x0000FF);
    app->addElement(ground.get());
    app->addElement(band.get());
    render();
    ASSERT_EQ(app->get_height(), 274);
    EXPECT_TRUE(near(pixelAt(stage(), 10, 10), {255, 0, 0}));
    EXPECT_TRUE(near(pixelAt(stage(), 200, 175), {0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(stage(), 200, 260), {255, 255, 255}));

    auto dialog = rect(0, 0, 120, 60, 0x00FF00);
    PopUpManager::addPopUp(dialog.get(), true);
    render();
    ASSERT_DOUBLE_EQ(dialog->get_x(), 140);
    ASSERT_DOUBLE_EQ(dialog->get_y(), 107);

    savePicture(stage(), "ui-core-modal-popup");

    // Under the mask: half of colour 0 over whatever is there, to the manager's edges.
    struct Case {
        int x, y;
        Rgb want;
    };
    const Case darkened[] = {
        {10, 10, {128, 0, 0}},      {0, 0, {128, 0, 0}},        {399, 119, {128, 0, 0}},
        {200, 175, {0, 0, 128}},    {139, 137, {128, 128, 128}}, {200, 260, {128, 128, 128}},
        {399, 273, {128, 128, 128}}, {0, 273, {128, 128, 128}},
    };
    for (const Case& k : darkened) EXPECT_TRUE(near(pixelAt(stage(), k.x, k.y), k.want)) << k.x << "," << k.y;
    // The pop-up's own pixels, corners included, are not darkened.
    const Case clean[] = {{140, 107, {0, 255, 0}}, {200, 137, {0, 255, 0}}, {259, 166, {0, 255, 0}}};
    for (const Case& k : clean) EXPECT_TRUE(near(pixelAt(stage(), k.x, k.y), k.want, 0)) << k.x << "," << k.y;

    // The window grows: the mask follows the manager and the pop-up stays centred.
    stage()->resize(400, 300);
    render();
    EXPECT_DOUBLE_EQ(dialog->get_y(), 120);
    EXPECT_TRUE(near(pixelAt(stage(), 399, 299), {128, 128, 128}));
    EXPECT_TRUE(near(pixelAt(stage(), 200, 125), {0, 255, 0}, 0));

    // Taking the pop-up away lifts the mask at the next frame.
    PopUpManager::removePopUp(dialog.get());
    render();
    EXPECT_TRUE(near(pixelAt(stage(), 10, 10), {255, 0, 0}));
    EXPECT_TRUE(near(pixelAt(stage(), 200, 137), {255, 255, 255}));
}
