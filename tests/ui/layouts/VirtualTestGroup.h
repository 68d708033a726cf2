#pragma once
// A container of many items whose elements exist only while in view, as a data group's
// renderers do: getVirtualElementAt makes (or recycles) the element of an item, the range
// set by the layout releases the others. It counts the elements it makes, the passes that
// set a range and the invalidations, and runs its own passes without a stage. Shared by
// the layout tests and the layout benchmark.
#include <functional>
#include <map>
#include <vector>
#include "ui/components/supportClasses/GroupBase.h"

class VirtualTestGroup : public GroupBase {
public:
    // length(i): preferred length of item i along the stacking axis; the other side is fixed.
    VirtualTestGroup(int count, std::function<double(int)> length, bool vertical = true, double across = 40)
        : count(count), length(std::move(length)), vertical(vertical), across(across) {}

    int count;
    std::function<double(int)> length;
    bool vertical;
    double across;
    std::map<int, Ref<UIComponent>> live;
    std::vector<Ref<UIComponent>> parked;
    int created = 0;
    int rangePasses = 0;
    int lastStart = -1, lastEnd = -1;
    int sizeInvalidations = 0, displayListInvalidations = 0;
    bool sizePending = false;

    int get_numElements() override { return count; }
    // Never creates: only the elements that exist.
    ElementRef getElementAt(int index) override {
        // Walks over every index (a tile grid counts them) mostly fall outside the range.
        if (index < liveFirst || index > liveLast) return nullptr;
        auto it = live.find(index);
        return it == live.end() ? nullptr : ElementRef(it->second);
    }
    // Only the elements that exist, as a data group counts its renderers.
    int numElementsOutOfLayout() override {
        int out = 0;
        for (auto& [i, e] : live) out += i < count && !e->get_includeInLayout();
        return out;
    }
    ElementRef getVirtualElementAt(int index) override {
        if (index < 0 || index >= count) return nullptr;
        auto it = live.find(index);
        if (it != live.end()) return it->second;
        Ref<UIComponent> e;
        if (!parked.empty()) {
            e = parked.back();
            parked.pop_back();
        } else {
            e = make<UIComponent>();
            ++created;
        }
        // A recycled element forgets the size a layout gave it.
        e->setLayoutBoundsSize(NAN, NAN);
        if (vertical) {
            e->set_width(across);
            e->set_height(length(index));
        } else {
            e->set_width(length(index));
            e->set_height(across);
        }
        live[index] = e;
        liveChanged();
        return e;
    }
    void setVirtualElementIndicesInView(int startIndex, int endIndex) override {
        ++rangePasses;
        lastStart = startIndex;
        lastEnd = endIndex;
        for (auto it = live.begin(); it != live.end();) {
            if (it->first < startIndex || it->first > endIndex) {
                parked.push_back(it->second);
                it = live.erase(it);
            } else {
                ++it;
            }
        }
        liveChanged();
    }
    Ref<VectorInt> getElementIndicesInView() override {
        auto indices = make<VectorInt>();
        for (auto& [i, e] : live) indices->push(i);
        return indices;
    }

    // What a data group does when its list changes: the elements keep their items (live
    // indices shift), the layout hears of the change and both passes follow.
    void itemAdded(int index) {
        std::map<int, Ref<UIComponent>> shifted;
        for (auto& [i, e] : live) shifted[i >= index ? i + 1 : i] = e;
        live.swap(shifted);
        liveChanged();
        ++count;
        if (LayoutBase* l = get_layout()) l->elementAdded(index);
        invalidateSize();
        invalidateDisplayList();
    }
    void itemRemoved(int index) {
        std::map<int, Ref<UIComponent>> shifted;
        for (auto& [i, e] : live) {
            if (i == index) parked.push_back(e);
            else shifted[i > index ? i - 1 : i] = e;
        }
        live.swap(shifted);
        liveChanged();
        --count;
        if (LayoutBase* l = get_layout()) l->elementRemoved(index);
        invalidateSize();
        invalidateDisplayList();
    }
    // The item's length changed: its element, if any, asks for the new one.
    void itemChanged(int index) {
        auto it = live.find(index);
        if (it != live.end()) {
            it->second->setLayoutBoundsSize(NAN, NAN);
            if (vertical) it->second->set_height(length(index));
            else it->second->set_width(length(index));
        }
        invalidateSize();
        invalidateDisplayList();
    }

    void invalidateSize() override {
        GroupBase::invalidateSize();
        ++sizeInvalidations;
        sizePending = true;
    }
    void invalidateDisplayList() override {
        GroupBase::invalidateDisplayList();
        ++displayListInvalidations;
    }
    // The lowest and highest index that has an element (an empty range when none has).
    int liveFirst = 0, liveLast = -1;
    void liveChanged() {
        liveFirst = live.empty() ? 0 : live.begin()->first;
        liveLast = live.empty() ? -1 : live.rbegin()->first;
    }

    // The size and display-list passes a layout manager would run, until nothing is pending.
    void settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            if (sizePending) {
                sizePending = false;
                measure();
            }
            if (!layoutInvalidateDisplayListFlag) break;
            updateDisplayList(get_width(), get_height());
        }
    }
    // One scroll step of a navigation unit along the stacking axis, then the passes.
    void step(int navigationUnit) {
        if (vertical)
            set_verticalScrollPosition(get_verticalScrollPosition() + getVerticalScrollPositionDelta(navigationUnit));
        else
            set_horizontalScrollPosition(get_horizontalScrollPosition() +
                                         getHorizontalScrollPositionDelta(navigationUnit));
        settle();
    }
};
