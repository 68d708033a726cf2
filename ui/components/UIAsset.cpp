/*
 * Resolves a skin name into a display object and fits that object to the component's box. A new
 * name goes to parseSkinName, at once or when the children are created; the adapter answers
 * through skinChnaged, now or later, and onGetSkin swaps the child and invalidates the layout.
 * Replies are matched by name, so only the one for the current name takes effect. Measuring and
 * layout treat layout elements, bitmap assets and plain display objects differently.
 */
#include "ui/components/UIAsset.h"
#include "kit/display/Error.h"
#include "kit/geom/Rectangle.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/components/supportClasses/DefaultSkinAdapter.h"
#include "ui/core/ILayoutElement.h"
#include "ui/core/ISkinAdapter.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"
#include "ui/display/IBitmapAsset.h"
#include "ui/display/IInvalidateDisplay.h"
#include "ui/events/UIEvent.h"

Ref<Object> UIAsset::skinAdapter;
Ref<DefaultSkinAdapter> UIAsset::defaultSkinAdapter;
// The middle of each refusal message, set between the refused method's name and that of its
// replacement.
String UIAsset::errorStr = "在此组件中不可用，若此组件为容器类，请使用";
UI_STATIC_RESET(UIAsset::skinAdapter, UIAsset::defaultSkinAdapter, UIAsset::errorStr);

UIAsset::UIAsset() = default;

// ---- Skin name ----

Dynamic UIAsset::set_skinName(const Dynamic& value) {
    if (SignOperation::equals(value, _skinName)) return value;
    _skinName = value;
    skinNameExplicitlySet = true;
    // Before the children exist the name is only marked, so setting "a" and then "b" leads to a
    // single request, for "b".
    if (createChildrenCalled) parseSkinName();
    else skinNameChanged = true;
    return value;
}

void UIAsset::createChildren() {
    UIComponent::createChildren();
    if (skinNameChanged) parseSkinName();
    createChildrenCalled = true;
}

void UIAsset::parseSkinName() {
    skinNameChanged = false;
    ISkinAdapter* adapter = dynamic_cast<ISkinAdapter*>(skinAdapter.get());
    Ref<Object> keep;  // the adapter in use stays alive for the call
    if (adapter) {
        keep = skinAdapter;
    } else {
        try {
            Dynamic found = Injector::getInstance(Dynamic(ISkinAdapter::staticClass()));
            // An injected object without the adapter interface is passed over like a missing rule.
            // An accepted one is stored in the static field and serves all later requests.
            if (auto* a = dynamic_cast<ISkinAdapter*>(found.asObject())) {
                skinAdapter = found.asRef<Object>();
                keep = skinAdapter;
                adapter = a;
            }
        } catch (const DynamicException&) {
            // No rule: the built-in adapter serves, and the injector is asked again next time.
        }
        if (!adapter) {
            if (!defaultSkinAdapter) defaultSkinAdapter = make<DefaultSkinAdapter>();
            keep = defaultSkinAdapter;
            adapter = defaultSkinAdapter.get();
        }
    }
    if (_skinName.isNull()) {
        // A null name needs no adapter: the null reply matches the null name, so the current skin
        // is removed and the change is announced as usual.
        skinChnaged(Dynamic(), Dynamic());
        return;
    }
    // The current skin is offered to one request at a time. If "b" is requested while "a" is still
    // unanswered, "b" gets nullptr, because the adapter may already be using the offered skin for
    // "a".
    DisplayObject* offered = skinReused ? nullptr : _skin.get();
    // Must be set before getSkin: an adapter that answers within the call has skinChnaged clear
    // the flag, and setting it afterwards would leave it raised with no request out.
    skinReused = true;
    // A pending load must not keep a discarded component alive.
    Ref<Function> callback = bindMethod(this, &UIAsset::skinChnaged);
    adapter->getSkin(_skinName, callback, offered);
}

void UIAsset::skinChnaged(const Dynamic& skin, const Dynamic& skinName) {
    if (!SignOperation::equals(skinName, _skinName)) return;
    // Listeners may release the last reference to this component while the event is being sent.
    KeepAlive self(this);
    onGetSkin(skin, skinName);
    skinReused = false;
    if (hasEventListener(UIEvent::SKIN_CHANGED)) dispatchEvent(make<UIEvent>(UIEvent::SKIN_CHANGED));
}

void UIAsset::onGetSkin(const Dynamic& skin, const Dynamic&) {
    // A reused skin comes back as the same object. The child list then stays as it is, but the
    // size is still renewed below, as the content may differ.
    if (!SignOperation::equals(skin, Dynamic(_skin.get()))) {
        // The skin may have been moved to another parent meanwhile, and is then left there. The
        // base method is named explicitly because this class's own removeChild raises an error.
        if (_skin && _skin->get_parent() == this) UIComponent::removeChild(_skin.get());
        _skin = skin.asRef<DisplayObject>();
        if (_skin) UIComponent::addChildAt(_skin.get(), 0);
    }
    aspectRatio = NAN;
    invalidateSize();
    invalidateDisplayList();
    // On stage the new skin is laid out at once instead of in the next pass.
    if (get_stage()) validateNow();
}

bool UIAsset::set_maintainAspectRatio(bool value) {
    if (_maintainAspectRatio == value) return value;
    _maintainAspectRatio = value;
    // The measured size does not depend on this setting, so only the layout is renewed.
    invalidateDisplayList();
    return value;
}

// ---- Measuring and sizing ----

Ref<Rectangle> UIAsset::pri_getMeasuredSize() {
    auto r = make<Rectangle>();
    if (!_skin) return r;
    if (auto* e = dynamic_cast<ILayoutElement*>(_skin.get())) {
        r->width = e->get_preferredWidth();
        r->height = e->get_preferredHeight();
    } else if (auto* a = dynamic_cast<IBitmapAsset*>(_skin.get())) {
        r->width = a->get_measuredWidth();
        r->height = a->get_measuredHeight();
    } else {
        // Width and height include the scale: a skin 100 wide at scale 2 reads 200. Reading at
        // scale 1 keeps the stretching of an earlier layout out of the measurement; the old scale
        // is then put back.
        double sx = _skin->get_scaleX(), sy = _skin->get_scaleY();
        _skin->set_scaleX(1);
        _skin->set_scaleY(1);
        r->width = _skin->get_width();
        r->height = _skin->get_height();
        _skin->set_scaleX(sx);
        _skin->set_scaleY(sy);
    }
    return r;
}

void UIAsset::measure() {
    UIComponent::measure();
    if (!_skin) return;
    auto* e = dynamic_cast<ILayoutElement*>(_skin.get());
    // A skin excluded from layout does not count, and the base class's measurement stands.
    if (e && !e->get_includeInLayout()) return;
    Ref<Rectangle> size = pri_getMeasuredSize();
    set_measuredWidth(size->width);
    set_measuredHeight(size->height);
}

void UIAsset::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    if (!_skin || !scaleSkin) return;
    double w = unscaledWidth, h = unscaledHeight, x = 0, y = 0;
    auto* e = dynamic_cast<ILayoutElement*>(_skin.get());
    if (_maintainAspectRatio) {
        if (std::isnan(aspectRatio)) {
            Ref<Rectangle> size = pri_getMeasuredSize();
            // Zero records that no ratio exists, which switches the fitting off without measuring
            // in every pass; NaN would ask again.
            aspectRatio = size->width == 0 || size->height == 0 ? 0 : size->width / size->height;
        }
        if (aspectRatio > 0 && h > 0 && w > 0) {
            // With a ratio of 2, a 300 by 100 box is too wide (3 > 2): the skin becomes 200 by 100
            // at x 50. A 100 by 100 box is too tall: the skin becomes 100 by 50 at y 25.
            if (w / h > aspectRatio) {
                double newWidth = aspectRatio * h;
                x = Utils::floatRound((w - newWidth) * 0.5);
                w = newWidth;
            } else {
                double newHeight = w / aspectRatio;
                y = Utils::floatRound((h - newHeight) * 0.5);
                h = newHeight;
            }
            if (e) {
                if (e->get_includeInLayout()) e->setLayoutBoundsPosition(x, y);
            } else {
                _skin->set_x(x);
                _skin->set_y(y);
            }
        }
    }
    if (e) {
        if (e->get_includeInLayout()) e->setLayoutBoundsSize(w, h);
        return;
    }
    _skin->set_width(w);
    _skin->set_height(h);
    // A skin with deferred validation adopts its new size within this same pass.
    if (auto* d = dynamic_cast<IInvalidateDisplay*>(_skin.get())) d->validateNow();
}

// ---- Refused child operations ----

DisplayObject* UIAsset::addChild(DisplayObject*) { Error::raise("addChild()" + errorStr + "addElement()代替"); }
// These overrides raise for callers inside the class as well, so the skin is added and removed
// through the qualified UIComponent methods. Error::raise does not return, hence no return
// statements.
DisplayObject* UIAsset::addChildAt(DisplayObject*, int) { Error::raise("addChildAt()" + errorStr + "addElementAt()代替"); }
Ref<DisplayObject> UIAsset::removeChild(DisplayObject*) {
    Error::raise("removeChild()" + errorStr + "removeElement()代替");
}
Ref<DisplayObject> UIAsset::removeChildAt(int) { Error::raise("removeChildAt()" + errorStr + "removeElementAt()代替"); }
void UIAsset::setChildIndex(DisplayObject*, int) { Error::raise("setChildIndex()" + errorStr + "setElementIndex()代替"); }
void UIAsset::swapChildren(DisplayObject*, DisplayObject*) {
    Error::raise("swapChildren()" + errorStr + "swapElements()代替");
}
void UIAsset::swapChildrenAt(int, int) { Error::raise("swapChildrenAt()" + errorStr + "swapElementsAt()代替"); }

RT_REGISTER_CLASS(UIAsset, "org.zavevuzo.kivUI.components.UIAsset", UIComponent) {
    b.implements(ISkinnableClient::staticClass());
    RT_FIELD(skinNameChanged);
    RT_FIELD(skinNameExplicitlySet);
    RT_ACCESSORS(skinName);
    RT_FIELD(_skinName);
    RT_FIELD(_skin);
    RT_GETTER(skin);
    RT_FIELD(createChildrenCalled);
    RT_FIELD(skinReused);
    RT_PROP(maintainAspectRatio);
    RT_FIELD(aspectRatio);
    RT_FIELD(scaleSkin);
    RT_METHOD(onGetSkin);
    RT_METHOD(skinChnaged);
    RT_METHOD(parseSkinName);
    RT_METHOD(pri_getMeasuredSize);
    RT_METHOD(createChildren);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    RT_METHOD(addChild);
    RT_METHOD(addChildAt);
    RT_METHOD(removeChild);
    RT_METHOD(removeChildAt);
    RT_METHOD(setChildIndex);
    RT_METHOD(swapChildren);
    RT_METHOD(swapChildrenAt);
    b.staticField("skinAdapter", &UIAsset::skinAdapter);
    b.staticField("defaultSkinAdapter", &UIAsset::defaultSkinAdapter);
    b.staticField("errorStr", &UIAsset::errorStr);
}
