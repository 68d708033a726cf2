#pragma once
// The item renderer the data-group tests show: a row of fixed preferred size whose
// background alternates with its item index and whose label is drawn as text. It records
// every write of the data group, in order, and counts the instances ever made. It takes a
// skin name and keeps it, as a skinnable renderer would.
#include <vector>
#include "ui/components/IItemRenderer.h"
#include "ui/core/ISkinnableClient.h"
#include "ui/core/UIComponent.h"

class Label;

class TestRowRenderer : public UIComponent, public virtual IItemRenderer, public virtual ISkinnableClient {
    RT_CLASS(TestRowRenderer)
public:
    TestRowRenderer();

    static constexpr unsigned EVEN_COLOUR = 0xDDEEFF;
    static constexpr unsigned ODD_COLOUR = 0xFFE8CC;
    static constexpr double ROW_WIDTH = 150;
    static constexpr double ROW_HEIGHT = 20;
    // Instances constructed since the last reset (set back by the tests).
    static int made;

    bool _selected = false;
    String _label;
    int _itemIndex = -1;
    Dynamic _data;
    // "owner", "itemIndex", "label", "data" in the order the data group wrote them.
    std::vector<String> writes;
    Object* lastOwner = nullptr;
    Label* text = nullptr;

    bool set_selected(bool value) override;
    bool get_selected() override { return _selected; }
    String set_label(const String& value) override;
    String get_label() override { return _label; }
    int set_itemIndex(int value) override;
    int get_itemIndex() override { return _itemIndex; }
    Dynamic set_data(const Dynamic& value) override;
    Dynamic get_data() override { return _data; }
    void ownerChanged(Object* value) override;
    Dynamic _skinName;
    Dynamic set_skinName(const Dynamic& value) override;
    Dynamic get_skinName() override { return _skinName; }

    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};

// A second renderer class: the same row, twice as wide.
class TestWideRowRenderer : public TestRowRenderer {
    RT_CLASS(TestWideRowRenderer)
public:
    void measure() override;
};

// A display object that is no item renderer: a data group makes no renderer of it.
class TestNotARenderer : public UIComponent {
    RT_CLASS(TestNotARenderer)
};
