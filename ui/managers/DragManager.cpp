/*
 * Forwards each static drag call to a single shared implementation that get_impl picks on first
 * use and leaves in _impl. The typed calls and the by-name registrations at the end both go
 * through get_impl, so whichever comes first makes the choice. Later calls find _impl set and do
 * not ask the injector again.
 */
#include "ui/managers/DragManager.h"
#include "kit/display/KitState.h"
#include "kit/display/InteractiveObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/DragSource.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"
#include "ui/managers/impl/DragManagerImpl.h"

Ref<Object> DragManager::_impl;
UI_STATIC_RESET(DragManager::_impl);

IDragManager* DragManager::get_impl() {
    KIT_ASSERT_MAIN_THREAD();
    if (!_impl) {
        try {
            Dynamic v = Injector::getInstance(Dynamic(IDragManager::staticClass()));
            // A mapped object that does not implement IDragManager is ignored here, and the
            // built-in one is used as if there were no rule.
            if (dynamic_cast<IDragManager*>(v.asObject())) _impl = Ref<Object>(v.asObject());
        } catch (const DynamicException&) {
            // No rule: the built-in implementation.
        }
        if (!_impl) _impl = make<DragManagerImpl>();
    }
    return dynamic_cast<IDragManager*>(_impl.get());
}

bool DragManager::get_isDragging() { return get_impl()->get_isDragging(); }

void DragManager::doDrag(InteractiveObject* dragInitiator, DragSource* dragSource, DisplayObject* dragImage,
                         double xOffset, double yOffset, double imageAlpha, bool allowMove) {
    get_impl()->doDrag(dragInitiator, dragSource, dragImage, xOffset, yOffset, imageAlpha, allowMove);
}

void DragManager::acceptDragDrop(InteractiveObject* target) { get_impl()->acceptDragDrop(target); }

void DragManager::endDrag() { get_impl()->endDrag(); }

RT_REGISTER_CLASS(DragManager, "org.zavevuzo.kivUI.managers.DragManager", Object) {
    b.noFactory();
    b.staticField("_impl", &DragManager::_impl);
    // By name the implementation is handed out as an object reference, not an interface pointer;
    // get_impl runs first so that _impl is filled.
    b.staticMethod("get_impl", +[]() {
        DragManager::get_impl();
        return DragManager::_impl;
    });
    b.staticProperty("impl", +[]() {
        DragManager::get_impl();
        return DragManager::_impl;
    }, nullptr);
    b.staticMethod("get_isDragging", &DragManager::get_isDragging);
    b.staticProperty("isDragging", &DragManager::get_isDragging, nullptr);
    // These defaults stand for the last five parameters, dragImage to allowMove, and must stay in
    // step with those in the header.
    b.staticMethod("doDrag", &DragManager::doDrag,
                   {Dynamic(), Dynamic(0.0), Dynamic(0.0), Dynamic(0.5), Dynamic(true)});
    b.staticMethod("acceptDragDrop", &DragManager::acceptDragDrop);
    b.staticMethod("endDrag", &DragManager::endDrag);
}
