#pragma once
// The tree row's look: the list row's drawing, with a strip that holds, left to right and
// vertically centred, the disclosure triangle, the icon and the label.
#include "ui/skins/vector/ItemRendererSkin.h"

class Group;
class ToggleButton;
class UIAsset;

class TreeItemRendererSkin : public ItemRendererSkin {
    RT_CLASS(TreeItemRendererSkin)
public:
    TreeItemRendererSkin();

    // ---- Parts (reflection order) ----
    // Gets its skin name from the host.
    Ref<UIAsset> iconDisplay;
    Ref<ToggleButton> disclosureButton;
    // Stretched top to bottom only: it is as wide as what it holds.
    Ref<Group> contentGroup;

    void createChildren() override;
};
