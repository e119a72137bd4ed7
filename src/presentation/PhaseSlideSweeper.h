#pragma once
#include "platform/core/Component.h"
#include "platform/events/Connections.h"

/// Clears what a cleared phase leaves behind as the next one slides in: the spent stars and the
/// paint decals fade out together and go, so nothing of the old phase sits over the new one.
class PhaseSlideSweeper : public engine::Behaviour<PhaseSlideSweeper> {
public:
    /// Seconds the leftovers take to fade out, from the start of the slide.
    static constexpr float SweepSeconds = 0.4f;

    /// Fades out and removes every spent star and every decal now in the scene.
    void Sweep();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connections _connections;
};
