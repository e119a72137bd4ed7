/*
 * Simulates bursts of particles on the CPU and draws them as one mesh. Emit appends particles to
 * `_run`, Update ages, moves and removes them, and LateUpdate may destroy the object once
 * everything has died out. Render places a copy of a unit mesh, either the sprite's or one cached
 * by UnitShape, for each visible particle in a screen-space scratch mesh, then submits that with a
 * single draw call.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/RestWatch.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshBuilder.h"

namespace engine {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float RADIANS = PI / 180.0f;
// Particles are a few pixels to a few dozen across: more segments would not show. Those under
// SMALL_PX across get the coarse outline (a burst is mostly such droplets).
constexpr int FINE_SEGMENTS = 20;
constexpr int COARSE_SEGMENTS = 10;
constexpr float SMALL_PX = 14.0f;

float Pick(RandomGenerator& random, const ParticleSystem::Range& range) { return random.Range(range.min, range.max); }

Color Grey(float m, float a) { return {m, m, m, a}; }

// Appends to `out` without clearing it, so the caller must empty it first. Shapes are one unit
// across (radius 0.5) and white, which lets Render scale and tint them per particle.
void BuildShape(MeshData& out, ParticleSystem::Shape shape, float softness, float ringWidth, int segments) {
    MeshBuilder b(out);
    using Ring = MeshBuilder::Ring;
    switch (shape) {
        case ParticleSystem::Shape::Circle: {
            // The fade eases out toward the edge so a soft dot keeps a solid middle; a dot without
            // fade keeps the anti-aliased edge instead.
            const float solid = 1.0f - std::clamp(softness, 0.0f, 1.0f);
            std::vector<Ring> rings{{0.0f, Grey(1, 1)}};
            if (solid < 1.0f) {
                // Softness 0.6 gives solid 0.4: alpha is 1 up to 0.4 of the radius, 0.4 at 0.7 and
                // 0 at the rim. At softness 1 this ring would fall on the centre, so it is left
                // out.
                if (solid > 0.0f) rings.push_back({solid, Grey(1, 1)});
                rings.push_back({solid + (1.0f - solid) * 0.5f, Grey(1, 0.4f)});
                rings.push_back({1.0f, Grey(1, 0)});
            } else {
                rings.push_back({1.0f, Grey(1, 1)});
            }
            b.RadialDisc({0, 0}, {0.5f, 0.5f}, 0.0f, rings, segments, {0, 0}, solid >= 1.0f);
            break;
        }
        case ParticleSystem::Shape::Sparkle: {
            // A faint halo, then four long points around a white-hot core.
            b.RadialDisc({0, 0}, {0.22f, 0.22f}, 0.0f, {{0.0f, Grey(1, 0.55f), 0.6f}, {1.0f, Grey(1, 0)}}, segments,
                         {0, 0}, false);
            std::vector<glm::vec2> outline;
            for (int i = 0; i < 8; ++i) {
                const float a = 0.5f * PI + PI * float(i) / 4.0f;
                // Corners go round in 45 degree steps from the top; even ones are the tips at 0.5,
                // odd ones the notches at 0.07.
                const float r = i % 2 == 0 ? 0.5f : 0.07f;
                outline.push_back(r * glm::vec2(std::cos(a), std::sin(a)));
            }
            b.Polygon({0, 0}, outline, [](glm::vec2 p) {
                MeshVertex v;
                v.position = p;
                const float t = std::min(1.0f, glm::length(p) / 0.5f);
                // Alpha falls from 1 at the centre to 0.65 at a tip, while the white share falls
                // from 0.85 to 0, so the particle's colour shows toward the tips.
                v.color = Grey(1, 1.0f - 0.35f * t);
                v.white = 0.85f * (1.0f - t) * (1.0f - t);
                return v;
            });
            break;
        }
        case ParticleSystem::Shape::Ring: {
            const float width = std::clamp(ringWidth, 0.02f, 1.0f);
            // Width 0.2 puts alpha 0 at 0.8 of the radius, the peak at 0.91 and alpha 0 again at
            // the rim.
            b.RadialDisc({0, 0}, {0.5f, 0.5f}, 0.0f,
                         {{1.0f - width, Grey(1, 0)}, {1.0f - 0.45f * width, Grey(1, 1)}, {1.0f, Grey(1, 0)}},
                         2 * segments, {0, 0}, false);
            break;
        }
    }
}

/// The columns of a 2 x 2 matrix mapping a unit shape's local axes onto the screen.
struct Axes {
    glm::vec2 x, y;
};

glm::vec2 FeatherOnScreen(const Axes& axes, glm::vec2 feather) {
    // Normals follow the inverse transpose; the push keeps the length the shape gave it.
    const float det = axes.x.x * axes.y.y - axes.y.x * axes.x.y;
    // This is the inverse transpose times `det`, which avoids a division. A mirrored mapping has a
    // negative `det` and would point the normal inward, so the return flips it back: with axes
    // (1,0) and (0,-1), feather (0,1) becomes (0,-1).
    const glm::vec2 n(axes.y.y * feather.x - axes.x.y * feather.y, -axes.y.x * feather.x + axes.x.x * feather.y);
    const float length = glm::length(n);
    // Axes squashed to a line have no usable normal; the vertex then stays where it is.
    if (std::abs(det) < 1e-12f || length < 1e-9f) return {0, 0};
    return n * (glm::length(feather) / length) * (det < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ParticleSystem::Play() {
    _run.played = true;
    Emit();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A system still waiting for its Start burst counts as alive, so a parent is not destroyed
    // before a child has had its turn.
    if (!_run.particles.empty() || (playOnAwake && !_run.played && isActiveAndEnabled())) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
        if (child != this && child->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::SetAlpha(float alpha) {
    // The ratio must be taken before the start alpha is overwritten. With alphas 0.8 and 0.4,
    // setting 0.4 gives an end alpha of 0.2.
    const float ratio = startColor.a > 0.0f ? endColor.a / startColor.a : 1.0f;
    startColor.a = alpha;
    endColor.a = std::clamp(alpha * ratio, 0.0f, 1.0f);
}

void ParticleSystem::Start() {
    // A Play() called before Start has already emitted the burst; the check prevents a second one.
    if (playOnAwake && !_run.played) Play();
}

void ParticleSystem::Emit() {
    RandomGenerator& random = gameObject().engine().random();
    const glm::vec3 origin = transform().position();
    const glm::vec3 right = transform().right();
    // The object's turn in its own plane: where its local x points on the world's xy plane.
    const float turn = std::atan2(right.y, right.x) / RADIANS;
    // A negative count would turn into a huge unsigned size here; the loop below simply emits
    // nothing for it.
    _run.particles.reserve(_run.particles.size() + static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // The arc is centred on the direction: with turn 0, direction 90 and arc 60, a random
        // value of 0.25 gives 75 degrees. Picks are drawn from the shared generator in a fixed
        // order, so reordering these lines changes what a seeded run replays.
        const float degrees = turn + directionDegrees + arcDegrees * (random.value() - 0.5f);
        const glm::vec2 direction(std::cos(degrees * RADIANS), std::sin(degrees * RADIANS));
        Particle p;
        p.position = origin + glm::vec3(direction * Pick(random, emitRadius), 0.0f);
        p.velocity = direction * Pick(random, speed);
        p.age = 0.0f;
        // Render divides age by lifetime, so it must stay above zero.
        p.lifetime = std::max(1e-4f, Pick(random, lifetime));
        p.size = std::max(0.0f, Pick(random, startSize));
        p.rotation = Pick(random, startRotation);
        p.spin = Pick(random, spin);
        _run.particles.push_back(p);
    }
    // Reported here as well as in Update, so a burst played after this frame's Update is not
    // missed until the next one.
    Stir();
}

void ParticleSystem::Update() {
    const float dt = gameObject().engine().time().deltaTime;
    if (dt > 0.0f) {
        // Drag as an exact exponential, so the flight does not depend on the frame rate.
        const float keep = std::exp(-std::max(0.0f, drag) * dt);
        for (Particle& p : _run.particles) {
            p.age += dt;
            // Gravity goes in before drag and the position uses the resulting velocity, so the
            // order of these steps shapes the flight path.
            p.velocity.y -= gravity * dt;
            p.velocity *= keep;
            p.position += glm::vec3(p.velocity * dt, 0.0f);
            p.rotation += p.spin * dt;
        }
        std::erase_if(_run.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    // Outside the time check: particles frozen by a zero frame time still count as motion.
    if (!_run.particles.empty()) Stir();
}

void ParticleSystem::Stir() const {
    if (RestWatch* rest = gameObject().engine().FindService<RestWatch>()) rest->Stir(RestWatch::Motion::Particles);
}

void ParticleSystem::LateUpdate() {
    // After every Update, so systems below this one have aged this frame's particles too.
    if (stopAction == StopAction::Destroy && _run.played && !IsAlive(true) && !gameObject().IsPendingDestroy())
        gameObject().engine().Destroy(gameObject());
}

// Both detail levels are built together, because Render may switch between them from one particle
// to the next. The reference points into `_run` and its contents change when the settings do.
const MeshData& ParticleSystem::UnitShape(bool small) {
    // Packs the shape into bits 0-1, softness into 2-9 and ring width into 10-17. A Circle with
    // softness 0.6 and ring width 0.2 gives 0 + (153 << 2) + (51 << 10) = 52836. The key is never
    // negative, so the initial -1 forces the first build.
    const int key = static_cast<int>(shape) |
                    (static_cast<int>(std::lround(std::clamp(softness, 0.0f, 1.0f) * 255)) << 2) |
                    (static_cast<int>(std::lround(std::clamp(ringWidth, 0.0f, 1.0f) * 255)) << 10);
    if (key != _run.unitShapeKey) {
        for (int i = 0; i < 2; ++i) {
            _run.unitShapes[i].Clear();
            BuildShape(_run.unitShapes[i], shape, softness, ringWidth, i == 0 ? FINE_SEGMENTS : COARSE_SEGMENTS);
        }
        _run.unitShapeKey = key;
    }
    return _run.unitShapes[small ? 1 : 0];
}

void ParticleSystem::Render(Graphics& graphics, const Camera& camera) {
    if (_run.particles.empty()) return;
    if (sprite && sprite->mesh().empty()) return;
    TextureRef texture;
    if (sprite && sprite->shape() == Sprite::Shape::Image) {
        texture = graphics.SpriteTexture(*sprite);
        if (!texture) return;
    }
    // A sprite keeps its proportions, its longer side the particle's size.
    glm::vec2 aspect(1.0f);
    if (sprite) {
        const glm::vec2 size = sprite->size();
        const float longest = std::max(size.x, size.y);
        // A 2 x 1 sprite gets (1, 0.5). A sprite of zero size keeps (1, 1), avoiding a division by
        // zero.
        if (longest > 0.0f) aspect = size / longest;
    }

    const glm::mat4 toScreen = camera.worldToScreenMatrix();
    // The upper 2 x 2 part alone: the particle's axes are directions and must not pick up the
    // camera's translation.
    const glm::mat2 linear(toScreen[0][0], toScreen[0][1], toScreen[1][0], toScreen[1][1]);
    const glm::vec2 screen(graphics.screenSize());
    MeshData& out = _run.scratch;
    // Clearing keeps the vectors' capacity, so later frames can refill the batch without
    // allocating again.
    out.Clear();
    for (const Particle& p : _run.particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // `endSize` is a factor on the birth size: with 0.5, an eased progress of 0.5 draws the
        // particle at 0.75 of it.
        const float size = p.size * (1.0f + (endSize - 1.0f) * EaseValue(sizeEase, t));
        const Color color = Color::Lerp(startColor, endColor, EaseValue(colorEase, t));
        if (size <= 0.0f || color.a <= 0.0f) continue;

        glm::vec2 along, across;
        const float speedNow = glm::length(p.velocity);
        // A particle almost at rest has no reliable direction, so it falls back to its own
        // rotation.
        if (velocityStretch > 0.0f && speedNow > 1e-4f) {
            const glm::vec2 d = p.velocity / speedNow;
            // Size 0.2 at speed 4 with stretch 0.05 is drawn 0.4 long and still 0.2 wide.
            along = d * (size + speedNow * velocityStretch);
            across = glm::vec2(-d.y, d.x) * size;
        } else {
            const float a = p.rotation * RADIANS;
            along = glm::vec2(std::cos(a), std::sin(a)) * size;
            across = glm::vec2(-std::sin(a), std::cos(a)) * size;
        }
        const Axes axes{linear * (along * aspect.x), linear * (across * aspect.y)};
        const glm::vec2 centre(toScreen * glm::vec4(p.position, 1.0f));
        // For a mesh spanning -0.5 to 0.5 this is at least twice the distance to its farthest
        // corner, which leaves room for the feathered edge before a particle is skipped.
        const float reach = glm::length(axes.x) + glm::length(axes.y);
        if (centre.x + reach < 0.0f || centre.y + reach < 0.0f || centre.x - reach > screen.x ||
            centre.y - reach > screen.y)
            continue;

        const MeshData& unit =
            sprite ? sprite->mesh() : UnitShape(std::max(glm::length(axes.x), glm::length(axes.y)) < SMALL_PX);
        // Indices count from zero within the unit mesh, so each copy is shifted by the vertices
        // already in the batch.
        const int base = static_cast<int>(out.vertices.size());
        for (const MeshVertex& v : unit.vertices) {
            MeshVertex w = v;
            w.position = centre + axes.x * v.position.x + axes.y * v.position.y;
            if (v.feather.x != 0.0f || v.feather.y != 0.0f) w.feather = FeatherOnScreen(axes, v.feather);
            // The tint goes into the vertices because one draw call carries particles of different
            // colours and ages.
            w.color = v.color * color;
            out.vertices.push_back(w);
        }
        for (int index : unit.indices) out.indices.push_back(base + index);
    }
    // Positions and colours are already final, hence the identity matrix and the white tint.
    graphics.DrawMesh(out, glm::mat4(1.0f), Color::White(), texture ? &texture : nullptr);
}

}  // namespace engine
