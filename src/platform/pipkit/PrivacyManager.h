#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace engine {

class Engine;

/// The player's consent, as the publisher facade keeps it: an engine service
/// (`engine.Service<PrivacyManager>()`), so each engine starts knowing no answer. The answer is
/// remembered in the player's store, so it is asked for once per install.
class PrivacyManager {
public:
    explicit PrivacyManager(Engine& engine) : _engine(engine) {}
    PrivacyManager(const PrivacyManager&) = delete;
    PrivacyManager& operator=(const PrivacyManager&) = delete;

    bool AdConsent = false;
    bool AnalyticsConsent = false;
    /// True once the player has answered (either way), now or in an earlier session.
    bool ConsentReady = false;
    /// (adConsent, analyticsConsent), raised once per session, when consent becomes ready.
    Event<bool, bool> OnConsentGiven;

    /// Store keys; the dotted prefix keeps them apart from the game's own keys.
    static constexpr std::string_view AD_CONSENT_KEY = "pipkit.adConsent";
    static constexpr std::string_view ANALYTICS_CONSENT_KEY = "pipkit.analyticsConsent";

    /// At start-up, once the engine has its store: reads the remembered answer. With one, consent
    /// is ready at once and OnConsentGiven is raised (to whoever has subscribed by then); without
    /// one, a ConsentPrompt has to ask. Runs once: later calls (and the ones Answer and
    /// ConsentPrompt make) do nothing.
    void Initialize();
    /// The player's answer, from the prompt or given up front (--consent accept|decline): sets the
    /// flags, remembers them in the engine's store and raises OnConsentGiven if this is the
    /// session's first answer. A later answer updates the flags and the store only. Initializes
    /// first if nothing has, so an up-front answer may come before or after Initialize.
    void Answer(bool adConsent, bool analyticsConsent);
    /// `--consent accept` (true) or `--consent decline` (false).
    void AnswerUpFront(bool accept) { Answer(accept, accept); }

private:
    void Settle();
    Engine& _engine;
    bool _initialized = false;
    bool _raised = false;
};

}  // namespace engine
