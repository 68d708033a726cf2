/*
 * Allocates the sprite's Graphics on first request and answers content bounds and hits from it
 * alone, without looking at children.
 */
#include "kit/display/Sprite.h"
#include "runtime/ClassBuilder.h"

Sprite::Sprite() = default;

Sprite::~Sprite() {
    // A Graphics held elsewhere can outlive the sprite, so its owner is cleared.
    if (_graphics) _graphics->setOwner(nullptr);
}

Graphics* Sprite::get_graphics() {
    if (!_graphics) {
        _graphics = make<Graphics>();
        _graphics->setOwner(this);
    }
    return _graphics.get();
}

Bounds Sprite::contentBounds(bool withStrokes) { return _graphics ? _graphics->bounds(withStrokes) : Bounds(); }

bool Sprite::contentHit(double x, double y) { return _graphics && _graphics->hitTest(x, y); }

RT_REGISTER_CLASS(Sprite, "kit.display.Sprite", DisplayObjectContainer) {
    RT_PROP_ONLY_READONLY(graphics);
    RT_PROP_ONLY(buttonMode);
    RT_PROP_ONLY(useHandCursor);
}
