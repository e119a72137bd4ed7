#include "platform/pipkit/ConsentPrompt.h"

#include "platform/core/SceneObject.h"
#include "platform/pipkit/PrivacyManager.h"

namespace engine {

bool ConsentPrompt::isWaiting() const { return !PrivacyManager::ConsentReady; }

void ConsentPrompt::OnEnable() {
    PrivacyManager::Initialize(gameObject().engine());  // in case start-up did not
    if (PrivacyManager::ConsentReady) gameObject().SetActive(false);
}

void ConsentPrompt::Accept() {
    PrivacyManager::Answer(true, true);
    gameObject().SetActive(false);
}

void ConsentPrompt::Decline() {
    PrivacyManager::Answer(false, false);
    gameObject().SetActive(false);
}

}  // namespace engine
