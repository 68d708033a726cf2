/*
 * Keeps a record for each managed pop-up and a modal mask for each system manager that has needed
 * one. addPopUp creates or updates the record and puts the pop-up in the layer; the record is
 * dropped in onRemoved, when the pop-up reports that it has left. Whatever may change the top-most
 * modal pop-up queues its system manager through invalidateModal, and validateModal later runs
 * updateModal for the queued ones. The record list and the public array run in parallel and must
 * change together.
 */
#include "ui/managers/impl/PopUpManagerImpl.h"
#include <algorithm>
#include <cmath>
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/InterfaceTable.h"
#include "ui/components/Rect.h"
#include "ui/core/IContainer.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/IUIComponent.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/KivGlobals.h"
#include "ui/managers/ISystemManager.h"

const String PopUpManagerImpl::REMOVE_FROM_SYSTEMMANAGER = "removeFromSystemManager";

namespace {
// Interface pointers are turned into Object pointers here, so that identity tests and dictionary
// keys use the same pointer for the same object. Null gives null.
Object* objectOf(IVisualElement* e) { return dynamic_cast<Object*>(e); }
Object* objectOf(ISystemManager* s) { return dynamic_cast<Object*>(s); }
}  // namespace

PopUpManagerImpl::PopUpManagerImpl() : modalMaskDic(make<Dictionary>()), _popUpList(make<Array>()) {}

// ---- The kit's event-dispatcher interface ----

// ---- Properties ----

Ref<Array> PopUpManagerImpl::get_popUpList() { return make<Array>(_popUpList->items); }

double PopUpManagerImpl::set_modalAlpha(double value) {
    if (value != _modalAlpha) {
        _modalAlpha = value;
        // The default system manager is the one queued for a new look; updateModal reads the
        // colour and alpha afresh whenever it refreshes a mask.
        invalidateModal(dynamic_cast<ISystemManager*>(KivGlobals::get_systemManager()));
    }
    return value;
}

unsigned PopUpManagerImpl::set_modalColor(unsigned value) {
    if (value != _modalColor) {
        _modalColor = value;
        invalidateModal(dynamic_cast<ISystemManager*>(KivGlobals::get_systemManager()));
    }
    return value;
}

// ---- Pop-ups ----

void PopUpManagerImpl::addPopUp(const ElementRef& popUp, bool modal, bool center, ISystemManager* systemManager) {
    if (!systemManager) systemManager = dynamic_cast<ISystemManager*>(KivGlobals::get_systemManager());
    if (!systemManager) return;
    if (!popUp) throwFault(Fault::NullObjectReference);
    Ref<Function> listener = bindMethod(this, &PopUpManagerImpl::onRemoved);
    bool wasModal = false;
    ISystemManager* previous = nullptr;
    // A pop-up that is already managed keeps its one record and its place in the lists; just the
    // modal flag changes. The old parent is read now, because addElement below may move the pop-up
    // to another one.
    if (PopUpData* data = findPopUpData(popUp.get())) {
        wasModal = data->modal;
        previous = dynamic_cast<ISystemManager*>(popUp->get_parent());
        data->modal = modal;
        // No removal report while the layer takes the pop-up back.
        popUp->removeEventListener(REMOVE_FROM_SYSTEMMANAGER, listener);
    } else {
        // Both lists grow together, so one index serves both in onRemoved.
        popUpDataList.push_back(make<PopUpData>(popUp.objectRef(), modal));
        _popUpList->push(Dynamic(popUp.object()));
    }
    IContainer* layer = systemManager->get_popUpContainer();
    if (!layer) throwFault(Fault::NullObjectReference);
    layer->addElement(popUp);
    // Centring needs the parent's size, so it comes after the pop-up has joined the layer.
    if (center) centerPopUp(popUp.get());
    if (auto* ui = dynamic_cast<IUIComponent*>(popUp.get())) ui->set_isPopUp(true);
    // A modal pop-up re-added as non-modal must give up its mask too.
    if (modal || wasModal) invalidateModal(systemManager);
    // A modal pop-up that moved between system managers leaves a mask behind in the old one, which
    // has to be worked out again.
    if (wasModal && previous && previous != systemManager) invalidateModal(previous);
    // Listening starts once the pop-up is in place, so the move above cannot drop the record just
    // made or updated.
    popUp->addEventListener(REMOVE_FROM_SYSTEMMANAGER, listener);
}

// Drops the record of a pop-up that has left its layer, whether removePopUp took it out or other
// code did. An event from an object without a record changes nothing.
void PopUpManagerImpl::onRemoved(Event* event) {
    Object* target = event ? event->target.get() : nullptr;
    for (size_t i = 0; i < popUpDataList.size(); ++i) {
        if (popUpDataList[i]->popUp.get() != target) continue;
        // This reference keeps the record, and with it the pop-up, alive after the erase below.
        Ref<PopUpData> data = popUpDataList[i];
        IVisualElement* popUp = data->element();
        if (auto* ui = dynamic_cast<IUIComponent*>(popUp)) ui->set_isPopUp(false);
        if (popUp)
            popUp->removeEventListener(REMOVE_FROM_SYSTEMMANAGER, bindMethod(this, &PopUpManagerImpl::onRemoved));
        // The same index is erased from both lists to keep them parallel.
        popUpDataList.erase(popUpDataList.begin() + long(i));
        _popUpList->items.erase(_popUpList->items.begin() + long(i));
        // Still the system manager's child while it reports the removal.
        invalidateModal(popUp ? dynamic_cast<ISystemManager*>(popUp->get_parent()) : nullptr);
        // addPopUp never makes a second record for a pop-up, so the search can end here; going on
        // would also skip an entry after the erase.
        return;
    }
}

// Null, parentless and unmanaged pop-ups are ignored. The record is not touched here, so the call
// depends on the listener that addPopUp set.
void PopUpManagerImpl::removePopUp(const ElementRef& popUp) {
    if (!popUp) return;
    DisplayObjectContainer* parent = popUp->get_parent();
    if (!parent || !findPopUpData(popUp.get())) return;
    // Element containers report the removal to onRemoved; the record goes there.
    if (auto* container = dynamic_cast<IContainer*>(parent)) container->removeElement(popUp.get());
    else if (auto* d = dynamic_cast<DisplayObject*>(popUp.object())) parent->removeChild(d);
}

// Centres in two ways: the constraints tell a layout to keep the pop-up in the middle, and the
// explicit position places it right away. NAN clears an edge constraint, which could otherwise
// compete with the centre ones. Without a parent just the constraints are set.
void PopUpManagerImpl::centerPopUp(IVisualElement* popUp) {
    if (!popUp) throwFault(Fault::NullObjectReference);
    popUp->set_right(NAN);
    popUp->set_left(NAN);
    popUp->set_bottom(NAN);
    popUp->set_top(NAN);
    popUp->set_horizontalCenter(0);
    popUp->set_verticalCenter(0);
    DisplayObjectContainer* parent = popUp->get_parent();
    if (!parent) return;
    // Brings the size up to date before the bounds are read.
    if (auto* inv = dynamic_cast<IInvalidating*>(popUp)) inv->validateNow();
    // In a parent of 800 by 600, a pop-up of 200 by 100 lands at (300, 250).
    popUp->set_x((parent->get_width() - popUp->get_layoutBoundsWidth()) * 0.5);
    popUp->set_y((parent->get_height() - popUp->get_layoutBoundsHeight()) * 0.5);
}

// Does nothing for an unmanaged pop-up or one whose parent is not a system manager.
void PopUpManagerImpl::bringToFront(const ElementRef& popUp) {
    if (!popUp || !findPopUpData(popUp.get())) return;
    auto* systemManager = dynamic_cast<ISystemManager*>(popUp->get_parent());
    if (!systemManager) return;
    // A managed pop-up always goes to the top of its layer, whatever it holds itself.
    IContainer* layer = systemManager->get_popUpContainer();
    // The last index is the top: with five elements the pop-up goes to index 4.
    layer->setElementIndex(popUp.get(), layer->get_numElements() - 1);
    // The new order may make another modal pop-up the top-most one, and the mask has to follow it.
    invalidateModal(systemManager);
}

// Finds the record by object identity; null means the pop-up is not managed.
PopUpData* PopUpManagerImpl::findPopUpData(IVisualElement* popUp) {
    Object* o = objectOf(popUp);
    if (!o) return nullptr;
    for (const Ref<PopUpData>& data : popUpDataList)
        if (data->popUp.get() == o) return data.get();
    return nullptr;
}

// ---- The modal mask ----

void PopUpManagerImpl::invalidateModal(ISystemManager* systemManager) {
    // Queues a system manager for a mask update. Null is ignored, which lets callers pass on a
    // failed cast unchecked.
    Object* o = objectOf(systemManager);
    if (!o) return;
    // Each system manager is queued once, however many changes come before the pass.
    if (std::none_of(invalidateModalList.begin(), invalidateModalList.end(),
                     [o](const Ref<Object>& r) { return r.get() == o; }))
        invalidateModalList.push_back(Ref<Object>(o));
    // Without a stage the list waits for the next invalidation that finds one.
    if (Stage* stage = KivGlobals::get_stage())
        modalPass.schedule(stage, stage, bindMethod(this, &PopUpManagerImpl::validateModal));
}

void PopUpManagerImpl::validateModal(Event*) {
    KeepAlive keep(this);
    modalPass.finish();
    invalidateModalFlag = false;
    // The size is read again on each round and the entry is copied into a reference, so a system
    // manager queued during an update is handled in this same pass and a growing vector does no
    // harm.
    for (size_t i = 0; i < invalidateModalList.size(); ++i) {
        Ref<Object> systemManager = invalidateModalList[i];
        updateModal(dynamic_cast<ISystemManager*>(systemManager.get()));
    }
    invalidateModalList.clear();
}

Rect* PopUpManagerImpl::maskOf(ISystemManager* systemManager) {
    Object* o = objectOf(systemManager);
    return o ? modalMaskDic->get(Dynamic(o)).as<Rect>() : nullptr;
}

// Puts the mask directly below the top-most modal pop-up, or takes it out when no modal one is
// left.
void PopUpManagerImpl::updateModal(ISystemManager* systemManager) {
    if (!systemManager) return;
    IContainer* layer = systemManager->get_popUpContainer();
    if (!layer) return;
    int top = -1;
    // Searching from the top down makes the first modal hit the top-most one. The mask and
    // unmanaged elements have no record and are passed over.
    for (int j = layer->get_numElements() - 1; j >= 0; --j) {
        PopUpData* data = findPopUpData(layer->getElementAt(j).get());
        if (data && data->modal) {
            top = j;
            break;
        }
    }
    Ref<Rect> mask(maskOf(systemManager));
    auto* owner = dynamic_cast<DisplayObjectContainer*>(objectOf(systemManager));
    if (top >= 0) {
        if (!mask) {
            mask = make<Rect>();
            modalMaskDic->set(Dynamic(objectOf(systemManager)), Dynamic(mask));
            // Zero on all four edges stretches the mask over the whole layer.
            mask->set_bottom(0);
            mask->set_right(0);
            mask->set_left(0);
            mask->set_top(0);
        }
        mask->set_fillColor(int(_modalColor));
        mask->set_alpha(_modalAlpha);
        if (owner && mask->get_parent() == owner) {
            // Moving the mask up from below first closes the gap it leaves, so the target index
            // drops by one. In [mask, A, B] with B modal, top is 2 and becomes 1, giving [A, mask,
            // B]. In [A, mask] with A modal, top stays 0 and the result is [mask, A].
            if (layer->getElementIndex(mask.get()) < top) --top;
            layer->setElementIndex(mask.get(), top);
        } else {
            // Inserting at the pop-up's own index pushes the pop-up one place up, right above the
            // mask.
            layer->addElementAt(mask.get(), top);
        }
    } else if (mask && owner && mask->get_parent() == owner) {
        // The mask leaves the layer but stays in the dictionary for the next modal pop-up.
        layer->removeElement(mask.get());
    }
}

// ---- Registration ----

Ref<VectorObject> PopUpManagerImpl::popUpDataVector() const {
    auto v = make<VectorObject>();
    for (const auto& d : popUpDataList) v->push(Dynamic(d));
    return v;
}

Ref<VectorObject> PopUpManagerImpl::invalidateModalVector() const {
    auto v = make<VectorObject>();
    for (const auto& s : invalidateModalList) v->push(Dynamic(s));
    return v;
}

RT_REGISTER_CLASS(PopUpManagerImpl, "org.zavevuzo.kivUI.managers.impl.PopUpManagerImpl", EventDispatcher) {
    using C = PopUpManagerImpl;
    b.implements(IPopUpManager::staticClass());
    b.staticConst("REMOVE_FROM_SYSTEMMANAGER", &C::REMOVE_FROM_SYSTEMMANAGER);
    RT_PROP_READONLY(popUpList);
    b.readOnly("popUpDataList", &C::popUpDataVector);
    RT_PROP(modalColor);
    RT_PROP(modalAlpha);
    b.readOnly("invalidateModalList", &C::invalidateModalVector);
    RT_FIELD(invalidateModalFlag);
    RT_FIELD(modalMaskDic);
    // The raw form fills in the defaults: a missing modal argument means false, while a missing or
    // null center means true, so just a given value that converts to false turns centring off.
    b.methodRaw("addPopUp", [](C* m, const DynArgs& a) {
        m->addPopUp(interfaceArg<IVisualElement>(a, 0), a.size() > 1 && a[1].toBool(),
                    a.size() <= 2 || a[2].isNull() || a[2].toBool(), interfaceArg<ISystemManager>(a, 3));
        return Dynamic();
    });
    b.methodRaw("removePopUp", [](C* m, const DynArgs& a) {
        m->removePopUp(interfaceArg<IVisualElement>(a, 0));
        return Dynamic();
    });
    b.methodRaw("centerPopUp", [](C* m, const DynArgs& a) {
        m->centerPopUp(interfaceArg<IVisualElement>(a, 0));
        return Dynamic();
    });
    b.methodRaw("bringToFront", [](C* m, const DynArgs& a) {
        m->bringToFront(interfaceArg<IVisualElement>(a, 0));
        return Dynamic();
    });
    b.methodRaw("findPopUpData", [](C* m, const DynArgs& a) {
        return Dynamic(static_cast<Object*>(m->findPopUpData(interfaceArg<IVisualElement>(a, 0))));
    });
    RT_METHOD(onRemoved);
    b.methodRaw("invalidateModal", [](C* m, const DynArgs& a) {
        m->invalidateModal(interfaceArg<ISystemManager>(a, 0));
        return Dynamic();
    });
    RT_METHOD(validateModal);
    b.methodRaw("updateModal", [](C* m, const DynArgs& a) {
        m->updateModal(interfaceArg<ISystemManager>(a, 0));
        return Dynamic();
    });
}
