#pragma once
// A component that shows exactly one visual, its skin, resolved from a free-form skin name
// through the skin adapter (possibly after a load). The skin is the bottom child; the
// component measures itself by the skin and sizes the skin to its own box, optionally
// keeping the skin's aspect ratio. The kit's child operations are refused.
#include "ui/core/ISkinnableClient.h"
#include "ui/core/UIComponent.h"

class DefaultSkinAdapter;
class ISkinAdapter;
class Rectangle;

class UIAsset : public UIComponent, public virtual ISkinnableClient {
    RT_CLASS(UIAsset)
public:
    UIAsset();

    // ---- Fields (reflection order) ----
    // Set by every effective assignment; the theme's default clears it again.
    bool skinNameExplicitlySet = false;
    bool createChildrenCalled = false;
    // A request is out: the current skin is not offered for reuse.
    bool skinReused = false;
    // Width to height of the skin; NaN until computed, 0 without a usable size.
    double aspectRatio = NAN;
    // False: the skin keeps its own size and position.
    bool scaleSkin = true;

    // ---- Skin ----
    Dynamic get_skinName() override { return _skinName; }
    // The same value (runtime equality) does nothing.
    virtual Dynamic set_skinName(const Dynamic& value) override;
    DisplayObject* get_skin() const { return _skin.get(); }
    // Installs a resolved skin.
    virtual void onGetSkin(const Dynamic& skin, const Dynamic& skinName);
    // The adapter's callback (the name is the framework's own): a reply for a replaced
    // name is dropped; "skinChanged" follows an accepted one.
    virtual void skinChnaged(const Dynamic& skin, const Dynamic& skinName);
    void parseSkinName();
    // The skin's natural (unscaled) size.
    Ref<Rectangle> pri_getMeasuredSize();
    bool get_maintainAspectRatio() const { return _maintainAspectRatio; }
    bool set_maintainAspectRatio(bool value);

    // ---- Component hooks ----
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- Refused: the skin is the only child this component manages ----
    DisplayObject* addChild(DisplayObject* child) override;
    DisplayObject* addChildAt(DisplayObject* child, int index) override;
    Ref<DisplayObject> removeChild(DisplayObject* child) override;
    Ref<DisplayObject> removeChildAt(int index) override;
    void setChildIndex(DisplayObject* child, int index) override;
    void swapChildren(DisplayObject* child1, DisplayObject* child2) override;
    void swapChildrenAt(int index1, int index2) override;

    // ---- Statics ----
    // The injector's adapter, kept after the first success.
    static Ref<Object> skinAdapter;
    // Serves while the injector has no adapter rule.
    static Ref<DefaultSkinAdapter> defaultSkinAdapter;
    static String errorStr;

protected:
    Ref<DisplayObject> _skin;

private:
    // A name set before createChildren waits for it.
    bool skinNameChanged = false;
    Dynamic _skinName;
    bool _maintainAspectRatio = false;
};
