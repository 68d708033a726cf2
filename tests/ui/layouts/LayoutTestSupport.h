#pragma once
// Small pieces the layout tests share: sized elements, a group that counts invalidations,
// and an event counter.
#include <initializer_list>
#include <vector>
#include "runtime/Bind.h"
#include "ui/components/Group.h"

// A component that asks for width x height (its explicit size).
inline Ref<UIComponent> box(double width, double height) {
    auto c = make<UIComponent>();
    c->set_width(width);
    c->set_height(height);
    return c;
}

// One reading of each element, e.g. each(elements, &UIComponent::get_y).
template <class Getter>
std::vector<double> each(const std::vector<Ref<UIComponent>>& elements, Getter get) {
    std::vector<double> out;
    for (const Ref<UIComponent>& e : elements) out.push_back((e.get()->*get)());
    return out;
}

// A group that counts what its layout invalidates.
class CountingGroup : public Group {
public:
    int sizeInvalidations = 0, displayListInvalidations = 0;
    void invalidateSize() override {
        Group::invalidateSize();
        ++sizeInvalidations;
    }
    void invalidateDisplayList() override {
        Group::invalidateDisplayList();
        ++displayListInvalidations;
    }
    void resetCounts() { sizeInvalidations = displayListInvalidations = 0; }
};

// A counting group of width x height laid out by layout, holding the elements.
inline Ref<CountingGroup> groupWith(LayoutBase* layout, std::initializer_list<Ref<UIComponent>> elements,
                                    double width = 100, double height = 100) {
    auto g = make<CountingGroup>();
    g->set_layout(layout);
    for (const Ref<UIComponent>& e : elements) g->addElement(e.get());
    g->set_width(width);
    g->set_height(height);
    g->resetCounts();
    return g;
}

// Counts the events of one type dispatched on a target.
struct EventCounter {
    int count = 0;
    Ref<Function> listener = closure([this](const DynArgs&) {
        ++count;
        return Dynamic();
    });
};
