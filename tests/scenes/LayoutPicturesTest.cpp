// The real level scene on every screen shape the game meets, from a tall phone (9:21) through
// 9:16, a tablet (3:4) and a square to a landscape laptop (16:9), at one and two pixels per point.
// The pixels say it: the HUD and the bubbles keep their proportion, the HUD stays inside the play
// column, nothing of the board (bubbles, the aim line) is drawn under the HUD, and the background
// reaches every edge. Each picture is kept in pictures/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "presentation/BackgroundSpawner.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

struct Shape {
    const char* name;
    glm::ivec2 size;  // at one pixel per point
};
constexpr Shape SHAPES[] = {
    {"9x21", {360, 840}}, {"9x16", {360, 640}}, {"3x4", {480, 640}}, {"1x1", {640, 640}}, {"16x9", {1136, 640}}};

/// Where a picture's pixels differ from another's: their bounding box, empty when none do.
struct Extent {
    glm::ivec2 min{1 << 30};
    glm::ivec2 max{-1};
    bool empty() const { return max.x < min.x; }
    void Add(glm::ivec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    glm::ivec2 size() const { return max - min + 1; }
};

class LayoutPicturesTest : public ShootingFixture {
protected:
    LayoutPicturesTest() : ShootingFixture(ShippedAssets()) { std::filesystem::create_directories("pictures"); }
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }

    /// Draws the frame again without advancing time and reads all of it.
    std::vector<engine::Color> Draw() {
        graphics().SetDrawingEnabled(true);
        engine.Frame(0.0f);
        graphics().SetDrawingEnabled(false);  // the frames in between are not looked at
        return graphics().ReadFrame();
    }
    Extent Differing(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b) {
        const int width = graphics().screenSize().x;
        Extent extent;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i], 4.0f / 255.0f))
                extent.Add({static_cast<int>(i) % width, static_cast<int>(i) / width});
        return extent;
    }

    /// Every renderer on and under `objects`, switched off for one drawing.
    template <class Objects>
    std::vector<engine::Color> DrawWithout(const Objects& objects) {
        std::vector<engine::Renderer*> hidden;
        for (engine::SceneObject* object : objects)
            for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>())
                if (renderer->enabled()) hidden.push_back(renderer);
        for (engine::Renderer* renderer : hidden) renderer->SetEnabled(false);
        std::vector<engine::Color> pixels = Draw();
        for (engine::Renderer* renderer : hidden) renderer->SetEnabled(true);
        return pixels;
    }
    std::vector<engine::SceneObject*> Board() {
        std::vector<engine::SceneObject*> board;
        for (Bubble* bubble : engine.FindObjectsOfType<Bubble>()) board.push_back(&bubble->gameObject());
        for (engine::LineRenderer* line : engine.FindObjectsOfType<engine::LineRenderer>())
            board.push_back(&line->gameObject());
        return board;
    }
};

TEST_F(LayoutPicturesTest, EveryScreenShapeKeepsTheHudAndTheBoardInProportionAndApart) {
    struct Figures {
        std::string name;
        int density;
        float bubbleOverColumn;  // the loaded bubble's width over the column's
        float hudOverColumn;     // the HUD's width over the column's
    };
    std::vector<Figures> figures;
    // Level 1 and the heaviest level (16: four phases, 211 bubbles), each from a fresh load.
    for (const int level : {1, 16}) {
        for (const Shape& shape : SHAPES) {
            for (const int density : {1, 2}) {
                const std::string name =
                    "layout-level" + std::to_string(level) + "-" + shape.name + "-" + std::to_string(density) + "x";
                SCOPED_TRACE(name);
                graphics().SetOffscreenSize(shape.size * density);
                StartLevel(level - 1);
                StepSeconds(static_cast<float>(Manager().Level().phasesPrefabs.size()) + 1.5f);  // the glide is over
                // Aiming up to the left: the line rebounds toward the ceiling.
                PressAt(Above(0.0f) + glm::vec2(-4.2f, 6.3f));
                MoveTo(Above(0.0f) + glm::vec2(-4.9f, 6.3f));
                StepSeconds(0.2f);

                const engine::PlayColumn::Rect column = graphics().playColumn();
                const std::vector<engine::Color> all = Draw();
                ASSERT_TRUE(Differing(all, Draw()).empty()) << "a frame drawn again at the same time is the same";
                graphics().SaveScreenshot("pictures/" + name + ".png");

                auto& hudCanvas = *engine.Find("GameCanvas")->GetComponent<engine::Canvas>();
                hudCanvas.SetEnabled(false);
                const Extent hud = Differing(all, Draw());
                hudCanvas.SetEnabled(true);
                const Extent board = Differing(all, DrawWithout(Board()));
                ASSERT_FALSE(Magazine().Loaded().empty());
                auto* first = dynamic_cast<engine::Component*>(&*Magazine().Loaded().front());
                ASSERT_NE(first, nullptr);
                const Extent loaded = Differing(all, DrawWithout(std::vector{&first->gameObject()}));
                std::vector<engine::SceneObject*> backdrop;
                for (auto* spawner : engine.FindObjectsOfType<BackgroundSpawner>())
                    backdrop.push_back(&spawner->gameObject());
                const Extent background = Differing(all, DrawWithout(backdrop));
                ASSERT_FALSE(hud.empty() || board.empty() || loaded.empty() || background.empty());

                // The HUD inside the column, the board inside it and wholly below the HUD.
                EXPECT_GE(hud.min.x, column.min.x);
                EXPECT_LE(hud.max.x, column.max().x);
                EXPECT_GE(board.min.x, column.min.x);
                EXPECT_LE(board.max.x, column.max().x);
                EXPECT_LT(board.max.y, hud.min.y) << "the board reaches up under the HUD";
                EXPECT_GE(board.min.y, column.min.y);
                // The background fills the output, the sides of a landscape screen included.
                EXPECT_EQ(background.min, glm::ivec2(0));
                EXPECT_EQ(background.max, graphics().screenSize() - 1);

                figures.push_back(
                    {name, density, float(loaded.size().x) / column.size.x, float(hud.size().x) / column.size.x});
            }
        }
    }
    // One scale for the HUD and the board: against the column, the bubble and the HUD each keep one
    // size on every shape, to two and a half pixels of the narrowest column at the density (a
    // bubble's soft rim fades into a glow by a pixel or so either way, and a pixel is a pixel at
    // any density, so 1x and 2x are not compared with each other). A board or a HUD scaled by the
    // wrong side of the screen is a fifth or more off.
    ASSERT_EQ(figures.size(), 20u);
    for (const Figures& f : figures) {
        SCOPED_TRACE(f.name);
        const Figures& nineBySixteen = figures[f.density == 1 ? 2 : 3];  // level 1 at 9:16, same density
        const float pixel = 1.0f / (360.0f * static_cast<float>(f.density));
        EXPECT_NEAR(f.bubbleOverColumn, nineBySixteen.bubbleOverColumn, 2.5f * pixel);
        EXPECT_NEAR(f.hudOverColumn, nineBySixteen.hudOverColumn, 2.5f * pixel);
    }
}

// The screens that stop a level, on a landscape laptop and on a tall phone: each dims the whole
// screen (the sides beside the column too) and its card stays inside the column.
TEST_F(LayoutPicturesTest, ScreensOverTheLevelDimTheWholeScreenAndKeepTheirCardsInTheColumn) {
    for (const glm::ivec2 size : {glm::ivec2(1136, 640), glm::ivec2(360, 840)}) {
        graphics().SetOffscreenSize(size);
        const std::string shape = size.x > size.y ? "16x9" : "9x21";
        StartLevel(2);
        StepSeconds(4.0f);  // the fade and the glide are over
        const engine::PlayColumn::Rect column = graphics().playColumn();
        const std::vector<engine::Color> before = Draw();

        struct Opened {
            const char* name;
            engine::SceneObject* screen;
        };
        auto spawn = [&](const engine::Ref<engine::SceneObject>& prefab) { return &engine.Instantiate(*prefab); };
        auto& prefabs = Manager().Prefabs();
        const Opened screens[] = {
            {"win", spawn(prefabs.WinScreenPrefab())},
            {"fail", spawn(prefabs.FailScreenPrefab())},
            {"settings", spawn(prefabs.SettingsPanelPrefab())},
            // The offer floats in the world over the shooter, as the game puts it there.
            {"offer", &engine.Instantiate(*prefabs.BuyExtraBubbles(),
                                          Shooter().transform().position() + glm::vec3(0.0f, 3.0f, 0.0f),
                                          glm::quat(1, 0, 0, 0), &Shooter().transform())},
            {"pause", nullptr},
        };
        for (const Opened& opened : screens) {
            SCOPED_TRACE(shape + " " + opened.name);
            // One at a time: the others are put away while this one is looked at.
            for (const Opened& other : screens)
                if (other.screen) other.screen->SetActive(&other == &opened);
            if (!opened.screen) {
                // Switching away shows the pause screen.
                engine.Service<engine::InputSystem>().Inject({.kind = engine::InputSystem::InputEvent::Kind::Leave});
                StepSeconds(0.1f);
            }
            const std::vector<engine::Color> shown = Draw();
            graphics().SaveScreenshot("pictures/layout-" + std::string(opened.name) + "-" + shape + ".png");
            // The edges dimmed at the top corners and halfway up (the hills along the bottom are
            // about the dim's own colour): the dim reaches the screen's edges.
            const int w = size.x, h = size.y;
            for (const glm::ivec2 corner :
                 {glm::ivec2(2, h / 2), glm::ivec2(w - 3, h / 2), glm::ivec2(2, h - 3), glm::ivec2(w - 3, h - 3)}) {
                const size_t i = static_cast<size_t>(corner.y) * w + corner.x;
                EXPECT_FALSE(Near(shown[i], before[i], 4.0f / 255.0f)) << corner.x << ", " << corner.y;
            }
            // The card and its buttons inside the column.
            engine::SceneObject& root = opened.screen ? *opened.screen : *engine.Find("PauseScreen");
            for (auto* rect : root.GetComponentsInChildren<engine::RectTransform>()) {
                if (rect->coverScreen || rect->gameObject().name == "Dim") continue;
                const glm::vec2 a(rect->localToScreen() * glm::vec4(rect->rect().min, 0.0f, 1.0f));
                const glm::vec2 b(rect->localToScreen() * glm::vec4(rect->rect().max, 0.0f, 1.0f));
                EXPECT_GE(glm::min(a, b).x, column.min.x - 1.0f) << rect->gameObject().name;
                EXPECT_LE(glm::max(a, b).x, column.max().x + 1.0f) << rect->gameObject().name;
            }
        }
    }
}

}  // namespace
