/*
 * Brings the test stage to a finished picture and turns it into values a test can check.
 * paintUiStage settles, runs a frame and paints; after that pixelAt reads the stage's pixel buffer
 * and savePicture writes it out as a PNG. near compares channel by channel, so small rounding
 * differences do not fail a test.
 */
#include "PictureSupport.h"
#include <sys/stat.h>
#include <cstdlib>
#include "UiTestStage.h"
#include "kit/display/DisplayRenderer.h"

Rgb rgb(int c) { return {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}; }

Rgb pixelAt(Stage* s, int x, int y) {
    // Pixels lie row by row: on a stage 400 wide, (3, 2) is entry 2 * 400 + 3 = 803. The point
    // must lie inside the stage.
    uint32_t p = s->pixels()[size_t(y) * size_t(s->get_stageWidth()) + size_t(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

void paintUiStage() {
    settleLayout();
    uiTestStage()->frame();
    // The frame can change the layout again, so it settles once more before the paint.
    settleLayout();
    uiTestStage()->paint(true);
}

String pictureOutputPath(const String& name) {
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    // The size test comes first because size() - 4 is no valid position in a shorter name.
    bool hasPng = name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    return dir + "/" + name + (hasPng ? "" : ".png");
}

String savePicture(Stage* s, const String& name) {
    String path = pictureOutputPath(name);
    EXPECT_TRUE(DisplayRenderer::saveStagePng(s, path));
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    return path;
}
