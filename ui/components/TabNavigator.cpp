/*
 * Joins a tab bar and a view stack that arrive separately as skin parts, in either order.
 * Selection calls go straight to the stack when contentGroup is one and otherwise into
 * viewStackProperties, which partAdded replays on the stack and then empties. When the stack
 * leaves, partRemoved puts its index back into that cache for the next one. The bar's events are
 * sent on from the navigator through listeners added and removed together with the bar.
 */
#include "ui/components/TabNavigator.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/OpenFields.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/core/SkinPartUtil.h"

namespace {
const char* const kSelectedIndex = "selectedIndex";
const char* const kSelectedChild = "selectedChild";
const char* const kCreateAllChildren = "createAllChildren";
}  // namespace

TabNavigator::TabNavigator() { viewStackProperties = make<DynamicObject>(); }

Dynamic TabNavigator::get_hostComponentKey() { return Dynamic(TabNavigator::staticClass()); }

ViewStack* TabNavigator::get_viewStack() { return dynamic_cast<ViewStack*>(contentGroup.get()); }

Group* TabNavigator::get_currentContentGroup() {
    // Created once and then reused until a real content group exists. The placeholder is not
    // contentGroup, so get_viewStack stays null and selection calls made in this phase go to the
    // cache, not to this hidden stack.
    if (!contentGroup && !_placeHolderGroup) {
        auto holder = make<ViewStack>();
        holder->set_visible(false);
        UIComponent::addChild(holder.get());
        _placeHolderGroup = holder;
    }
    // The base hands out the placeholder and (again) registers the element handlers on it.
    return SkinnableContainer::get_currentContentGroup();
}

// ---- The cache ----

Dynamic TabNavigator::cached(const char* name) const {
    // Reading creates nothing: a missing object, a missing field table and an unset name are all
    // answered without touching the cache.
    OpenFields* fields = viewStackProperties ? viewStackProperties->openFields() : nullptr;
    return fields ? fields->get(name) : Dynamic();
}

void TabNavigator::cache(const char* name, const Dynamic& value) {
    if (!viewStackProperties) viewStackProperties = make<DynamicObject>();
    viewStackProperties->ensureOpenFields().set(name, value);
}

void TabNavigator::uncache(const char* name) {
    if (OpenFields* fields = viewStackProperties ? viewStackProperties->openFields() : nullptr) fields->remove(name);
}

// ---- Selection ----

int TabNavigator::get_selectedIndex() {
    if (ViewStack* stack = get_viewStack()) return stack->get_selectedIndex();
    Dynamic index = cached(kSelectedIndex);
    // A cached child is not translated into an index, so the result is -1 while just selectedChild
    // is waiting.
    return index.isNull() ? -1 : Utils::parseInt(index);
}

int TabNavigator::set_selectedIndex(int value) {
    if (ViewStack* stack = get_viewStack()) {
        stack->set_selectedIndex(value);
    } else {
        // The two keys exclude each other. A child left here would still be returned by
        // get_selectedChild after an index had replaced it.
        uncache(kSelectedChild);
        cache(kSelectedIndex, Dynamic(value));
    }
    return value;
}

ElementRef TabNavigator::get_selectedChild() {
    if (ViewStack* stack = get_viewStack()) return stack->get_selectedChild();
    Dynamic child = cached(kSelectedChild);
    return ElementRef(child.as<IVisualElement>());
}

IVisualElement* TabNavigator::set_selectedChild(IVisualElement* value) {
    if (ViewStack* stack = get_viewStack()) {
        stack->set_selectedChild(value);
    } else {
        // partAdded looks at the index first, so an older index left in place would win over this
        // newer child.
        uncache(kSelectedIndex);
        cache(kSelectedChild, Dynamic(dynamic_cast<Object*>(value)));
    }
    return value;
}

bool TabNavigator::get_createAllChildren() {
    if (ViewStack* stack = get_viewStack()) return stack->get_createAllChildren();
    return Utils::parseBool(cached(kCreateAllChildren));
}

bool TabNavigator::set_createAllChildren(bool value) {
    if (ViewStack* stack = get_viewStack()) stack->set_createAllChildren(value);
    else cache(kCreateAllChildren, Dynamic(value));
    return value;
}

void TabNavigator::onTabBarIndexChanging(IndexChangeEvent* event) {
    if (!event) return;
    // dispatchEvent returns false when a listener cancelled the event; the result is carried back
    // to the bar's own event, which is what the bar checks.
    if (!dispatchEvent(Ref<Event>(event))) event->preventDefault();
}

Ref<Function> TabNavigator::relay() { return bindMethod(this, &UIComponent::dispatchEvent); }

// ---- Parts ----

void TabNavigator::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableContainer::partAdded(partName, instance);
    KeepAlive self(this);
    ViewStack* stack = get_viewStack();
    if (tabBar && instance.asObject() == tabBar.get()) {
        Ref<TabBar> bar = tabBar;
        // Compared by identity, so a bar that already shows this stack is not given its provider a
        // second time.
        if (stack && !SignOperation::equals(Dynamic(dynamic_cast<Object*>(bar->get_dataProvider())),
                                            Dynamic(static_cast<Object*>(stack))))
            bar->set_dataProvider(stack);
        // Without a stack the bar starts with no tab selected; the branch below links the two once
        // the stack comes.
        bar->set_selectedIndex(stack ? stack->get_selectedIndex() : -1);
        bar->addEventListener(Event::CHANGE, relay());
        bar->addEventListener(IndexChangeEvent::CHANGING, bindMethod(this, &TabNavigator::onTabBarIndexChanging));
    } else if (stack && instance.asObject() == static_cast<Object*>(stack)) {
        // Applying the cached settings can run foreign listeners; this reference keeps the stack
        // alive until the last of them is applied.
        Ref<ViewStack> held(stack);
        if (tabBar && !SignOperation::equals(Dynamic(dynamic_cast<Object*>(tabBar->get_dataProvider())),
                                             Dynamic(static_cast<Object*>(stack))))
            tabBar->set_dataProvider(stack);
        // Both settings are applied: the stack's content first, then the page to show.
        Dynamic createAll = cached(kCreateAllChildren);
        if (!createAll.isNull()) held->set_createAllChildren(Utils::parseBool(createAll));
        Dynamic index = cached(kSelectedIndex);
        Dynamic child = cached(kSelectedChild);
        // With selectedIndex set to 2 before the skin came, the cache holds 2 and the new stack is
        // told to show page 2 here.
        if (!index.isNull()) held->set_selectedIndex(Utils::parseInt(index));
        else if (!child.isNull()) held->set_selectedChild(child.as<IVisualElement>());
        // Starts an empty cache, so values already applied are not replayed on a later stack.
        viewStackProperties = make<DynamicObject>();
    }
}

void TabNavigator::partRemoved(const String& partName, const Dynamic& instance) {
    KeepAlive self(this);
    ViewStack* stack = get_viewStack();
    // Read before the base moves the pages out, which walks the stack's selection down.
    int selected = stack ? stack->get_selectedIndex() : -1;
    SkinnableContainer::partRemoved(partName, instance);
    if (tabBar && instance.asObject() == tabBar.get()) {
        Ref<TabBar> bar = tabBar;
        // A null provider also makes the bar drop its two coupling listeners, so the stack no
        // longer moves a bar that has left the skin.
        bar->set_dataProvider(nullptr);
        bar->removeEventListener(Event::CHANGE, relay());
        bar->removeEventListener(IndexChangeEvent::CHANGING, bindMethod(this, &TabNavigator::onTabBarIndexChanging));
    } else if (stack && instance.asObject() == static_cast<Object*>(stack)) {
        // Written directly to the cache, because set_selectedIndex would go to the departing stack
        // while contentGroup still names it. If page 3 was showing, 3 is stored and the next stack
        // opens on page 3.
        cache(kSelectedIndex, Dynamic(selected));
    }
}

RT_REGISTER_CLASS(TabNavigator, "org.zavevuzo.kivUI.components.TabNavigator", SkinnableContainer) {
    b.implements(IViewStack::staticClass());
    SkinPartUtil::declareSkinParts(b.info(), {"tabBar"});
    RT_GETTER(hostComponentKey);
    RT_FIELD(tabBar);
    RT_FIELD(viewStackProperties);
    RT_GETTER(viewStack);
    RT_GETTER(currentContentGroup);
    RT_METHOD(createSkinParts);
    RT_METHOD(removeSkinParts);
    RT_ACCESSORS(selectedIndex);
    RT_ACCESSORS(selectedChild);
    RT_ACCESSORS(createAllChildren);
    RT_METHOD(onTabBarIndexChanging);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
}
