#pragma once
#include <utility>
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Connection.h"
#include "platform/events/OwnedEvent.h"

/// Owns the background music's source and keeps it across scene loads. A scene that brings its
/// own music manager replaces the running one (its object goes at the end of the frame), so the
/// music never doubles. The sound setting switches the source on and off at once.
class MusicManager : public engine::Behaviour<MusicManager> {
public:
    /// The manager playing now.
    static inline engine::Ref<MusicManager> Instance;

    /// Write-only: passes the sound setting to the live manager (nothing happens without one).
    static void SetIsEnabled(bool enabled) { OnSettingChanged.Invoke(enabled); }

    MusicManager() = default;
    explicit MusicManager(engine::Ref<engine::AudioSource> music) : music(std::move(music)) {}
    /// A copy is a manager of its own: it subscribes when it is created, never through the original.
    MusicManager(const MusicManager& other) : Behaviour(other), music(other.music) {}

    /// Enables the music source when `val` is true, else disables it (silencing the music).
    void UpdateSetting(bool val);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class TemplateChecks;
    static inline engine::OwnedEvent<MusicManager, bool> OnSettingChanged;

    engine::Ref<engine::AudioSource> music;
    engine::Connection _settingChanged;
};
