/*
 * Stores what a data group writes to a row and logs the owner, label, index and data writes in
 * order, so tests can check the sequence. A label reaches the screen in two steps: the setter
 * keeps it and asks for a commit, and commitProperties() later copies it into the child label. The
 * index works the same way through the display list, where it picks the background.
 */
#include "tests/ui/components/TestRowRenderer.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "ui/text/Label.h"

int TestRowRenderer::made = 0;

TestRowRenderer::TestRowRenderer() { ++made; }

// Not added to writes, so a change of selection doesn't disturb the recorded order.
bool TestRowRenderer::set_selected(bool value) {
    _selected = value;
    return value;
}

String TestRowRenderer::set_label(const String& value) {
    writes.push_back("label");
    _label = value;
    invalidateProperties();
    return value;
}

int TestRowRenderer::set_itemIndex(int value) {
    writes.push_back("itemIndex");
    _itemIndex = value;
    invalidateDisplayList();
    return value;
}

Dynamic TestRowRenderer::set_data(const Dynamic& value) {
    writes.push_back("data");
    _data = value;
    return value;
}

void TestRowRenderer::ownerChanged(Object* value) {
    writes.push_back(value ? "owner" : "noOwner");
    lastOwner = value;
    UIComponent::ownerChanged(value);
}

Dynamic TestRowRenderer::set_skinName(const Dynamic& value) {
    _skinName = value;
    return value;
}

void TestRowRenderer::createChildren() {
    UIComponent::createChildren();
    auto label = make<Label>();
    label->set_x(6);
    label->set_y(2);
    text = label.get();
    addChild(label.get());
}

void TestRowRenderer::commitProperties() {
    UIComponent::commitProperties();
    // No child label exists before createChildren(), so until then the text waits in _label.
    if (text) text->set_text(_label);
}

void TestRowRenderer::measure() {
    set_measuredWidth(ROW_WIDTH);
    set_measuredHeight(ROW_HEIGHT);
}

void TestRowRenderer::updateDisplayList(double w, double h) {
    Graphics* g = get_graphics();
    g->clear();
    // The initial index of -1 gives -1 % 2 == -1 and so the odd colour.
    g->beginFill(_itemIndex % 2 == 0 ? EVEN_COLOUR : ODD_COLOUR, 1);
    g->drawRect(0, 0, w, h);
    g->endFill();
}

RT_REGISTER_CLASS(TestRowRenderer, "test.dataGroup.TestRowRenderer", UIComponent) {
    b.implements(IItemRenderer::staticClass());
    b.implements(ISkinnableClient::staticClass());
    RT_ACCESSORS(selected);
    RT_ACCESSORS(label);
    RT_ACCESSORS(itemIndex);
    RT_ACCESSORS(data);
    RT_ACCESSORS(skinName);
}

void TestWideRowRenderer::measure() {
    // 2 * 150 gives a preferred width of 300; the height stays 20.
    set_measuredWidth(2 * ROW_WIDTH);
    set_measuredHeight(ROW_HEIGHT);
}

RT_REGISTER_CLASS(TestWideRowRenderer, "test.dataGroup.TestWideRowRenderer", TestRowRenderer) {}

RT_REGISTER_CLASS(TestNotARenderer, "test.dataGroup.TestNotARenderer", UIComponent) {}
