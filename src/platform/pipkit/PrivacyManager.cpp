/*
 * Loads, records and announces the player's consent. Initialize and Answer set both flags before
 * calling Settle, so listeners receive the final values.
 */
#include "platform/pipkit/PrivacyManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

void PrivacyManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    KeyValueStore* store = _engine.store();
    if (!store) return;
    const std::string adKey(AD_CONSENT_KEY), analyticsKey(ANALYTICS_CONSENT_KEY);
    // Both keys must be present; a single stored one counts as no answer.
    if (!store->HasKey(adKey) || !store->HasKey(analyticsKey)) return;
    AdConsent = store->GetInt(adKey) != 0;
    AnalyticsConsent = store->GetInt(analyticsKey) != 0;
    Settle();
}

void PrivacyManager::Answer(bool adConsent, bool analyticsConsent) {
    // Loading first means a later Initialize returns early and cannot overwrite this answer with
    // the stored one.
    Initialize();
    AdConsent = adConsent;
    AnalyticsConsent = analyticsConsent;
    if (KeyValueStore* store = _engine.store()) {
        store->SetInt(std::string(AD_CONSENT_KEY), adConsent ? 1 : 0);
        store->SetInt(std::string(ANALYTICS_CONSENT_KEY), analyticsConsent ? 1 : 0);
    }
    Settle();
}

void PrivacyManager::Settle() {
    ConsentReady = true;
    if (_raised) return;
    // Set before Invoke, so a listener that calls Answer does not raise the event again.
    _raised = true;
    OnConsentGiven.Invoke(AdConsent, AnalyticsConsent);
}

}  // namespace engine
