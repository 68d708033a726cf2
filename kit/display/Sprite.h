#pragma once
// A container with its own vector graphics, drawn below its children.
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Graphics.h"

class Sprite : public DisplayObjectContainer {
    RT_CLASS(Sprite)
public:
    Sprite();
    ~Sprite() override;
    Graphics* get_graphics();
    bool get_buttonMode() const { return _buttonMode; }
    void set_buttonMode(bool v) { _buttonMode = v; }
    bool get_useHandCursor() const { return _useHandCursor; }
    void set_useHandCursor(bool v) { _useHandCursor = v; }

    Bounds contentBounds(bool withStrokes) override;
    bool contentHit(double x, double y) override;
    // The graphics when something was drawn, else null (no allocation).
    Graphics* graphicsIfAny() const { return _graphics.get(); }
    Graphics* drawnGraphics() const override { return _graphics.get(); }

private:
    Ref<Graphics> _graphics;
    bool _buttonMode = false;
    bool _useHandCursor = true;
};
