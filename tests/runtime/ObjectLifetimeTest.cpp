#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "runtime/Containers.h"
#include "runtime/Object.h"

namespace {
class Plain : public Object {};
class Other : public Object {};

// Turns tracking on for one test and back to how it was.
class TrackingOn {
public:
    TrackingOn() : _was(Object::trackingLive()) { Object::trackLive(true); }
    ~TrackingOn() { Object::trackLive(_was); }
private:
    bool _was;
};
}  // namespace

TEST(LiveTracking, CountsWhatIsBornAfterTheMarkAndStillAlive) {
    TrackingOn on;
    Ref<Plain> before = make<Plain>();  // born before the mark: never counted
    uint64_t mark = Object::liveMark();
    EXPECT_TRUE(Object::liveSince(mark).empty());
    EXPECT_EQ(Object::describeLiveSince(mark), "");

    std::vector<Ref<Object>> kept{make<Other>(), make<Plain>(), make<Other>()};
    { Ref<Plain> gone = make<Plain>(); }
    auto live = Object::liveSince(mark);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], (std::pair<String, int>{"(anonymous namespace)::Other", 2}));
    EXPECT_EQ(live[1], (std::pair<String, int>{"(anonymous namespace)::Plain", 1}));
    EXPECT_EQ(Object::describeLiveSince(mark), "(anonymous namespace)::Other x2, (anonymous namespace)::Plain");

    kept.clear();
    EXPECT_EQ(Object::describeLiveSince(mark), "");
}

TEST(LiveTracking, ObjectsBornWhileOffAreNotNoted) {
    bool was = Object::trackingLive();
    Object::trackLive(false);
    uint64_t mark = Object::liveMark();
    Ref<Plain> untracked = make<Plain>();
    Object::trackLive(true);
    EXPECT_EQ(Object::describeLiveSince(mark), "");
    Ref<Plain> tracked = make<Plain>();
    EXPECT_EQ(Object::describeLiveSince(mark), "(anonymous namespace)::Plain");
    untracked = nullptr;  // dies untracked: nothing to forget
    EXPECT_EQ(Object::describeLiveSince(mark), "(anonymous namespace)::Plain");
    Object::trackLive(was);
}

TEST(Ownership, ObjectsOnTheStackAreToldFromObjectsOnTheHeap) {
    Plain local;
    static Plain kept;
    Ref<Plain> heap = make<Plain>();
    EXPECT_TRUE(Object::onCurrentStack(&local));
    EXPECT_FALSE(Object::onCurrentStack(heap.get()));
    EXPECT_FALSE(Object::onCurrentStack(&kept));
    // Another thread's stack is not this one's.
    bool seenThere = true;
    std::thread([&] { seenThere = Object::onCurrentStack(&local); }).join();
    EXPECT_FALSE(seenThere);
}

#ifndef NDEBUG
TEST(OwnershipDeathTest, DebugBuildsRefuseToOwnAnObjectOnTheStack) {
    EXPECT_DEATH(
        {
            Plain local;
            Ref<Plain> owner(&local);
            owner.leak();
        },
        "object on the stack");
}
#endif

TEST(Ownership, FirstOwnersOnTwoThreadsAdoptOnce) {
    // Two threads make the first references to the same new object at once: one adopts it,
    // the other retains, so the count is two and the object dies with the second release.
    const int64_t before = Object::liveCount();
    for (int round = 0; round < 200; ++round) {
        Array* p = new Array();
        std::atomic<int> ready{0};
        Ref<Array> a, b;
        auto take = [&](Ref<Array>& r) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            r = p;
        };
        std::thread ta(take, std::ref(a)), tb(take, std::ref(b));
        ta.join();
        tb.join();
        ASSERT_EQ(p->refCount(), 2) << "round " << round;
    }
    EXPECT_EQ(Object::liveCount(), before);
}
