// The seven bubble colours as a player sees them on the real "Level" scene, on each shipped
// background: measured from drawn frames, not from the colour file. Every pair of colours stays
// far apart, every colour and its splatter stands out from the background, and the pairs a
// colour-blind player could mix up carry symbols of different shapes. The frames are kept in
// pictures/ (palette-*.png) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bubbles/Bubble.h"
#include "data/BubbleData.h"
#include "data/GameData.h"
#include "data/PrefabsData.h"
#include "levels/LevelPhase.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "presentation/BubbleSplatter.h"
#include "shooter/BubbleShooter.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"

namespace {

using engine::Color;

// Colours a player must tell apart at a glance are held to 30 by CIEDE2000 (about the distance
// between a clear orange and a clear yellow; a pair under 25 reads as "the same colour, lit
// differently" on small moving bubbles).
constexpr double LEAST_DISTANCE = 30.0;
// Under a colour-blindness simulation, a pair at least this far apart is told apart by colour
// alone: two thirds of the bar for full colour vision, because the simulation of a complete
// dichromat is the worst case and real colour-blind players see more than it shows. Pairs
// closer than this must carry symbols of different shapes.
constexpr double LEAST_SIMULATED_DISTANCE = 20.0;
// The large-graphics contrast bar of the screen-reading guidelines.
constexpr double LEAST_CONTRAST = 3.0;

// ---- colour science -------------------------------------------------------------------------

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Gamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}
/// Relative luminance as the screen-reading guidelines (WCAG 2) define it.
double Luminance(const Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Lab {
    double L, a, b;
};
/// sRGB (D65) to CIELAB.
Lab ToLab(const Color& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

/// CIEDE2000 colour difference (Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
/// implementation notes", 2005), with kL = kC = kH = 1.
double DeltaE2000(const Lab& p, const Lab& q) {
    constexpr double PI = 3.14159265358979323846;
    const auto deg = [](double r) { return r * 180.0 / PI; };
    const auto rad = [](double d) { return d * PI / 180.0; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = 0.5 * (c1 + c2);
    const double g = 0.5 * (1.0 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const auto hue = [&](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = c1p == 0.0 ? 0.0 : hue(p.b, a1), h2 = c2p == 0.0 ? 0.0 : hue(q.b, a2);
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dL = q.L - p.L, dC = c2p - c1p, dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(0.5 * dh));
    const double lMean = 0.5 * (p.L + q.L), cpMean = 0.5 * (c1p + c2p);
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = 0.5 * (h1 + h2);
        else
            hMean = h1 + h2 < 360.0 ? 0.5 * (h1 + h2 + 360.0) : 0.5 * (h1 + h2 - 360.0);
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hMean - 30.0)) + 0.24 * std::cos(rad(2.0 * hMean)) +
                     0.32 * std::cos(rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(rad(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2));
    const double rc = 2.0 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sl = 1.0 + 0.015 * std::pow(lMean - 50.0, 2) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2));
    const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}
double Distance(const Color& a, const Color& b) { return DeltaE2000(ToLab(a), ToLab(b)); }

/// Colour-vision deficiency simulations at severity 1.0 (complete dichromacy), applied to linear
/// RGB: Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color
/// Vision Deficiency", IEEE TVCG 15(6), 2009, table of matrices.
struct Simulation {
    const char* name;
    std::array<std::array<double, 3>, 3> m;
};
const Simulation SIMULATIONS[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
Color Simulate(const Simulation& s, const Color& c) {
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = Gamma(s.m[i][0] * in[0] + s.m[i][1] * in[1] + s.m[i][2] * in[2]);
    return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])};
}

// ---- the measurements -----------------------------------------------------------------------

using Mask = std::set<std::pair<int, int>>;

/// Pixels two shapes share, over the pixels either covers: 1 for the same shape.
double Overlap(const Mask& a, const Mask& b) {
    size_t both = 0;
    for (const auto& p : a) both += b.count(p);
    const size_t either = a.size() + b.size() - both;
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

class PaletteTest : public testing_support::GameFixture {
protected:
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }

    /// The real level scene on background `index`, with nothing in the play area but the
    /// background: the phases and the shooter are put away.
    void OpenLevelOnBackground(int index) {
        // Each background serves three levels in turn, from level 1.
        StartLevel(3 * index);
        for (LevelPhase* phase : engine.FindObjectsOfType<LevelPhase>()) phase->gameObject().SetActive(false);
        for (BubbleShooter* shooter : engine.FindObjectsOfType<BubbleShooter>()) shooter->gameObject().SetActive(false);
        // A level of several phases glides its camera down to the first: measure once it rests.
        glm::vec3 last = engine::Camera::main()->transform().position();
        int still = 0;
        ASSERT_TRUE(StepUntil([&] {
            const glm::vec3 now = engine::Camera::main()->transform().position();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 10;
        }));
    }

    /// The play area's pixels, on a grid: between the walls, from above the shooter to under the HUD.
    std::vector<Color> PlayAreaPixels() {
        const engine::Camera& camera = *engine::Camera::main();
        const glm::vec3 low = camera.ViewportToWorldPoint({0.5f, 0.2f, 10.0f});
        const glm::vec3 high = camera.ViewportToWorldPoint({0.5f, 0.8f, 10.0f});
        const glm::ivec2 from = Screen({-7.5f, low.y}), to = Screen({7.5f, high.y});
        std::vector<Color> pixels;
        for (int y = from.y; y <= to.y; y += 3)
            for (int x = from.x; x <= to.x; x += 3) pixels.push_back(graphics().ReadPixel(x, y));
        return pixels;
    }

    glm::ivec2 Screen(glm::vec2 world) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({world, 0.0f});
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    /// The world point drawn at whole pixel `screen`, so that shapes drawn about two such points
    /// cover their pixels alike.
    glm::vec3 World(glm::ivec2 screen) {
        glm::vec3 w = engine::Camera::main()->ScreenToWorldPoint({glm::vec2(screen), 10.0f});
        w.z = 0.0f;
        return w;
    }
    float PixelsPerUnit() {
        const engine::Camera& camera = *engine::Camera::main();
        return camera.WorldToScreenPoint({1, 0, 0}).x - camera.WorldToScreenPoint({0, 0, 0}).x;
    }

    /// The colour most of a disc shows: the median of each channel over the pixels within
    /// `radius` pixels of `at`.
    Color Dominant(glm::ivec2 at, float radius) {
        std::vector<float> r, g, b;
        ForDisc(at, radius, [&](int, int, const Color& c) { r.push_back(c.r), g.push_back(c.g), b.push_back(c.b); });
        const auto median = [](std::vector<float>& v) {
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        return {median(r), median(g), median(b)};
    }
    /// The pixels within `radius` of `at` that stand 3:1 darker than `colour`: the symbol's ink.
    Mask Ink(glm::ivec2 at, float radius, const Color& colour) {
        Mask mask;
        ForDisc(at, radius, [&](int x, int y, const Color& c) {
            if (Luminance(c) < Luminance(colour) && Contrast(c, colour) >= LEAST_CONTRAST) mask.insert({x, y});
        });
        return mask;
    }
    template <class Visit>
    void ForDisc(glm::ivec2 at, float radius, const Visit& visit) {
        const int reach = static_cast<int>(std::ceil(radius));
        for (int y = -reach; y <= reach; ++y)
            for (int x = -reach; x <= reach; ++x)
                if (std::hypot(static_cast<float>(x), static_cast<float>(y)) <= radius)
                    visit(x, y, graphics().ReadPixel(at.x + x, at.y + y));
    }
};

TEST_F(PaletteTest, EveryColourAsDrawnIsFarFromTheOthersStandsOutAndHasItsOwnSymbolWhereColourFails) {
    const auto& colours = content.bubbleSet->Bubbles();
    ASSERT_EQ(colours.size(), 7u);
    const size_t n = colours.size();
    ASSERT_EQ(content.backgroundPrefabs.size(), 4u);
    std::vector<std::string> names;
    for (size_t i = 0; i < n; ++i) names.push_back("colour " + std::to_string(i));

    for (int background = 0; background < 4; ++background) {
        SCOPED_TRACE("background " + std::to_string(background));
        GameData::SetSymbolsSetting(false);
        ASSERT_NO_FATAL_FAILURE(OpenLevelOnBackground(background));

        // The background behind the play area: its brighter parts (a glow, a moon) count, its
        // few stars do not.
        testing_support::KeepPicture(engine, DT, "palette-background-" + std::to_string(background));
        std::vector<Color> pixels = PlayAreaPixels();
        std::sort(pixels.begin(), pixels.end(),
                  [](const Color& a, const Color& b) { return Luminance(a) < Luminance(b); });
        const Color backdrop = pixels[pixels.size() * 95 / 100];

        // A row of every colour and, over it, a row of every colour's splatter.
        const float ppu = PixelsPerUnit();
        const float radius = 0.5f * ppu;
        const engine::Camera& camera = *engine::Camera::main();
        std::vector<glm::ivec2> bubbleAt, splatterAt;
        for (size_t i = 0; i < n; ++i) {
            const float x = -6.0f + 2.0f * static_cast<float>(i);
            bubbleAt.push_back(Screen({x, camera.ViewportToWorldPoint({0.5f, 0.35f, 10.0f}).y}));
            splatterAt.push_back(Screen({x, camera.ViewportToWorldPoint({0.5f, 0.6f, 10.0f}).y}));
        }
        std::vector<engine::SceneObject*> made;
        for (size_t i = 0; i < n; ++i) {
            engine::SceneObject& bubble =
                engine.Instantiate(*content.prefabs->BubblePrefab(), World(bubbleAt[i]), glm::quat(1, 0, 0, 0));
            bubble.GetComponent<Bubble>()->Initialize(colours[i]);
            engine::SceneObject& splatter = engine.Instantiate(*content.prefabs->SplatterPrefab());
            splatter.GetComponent<BubbleSplatter>()->Initialize(World(splatterAt[i]), colours[i]->SplatterColor());
            made.insert(made.end(), {&bubble, &splatter});
        }
        Step(64);  // the liquid settles

        testing_support::KeepPicture(engine, DT, "palette-" + std::to_string(background));
        std::vector<Color> drawn;
        std::vector<Mask> plain;
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(names[i]);
            drawn.push_back(Dominant(bubbleAt[i], 0.6f * radius));
            plain.push_back(Ink(bubbleAt[i], 0.6f * radius, drawn[i]));
            const Color splash = Dominant(splatterAt[i], 0.4f * radius);
            std::printf("background %d  %s  drawn #%02x%02x%02x  contrast %.2f  splatter contrast %.2f\n", background,
                        names[i].c_str(), int(std::lround(drawn[i].r * 255)), int(std::lround(drawn[i].g * 255)),
                        int(std::lround(drawn[i].b * 255)), Contrast(drawn[i], backdrop), Contrast(splash, backdrop));
            EXPECT_GE(Contrast(drawn[i], backdrop), LEAST_CONTRAST) << drawn[i] << " on " << backdrop;
            EXPECT_GE(Contrast(splash, backdrop), LEAST_CONTRAST) << "splatter " << splash << " on " << backdrop;
            EXPECT_TRUE(plain[i].empty()) << "symbols are off, yet " << plain[i].size() << " dark pixels";
        }
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                const double d = Distance(drawn[i], drawn[j]);
                std::printf("background %d  %zu/%zu  %.1f\n", background, i, j, d);
                EXPECT_GE(d, LEAST_DISTANCE) << names[i] << " " << drawn[i] << " and " << names[j] << " " << drawn[j];
            }

        // With symbols on, each bubble shows its shape in ink; the pairs a simulation brings
        // too close show shapes that do not match.
        GameData::SetSymbolsSetting(true);
        testing_support::KeepPicture(engine, DT, "palette-" + std::to_string(background) + "-symbols");
        std::vector<Mask> symbol;
        for (size_t i = 0; i < n; ++i) {
            symbol.push_back(Ink(bubbleAt[i], 0.6f * radius, drawn[i]));
            EXPECT_GT(symbol[i].size(), static_cast<size_t>(0.08f * 3.14159f * 0.36f * radius * radius))
                << names[i] << ": the symbol covers too little of the bubble to be made out";
        }
        for (const Simulation& simulation : SIMULATIONS) {
            SCOPED_TRACE(simulation.name);
            for (size_t i = 0; i < n; ++i)
                for (size_t j = i + 1; j < n; ++j) {
                    const double d = Distance(Simulate(simulation, drawn[i]), Simulate(simulation, drawn[j]));
                    const double overlap = Overlap(symbol[i], symbol[j]);
                    std::printf("background %d  %s  %zu/%zu  %.1f  symbol overlap %.2f\n", background, simulation.name,
                                i, j, d, overlap);
                    if (d >= LEAST_SIMULATED_DISTANCE) continue;
                    EXPECT_LT(overlap, 0.6)
                        << names[i] << " and " << names[j] << " are " << d << " apart and their symbols look alike";
                }
        }
        for (engine::SceneObject* object : made) engine.Destroy(*object);
        Step();
    }
}

}  // namespace
