#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshData.h"
#include "support/EngineFixture.h"
#include "support/FrameCompare.h"

namespace {

using namespace engine;

MeshVertex At(glm::vec2 p, Color c) {
    MeshVertex v;
    v.position = p;
    v.color = c;
    return v;
}

void Add(MeshData& mesh, MeshVertex a, MeshVertex b, MeshVertex c) {
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// A white disc as a fan around an off-pixel centre, its rim fading from opaque to clear over two
// pixels: many triangles meeting at shared edges, and a blended rim over the backdrop.
MeshData SoftDisc() {
    MeshData mesh;
    const glm::vec2 centre(131.3f, 97.6f);
    const int sides = 24;
    const Color white = Color::White(), clear{1, 1, 1, 0};
    const auto ring = [&](int i, float radius) {
        const float angle = 6.2831853f * float(i) / float(sides);
        return centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
    };
    mesh.vertices.push_back(At(centre, white));
    for (int i = 0; i < sides; ++i) {
        mesh.vertices.push_back(At(ring(i, 60.0f), white));
        mesh.vertices.push_back(At(ring(i, 62.5f), clear));
    }
    for (int i = 0; i < sides; ++i) {
        const int inner = 1 + 2 * i, outer = inner + 1;
        const int nextInner = 1 + 2 * ((i + 1) % sides), nextOuter = nextInner + 1;
        mesh.indices.insert(mesh.indices.end(),
                            {0, inner, nextInner, inner, outer, nextOuter, inner, nextOuter, nextInner});
    }
    return mesh;
}

// A shaft of light: colour and coverage both change across one long slanted triangle.
MeshData Gradient() {
    MeshData mesh;
    Add(mesh, At({10.4f, 20.9f}, {1.0f, 0.2f, 0.1f, 0.8f}), At({250.7f, 60.2f}, {0.1f, 0.9f, 0.3f, 0.35f}),
        At({90.1f, 190.5f}, {0.2f, 0.3f, 1.0f, 0.1f}));
    return mesh;
}

// Translucent triangles over one another: each blends over what the one before left.
MeshData Overlapping() {
    MeshData mesh = Gradient();
    Add(mesh, At({40.2f, 180.0f}, {0.9f, 0.9f, 0.2f, 0.5f}), At({230.8f, 10.5f}, {0.9f, 0.9f, 0.2f, 0.5f}),
        At({200.3f, 170.7f}, {0.3f, 0.9f, 0.9f, 0.7f}));
    return mesh;
}

// A long faint shaft of light, as the Deep Sea backdrop turns them: coverage and colour change
// slowly along it, so its rows are long runs of one colour that still change partway across.
MeshData FaintShaft() {
    MeshData mesh;
    const Color far{0.72f, 0.96f, 0.93f, 0.05f}, near{0.77f, 1.0f, 0.98f, 0.02f};
    Add(mesh, At({30.2f, -150.7f}, near), At({75.9f, -140.3f}, near), At({210.6f, 330.8f}, far));
    Add(mesh, At({75.9f, -140.3f}, near), At({250.4f, 310.1f}, far), At({210.6f, 330.8f}, far));
    // A rail: one colour down the whole of a thin upright strip.
    Add(mesh, At({3.0f, 0.0f}, {0.84f, 0.93f, 1.0f, 0.14f}), At({13.0f, 0.0f}, {0.84f, 0.93f, 1.0f, 0.14f}),
        At({13.0f, 200.0f}, {0.84f, 0.93f, 1.0f, 0.14f}));
    return mesh;
}

// Corners past every side of the frame, below zero where cutting toward zero and rounding down part.
MeshData PastTheFrame() {
    MeshData mesh;
    Add(mesh, At({-40.7f, -30.2f}, {1.0f, 1.0f, 1.0f, 0.9f}), At({330.5f, 60.5f}, {0.2f, 0.4f, 0.8f, 0.4f}),
        At({100.5f, 260.9f}, {0.8f, 0.3f, 0.1f, 0.6f}));
    return mesh;
}

struct FillCase {
    const char* name;
    MeshData (*mesh)();
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class OwnFillTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<FillCase> {};

// The offscreen frame's own triangle fill stands in for SDL's: the same triangles give the same
// bytes, shared edges, blended rims and colours across a triangle included.
TEST_P(OwnFillTest, DrawsTheBytesSdlDraws) {
    auto& graphics = engine.Service<Graphics>();
    graphics.SetOffscreenSize({260, 200});
    graphics.SetDrawingEnabled(true);
    graphics.backdrop = {0.35f, 0.1f, 0.45f, 1.0f};
    const MeshData mesh = GetParam().mesh();
    engine.AddHook(FrameStage::Render, [&] { graphics.DrawMesh(mesh, glm::mat4(1.0f), Color::White()); });
    std::vector<Color> frames[2];
    for (int pass = 0; pass < 2; ++pass) {
        graphics.ownFill = pass == 0;
        Step();
        frames[pass] = graphics.ReadFrame();
    }
    const auto d = testing_support::CompareFrames(frames[0], frames[1], 0.0f);
    EXPECT_EQ(d.differing, 0u) << "largest difference " << d.largest * 255 << " / 255";
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnFillTest,
                         ::testing::Values(FillCase{"soft_disc", SoftDisc}, FillCase{"gradient", Gradient},
                                           FillCase{"overlapping", Overlapping},
                                           FillCase{"past_the_frame", PastTheFrame},
                                           FillCase{"faint_shaft", FaintShaft}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
