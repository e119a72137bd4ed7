// The game's class-wide events are raised by their owners alone: anyone subscribes, no other
// class can raise one (a listener's test only through tests/support/RaiseEvent.h). Checked when
// this file compiles.
#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/IProjectile.h"
#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "game/GameManager.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"

namespace {

// Access is checked as part of the requires expression, so where Invoke cannot be called from this
// scope the value is false instead of a compile error. This works only because Event is a template
// parameter: the same expression on a concrete type outside a template would be rejected outright.
template <class Event, class... Args>
constexpr bool RaisableHere = requires(const Event& event, Args... args) {
    event.Invoke(args...);
};
template <class Event, class... Args>
constexpr bool Subscribable = requires(Event& event) {
    event.Subscribe([](Args...) {});
};

// Both halves are needed. A wrong argument list also makes Invoke ill-formed, which on its own
// would read as "not raisable"; asking that a handler with the same arguments be accepted guards
// against passing for that reason.
template <class Event, class... Args>
constexpr bool OwnersOnly = !RaisableHere<Event, Args...> && Subscribable<Event, Args...>;

static_assert(OwnersOnly<decltype(Bubble::OnPopped)>);
static_assert(OwnersOnly<decltype(Bubble::OnCollided)>);
static_assert(OwnersOnly<decltype(IProjectile::OnDied)>);
static_assert(OwnersOnly<decltype(BubbleFormation::OnBubbleStuck)>);
// The types after the event are those its handlers take, so changing an event's signature means
// changing its line here too.
static_assert(OwnersOnly<decltype(GameManager::OnLevelStarted), int32_t>);
static_assert(OwnersOnly<decltype(BubbleBomb::OnCollided)>);
static_assert(OwnersOnly<decltype(BubbleBomb::OnBlastStarted)>);
static_assert(OwnersOnly<decltype(BubbleBomb::OnExploded)>);
static_assert(OwnersOnly<decltype(BubbleBomb::OnSpawned), BubbleBomb&>);
static_assert(OwnersOnly<decltype(BubbleMagazine::OnCountChanged), uint32_t>);
static_assert(OwnersOnly<decltype(BuyExtraBubbles::OnBuySucceeded)>);
static_assert(OwnersOnly<decltype(GameData::OnCurrencyChanged)>);
static_assert(OwnersOnly<decltype(BubbleFormation::OnChainReactionFinished)>);
static_assert(OwnersOnly<decltype(BubbleFormation::OnSourceDestroyed)>);
static_assert(OwnersOnly<decltype(BubbleFormation::OnBubbleCollected)>);
static_assert(OwnersOnly<decltype(GameManager::OnPhaseStarted)>);
static_assert(OwnersOnly<decltype(GameManager::OnPhaseWon)>);
static_assert(OwnersOnly<decltype(GameManager::OnGameWon)>);
static_assert(OwnersOnly<decltype(GameManager::OnGameLost)>);
static_assert(OwnersOnly<decltype(BubbleShooter::OnProjectileShot)>);

}  // namespace
