// Events: order, changes during a dispatch, connection lifetime.
#include <gmock/gmock.h>

#include "platform/events/Connections.h"
#include "platform/events/Event.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Checks the order of an event's dispatch, what happens when handlers change it midway, and how
// long subscriptions last. Handlers log or count their calls in locals captured by reference, and
// a second Invoke separates what holds within one dispatch from what holds in the next. A
// Connections group ends its subscriptions when cleared or destroyed.
TEST(EventTest, HandlersRunInSubscriptionOrderWithThePayload) {
    Event<int> event;
    std::vector<std::string> calls;
    Connection a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Connection b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(3);
    EXPECT_THAT(calls, ElementsAre("a3", "b3"));
}

TEST(EventTest, NoSubscribersMeansNothingHappens) {
    Event<> event;
    EXPECT_NO_THROW(event.Invoke());
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, HandlerRemovedDuringDispatchIsNotCalledLaterInIt) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference, and filled in below
    // once that handler exists.
    Connection second;
    Connection first = event.Subscribe([&] {
        calls.push_back("first");
        second.Disconnect();
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    Connection third = event.Subscribe([&] { calls.push_back("third"); });
    event.Invoke();
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "third", "first", "third"));
}

TEST(EventTest, HandlerAddedDuringDispatchRunsFromTheNextOne) {
    Event<> event;
    std::vector<std::string> calls;
    std::vector<Connection> added;
    Connection adder = event.Subscribe([&] {
        calls.push_back("adder");
        // Without the empty check each dispatch would subscribe one more handler.
        if (added.empty()) added.push_back(event.Subscribe([&] { calls.push_back("added"); }));
    });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder"));
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder", "adder", "added"));
}

TEST(EventTest, HandlerThatRemovesItselfAndOthersMidDispatchLeavesTheEventUsable) {
    Event<> event;
    int calls = 0;
    Connections group;
    group += event.Subscribe([&] {
        ++calls;
        // Drops the running handler along with the one still waiting its turn, so calls stays at 1
        // through both dispatches.
        group.Clear();
    });
    group += event.Subscribe([&] { ++calls; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, ConnectionsLetGoWhenClearedOrDestroyedAndCopiesHoldNothing) {
    Event<> event;
    int calls = 0;
    {
        Connections held;
        held += event.Subscribe([&] { ++calls; });
        Connections copy = held;  // a copied component starts with no subscriptions
        EXPECT_TRUE(copy.empty());
        event.Invoke();
    }
    // The group has gone out of scope, so this raise reaches nobody and calls keeps the 1 from
    // inside the block.
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    Connection orphan;
    {
        // Dies before the connection, which then disconnects from an event that no longer exists.
        Event<> event;
        orphan = event.Subscribe([] {});
    }
    EXPECT_NO_THROW(orphan.Disconnect());
}

}  // namespace
