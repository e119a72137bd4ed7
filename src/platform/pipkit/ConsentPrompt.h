#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace engine {

class Engine;
class SceneObject;

/// The logic of the consent prompt, for the UI to draw: the text, two actions and whether it is
/// still waiting. It hides itself (deactivates its object, and with it any UI below) once
/// consent is ready, so widgets placed under it disappear with it.
class ConsentPrompt : public Behaviour<ConsentPrompt> {
public:
    /// The prompt as the player sees it: an overlay canvas that dims the screen, a card with the
    /// title, the text and the two buttons. Hides itself once answered (or at once when consent
    /// was settled in an earlier session).
    static SceneObject& Build(Engine& engine);

    static constexpr std::string_view TITLE = "Your privacy";
    static constexpr std::string_view TEXT =
        "We would like to use anonymous data about how you play (levels started and finished) to "
        "improve the game, and to show ads that suit you. Nothing is shared that tells us who you "
        "are. You can play either way.";
    static constexpr std::string_view ACCEPT_LABEL = "Accept";
    static constexpr std::string_view DECLINE_LABEL = "No, thanks";

    /// The player has not answered yet.
    bool isWaiting() const;
    /// Consent to analytics and personalised ads.
    void Accept();
    /// Neither; the game plays the same.
    void Decline();

    void OnEnable() override;
};

}  // namespace engine
