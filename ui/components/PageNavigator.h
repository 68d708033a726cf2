#pragma once
// Shows one scrollable component, its viewport, page by page. The viewport fills the skin's
// contentGroup and clips; the navigator keeps the scroll position at which each page
// starts (built by updateaTotalPages) and shows a page by scrolling there, sliding with a
// decelerating animation while on the stage. Page requests are collapsed into one change
// on the next frame. The four buttons only announce "first", "prev", "next" and "last";
// turning pages is up to whoever listens. The paging axis is vertical unless the viewport
// lays out horizontally (a horizontal layout, or tiles filled column by column).
// The viewport is the navigator's one element; element changes are refused.
#include "runtime/IRef.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/core/IVisualElementContainer.h"
#include "ui/text/IDisplayText.h"

class Animation;
class Button;
class Group;
class IViewport;
class LayoutBase;
class MouseEvent;

class PageNavigator : public SkinnableComponent, public virtual IVisualElementContainer {
    RT_CLASS(PageNavigator)
public:
    PageNavigator();

    // Marks that no page request is pending.
    static constexpr int NO_PROPOSED_PAGE = -2;

    // ---- Skin parts (each may be absent) ----
    Ref<Button> prevPageButton;
    Ref<Button> nextPageButton;
    Ref<Button> firstPageButton;
    Ref<Button> lastPageButton;
    IRef<IDisplayText> labelDisplay;
    // Receives the viewport as its first element.
    Ref<Group> contentGroup;

    // (page index, page count) -> the label's value; null gives "n/m".
    Ref<Function> labelFunction;

    // ---- Properties ----
    // Longest page animation in ms; 0 or less jumps.
    RT_PROPERTY(double, pageDuration, 500);
    // Made on first read.
    Animation* get_animator();
    // The pending request while there is one.
    int get_currentPage();
    int set_currentPage(int value);
    int get_totalPages() { return _totalPages; }
    IViewport* get_viewport() const;
    // A different viewport leaves the old one's place and takes it; "viewportChanged".
    IViewport* set_viewport(IViewport* value);
    RT_PROPERTY(bool, autoButtonVisibility, false);
    Dynamic get_hostComponentKey() override;

    // ---- Pages ----
    // Stores both as given and shows them; no scrolling, no checks.
    void changePages(int currentPage, int totalPages);
    // Negative pages ask for page 0; applied on the next frame.
    void gotoPage(int page);
    void doChangePage();
    // Walks the viewport page by page to build the page table, then shows the current page.
    void updateaTotalPages();
    String pageToLabel(int pageIndex, int totalPages);
    void checkButtonEnabled();
    void startAnimation(double from, double to);
    void dispatchPageChange(const String& type);

    // ---- Viewport ----
    void installViewport();
    void uninstallViewport();
    // True when pages follow the vertical scroll position.
    bool updateDirection();

    // ---- Element access: the viewport is the only element ----
    int get_numElements() override;
    ElementRef getElementAt(int index) override;
    ElementRef addElement(const ElementRef& element) override;
    ElementRef addElementAt(const ElementRef& element, int index) override;
    ElementRef removeElement(IVisualElement* element) override;
    ElementRef removeElementAt(int index) override;
    int getElementIndex(IVisualElement* element) override;
    void setElementIndex(IVisualElement* element, int index) override;
    void removeAllElements() override;
    void swapElements(IVisualElement* element1, IVisualElement* element2) override;
    void swapElementsAt(int index1, int index2) override;
    bool containsElement(IVisualElement* element) override;
    [[noreturn]] void throwNotSupportedError();
    [[noreturn]] void throwRangeError(int index);

    // ---- Skin ----
    void attachSkin(const Dynamic& skin) override;
    void detachSkin(const Dynamic& skin) override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    void commitProperties() override;

    // ---- Handlers ----
    void onFirstPageClick(Event* event);
    void onPrevPageClick(Event* event);
    void onNextPageClick(Event* event);
    void onLastPageClick(Event* event);
    void viewport_propertyChangeHandler(Event* event);
    void onViewPortResized(Event* event);
    void onLayoutChanged(Event* event);
    void animationUpdateHandler(Animation* animation);
    void animationEndHandler(Animation* animation);
    // Not registered by the navigator: whoever wants wheel paging adds it.
    void skin_mouseWheelHandler(MouseEvent* event);

    // ---- Statics ----
    // The page animation's easer: only the decelerating half of a sine, made on first read.
    static Ref<Object> _ajc_sineEaser;
    static Ref<Object> get_sineEaser();
    static Ref<Object> set_sineEaser(const Ref<Object>& value) { return _ajc_sineEaser = value; }

private:
    Ref<Animation> _animator;
    // Where the current page change goes.
    double destScrollPostion = NAN;
    int proposedCurrentPage = NO_PROPOSED_PAGE;
    int _currentPage = 0;
    int _totalPages = 0;
    // An object that implements IViewport.
    Ref<Object> _viewport;
    bool pageDirectionIsVertical = true;
    // The viewport changed since the page table was built.
    bool totalPagesChanged = false;
    // The navigator itself moves the viewport: those moves mark nothing.
    bool adjustingScrollPostion = false;
    // The start scroll position of each page, by page index.
    Ref<Array> scrollPostionMap;
    // A deferred doChangePage is queued.
    bool pageIndexChanged = false;
    // The layout whose "orientationChanged" is followed; moved along with every new layout.
    WeakRef<LayoutBase> _followedLayout;
    void followLayout(LayoutBase* layout);
    // The viewport's scroll position, extent and content size on the paging axis.
    double scrollPosition(IViewport* viewport) const;
    void setScrollPosition(IViewport* viewport, double value);
    // A move of the navigator's own, which does not mark the page table stale.
    void moveOwnScroll(IViewport* viewport, double value);
    double extent(IViewport* viewport) const;
    double contentSize(IViewport* viewport) const;
    // The start of a page; 0 for a page without an entry.
    double pageStart(int page) const;
    // The requested page while one is pending, else the current one.
    int shownPage() const { return proposedCurrentPage != NO_PROPOSED_PAGE ? proposedCurrentPage : _currentPage; }
    void showLabel();
};
