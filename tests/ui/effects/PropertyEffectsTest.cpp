// Move, Resize, Scale and Fade: the paths they build from their fields and the targets'
// current values, and what they write on every step.
#include <cmath>
#include "EffectsTestSupport.h"
#include "kit/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "ui/effects/Fade.h"
#include "ui/effects/Move.h"
#include "ui/effects/Resize.h"
#include "ui/effects/Scale.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/events/EffectEvent.h"

namespace {
// One motion path reduced to what the tests compare: the field it writes and its two ends.
struct Path {
    String name;
    double from, to;
    bool operator==(const Path& o) const {
        // NaN never equals itself, so two unset ends would count as different without the second
        // half of this test.
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return name == o.name && same(from, o.from) && same(to, o.to);
    }
};
// Lets gtest print a failed comparison as "x0 40->90" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Path& p) { return os << p.name << " " << p.from << "->" << p.to; }

// Reads the paths back from the effect's animator in their stored order, so a comparison checks
// order as well as values. The tests call it after play(), which builds the paths from the
// targets' current values.
std::vector<Path> pathsOf(Effect* e) {
    std::vector<Path> r;
    for (const Dynamic& d : e->animator->get_motionPaths()->items) {
        auto* p = d.as<MotionPath>();
        r.push_back({p->fieldName(), p->get_valueFrom(), p->get_valueTo()});
    }
    return r;
}

// A target without a class of its own: its properties are plain dynamic fields. Scale and alpha
// start at 1, the rest at the values given.
Ref<DynamicObject> thing(double x, double y, double w = 0, double h = 0) {
    return DynamicObject::of({{"x", Dynamic(x)},
                              {"y", Dynamic(y)},
                              {"width", Dynamic(w)},
                              {"height", Dynamic(h)},
                              {"scaleX", Dynamic(1.0)},
                              {"scaleY", Dynamic(1.0)},
                              {"alpha", Dynamic(1.0)}});
}

Ref<UIComponent> component(double x, double y, double w, double h) {
    auto c = make<UIComponent>();
    c->set_x(x);
    c->set_y(y);
    c->set_width(w);
    c->set_height(h);
    return c;
}
}  // namespace

// A sprite whose x and y are registered again by its own class, counting the writes that
// reach it by name.
class CountingSprite : public Sprite {
    // Only writes that go through the registered x and y reach setX and setY and are counted. A
    // direct set_x() call leaves the counter alone.
    RT_CLASS(CountingSprite)
public:
    int writes = 0;
    double getX() const { return get_x(); }
    void setX(double v) {
        ++writes;
        set_x(v);
    }
    double getY() const { return get_y(); }
    void setY(double v) {
        ++writes;
        set_y(v);
    }
};

RT_REGISTER_CLASS(CountingSprite, "test.effects.CountingSprite", Sprite) {
    b.property("x", &CountingSprite::getX, &CountingSprite::setX);
    b.property("y", &CountingSprite::getY, &CountingSprite::setY);
}

class PropertyEffectsTest : public EngineTest {};

// Mixes target classes in one effect, with the same classes returning later in the list, so a
// member looked up for one target and reused for another of a different class would show up as a
// wrong value or a wrong write count.
TEST_F(PropertyEffectsTest, OneMoveWritesTargetsOfEveryKindThroughTheirOwnMembers) {
    // Display objects of three classes in turns, a dynamic object, a sealed object with x
    // and y fields: each gets its own class's member on every step.
    auto plain = make<Sprite>(), plain2 = make<Sprite>();
    auto counting = make<CountingSprite>(), counting2 = make<CountingSprite>();
    auto ui = component(5, 6, 10, 10);
    auto loose = thing(7, 8);
    auto rect = make<Rectangle>(9, 10, 1, 1);
    auto targets = Array::of({Dynamic(plain), Dynamic(counting), Dynamic(ui), Dynamic(plain2), Dynamic(loose),
                              Dynamic(counting2), Dynamic(rect)});
    auto m = make<Move>();
    // A fractional distance makes the rounding visible: the plain sprite goes from 0 to 40.3 and
    // ends at 40, the rectangle from 9 to 49.3 and ends at 49.
    m->xBy = 40.3;
    m->yTo = -12;
    m->set_duration(300);
    m->play(targets);
    // Compares each target with the animator's current value, where the fields of target i are
    // named x and y followed by i.
    auto expectWritten = [&] {
        Object* values = m->animator->get_currentValue().get();
        for (size_t i = 0; i < targets->items.size(); ++i) {
            SCOPED_TRACE(i);
            Object* o = targets->items[i].asObject();
            for (const char* p : {"x", "y"}) {
                // Rounds to the nearest whole number with halves going up: 49.3 gives floor(49.8)
                // = 49, and -12 gives floor(-11.5) = -12.
                double want = std::floor(values->getField(p + std::to_string(i)).toNumber() + 0.5);
                EXPECT_EQ(o->getField(p).toNumber(), want) << p;
            }
        }
    };
    // Holds before any frame has passed, because play() itself performs the first step.
    expectWritten();
    int frames = 0;
    // The limit of 40 frames keeps the test from hanging if the effect does not finish.
    for (; frames < 40 && m->get_started(); ++frames) {
        frameAfter(17);
        expectWritten();
    }
    EXPECT_EQ(plain->get_x(), 40);
    EXPECT_EQ(rect->x, 49);
    EXPECT_EQ(loose->getField("y").toNumber(), -12);
    // x and y on the first step inside play, then on every frame.
    EXPECT_EQ(counting->writes, 2 * (frames + 1));
    // Equal counts show that neither sprite of this class was skipped or written twice.
    EXPECT_EQ(counting2->writes, counting->writes);
}

// Checks how from, to and by combine on x, while y has no parameters and so runs from 7 to 7. NaN
// stands for a parameter that is not given.
TEST_F(PropertyEffectsTest, FromToByTableOfMove) {
    const double N = NAN;
    struct Case {
        double from, to, by;
        double wantFrom, wantTo;
    };
    // The target is at x = 40.
    const Case cases[] = {
        {N, N, N, 40, 40},   {10, N, N, 10, 40},  {N, 100, N, 40, 100}, {N, N, 50, 40, 90},
        {10, 100, N, 10, 100}, {10, N, 5, 10, 15}, {N, 100, 30, 70, 100}, {10, 100, 30, 10, 100},
    };
    // With only to and by the start is worked out backwards: 100 - 30 = 70, and the current 40 is
    // ignored. With all three given, by has no effect and the path is 10 to 100.
    for (const Case& c : cases) {
        // A new target for each case, since play() already writes to it and would move the start
        // of the next case away from 40.
        auto m = make<Move>(Dynamic(thing(40, 7)));
        m->xFrom = c.from;
        m->xTo = c.to;
        m->xBy = c.by;
        m->play();
        EXPECT_EQ(pathsOf(m.get()), (std::vector<Path>{{"x0", c.wantFrom, c.wantTo}, {"y0", 7, 7}}))
            << c.from << " " << c.to << " " << c.by;
        m->stop();
    }
}

TEST_F(PropertyEffectsTest, MoveRunsBetweenItsEndsAndWritesRoundedPositions) {
    // xTo 100 with xBy 30 runs 70 -> 100 on the real object.
    auto s = make<Sprite>();
    // The current 12 must not appear anywhere in the run, as the start comes from xTo - xBy.
    s->set_x(12);
    s->set_y(3.4);
    auto m = make<Move>(Dynamic(s));
    m->xTo = 100;
    m->xBy = 30;
    m->play();
    EXPECT_EQ(s->get_x(), 70);
    EXPECT_EQ(s->get_y(), 3);  // written rounded on every step, also unchanged values
    std::vector<double> xs;
    // Collects x after each frame, so the checks below cover the values in between and not just
    // the two ends.
    for (int i = 0; i < 40 && m->get_started(); ++i) {
        frameAfter(17);
        xs.push_back(s->get_x());
    }
    EXPECT_EQ(s->get_x(), 100);
    for (double x : xs) {
        EXPECT_EQ(x, std::floor(x));
        EXPECT_GE(x, 70);
        EXPECT_LE(x, 100);
    }
    // Two targets: x0, y0, x1, y1, each from its own position.
    auto two = make<Move>();
    two->xBy = 5;
    two->yTo = 0;
    two->play(Array::of({Dynamic(thing(1, 2)), Dynamic(thing(3, 4))}));
    EXPECT_EQ(pathsOf(two.get()), (std::vector<Path>{{"x0", 1, 6}, {"y0", 2, 0}, {"x1", 3, 8}, {"y1", 4, 0}}));
}

// Without an origin given, scaling happens around the centre. The width of 50 doubles to 100, so x
// moves left by half of the extra 50, from 100 to 75. The height of 40 gains 40, so y goes from 20
// to 0.
TEST_F(PropertyEffectsTest, ScaleKeepsItsOriginInPlace) {
    auto c = component(100, 20, 50, 40);
    auto sc = make<Scale>(Dynamic(c));
    sc->scaleXTo = sc->scaleYTo = 2;
    sc->play();
    EXPECT_EQ(pathsOf(sc.get()), (std::vector<Path>{{"scaleX0", 1, 2}, {"scaleY0", 1, 2}, {"x0", 100, 75}, {"y0", 20, 0}}));
    // end() jumps to the final values at once, without waiting for frames.
    sc->end();
    EXPECT_EQ(c->get_x(), 75);  // the centre stays at 125
    EXPECT_EQ(c->get_scaleX(), 2);
    // Scales are written unrounded, positions rounded.
    auto d = component(10, 10, 50, 40);
    auto half = make<Scale>(Dynamic(d));
    // The origin on the left edge leaves nothing to compensate when the width grows, so x has
    // equal ends.
    half->originX = 0;
    half->scaleXTo = 1.37;
    half->scaleYTo = 1;
    half->play();
    EXPECT_EQ(pathsOf(half.get())[2], (Path{"x0", 10, 10}));  // origin 0: x stays
    frameAfter(250);
    EXPECT_GT(d->get_scaleX(), 1);
    EXPECT_LT(d->get_scaleX(), 1.37);
    // A scale part of the way from 1 to 1.37 has to keep its fraction. Rounding it like a position
    // would make it jump between whole scales.
    EXPECT_NE(d->get_scaleX(), std::floor(d->get_scaleX()));
    EXPECT_EQ(d->get_x(), 10);
}

// The position follows the share of the growth that lies before the origin. An originX of 50 on a
// width of 100 that doubles moves x by -50, from 10 to -40, while an origin of 0 leaves x at 10.
TEST_F(PropertyEffectsTest, ResizeMovesByItsOriginAndWritesWholeSizes) {
    struct Case {
        double originX;
        double wantX0, wantX1;
    };
    for (const Case& k : {Case{0, 10, 10}, Case{50, 10, -40}}) {
        auto c = component(10, 5, 100, 30);
        auto r = make<Resize>(Dynamic(c));
        r->originX = k.originX;
        r->widthTo = 200;
        // Gives a path from 30 to 30.5, whose fractional end shows that sizes are rounded up and
        // not to the nearest number below.
        r->heightBy = 0.5;
        r->play();
        EXPECT_EQ(pathsOf(r.get()), (std::vector<Path>{{"width0", 100, 200},
                                                       {"height0", 30, 30.5},
                                                       {"x0", k.wantX0, k.wantX1},
                                                       {"y0", 5, 5}}))
            << k.originX;
        for (int i = 0; i < 40 && r->get_started(); ++i) {
            frameAfter(17);
            // Equal to its own ceiling means whole, so no intermediate width with a fraction
            // reaches the component.
            EXPECT_EQ(c->get_width(), std::ceil(c->get_width()));
        }
        EXPECT_EQ(c->get_width(), 200);
        EXPECT_EQ(c->get_height(), 31);  // rounded up
        EXPECT_EQ(c->get_x(), k.wantX1);
    }
}

TEST_F(PropertyEffectsTest, ResizeFromNothingKeepsThePosition) {
    // A target of width 0 would put NaN into x on every step; it stays where it is.
    auto c = component(30, 40, 0, 0);
    auto r = make<Resize>(Dynamic(c));
    r->widthTo = 80;
    r->heightTo = 60;
    // An origin other than 0 asks for a shift of x, which would need a division by the starting
    // width of 0.
    r->originX = 10;
    r->play();
    EXPECT_EQ(pathsOf(r.get()), (std::vector<Path>{{"width0", 0, 80}, {"height0", 0, 60}, {"x0", 30, 30}, {"y0", 40, 40}}));
    // Checked in the middle of the run, because the intermediate steps have to leave x and y alone
    // too.
    frameAfter(250);
    EXPECT_EQ(c->get_x(), 30);
    EXPECT_EQ(c->get_y(), 40);
    EXPECT_GT(c->get_width(), 0);
    EXPECT_LT(c->get_width(), 80);
}

// The cleared state differs by class: the origins of Scale go back to NaN, which means the centre,
// and those of Resize to 0.
TEST_F(PropertyEffectsTest, ResetClearsTheParameters) {
    auto sc = make<Scale>();
    sc->originX = sc->originY = 3;
    sc->scaleXBy = sc->scaleYFrom = 1;
    sc->reset();
    for (double v : {sc->originX, sc->originY, sc->scaleXBy, sc->scaleYFrom}) EXPECT_TRUE(std::isnan(v));
    auto r = make<Resize>();
    EXPECT_EQ(r->originX, 0);
    r->originX = r->originY = 9;
    r->widthBy = 4;
    r->reset();
    EXPECT_EQ(r->originX, 0);
    EXPECT_EQ(r->originY, 0);
    EXPECT_TRUE(std::isnan(r->widthBy));
    auto f = make<Fade>();
    f->alphaTo = 0;
    f->reset();
    EXPECT_TRUE(std::isnan(f->alphaTo));
    auto m = make<Move>();
    m->xTo = m->yBy = 1;
    m->reset();
    EXPECT_TRUE(std::isnan(m->xTo) && std::isnan(m->yBy));
    // The fields by name, created by class path with a target.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.effects.Resize")->create({Dynamic(thing(0, 0))});
    EXPECT_EQ(byName->getField("originY").toNumber(), 0);
    EXPECT_TRUE(std::isnan(byName->getField("heightTo").toNumber()));
    // A single target passed to the constructor is kept as a list of one.
    EXPECT_EQ(byName->getField("targets").as<Array>()->length(), 1);
}

// The first effect leaves the sprite at alpha 0, which the second one then has to pick up as both
// of its ends.
TEST_F(PropertyEffectsTest, FadeWritesAlphaUnroundedAndWithoutValuesKeepsIt) {
    auto s = make<Sprite>();
    auto f = make<Fade>(Dynamic(s));
    f->alphaFrom = 1;
    f->alphaTo = 0;
    f->play();
    frameAfter(250);
    EXPECT_GT(s->get_alpha(), 0);
    EXPECT_LT(s->get_alpha(), 1);
    f->end();
    EXPECT_EQ(s->get_alpha(), 0);

    std::vector<String> events;
    auto g = make<Fade>(Dynamic(s));
    // The listeners are attached before play(), so the start event is recorded as well.
    auto rec = closure([&](const DynArgs& a) {
        events.push_back(a[0].as<Event>()->type);
        return Dynamic();
    });
    g->addEventListener(EffectEvent::EFFECT_START, rec);
    g->addEventListener(EffectEvent::EFFECT_END, rec);
    g->play();
    // An effect with nothing to change still gets a path, from 0 to 0, and still runs its course
    // with both events.
    EXPECT_EQ(pathsOf(g.get()), (std::vector<Path>{{"alpha0", 0, 0}}));
    for (int i = 0; i < 40 && g->get_started(); ++i) frameAfter(17);
    EXPECT_EQ(events, (std::vector<String>{"effectStart", "effectEnd"}));
    EXPECT_EQ(s->get_alpha(), 0);
}

// A target without x or y is treated as standing at 0, so xBy alone gives 0 to 10.
TEST_F(PropertyEffectsTest, MissingPropertiesReadAsZero) {
    auto bare = make<DynamicObject>();
    auto m = make<Move>(Dynamic(bare));
    m->xBy = 10;
    m->play();
    EXPECT_EQ(pathsOf(m.get()), (std::vector<Path>{{"x0", 0, 10}, {"y0", 0, 0}}));
    m->end();
    // The write creates the field that the object did not have before.
    EXPECT_EQ(bare->getField("x").toNumber(), 10);
}
