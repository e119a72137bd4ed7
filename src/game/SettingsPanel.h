#pragma once
#include "platform/core/Component.h"

/// The panel the settings button opens over the paused game; closing it resumes play.
class SettingsPanel : public engine::Behaviour<SettingsPanel> {
public:
    /// Back to normal speed, and the panel goes away.
    void ClosePressed();
};
