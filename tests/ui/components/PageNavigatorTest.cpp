// The page navigator as a user meets it: pages of a viewport in its default skin, page
// requests applied on the next frame, the buttons' states, their clicks through the stage,
// the wheel, the paging direction following the viewport's layout, the page animation on
// the manual clock, and the refused element operations.
#include <cmath>
#include <limits>
#include "kit/events/MouseEvent.h"
#include "kit/geom/Point.h"
#include "runtime/Bind.h"
#include "runtime/Function.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/PageNavigatorSupport.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/effects/easing/Sine.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/TileLayout.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/components/Rect.h"
#include "ui/managers/AppContainer.h"
#include "ui/skins/vector/PageNavigatorSkin.h"
#include "runtime/ClassBuilder.h"

using namespace pagenavtest;

namespace {
// Counts the viewport's moves along one axis.
struct MoveLog {
    std::vector<double> positions;
    void watch(Group* g, const String& property) {
        g->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, closure([this, property](const DynArgs& a) {
                                auto* e = a[0].as<PropertyChangeEvent>();
                                if (e && e->property.toString() == property) positions.push_back(e->newValue.toNumber());
                                return Dynamic();
                            }));
    }
};

// A second look for the navigator, to swap skins.
class OtherNavigatorSkin : public PageNavigatorSkin {
    RT_CLASS(OtherNavigatorSkin)
};

// The stage point at the middle of a component.
Ref<Point> middleOf(UIComponent* c) {
    auto local = make<Point>(c->get_width() / 2, c->get_height() / 2);
    return c->localToGlobal(local.get());
}
}  // namespace

RT_REGISTER_CLASS(OtherNavigatorSkin, "test.pagenav.OtherNavigatorSkin", PageNavigatorSkin) {}

TEST_F(PageNavigatorTest, TheThemeDressesItWithItsSixPartsAndItsDefaults) {
    placeNavigator();
    EXPECT_NE(nav->get_skinObject().as<PageNavigatorSkin>(), nullptr);
    Ref<VectorObject> parts = SkinPartUtil::getSkinParts(nav.get());
    ASSERT_TRUE(parts);
    std::vector<String> names;
    for (const Dynamic& n : parts->items) names.push_back(n.toString());
    EXPECT_EQ(names, (std::vector<String>{"prevPageButton", "nextPageButton", "firstPageButton", "lastPageButton",
                                          "labelDisplay", "contentGroup"}));
    auto* skin = nav->get_skinObject().as<PageNavigatorSkin>();
    EXPECT_EQ(nav->prevPageButton, skin->prevPageButton);
    EXPECT_EQ(nav->lastPageButton, skin->lastPageButton);
    EXPECT_EQ(nav->contentGroup, skin->contentGroup);
    EXPECT_EQ(nav->labelDisplay.object(), skin->labelDisplay.get());
    EXPECT_EQ(nav->firstPageButton->get_label(), "<<");
    EXPECT_EQ(nav->prevPageButton->get_label(), "<");
    EXPECT_EQ(nav->nextPageButton->get_label(), ">");
    EXPECT_EQ(nav->lastPageButton->get_label(), ">>");

    EXPECT_EQ(nav->get_pageDuration(), 500);
    EXPECT_EQ(nav->get_totalPages(), 0);
    EXPECT_EQ(nav->get_currentPage(), 0);
    EXPECT_TRUE(nav->get_focusEnabled());
    EXPECT_EQ(nav->get_numElements(), 0);
    // The page animation decelerates only, with one easer for every navigator.
    Ref<Object> easer = PageNavigator::get_sineEaser();
    ASSERT_NE(dynamic_cast<Sine*>(easer.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Sine*>(easer.get())->get_easeInFraction(), 0);
    EXPECT_EQ(nav->get_animator()->get_easer(), easer);
    EXPECT_EQ(nav->get_animator(), nav->get_animator());
    // Reachable by name as well.
    EXPECT_EQ(nav->getField("pageDuration").toNumber(), 500);
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.components.PageNavigator"), PageNavigator::staticClass());
}

TEST_F(PageNavigatorTest, TheViewportFillsTheContentAreaClippedAndLeavesItReset) {
    placeNavigator();
    auto g = contentOf(200, 250);
    int changed = 0;
    nav->addEventListener("viewportChanged", closure([&](const DynArgs&) {
                              ++changed;
                              return Dynamic();
                          }));
    show(g);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(nav->contentGroup->getElementAt(0).object(), g.get());
    EXPECT_TRUE(g->get_clipAndEnableScrolling());
    EXPECT_EQ(g->get_left(), 0);
    EXPECT_EQ(g->get_bottom(), 0);
    EXPECT_EQ(g->get_width(), 200);
    EXPECT_EQ(g->get_height(), 100);
    EXPECT_EQ(nav->get_numElements(), 1);
    EXPECT_EQ(nav->getElementAt(0).object(), g.get());
    EXPECT_EQ(nav->getElementIndex(g.get()), 0);
    EXPECT_TRUE(nav->containsElement(g.get()));

    nav->set_viewport(g.get());  // the same one: nothing happens
    EXPECT_EQ(changed, 1);
    nav->set_viewport(nullptr);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(nav->contentGroup->get_numElements(), 0);
    EXPECT_FALSE(g->get_clipAndEnableScrolling());
    EXPECT_TRUE(std::isnan(g->get_left()));
    EXPECT_TRUE(std::isnan(g->get_top()));
    EXPECT_TRUE(std::isnan(g->get_right()));
    EXPECT_TRUE(std::isnan(g->get_bottom()));
    EXPECT_EQ(nav->get_numElements(), 0);

    // Set before the skin exists, the viewport waits and moves in with the skin.
    auto early = make<PageNavigator>();
    auto g2 = contentOf(50, 50);
    early->set_viewport(g2.get());
    EXPECT_EQ(g2->get_parent(), nullptr);
    early->set_width(202);
    early->set_height(131);
    stage()->addChild(early.get());
    settleLayout();
    ASSERT_TRUE(early->contentGroup);
    EXPECT_EQ(early->contentGroup->getElementAt(0).object(), g2.get());
    EXPECT_TRUE(g2->get_clipAndEnableScrolling());
}

TEST_F(PageNavigatorTest, ThePageTableStepsByTheViewportAndFollowsShrinkingContent) {
    placeNavigator();
    auto g = contentOf(200, 250);
    show(g);
    // The viewport's own clamping stops the last step at 150 (content 250 - height 100).
    EXPECT_EQ(pageStarts(), (std::vector<double>{0, 100, 150}));
    EXPECT_EQ(nav->get_totalPages(), 3);
    EXPECT_EQ(label(), "1/3");
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());

    nav->set_pageDuration(0);
    nav->gotoPage(2);
    nextFrame();
    EXPECT_EQ(nav->get_currentPage(), 2);
    EXPECT_EQ(g->get_verticalScrollPosition(), 150);
    EXPECT_EQ(label(), "3/3");

    // The content shrinks: the viewport reports it and the next table has two pages, the
    // navigator moving back onto the last one.
    g->getElementAt(0)->set_height(150);
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    settleLayout();
    // The viewport's report marked the table stale and the properties pass rebuilt it.
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    EXPECT_EQ(pageStarts(), (std::vector<double>{0, 50}));
    EXPECT_EQ(nav->get_currentPage(), 1);
    EXPECT_EQ(label(), "2/2");
    EXPECT_EQ(g->get_verticalScrollPosition(), 50);

    // Content that fits is one page.
    g->getElementAt(0)->set_height(80);
    settleLayout();
    EXPECT_EQ(pageStarts(), (std::vector<double>{0}));
    EXPECT_EQ(label(), "1/1");
    EXPECT_EQ(g->get_verticalScrollPosition(), 0);
}

TEST_F(PageNavigatorTest, APageWalkThatCannotAdvanceEndsWithOnePage) {
    // A navigator of 31 pixels leaves its viewport no height at all; every page step of
    // that viewport is 0.
    placeNavigator(202, 31);
    auto g = contentOf(200, 250);
    nav->set_viewport(g.get());
    settleLayout();
    ASSERT_EQ(g->get_height(), 0);
    nav->updateaTotalPages();
    EXPECT_EQ(pageStarts(), (std::vector<double>{0}));
    EXPECT_EQ(nav->get_totalPages(), 1);
    EXPECT_EQ(label(), "1/1");
    EXPECT_FALSE(nav->getField("adjustingScrollPostion").toBool());

    // The same for a viewport without clipping, whose layout answers 0 for every step.
    placeNavigator();
    auto plain = contentOf(200, 250);
    show(plain);
    plain->set_clipAndEnableScrolling(false);
    nav->updateaTotalPages();
    EXPECT_EQ(nav->get_totalPages(), 1);
}

TEST_F(PageNavigatorTest, TheButtonsFollowThePageAndCanHide) {
    placeNavigator();
    show(contentOf(200, 500));
    ASSERT_EQ(nav->get_totalPages(), 5);
    nav->set_pageDuration(0);
    struct Case {
        int page;
        bool back, forward;
    };
    const Case cases[] = {{0, false, true}, {4, true, false}, {2, true, true}};
    for (bool autoHide : {false, true}) {
        nav->set_autoButtonVisibility(autoHide);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.page) + (autoHide ? " hiding" : ""));
            nav->set_currentPage(c.page);
            nextFrame();
            EXPECT_EQ(label(), std::to_string(c.page + 1) + "/5");
            for (Button* b : {nav->prevPageButton.get(), nav->firstPageButton.get()}) {
                EXPECT_EQ(b->get_enabled(), c.back);
                EXPECT_EQ(b->get_visible(), autoHide ? c.back : true);
                EXPECT_EQ(b->get_includeInLayout(), autoHide ? c.back : true);
            }
            for (Button* b : {nav->nextPageButton.get(), nav->lastPageButton.get()}) {
                EXPECT_EQ(b->get_enabled(), c.forward);
                EXPECT_EQ(b->get_visible(), autoHide ? c.forward : true);
                EXPECT_EQ(b->get_includeInLayout(), autoHide ? c.forward : true);
            }
        }
    }
    // One page: all four off, and hidden while hiding is on; turning hiding off shows them.
    nav->changePages(0, 1);
    EXPECT_EQ(label(), "1/1");
    for (Button* b : {nav->prevPageButton.get(), nav->firstPageButton.get(), nav->nextPageButton.get(),
                      nav->lastPageButton.get()}) {
        EXPECT_FALSE(b->get_enabled());
        EXPECT_FALSE(b->get_visible());
        EXPECT_FALSE(b->get_includeInLayout());
    }
    nav->set_autoButtonVisibility(false);
    EXPECT_TRUE(nav->lastPageButton->get_visible());
    EXPECT_FALSE(nav->lastPageButton->get_enabled());
}

TEST_F(PageNavigatorTest, RequestsBeforeTheNextFrameCollapseIntoOneChange) {
    placeNavigator();
    auto g = contentOf(200, 500);
    show(g);
    nav->set_pageDuration(0);
    MoveLog moves;
    moves.watch(g.get(), "verticalScrollPosition");
    nav->set_currentPage(3);
    nav->set_currentPage(5);
    // The request reads back at once; the page shown has not changed yet.
    EXPECT_EQ(nav->get_currentPage(), 5);
    EXPECT_EQ(nav->getField("_currentPage").toInt(), 0);
    EXPECT_EQ(label(), "1/5");
    EXPECT_TRUE(moves.positions.empty());
    nextFrame();
    // One move, to the last page (min(5, 4)).
    EXPECT_EQ(moves.positions, (std::vector<double>{400}));
    EXPECT_EQ(nav->get_currentPage(), 4);
    EXPECT_EQ(nav->getField("proposedCurrentPage").toInt(), PageNavigator::NO_PROPOSED_PAGE);
    EXPECT_EQ(label(), "5/5");
    nextFrame();
    EXPECT_EQ(moves.positions.size(), 1u);

    // Negative requests ask for page 0; requests past the end land on the last page.
    struct Case {
        int request, shown;
    };
    for (Case c : {Case{-3, 0}, Case{99, 4}, Case{2, 2}}) {
        nav->gotoPage(c.request);
        nextFrame();
        EXPECT_EQ(nav->get_currentPage(), c.shown) << c.request;
        EXPECT_EQ(g->get_verticalScrollPosition(), c.shown * 100) << c.request;
    }

    // A label function formats the label; a number shows as its text.
    nav->labelFunction = closure([](const DynArgs& a) { return Dynamic(a[0].toNumber() * 10 + a[1].toNumber() / 4); });
    nav->gotoPage(1);
    nextFrame();
    EXPECT_EQ(label(), "11.25");
}

TEST_F(PageNavigatorTest, ARequestBeforeAnyPageIsCountedShowsTheFirstPage) {
    placeNavigator();
    auto g = contentOf(200, 500);
    nav->set_viewport(g.get());
    settleLayout();
    // Counted as no pages at all.
    nav->changePages(0, 0);
    nav->set_pageDuration(0);
    nav->gotoPage(2);
    nextFrame();
    // No page table yet: the change lands on page 0, never on page -1.
    EXPECT_EQ(nav->get_currentPage(), 0);
    EXPECT_EQ(nav->getField("_currentPage").toInt(), 0);
    EXPECT_EQ(label(), "1/0");
    EXPECT_EQ(g->get_verticalScrollPosition(), 0);
    EXPECT_FALSE(nav->prevPageButton->get_enabled());
}

TEST_F(PageNavigatorTest, ARequestWithoutViewportWaits) {
    placeNavigator();
    nav->gotoPage(3);
    nextFrame();
    nextFrame();
    EXPECT_EQ(nav->get_currentPage(), 3);
    EXPECT_EQ(nav->getField("proposedCurrentPage").toInt(), 3);
    EXPECT_FALSE(nav->getField("pageIndexChanged").toBool());
    // The next request, once a viewport is there, is applied.
    auto g = contentOf(200, 500);
    show(g);
    nav->set_pageDuration(0);
    nav->gotoPage(4);
    nextFrame();
    EXPECT_EQ(nav->get_currentPage(), 4);
    EXPECT_EQ(g->get_verticalScrollPosition(), 400);
}

TEST_F(PageNavigatorTest, ThePagingDirectionFollowsTheViewportsLayout) {
    placeNavigator();
    nav->set_pageDuration(0);
    struct Case {
        const char* name;
        std::function<Ref<LayoutBase>()> layout;
        bool vertical;
    };
    const Case cases[] = {
        {"basic", [] { return Ref<LayoutBase>(); }, true},
        {"vertical", [] { return Ref<LayoutBase>(make<VerticalLayout>()); }, true},
        {"horizontal", [] { return Ref<LayoutBase>(make<HorizontalLayout>()); }, false},
        {"tile rows",
         [] {
             auto t = make<TileLayout>();
             t->set_orientation("rows");
             return Ref<LayoutBase>(t);
         },
         true},
        {"tile columns",
         [] {
             auto t = make<TileLayout>();
             t->set_orientation("columns");
             return Ref<LayoutBase>(t);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = make<Group>();
        Ref<LayoutBase> l = c.layout();
        if (l) g->set_layout(l.get());
        // Twelve tiles; stacked in a column where the layout leaves them all at one place.
        for (int i = 0; i < 12; ++i) {
            Ref<UIComponent> b = box(90, 90);
            if (!l) b->set_y(i * 90);
            g->addElement(b.get());
        }
        show(g);
        EXPECT_EQ(nav->getField("pageDirectionIsVertical").toBool(), c.vertical);
        ASSERT_GT(nav->get_totalPages(), 1);
        nav->gotoPage(1);
        nextFrame();
        EXPECT_EQ(g->get_verticalScrollPosition() > 0, c.vertical);
        EXPECT_EQ(g->get_horizontalScrollPosition() > 0, !c.vertical);
        nav->gotoPage(0);
        nextFrame();
    }
}

TEST_F(PageNavigatorTest, TurningTheTilesTurnsThePagingDirection) {
    placeNavigator();
    auto tiles = make<TileLayout>();
    tiles->set_orientation("columns");
    show(contentOf(200, 500, tiles));
    EXPECT_FALSE(nav->getField("pageDirectionIsVertical").toBool());
    tiles->set_orientation("rows");
    EXPECT_TRUE(nav->getField("pageDirectionIsVertical").toBool());
    tiles->set_orientation("columns");
    EXPECT_FALSE(nav->getField("pageDirectionIsVertical").toBool());
}

TEST_F(PageNavigatorTest, ANewLayoutTakesOverTheOrientationListener) {
    placeNavigator();
    auto first = make<TileLayout>();
    auto g = contentOf(200, 500, first);
    show(g);
    EXPECT_TRUE(nav->getField("pageDirectionIsVertical").toBool());
    // A new layout that pages the same way: its later turn must still count, and the old
    // layout's no longer.
    auto second = make<TileLayout>();
    g->set_layout(second.get());
    EXPECT_TRUE(nav->getField("pageDirectionIsVertical").toBool());
    EXPECT_FALSE(first->hasEventListener("orientationChanged"));
    EXPECT_TRUE(second->hasEventListener("orientationChanged"));
    second->set_orientation("columns");
    EXPECT_FALSE(nav->getField("pageDirectionIsVertical").toBool());
    // A new layout that pages the other way switches at once.
    g->set_layout(make<VerticalLayout>().get());
    EXPECT_TRUE(nav->getField("pageDirectionIsVertical").toBool());
    EXPECT_FALSE(second->hasEventListener("orientationChanged"));
    second->set_orientation("rows");
    second->set_orientation("columns");
    EXPECT_TRUE(nav->getField("pageDirectionIsVertical").toBool());
    // A removed viewport leaves no listener on its layout.
    auto third = make<TileLayout>();
    g->set_layout(third.get());
    EXPECT_TRUE(third->hasEventListener("orientationChanged"));
    nav->set_viewport(nullptr);
    EXPECT_FALSE(third->hasEventListener("orientationChanged"));
    EXPECT_FALSE(g->hasEventListener("layoutChanged"));
}

TEST_F(PageNavigatorTest, OnTheStageAPageSlidesForAsLongAsItsShareOfTheWidth) {
    struct Case {
        const char* name;
        bool horizontal;
        double expected;  // ms
    };
    // The viewport is 200 wide and 100 high; its width times the page duration is the
    // time for a page on either axis.
    const Case cases[] = {{"a width", true, 500}, {"half a width", false, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeNavigator();
        auto g = c.horizontal ? contentOf(1000, 100, make<HorizontalLayout>()) : contentOf(200, 500);
        show(g);
        nav->gotoPage(1);
        double t0 = KitClock::now();
        nextFrame();
        Animation* a = nav->get_animator();
        ASSERT_TRUE(a->get_isPlaying());
        EXPECT_EQ(a->get_duration(), c.expected);
        auto position = [&] { return c.horizontal ? g->get_horizontalScrollPosition() : g->get_verticalScrollPosition(); };
        double target = c.horizontal ? 200 : 100;
        double halfway = -1;
        while (position() != target && KitClock::now() - t0 < 2000) {
            KitClock::advance(1);
            stage()->frame();
            if (halfway < 0 && KitClock::now() - t0 >= c.expected / 2) halfway = position();
        }
        double took = KitClock::now() - t0;
        EXPECT_GE(took, c.expected);
        EXPECT_LT(took, c.expected + 20);  // the animation steps at 60 per second
        // Decelerating: more than half the way is behind at half the time.
        EXPECT_GT(halfway, target / 2);
        EXPECT_EQ(nav->get_currentPage(), 1);
        stage()->removeChild(nav.get());
    }
}

TEST_F(PageNavigatorTest, WithoutDurationOrOffTheStageThePageJumps) {
    placeNavigator();
    auto g = contentOf(200, 500);
    show(g);
    nav->set_pageDuration(0);
    nav->gotoPage(3);
    nextFrame();
    EXPECT_EQ(g->get_verticalScrollPosition(), 300);
    EXPECT_FALSE(nav->get_animator()->get_isPlaying());

    nav->set_pageDuration(500);
    stage()->removeChild(nav.get());
    nav->gotoPage(1);
    nextFrame();
    EXPECT_EQ(g->get_verticalScrollPosition(), 100);
    EXPECT_FALSE(nav->get_animator()->get_isPlaying());
}

TEST_F(PageNavigatorTest, AnAnimationWithoutAFiniteLengthEndsAtOnce) {
    placeNavigator();
    auto g = contentOf(200, 500);
    show(g);
    // An endless page duration: the move cannot be timed, so it ends at once.
    nav->set_pageDuration(std::numeric_limits<double>::infinity());
    nav->gotoPage(2);
    nextFrame();
    EXPECT_EQ(g->get_verticalScrollPosition(), 200);
    EXPECT_FALSE(nav->get_animator()->get_isPlaying());
    EXPECT_EQ(Animation::activeCount(), 0);
    // No distance: the same page again ends at once too.
    nav->set_pageDuration(500);
    nav->gotoPage(2);
    nextFrame();
    EXPECT_EQ(g->get_verticalScrollPosition(), 200);
    EXPECT_FALSE(nav->get_animator()->get_isPlaying());
}

TEST_F(PageNavigatorTest, TheLastPageEndsFlushAndShortContentStaysAtItsTop) {
    placeNavigator();
    auto g = contentOf(200, 250);
    show(g);
    nav->gotoPage(2);
    for (int i = 0; i < 600; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    EXPECT_EQ(g->get_verticalScrollPosition(), 150);

    // Content shorter than the viewport: the animation's end keeps it at 0, not above it.
    auto shortOne = contentOf(200, 40);
    show(shortOne);
    nav->gotoPage(0);
    nextFrame();
    for (int i = 0; i < 100; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    EXPECT_EQ(shortOne->get_verticalScrollPosition(), 0);
}

TEST_F(PageNavigatorTest, ANewRequestDuringASlideJumpsToItsPageAndSlidesFromWhereItWas) {
    placeNavigator();
    auto g = contentOf(200, 500);
    show(g);
    nav->gotoPage(4);
    nextFrame();
    for (int i = 0; i < 100; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    double midway = g->get_verticalScrollPosition();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 400);
    MoveLog moves;
    moves.watch(g.get(), "verticalScrollPosition");
    nav->gotoPage(1);
    nextFrame();
    // First to the new page, then back to where it was as the new slide starts.
    ASSERT_GE(moves.positions.size(), 2u);
    EXPECT_EQ(moves.positions[0], 100);
    EXPECT_EQ(moves.positions[1], midway);
    EXPECT_TRUE(nav->get_animator()->get_isPlaying());
    for (int i = 0; i < 600; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    EXPECT_EQ(g->get_verticalScrollPosition(), 100);
    EXPECT_EQ(nav->get_currentPage(), 1);

    // A page table rebuilt during a slide sends the slide to the page's new start; a
    // request overtaken by that rebuild leaves the page where it is.
    nav->gotoPage(3);
    nextFrame();
    ASSERT_TRUE(nav->get_animator()->get_isPlaying());
    nav->gotoPage(0);
    nav->updateaTotalPages();
    for (int i = 0; i < 600; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    EXPECT_EQ(nav->get_currentPage(), 3);
    EXPECT_EQ(g->get_verticalScrollPosition(), 300);
}

TEST_F(PageNavigatorTest, ClickedButtonsAnnounceTheirPageOnlyWithAViewport) {
    placeNavigator(300, 200);
    show(contentOf(298, 1000));
    nav->set_pageDuration(0);
    nav->gotoPage(2);
    nextFrame();
    EventLog log;
    log.watch(nav.get(), {"first", "prev", "next", "last"});
    for (Button* b : {nav->firstPageButton.get(), nav->prevPageButton.get(), nav->nextPageButton.get(),
                      nav->lastPageButton.get()}) {
        Ref<Point> at = middleOf(b);
        click(at->x, at->y);
    }
    EXPECT_EQ(log.take(), (std::vector<String>{"first", "prev", "next", "last"}));
    // The buttons only announce: the page stays.
    nextFrame();
    EXPECT_EQ(nav->get_currentPage(), 2);

    // Without a viewport, enabled buttons announce nothing.
    nav->set_viewport(nullptr);
    nav->changePages(2, 5);
    settleLayout();
    ASSERT_TRUE(nav->nextPageButton->get_enabled());
    for (Button* b : {nav->firstPageButton.get(), nav->nextPageButton.get()}) {
        Ref<Point> at = middleOf(b);
        click(at->x, at->y);
    }
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PageNavigatorTest, TheWheelTurnsPagesOnceItsHandlerIsAdded) {
    placeNavigator();
    auto g = contentOf(200, 300);
    show(g);
    nav->set_pageDuration(0);
    // Nothing happens until somebody adds the handler.
    stage()->queueMouseWheel(100, 60, -3);
    nextFrame();
    EXPECT_EQ(nav->get_currentPage(), 0);

    g->addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(nav.get(), &PageNavigator::skin_mouseWheelHandler));
    // A group that listens to the mouse takes it over its whole area from its next paint.
    nextFrame();
    bool prevented = false;
    stage()->addEventListener(MouseEvent::MOUSE_WHEEL, closure([&](const DynArgs& a) {
                                  prevented = a[0].as<Event>()->isDefaultPrevented();
                                  return Dynamic();
                              }));
    struct Step {
        int delta, page;
    };
    // Down goes on, up goes back; neither passes the ends.
    for (Step s : {Step{-3, 1}, Step{-3, 2}, Step{-3, 2}, Step{3, 1}, Step{3, 0}, Step{3, 0}}) {
        prevented = false;
        stage()->queueMouseWheel(100, 60, s.delta);
        nextFrame();
        EXPECT_EQ(nav->get_currentPage(), s.page) << s.delta;
        EXPECT_TRUE(prevented);
    }
    // A hidden viewport is not paged.
    g->set_visible(false);
    auto event = make<MouseEvent>(MouseEvent::MOUSE_WHEEL, true, true, 0, 0, nullptr, false, false, false, false, -3);
    g->dispatchEvent(event);
    nextFrame();
    EXPECT_EQ(nav->get_currentPage(), 0);
    EXPECT_FALSE(event->isDefaultPrevented());
    // A removed viewport loses the handler with its other listeners.
    nav->set_viewport(nullptr);
    EXPECT_FALSE(g->hasEventListener(MouseEvent::MOUSE_WHEEL));
}

TEST_F(PageNavigatorTest, ElementChangesAreRefused) {
    placeNavigator();
    auto g = contentOf(200, 300);
    auto other = contentOf(10, 10);
    const String refused = "Error: 此方法在PageNavigator组件内不可用!";
    const std::pair<const char*, std::function<void()>> mutators[] = {
        {"addElement", [&] { nav->addElement(other.get()); }},
        {"addElementAt", [&] { nav->addElementAt(other.get(), 0); }},
        {"removeElement", [&] { nav->removeElement(g.get()); }},
        {"removeElementAt", [&] { nav->removeElementAt(0); }},
        {"removeAllElements", [&] { nav->removeAllElements(); }},
        {"setElementIndex", [&] { nav->setElementIndex(g.get(), 0); }},
        {"swapElements", [&] { nav->swapElements(g.get(), other.get()); }},
        {"swapElementsAt", [&] { nav->swapElementsAt(0, 0); }},
    };
    for (const auto& [name, call] : mutators) EXPECT_EQ(thrownMessage(call), refused) << name;
    EXPECT_EQ(thrownMessage([&] { nav->getElementAt(0); }), "RangeError: 索引:\"0\"超出可视元素索引范围");

    show(g);
    for (const auto& [name, call] : mutators) EXPECT_EQ(thrownMessage(call), refused) << name;
    EXPECT_EQ(nav->contentGroup->getElementAt(0).object(), g.get());
    EXPECT_EQ(thrownMessage([&] { nav->getElementAt(1); }), "RangeError: 索引:\"1\"超出可视元素索引范围");
    EXPECT_EQ(thrownMessage([&] { nav->getElementAt(-1); }), "RangeError: 索引:\"-1\"超出可视元素索引范围");
    EXPECT_EQ(nav->getElementIndex(other.get()), -1);
    EXPECT_EQ(nav->getElementIndex(nullptr), -1);
    EXPECT_FALSE(nav->containsElement(other.get()));
    EXPECT_FALSE(nav->containsElement(nullptr));
    // By name too.
    EXPECT_EQ(thrownMessage([&] { nav->callMethod("addElement", {Dynamic(other.get())}); }), refused);
}

TEST_F(PageNavigatorTest, TheViewportsChangesMarkThePageTableStale) {
    placeNavigator();
    auto g = contentOf(200, 300);
    show(g);
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    // Somebody else scrolls the viewport.
    g->set_verticalScrollPosition(30);
    EXPECT_TRUE(nav->getField("totalPagesChanged").toBool());
    nav->updateaTotalPages();
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    // The steps of a slide do not count.
    nav->gotoPage(1);
    nextFrame();
    ASSERT_TRUE(nav->get_animator()->get_isPlaying());
    KitClock::advance(50);
    stage()->frame();
    EXPECT_GT(g->get_verticalScrollPosition(), 0);
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    for (int i = 0; i < 600; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    nav->updateaTotalPages();
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    // A new size of the viewport does.
    nav->set_height(151);
    settleLayout();
    // ... and the properties pass counts the pages again.
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    EXPECT_EQ(pageStarts(), (std::vector<double>{0, 120, 180}));
}

TEST_F(PageNavigatorTest, AViewportGivenOnTheStageCountsItsPagesAsItsLayoutSizesIt) {
    // The application's theme dresses the navigator; the viewport comes afterwards and its
    // content gets a size only from its layout, frames later.
    Injector::_ajc_mapClassDic = nullptr;
    auto app = make<AppContainer>();
    stage()->addChild(app.get());
    nav = make<PageNavigator>();
    nav->set_x(780);
    nav->set_y(260);
    nav->set_width(300);
    nav->set_height(200);
    app->addElement(nav.get());
    auto content = make<Group>();
    content->set_layout(make<VerticalLayout>().get());
    for (int i = 0; i < 5; ++i) {
        auto r = make<Rect>();
        r->set_width(280);
        r->set_height(160);
        content->addElement(r.get());
    }
    nav->set_viewport(content.get());
    for (int i = 0; i < 60; ++i) {
        KitClock::advance(20);
        stage()->frame();
    }
    paintUiStage();
    ASSERT_EQ(nav->get_viewport(), content.get());
    EXPECT_GT(content->get_contentHeight(), 3 * content->get_height());
    EXPECT_EQ(nav->get_totalPages(), 5);
    EXPECT_EQ(label(), "1/5");
    EXPECT_FALSE(nav->getField("totalPagesChanged").toBool());
    EXPECT_FALSE(nav->prevPageButton->get_enabled());
    EXPECT_FALSE(nav->firstPageButton->get_enabled());
    EXPECT_TRUE(nav->nextPageButton->get_enabled());
    EXPECT_TRUE(nav->lastPageButton->get_enabled());
    EXPECT_EQ(content->get_verticalScrollPosition(), 0);

    // The last page is reached through the next button as a user clicks it.
    nav->addEventListener("next", closure([&](const DynArgs&) {
                              nav->gotoPage(nav->get_currentPage() + 1);
                              return Dynamic();
                          }));
    for (int turn = 0; turn < 4; ++turn) {
        auto at = middleOf(nav->nextPageButton.get());
        click(at->x, at->y);
        for (int i = 0; i < 40; ++i) {
            KitClock::advance(20);
            stage()->frame();
        }
    }
    EXPECT_EQ(label(), "5/5");
    EXPECT_FALSE(nav->nextPageButton->get_enabled());
    EXPECT_TRUE(nav->prevPageButton->get_enabled());
    EXPECT_EQ(content->get_verticalScrollPosition(), content->get_contentHeight() - content->get_height());
}

TEST_F(PageNavigatorTest, ANavigatorLetGoAfterASlideIsReleased) {
    placeNavigator();
    show(contentOf(200, 300));
    nav->gotoPage(1);
    nextFrame();
    ASSERT_TRUE(nav->get_animator()->get_isPlaying());
    for (int i = 0; i < 600; ++i) {
        KitClock::advance(1);
        stage()->frame();
    }
    ASSERT_FALSE(nav->get_animator()->get_isPlaying());
    WeakRef<PageNavigator> weak(nav.get());
    stage()->removeChild(nav.get());
    nav = nullptr;
    settleLayout();
    // Its animation does not keep it: nothing else holds it.
    EXPECT_FALSE(weak.lock());
}

TEST_F(PageNavigatorTest, ANewSkinTakesTheViewportAndTheButtonsOver) {
    placeNavigator(300, 200);
    auto g = contentOf(298, 1000);
    show(g);
    nav->set_pageDuration(0);
    nav->gotoPage(2);
    nextFrame();
    Ref<PageNavigatorSkin> old(nav->get_skinObject().as<PageNavigatorSkin>());
    Ref<Button> oldNext = old->nextPageButton;
    nav->set_skinName(Dynamic(OtherNavigatorSkin::staticClass()));
    settleLayout();
    auto* now = nav->get_skinObject().as<OtherNavigatorSkin>();
    ASSERT_NE(now, nullptr);
    // The viewport moved into the new content area, still clipped and filling it.
    EXPECT_EQ(old->contentGroup->get_numElements(), 0);
    EXPECT_EQ(now->contentGroup->getElementAt(0).object(), g.get());
    EXPECT_TRUE(g->get_clipAndEnableScrolling());
    EXPECT_EQ(g->get_height(), 169);
    EXPECT_EQ(nav->nextPageButton, now->nextPageButton);
    // The label shows the page at once; the new buttons take clicks, the old ones no more.
    EXPECT_EQ(label(), "3/6");
    EventLog log;
    log.watch(nav.get(), {"next"});
    oldNext->dispatchEvent(make<MouseEvent>(MouseEvent::CLICK));
    EXPECT_TRUE(log.take().empty());
    Ref<Point> at = middleOf(now->nextPageButton.get());
    click(at->x, at->y);
    EXPECT_EQ(log.take(), (std::vector<String>{"next"}));
}
