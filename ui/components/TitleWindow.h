#pragma once
// A panel shown as a pop-up: dragged by the skin's moveArea handle and pulled back so the
// handle stays reachable on the stage, raised above the other pop-ups by any press on it
// (except on its close button), and announcing "close" (detail -1) from its close button;
// whoever listens removes it. It carries a soft black glow.
#include "kit/events/MouseEvent.h"
#include "kit/geom/Point.h"
#include "ui/components/Button.h"
#include "ui/components/Panel.h"

class TitleWindow : public Panel {
    RT_CLASS(TitleWindow)
public:
    TitleWindow();

    // Capture phase, priority 100: runs before any child sees the press.
    virtual void onWindowMouseDown(MouseEvent* event);
    void childrenCreated() override;
    Dynamic get_hostComponentKey() override;

    // Skin parts.
    Ref<Button> closeButton;
    Ref<DisplayObject> moveArea;

    bool get_showCloseButton() const { return _showCloseButton; }
    bool set_showCloseButton(bool value);
    bool get_autoBackToStage() const { return _autoBackToStage; }
    bool set_autoBackToStage(bool value) { return _autoBackToStage = value; }

    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    virtual void closeButton_clickHandler(Event* event);

    // While dragging: the press point in the window's own coordinates; null otherwise.
    Ref<Point> offsetPoint;
    virtual void moveArea_mouseDownHandler(MouseEvent* event);
    virtual void moveArea_mouseMoveHandler(MouseEvent* event);
    // A release or the pointer leaving the stage.
    void moveArea_mouseUpHandler(Event* event);
    // Moves the window so that its handle lies within 35 pixels of the stage's left edge
    // and 20 of the others.
    void adjustPosForStage();

private:
    bool _showCloseButton = true;
    bool _autoBackToStage = true;
};
