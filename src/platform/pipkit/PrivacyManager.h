#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace engine {

class Engine;

/// The player's consent, as the publisher facade keeps it. The flags are class-wide, as the game
/// reads them; Initialize resets them for each engine. The answer is remembered in the player's
/// store, so it is asked for once per install.
class PrivacyManager {
public:
    static inline bool AdConsent = false;
    static inline bool AnalyticsConsent = false;
    /// True once the player has answered (either way), now or in an earlier session.
    static inline bool ConsentReady = false;
    /// (adConsent, analyticsConsent), raised once per session, when consent becomes ready.
    static inline Event<bool, bool> OnConsentGiven;

    /// Store keys; the dotted prefix keeps them apart from the game's own keys.
    static constexpr std::string_view AD_CONSENT_KEY = "pipkit.adConsent";
    static constexpr std::string_view ANALYTICS_CONSENT_KEY = "pipkit.analyticsConsent";

    /// At start-up, once the engine has its store: forgets an earlier engine's answer, then reads
    /// the remembered one. With one, consent is ready at once and OnConsentGiven is raised (to
    /// whoever has subscribed by then); without one, a ConsentPrompt has to ask. Runs once per
    /// engine: later calls (and the ones Answer and ConsentPrompt make) do nothing.
    static void Initialize(Engine& engine);
    /// The player's answer, from the prompt or given up front (--consent accept|decline): sets the
    /// flags, remembers them in the running engine's store and raises OnConsentGiven if this is
    /// the session's first answer. A later answer updates the flags and the store only. Initializes
    /// first if nothing has, so an up-front answer may come before or after Initialize.
    static void Answer(bool adConsent, bool analyticsConsent);
    /// `--consent accept` (true) or `--consent decline` (false).
    static void AnswerUpFront(bool accept) { Answer(accept, accept); }

private:
    static void Settle();
    static inline bool _raised = false;
};

}  // namespace engine
