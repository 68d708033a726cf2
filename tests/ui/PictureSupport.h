#pragma once
// Headless pictures of the test stage: settle, paint, save a PNG to the test output folder
// and probe pixels against expected colours.
#include <gtest/gtest.h>
#include "kit/display/Stage.h"
#include "runtime/Object.h"

struct Rgb {
    int r, g, b;
};

// 0xRRGGBB as a colour.
Rgb rgb(int colour);

// The painted pixel at (x, y) of the stage.
Rgb pixelAt(Stage* s, int x, int y);

// Each channel within tolerance; the failure names both colours.
::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2);

// Lets the layout settle, runs a frame, and paints the test stage.
void paintUiStage();

// The test output folder's path for name (".png" added when missing), folder created.
String pictureOutputPath(const String& name);

// Saves the stage's painted pixels as a PNG in the test output folder; answers its path.
String savePicture(Stage* s, const String& name);
