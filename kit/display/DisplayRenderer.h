#pragma once
// Draws the display tree with Cairo: graphics below children, alpha multiplied down the
// tree, scrollRect clipping, nine-slice scaling of a sprite's or shape's graphics, and
// filters over an object's whole subtree. It is the stage's paint step, and it saves
// what is drawn as PNG so that every view can be looked at. Main thread only.
#include "kit/display/DisplayObject.h"

class BitmapData;
class Stage;

class DisplayRenderer {
public:
    // The stage's paint hook: draws the stage's children into its pixels.
    static void renderStage(Stage& stage, uint32_t* pixels, int width, int height, int stride);
    // Draws obj (in its own content space, mapped by m) into the bitmap's pixels.
    static void drawInto(BitmapData* target, DisplayObject* obj, const Transform2D& m, bool smoothing);

    // The stage's current picture as PNG (painted first when it never was); false on failure.
    static bool saveStagePng(Stage* stage, const String& path);
    // obj and its subtree, cut to their bounds, as PNG on a transparent ground.
    static bool saveObjectPng(DisplayObject* obj, const String& path);
    static bool savePng(BitmapData* bitmap, const String& path);
};
