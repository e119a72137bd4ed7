// An owned event: anyone subscribes, only its owner raises.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/events/Connections.h"
#include "platform/events/OwnedEvent.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class Owner {
public:
    static inline OwnedEvent<Owner, int> OnCounted;
    static void Count(int value) { OnCounted.Invoke(value); }
};

class Stranger {};

/// True when `Event` can be raised from here (outside its owner).
template <class Event>
constexpr bool RaisableFromOutside = requires(const Event& event) {
    event.Invoke(1);
};

TEST(OwnedEventTest, OnlyTheOwnerRaisesItWhileAnyoneSubscribes) {
    static_assert(!RaisableFromOutside<OwnedEvent<Owner, int>>, "Invoke must be the owner's alone");
    static_assert(!RaisableFromOutside<OwnedEvent<Stranger, int>>, "however it is named");
    // The same check sees an ordinary Event's raise, so the two above are not vacuous.
    static_assert(RaisableFromOutside<Event<int>>);

    std::vector<std::string> calls;
    Connections connections;
    connections += Owner::OnCounted.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    connections += Owner::OnCounted.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_EQ(Owner::OnCounted.SubscriberCount(), 2u);
    Owner::Count(3);
    EXPECT_THAT(calls, ElementsAre("a3", "b3"));

    connections.Clear();
    EXPECT_EQ(Owner::OnCounted.SubscriberCount(), 0u);
    Owner::Count(4);
    EXPECT_EQ(calls.size(), 2u) << "a released connection hears nothing more";
}

}  // namespace
