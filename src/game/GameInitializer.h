#pragma once
#include "platform/core/Component.h"
#include "platform/events/Connections.h"

/// The first scene's entry: caps the frame rate, applies the stored haptics switch, and loads the
/// "Level" scene once the publisher facade says the player's consent is settled. It never times
/// out: without consent the first scene stays up.
class GameInitializer : public engine::Behaviour<GameInitializer> {
public:
    /// Loads "Level". The arguments are the consent event's and are ignored.
    void StartGame(bool adConsent, bool analyticsConsent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _connections.Clear(); }
    void Start() override;

private:
    engine::Connections _connections;
};
