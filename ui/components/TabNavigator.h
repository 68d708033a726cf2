#pragma once
// A container with tabs: its elements are pages shown one at a time by the view stack that
// its skin supplies as contentGroup, with a tab bar (the part tabBar) above them. The
// navigator links the two parts when they arrive, keeps the selection and createAllChildren
// while the stack is absent, and re-sends the tab bar's "changing" (a veto reaches the bar)
// and "change".
#include "ui/components/SkinnableContainer.h"
#include "ui/components/TabBar.h"
#include "ui/components/ViewStack.h"
#include "ui/core/IViewStack.h"
#include "ui/events/IndexChangeEvent.h"

class TabNavigator : public SkinnableContainer, public virtual IViewStack {
    RT_CLASS(TabNavigator)
public:
    TabNavigator();

    Dynamic get_hostComponentKey() override;

    // ---- Fields (reflection order) ----
    // The skin part.
    Ref<TabBar> tabBar;
    // While the stack is absent: selectedIndex or selectedChild (the last one set), and
    // createAllChildren.
    Ref<DynamicObject> viewStackProperties;

    // The content group when it is a view stack.
    virtual ViewStack* get_viewStack();
    // Before a skin, an invisible view stack collects the elements.
    Group* get_currentContentGroup() override;
    // The parts come only from a skin.
    void createSkinParts() override {}
    void removeSkinParts() override {}

    // ---- The view-stack interface: the stack's, else the cache ----
    // -1 with neither a stack nor a cached index.
    int get_selectedIndex() override;
    int set_selectedIndex(int value) override;
    ElementRef get_selectedChild() override;
    IVisualElement* set_selectedChild(IVisualElement* value) override;
    bool get_createAllChildren();
    bool set_createAllChildren(bool value);

    // The tab bar's "changing" goes out from here; a veto here vetoes the bar.
    void onTabBarIndexChanging(IndexChangeEvent* event);

    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;

private:
    Dynamic cached(const char* name) const;
    void cache(const char* name, const Dynamic& value);
    void uncache(const char* name);
    // This navigator's dispatchEvent as a listener (equal on every call, so it can be removed).
    Ref<Function> relay();
};
