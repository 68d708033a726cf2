#pragma once
// Pixels of the headless test stage: probes, gradient expectations and the saved pictures
// of the skin tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include "kit/display/DisplayRenderer.h"
#include "tests/ui/UiTestStage.h"
#include "ui/core/IStateClient.h"
#include "ui/skins/VectorSkin.h"

namespace skinpicture {
struct Rgb {
    int r, g, b;
};
inline Rgb rgb(int c) { return {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}; }
inline Rgb pixelAt(int x, int y) {
    Stage* s = uiTestStage();
    uint32_t p = s->pixels()[size_t(y) * size_t(s->get_stageWidth()) + size_t(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}
inline int brightness(Rgb c) { return std::max(c.r, std::max(c.g, c.b)); }
inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}
// The colour at t (0 top, 1 bottom) of a two-colour gradient.
inline Rgb mix(int top, int bottom, double t) {
    Rgb a = rgb(top), b = rgb(bottom);
    return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
            int(std::lround(a.b + (b.b - a.b) * t))};
}
// A colour at opacity 0.5 over white.
inline Rgb halfOverWhite(int c) {
    Rgb a = rgb(c);
    return {(a.r + 255 + 1) / 2, (a.g + 255 + 1) / 2, (a.b + 255 + 1) / 2};
}

// A colour drawn at opacity alpha over what lies under it, itself drawn at alpha over
// white: a faded skin fades each shape on its own, so overlaps show through.
inline int fadedOver(int color, int under, double alpha) {
    auto one = [&](int c, int u) {
        double shownUnder = u * alpha + 255 * (1 - alpha);
        return int(std::lround(c * alpha + shownUnder * (1 - alpha)));
    };
    Rgb c = rgb(color), u = rgb(under);
    return (one(c.r, u.r) << 16) | (one(c.g, u.g) << 8) | one(c.b, u.b);
}
inline int faded(int color, double alpha) {
    Rgb c = rgb(color);
    auto one = [&](int v) { return int(std::lround(v * alpha + 255 * (1 - alpha))); };
    return (one(c.r) << 16) | (one(c.g) << 8) | one(c.b);
}

// Widens the skin's state list by a name none of its looks knows: the view-state machine
// keeps only listed names, so an unknown look is reached only this way.
inline void allowState(IStateClient* client, const String& name) {
    Ref<Array> states = make<Array>();
    for (const Dynamic& s : client->get_states()->items) states->push(s);
    states->push(Dynamic(name));
    client->set_states(states);
}

// Lets the layout settle, runs a frame and paints the stage into its pixels.
inline void paintStage() {
    settleLayout();
    uiTestStage()->frame();
    settleLayout();
    uiTestStage()->paint(true);
}

inline void savePicture(const String& name) {
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    String path = dir + "/" + name + ".png";
    EXPECT_TRUE(DisplayRenderer::saveStagePng(uiTestStage(), path));
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
}

// A skin of class S at w x h, placed at (x, y) on the test stage and painted.
template <class S>
Ref<S> showSkin(double w, double h, double x = 0, double y = 0) {
    auto skin = make<S>();
    skin->set_x(x);
    skin->set_y(y);
    skin->set_width(w);
    skin->set_height(h);
    uiTestStage()->addChild(skin.get());
    paintStage();
    return skin;
}

// Puts a skin in a state and paints it; the picture is saved unless its name is empty.
inline void showState(VectorSkin* skin, const String& state, const String& picture) {
    skin->set_currentState(state);
    paintStage();
    if (!picture.empty()) savePicture(picture);
}

// One expected pixel: colour within tolerance.
struct Probe {
    int x, y;
    int color;
    int tolerance = 2;
};
inline void expectProbes(const String& what, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pixelAt(p.x, p.y), rgb(p.color), p.tolerance)) << what << " at " << p.x << "," << p.y;
}
}  // namespace skinpicture
