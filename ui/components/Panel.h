#pragma once
// A skinnable container with a title. The title is kept here and shown in the skin part
// titleDisplay whenever that part exists, so it may be set before any skin arrives.
#include "runtime/IRef.h"
#include "ui/components/SkinnableContainer.h"
#include "ui/text/IDisplayText.h"

class Panel : public SkinnableContainer {
    RT_CLASS(Panel)
public:
    Panel();

    Dynamic get_hostComponentKey() override;

    // Skin part.
    IRef<IDisplayText> titleDisplay;
    String get_title() const { return _title; }
    String set_title(const String& value);

    void partAdded(const String& partName, const Dynamic& instance) override;

private:
    String _title;
};
