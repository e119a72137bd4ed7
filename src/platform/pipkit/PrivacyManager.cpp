#include "platform/pipkit/PrivacyManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

namespace {
/// Marks an engine whose consent has been read: made once per engine, gone with it.
struct ConsentSession {
    explicit ConsentSession(Engine&) {}
};
}  // namespace

void PrivacyManager::Initialize(Engine& engine) {
    if (engine.FindService<ConsentSession>()) return;
    engine.Service<ConsentSession>();
    AdConsent = false;
    AnalyticsConsent = false;
    ConsentReady = false;
    _raised = false;
    KeyValueStore* store = engine.store();
    if (!store) return;
    const std::string adKey(AD_CONSENT_KEY), analyticsKey(ANALYTICS_CONSENT_KEY);
    if (!store->HasKey(adKey) || !store->HasKey(analyticsKey)) return;
    AdConsent = store->GetInt(adKey) != 0;
    AnalyticsConsent = store->GetInt(analyticsKey) != 0;
    Settle();
}

void PrivacyManager::Answer(bool adConsent, bool analyticsConsent) {
    if (Engine::HasCurrent()) Initialize(Engine::Current());
    AdConsent = adConsent;
    AnalyticsConsent = analyticsConsent;
    if (Engine::HasCurrent())
        if (KeyValueStore* store = Engine::Current().store()) {
            store->SetInt(std::string(AD_CONSENT_KEY), adConsent ? 1 : 0);
            store->SetInt(std::string(ANALYTICS_CONSENT_KEY), analyticsConsent ? 1 : 0);
        }
    Settle();
}

void PrivacyManager::Settle() {
    ConsentReady = true;
    if (_raised) return;
    _raised = true;
    OnConsentGiven.Invoke(AdConsent, AnalyticsConsent);
}

}  // namespace engine
