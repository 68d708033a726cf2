#pragma once
// The built-in pop-up manager: keeps pop-ups in a system manager's pop-up layer and, for
// modal ones, one mask per system manager directly below the top-most modal pop-up. Mask
// changes are batched to the stage's next "enterFrame" or "render".
#include <vector>
#include "kit/utils/Dictionary.h"
#include "kit/events/EventDispatcher.h"
#include "runtime/Property.h"
#include "ui/managers/IPopUpManager.h"
#include "ui/managers/impl/PopUpData.h"
#include "ui/core/DeferredValidation.h"

class Rect;

class PopUpManagerImpl : public EventDispatcher, public IPopUpManager {
    RT_CLASS(PopUpManagerImpl)
public:
    PopUpManagerImpl();

    static const String REMOVE_FROM_SYSTEMMANAGER;

    // ---- Fields ----
    // The record at index i describes the i-th managed pop-up.
    std::vector<Ref<PopUpData>> popUpDataList;
    // System managers whose mask waits for recomputation (ISystemManager objects).
    std::vector<Ref<Object>> invalidateModalList;
    // System manager -> its mask, made on first need and kept.
    Ref<Dictionary> modalMaskDic;

    // ---- The kit's event-dispatcher interface ----
    UI_EVENT_DISPATCHER_FORWARD_TO_BASE(EventDispatcher)

    // ---- IPopUpManager ----
    Ref<Array> get_popUpList() override;
    RT_PROPERTY(double, modalAlpha, 0.5);
    RT_PROPERTY(unsigned, modalColor, 0);
    void addPopUp(const ElementRef& popUp, bool modal = false, bool center = true,
                  ISystemManager* systemManager = nullptr) override;
    void removePopUp(const ElementRef& popUp) override;
    void centerPopUp(IVisualElement* popUp) override;
    void bringToFront(const ElementRef& popUp) override;

    // ---- Records and the mask ----
    PopUpData* findPopUpData(IVisualElement* popUp);
    // The system manager reports that a pop-up left its element list.
    void onRemoved(Event* event);
    void invalidateModal(ISystemManager* systemManager);
    void validateModal(Event* event);
    void updateModal(ISystemManager* systemManager);
    // The mask of a system manager, or null while none was needed.
    Rect* maskOf(ISystemManager* systemManager);

    // Copies of the two lists, for reflection.
    Ref<VectorObject> popUpDataVector() const;
    Ref<VectorObject> invalidateModalVector() const;

private:
    // The managed pop-ups, first added first.
    Ref<Array> _popUpList;
    bool invalidateModalFlag = false;
    DeferredValidation modalPass{invalidateModalFlag};
};
