/*
 * Runs two timer adapters with separate static tables on a manual clock. An id is an index into
 * its adapter's table, and a slot turns null once its timeout has fired or its timer is cleared.
 * The fixture starts each test at time 0 with empty tables, so ids count from 0, and advance()
 * moves the clock and collects what timers throw. The tests reach the adapters directly, by
 * registry name, and through the avatar.Utils and avatar.Compat functions that forward to them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/utils/KitClock.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "compat/FlashTimerAdapter.h"
#include "compat/avatar/SupportTestUtil.h"
#include "compat/avatar/_Compat/FlashTimerAdapter.h"

using supporttest::arr;
using supporttest::staticNames;

namespace {
class FlashTimerAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time must be manual before a test sets its first timer, or due times would follow the
        // real clock.
        KitClock::useManual(0);
        // A fresh run: both tables empty.
        ClassRegistry::find("FlashTimerAdapter")->setStatic("timers", Dynamic(make<Array>()));
        // A second, separate array: with one shared array, an id from one adapter would name a
        // slot of the other.
        ClassRegistry::find("avatar._Compat.FlashTimerAdapter")->setStatic("timers", Dynamic(make<Array>()));
    }
    void TearDown() override {
        // Closures left in the tables refer to vectors local to the test body, which are gone by
        // now, so leftover timers must be stopped and never run here. Null slots need no check, as
        // stopTimer ignores them.
        for (int i = 0; i < FlashTimerAdapter::timers->length(); ++i) FlashTimerAdapter::stopTimer(i);
        for (int i = 0; i < avatar::_Compat::FlashTimerAdapter::timers->length(); ++i)
            avatar::_Compat::FlashTimerAdapter::stopTimer(i);
        KitClock::useSystem();
    }
    // Moves the clock on in 10 ms frames, running what falls due.
    void advance(double ms) {
        // Rounds up to whole frames: advance(90) makes nine, and advance(95) would make ten and
        // move the clock by 100.
        for (double t = 0; t < ms; t += 10) {
            KitClock::advance(10);
            // The clock has already moved, so a timer due at 100 runs in the frame that reaches
            // 100. The handler keeps thrown values for the test to compare.
            TimerQueue::runDue(KitClock::now(), [this](const Dynamic& e) { errors.push_back(e.toString()); });
        }
    }
    // A closure that records its calls as "a,b" of its arguments.
    Dynamic recorder(std::vector<String>& calls) {
        // Holds the vector by reference, so it must outlive the timer's last run. A call without
        // arguments still adds an entry, the empty string.
        return Dynamic(closure([&calls](const DynArgs& a) {
            calls.push_back(Array(a).join(","));
            return Dynamic();
        }));
    }
    std::vector<String> errors;
};
}  // namespace

TEST_F(FlashTimerAdapterTest, TimeoutFiresOnceAndIntervalRepeatsUntilCleared) {
    std::vector<String> once, every;
    int t = FlashTimerAdapter::setTimeout(recorder(once), 100, arr({Dynamic(1), Dynamic("x")}));
    int i = FlashTimerAdapter::setInterval(recorder(every), 100, arr({Dynamic(7)}));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(i, 1);
    // Also 0, because this adapter counts in its own table. Due at 5000, it lies beyond the 910 ms
    // this test runs, so it never adds to once.
    EXPECT_EQ(avatar::_Compat::FlashTimerAdapter::setTimeout(recorder(once), 5000, arr({})), 0);

    advance(90);
    EXPECT_TRUE(once.empty());
    advance(20);
    EXPECT_EQ(once, std::vector<String>{"1,x"});
    EXPECT_TRUE(FlashTimerAdapter::timers->get(t).isNull());
    // The clock goes from 110 to 410, so the interval has fired at 100, 200, 300 and 400, which
    // makes four entries.
    advance(300);
    EXPECT_EQ(once.size(), 1u);
    EXPECT_EQ(every, (std::vector<String>{"7", "7", "7", "7"}));

    FlashTimerAdapter::clearInterval(i);
    EXPECT_TRUE(FlashTimerAdapter::timers->get(i).isNull());
    advance(500);
    EXPECT_EQ(every.size(), 4u);
    // Slots are never reused.
    EXPECT_EQ(FlashTimerAdapter::setTimeout(recorder(once), 0, arr({})), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FlashTimerAdapterTest, ClearingBeforeFiringStopsAndUnknownIdsDoNothing) {
    std::vector<String> calls;
    int t = FlashTimerAdapter::setTimeout(recorder(calls), 50, arr({}));
    FlashTimerAdapter::clearTimeout(t);
    advance(200);
    EXPECT_TRUE(calls.empty());
    // The three ids are a slot already cleared, one below the range and one past the end of a
    // table of length 1.
    for (int id : {t, -1, 99}) {
        SCOPED_TRACE(id);
        EXPECT_NO_THROW(FlashTimerAdapter::clearTimeout(id));
        EXPECT_NO_THROW(FlashTimerAdapter::stopTimer(id));
        EXPECT_NO_THROW(ClassRegistry::find("avatar._Compat.FlashTimerAdapter")->callStatic("clearInterval", {Dynamic(id)}));
    }
    // Clearing empties a slot but does not shorten the table, and unknown ids do not lengthen it.
    EXPECT_EQ(FlashTimerAdapter::timers->length(), 1);
}

TEST_F(FlashTimerAdapterTest, ThrowingTimeoutStillFreesItsSlot) {
    int calls = 0;
    auto boom = Dynamic(closure([&](const DynArgs&) -> Dynamic {
        ++calls;
        throwValue(Dynamic("boom"));
    }));
    int t = FlashTimerAdapter::setTimeout(boom, 10, arr({}));
    int c = avatar::_Compat::FlashTimerAdapter::setTimeout(boom, 10, arr({}));
    advance(200);
    // One call per adapter in twenty frames: a timeout that throws is not tried again, and the
    // first throw does not keep the second timer from running.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(errors, (std::vector<String>{"boom", "boom"}));
    EXPECT_TRUE(FlashTimerAdapter::timers->get(t).isNull());
    EXPECT_TRUE(avatar::_Compat::FlashTimerAdapter::timers->get(c).isNull());
}

TEST_F(FlashTimerAdapterTest, EachCopyClearsItsOwnTableOnly) {
    std::vector<String> a, b;
    int ida = FlashTimerAdapter::setInterval(recorder(a), 20, arr({}));
    int idb = avatar::_Compat::FlashTimerAdapter::setInterval(recorder(b), 20, arr({}));
    // The check below means something only if both ids are equal, hence ASSERT.
    ASSERT_EQ(ida, idb);
    // The compatibility copy's id 0 names its own timer, not the other copy's.
    avatar::_Compat::FlashTimerAdapter::clearInterval(ida);
    advance(100);
    EXPECT_TRUE(b.empty());
    EXPECT_FALSE(a.empty());
}

TEST_F(FlashTimerAdapterTest, SupportFunctionsForwardToTheirCopy) {
    std::vector<String> calls;
    ClassInfo* utils = ClassRegistry::find("avatar.Utils");
    ClassInfo* compat = ClassRegistry::find("avatar.Compat");
    // Utils takes the closure's arguments as the rest of its own.
    EXPECT_EQ(utils->callStatic("setTimeout", {recorder(calls), Dynamic(30), Dynamic("p"), Dynamic(2)}).asInt(), 0);
    EXPECT_EQ(utils->callStatic("setTimeout", {recorder(calls), Dynamic(30)}).asInt(), 1);
    // Compat takes an array, or null for none.
    EXPECT_EQ(compat->callStatic("setTimeout", {recorder(calls), Dynamic(30), Dynamic()}).asInt(), 0);
    EXPECT_EQ(compat->callStatic("setInterval", {recorder(calls), Dynamic(30), Dynamic(arr({Dynamic("i")}))}).asInt(), 1);
    // Reaches 40, past the due time of 30 but short of the interval's second run at 60, so each of
    // the four timers has fired once.
    advance(40);
    // Sorted because the order among timers due at the same moment is not under test.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<String>{"", "", "i", "p,2"}));
    EXPECT_TRUE(compat->callStatic("clearInterval", {Dynamic(1)}).isNull());
    EXPECT_TRUE(compat->callStatic("clearTimeout", {Dynamic(0)}).isNull());
    advance(100);
    EXPECT_EQ(calls.size(), 4u);

    // Two calls went through each support class. Had both forwarded to one adapter, its table
    // would hold four slots.
    EXPECT_EQ(FlashTimerAdapter::timers->length(), 2);
    EXPECT_EQ(avatar::_Compat::FlashTimerAdapter::timers->length(), 2);
}

TEST_F(FlashTimerAdapterTest, RegistrationOrder) {
    std::vector<String> adapter = {"timers", "setInterval", "clearInterval", "setTimeout", "clearTimeout", "stopTimer"};
    EXPECT_EQ(staticNames("FlashTimerAdapter"), adapter);
    EXPECT_EQ(staticNames("avatar._Compat.FlashTimerAdapter"), adapter);

    auto utils = staticNames("avatar.Utils");
    auto at = std::find(utils.begin(), utils.end(), "setTimeout");
    // Stops the test before the neighbours of a missing name are read.
    ASSERT_NE(at, utils.end());
    EXPECT_EQ(*(at - 1), "LN10");
    EXPECT_EQ(*(at + 1), "castTo");

    auto compat = staticNames("avatar.Compat");
    auto from = std::find(compat.begin(), compat.end(), "parseInt");
    ASSERT_LE(from + 6, compat.end());
    EXPECT_EQ(std::vector<String>(from, from + 6),
              (std::vector<String>{"parseInt", "setInterval", "clearInterval", "setTimeout", "clearTimeout", "get_FLOAT_MAX"}));
}

// Clearing an id that names no running timer is an ordinary clean-up: it does nothing and
// raises nothing, whichever copy and entry point is called by name.
TEST_F(FlashTimerAdapterTest, ClearingAnIdWithNoTimerByNameDoesNothing) {
    for (const char* path : {"FlashTimerAdapter", "avatar._Compat.FlashTimerAdapter"}) {
        SCOPED_TRACE(path);
        ClassInfo* adapter = ClassRegistry::find(path);
        ASSERT_NE(adapter, nullptr);
        // The timeout and the interval to be stopped share fired, and the one left running has
        // ticks, so a stray run of the stopped one would show up as an extra entry.
        std::vector<String> fired, ticks;
        int timeout = adapter->callStatic("setTimeout", {recorder(fired), Dynamic(10), Dynamic(arr({}))}).asInt();
        int stopped = adapter->callStatic("setInterval", {recorder(fired), Dynamic(10), Dynamic(arr({}))}).asInt();
        int running = adapter->callStatic("setInterval", {recorder(ticks), Dynamic(20), Dynamic(arr({}))}).asInt();
        adapter->callStatic("clearInterval", {Dynamic(stopped)});
        advance(20);
        ASSERT_EQ(fired, std::vector<String>{""});
        auto* table = adapter->getStatic("timers").as<Array>();
        ASSERT_NE(table, nullptr);
        // A copy of the slots, against which the live table is compared after each call.
        const std::vector<Dynamic> before = table->items;
        // The running timer's slot must hold an object here, or finding it unchanged later would
        // prove nothing.
        ASSERT_TRUE(before[size_t(running)].isObject());

        struct Id { const char* what; int id; };
        // With running at 2, the first id is 3, just past the end. The lowest integer is written
        // as a subtraction because 2147483648 does not fit an int.
        const Id ids[] = {
            {"never issued", running + 1}, {"far past the end", 1000000}, {"negative", -1},
            {"lowest integer", -2147483647 - 1}, {"stopped interval", stopped}, {"fired timeout", timeout},
        };
        for (const Id& id : ids) {
            for (const char* entry : {"clearTimeout", "clearInterval", "stopTimer"}) {
                SCOPED_TRACE(String(entry) + " of " + id.what);
                Dynamic r;
                EXPECT_NO_THROW(r = adapter->callStatic(entry, {Dynamic(id.id)}));
                EXPECT_TRUE(r.isNull());
                // Equal sizes are required before the loop below indexes both lists.
                ASSERT_EQ(table->items.size(), before.size());
                for (size_t i = 0; i < before.size(); ++i)
                    EXPECT_TRUE(Dynamic::strictEquals(table->items[i], before[i])) << "slot " << i;
            }
        }
        // The one running timer was left alone.
        size_t ticked = ticks.size();
        // Two periods of the 20 ms interval, enough for at least one more tick.
        advance(40);
        EXPECT_GT(ticks.size(), ticked);
        adapter->callStatic("clearInterval", {Dynamic(running)});
        EXPECT_TRUE(table->items[size_t(running)].isNull());
    }
    EXPECT_TRUE(errors.empty());
}
