#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/MeshData.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Ease.h"

namespace engine {

/// A burst of particles: `count` of them born at once, each flying, fading and shrinking on its
/// own until its lifetime runs out.
///
/// - The burst is emitted on the system's first frame (Start) when `playOnAwake` is set, else on
///   `Play()`; each `Play()` emits another burst at once, at the object's current pose.
/// - Particles live in world space: once born they no longer follow the object. They are simulated
///   in Update with the scaled frame time, so they stand still at time scale 0; every random pick
///   comes from the engine's shared generator, so a seeded run replays the same burst.
/// - Directions are drawn from an arc of `arcDegrees` centred on `directionDegrees`, both measured
///   in the object's own xy plane (0 is its right, 90 its up), so a turned object turns its arc.
///   Sizes, speeds and gravity are world units; the object's scale does not change them.
/// - With `stopAction` Destroy the object is destroyed once the system has played and neither it
///   nor any particle system below it in the hierarchy has a particle left (or one still to come),
///   so a template built of several layered systems removes itself as one.
/// - Settings are copied by Instantiate; run-time state (particles, whether it played) is not, so
///   a copy of a template starts fresh.
/// - All particles are drawn in one untextured batch (or one textured batch for an image sprite).
class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
public:
    /// A closed range a value is picked from, uniformly, for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    /// The built-in looks, used when no sprite is set; all white-based, tinted by the particle's colour.
    enum class Shape {
        Circle,   ///< a round dot whose edge fades over `softness` of its radius
        Sparkle,  ///< a four-pointed twinkle with a bright core
        Ring,     ///< a circle outline `ringWidth` of the radius thick, soft on both sides
    };
    enum class StopAction { None, Destroy };

    int count = 20;                  ///< particles per burst
    Range lifetime{0.5f, 1.0f};      ///< seconds
    Range speed{2.0f, 4.0f};         ///< world units per second at birth
    Range emitRadius{0.0f, 0.0f};    ///< born this far from the centre, along their direction
    float directionDegrees = 90.0f;  ///< centre of the emission arc
    float arcDegrees = 360.0f;       ///< width of the emission arc; 360 is the full circle
    Range startSize{0.2f, 0.3f};     ///< world units across
    float endSize = 0.0f;            ///< size at death, as a fraction of the particle's start size
    Ease sizeEase = Ease::Linear;    ///< how the size goes from start to end over the life
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    Ease colorEase = Ease::Linear;
    float gravity = 0.0f;             ///< world units/s^2 toward world -y (negative lifts)
    float drag = 0.0f;                ///< per second: the speed falls by the factor e^-drag each second
    Range startRotation{0.0f, 0.0f};  ///< degrees
    Range spin{0.0f, 0.0f};           ///< degrees per second
    /// Seconds: a moving particle is drawn longer along its motion by its speed times this, and
    /// turned to face it (spin is then ignored). 0 keeps particles as they are.
    float velocityStretch = 0.0f;
    Shape shape = Shape::Circle;
    float softness = 0.6f;   ///< Circle: the fraction of the radius that fades out
    float ringWidth = 0.2f;  ///< Ring: thickness as a fraction of the radius
    /// Drawn in place of the shape when set: its mesh fitted to the particle's size.
    std::shared_ptr<Sprite> sprite;
    bool playOnAwake = true;
    StopAction stopAction = StopAction::None;

    /// Emits one burst now, at the object's current pose.
    void Play();
    /// Particles alive now.
    int particleCount() const { return static_cast<int>(_run.particles.size()); }
    /// Has particles, or a burst still to come; with `withChildren`, counting the systems below.
    bool IsAlive(bool withChildren = true) const;

    float GetAlpha() const override { return startColor.a; }
    /// Fades the whole burst: both ends of the colour, keeping the ratio of their alphas.
    void SetAlpha(float alpha) override;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Render(Graphics& graphics, const Camera& camera) override;

private:
    struct Particle {
        glm::vec3 position;  // world
        glm::vec2 velocity;  // world units per second
        float age;
        float lifetime;
        float size;
        float rotation;  // degrees
        float spin;
    };
    /// What a running system knows; a copy (Instantiate) starts with none of it.
    struct RunState {
        RunState() = default;
        RunState(const RunState&) {}
        // A copy keeps its own state, so assigning one (even itself) changes nothing.
        RunState& operator=(const RunState&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
        std::vector<Particle> particles;
        bool played = false;
        MeshData unitShapes[2];  // the built-in shape at unit size, fine and coarse; rebuilt when its settings change
        int unitShapeKey = -1;
        MeshData scratch;  // every particle in screen space, rebuilt each frame
    };

    void Emit();
    /// Tells the engine's rest watch, when there is one, that particles fly in this frame.
    void Stir() const;
    const MeshData& UnitShape(bool small);
    RunState _run;
};

}  // namespace engine
