// The two forms of a bound method: bindMethod holds its object weakly, bindMethodStrong keeps
// it alive until the bound method goes.
#include <gtest/gtest.h>
#include "runtime/Bind.h"

namespace {
class Counter : public Object {
public:
    int add(int by) { return _total += by; }
    // Drops what may be the last other owner of this object, then goes on using it.
    int dropOwnerAndAdd(int by) {
        _owner = nullptr;
        return add(by);
    }
    Ref<Object> _owner;
    int _total = 0;
};

struct BindCase {
    const char* form;
    Ref<Function> (*bind)(Counter*, int (Counter::*)(int));
    bool keepsAlive;
};

const BindCase kBindCases[] = {
    {"bindMethod", [](Counter* c, int (Counter::*m)(int)) { return bindMethod(c, m); }, false},
    {"bindMethodStrong", [](Counter* c, int (Counter::*m)(int)) { return bindMethodStrong(c, m); }, true},
};
}  // namespace

TEST(BindMethod, TheWeakFormLetsItsObjectGoAndTheStrongFormKeepsIt) {
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.form);
        Ref<Counter> counter = make<Counter>();
        WeakRef<Counter> watch(counter);
        Ref<Function> fn = c.bind(counter.get(), &Counter::add);
        EXPECT_EQ(fn->call({Dynamic(2)}).asInt(), 2);
        EXPECT_EQ(fn->boundObject().get(), counter.get());
        EXPECT_FALSE(fn->isDead());

        counter = nullptr;
        EXPECT_EQ(watch.expired(), !c.keepsAlive);
        EXPECT_EQ(fn->isDead(), !c.keepsAlive);
        EXPECT_EQ(fn->boundObject().get() != nullptr, c.keepsAlive);
        // A call on a dead object does nothing; a kept one still counts.
        Dynamic r = fn->call({Dynamic(3)});
        if (c.keepsAlive) {
            EXPECT_EQ(r.asInt(), 5);
        } else {
            EXPECT_TRUE(r.isNull());
        }

        fn = nullptr;
        EXPECT_TRUE(watch.expired());
    }
}

TEST(BindMethod, BothFormsOfOneMethodOnOneObjectAreTheSameFunction) {
    Ref<Counter> a = make<Counter>(), b = make<Counter>();
    Ref<Function> weak = bindMethod(a.get(), &Counter::add);
    EXPECT_TRUE(weak->sameAs(bindMethodStrong(a.get(), &Counter::add).get()));
    EXPECT_TRUE(bindMethodStrong(a.get(), &Counter::add)->sameAs(weak.get()));
    EXPECT_FALSE(weak->sameAs(bindMethod(b.get(), &Counter::add).get()));
    EXPECT_FALSE(weak->sameAs(bindMethod(a.get(), &Counter::dropOwnerAndAdd).get()));
    EXPECT_EQ(weak->weakened().get(), weak.get());
}

TEST(BindMethod, EitherFormHoldsItsObjectWhileTheCallRuns) {
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.form);
        Ref<Counter> counter = make<Counter>();
        WeakRef<Counter> watch(counter);
        Ref<Function> fn = c.bind(counter.get(), &Counter::dropOwnerAndAdd);
        // The object's one owner is itself: the call drops it and still finishes.
        counter->_owner = counter;
        counter = nullptr;
        EXPECT_EQ(fn->call({Dynamic(4)}).asInt(), 4);
        EXPECT_EQ(watch.expired(), !c.keepsAlive);
    }
}
