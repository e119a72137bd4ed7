/*
 * Runs the editor inside a test and plays the designer's part. The constructor copies the assets,
 * sets up the engine and loads the editor's scene. The input helpers then feed mouse and key
 * events to the InputSystem and step frames so that the editor reacts. Clicks go through Drag, and
 * named elements are looked up on the screen before they are clicked.
 */
#include "designer/EditorFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "designer/DesignerScenes.h"
#include "designer/EditorLayout.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "platform/storage/KeyValueStore.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace testing_support {

EditorFixture::EditorFixture() : root(MakeUniqueFolder("editor")) {
    assets = (root / "assets").string();
    fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
    fs::remove_all(root / "assets" / "audio");
    // Keeps the stored data inside the temp folder, so it goes away with it. The store and the
    // frame size are set before the scene is loaded.
    engine.SetStore(std::make_unique<engine::KeyValueStore>(root / "data"));
    engine.Service<engine::Graphics>().SetOffscreenSize({EditorLayout::WINDOW_WIDTH, EditorLayout::WINDOW_HEIGHT});
    session = std::make_shared<EditorSession>(assets);
    DesignerScenes::Register(engine, session);
    engine.LoadSceneNow(0);
    Step(2);  // the panels are laid out by the frame that draws them
}

EditorFixture::~EditorFixture() {
    // Lets go of the store before the folder it was opened in is deleted.
    engine.SetStore(nullptr);
    fs::remove_all(root);
}

EditorScreen& EditorFixture::Screen() const {
    auto* screen = engine.FindObjectOfType<EditorScreen>();
    if (!screen) throw std::runtime_error("the editor's screen is not shown");
    return *screen;
}

std::string EditorFixture::ReadAsset(const std::string& relative) const {
    std::ifstream in(fs::path(assets) / relative, std::ios::binary);
    if (!in) return "";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void EditorFixture::Click(glm::vec2 screen) { Drag({screen}); }

void EditorFixture::RightClick(glm::vec2 screen) { Drag({screen}, true); }

// `points` must hold at least one position. The press, each move and the release get frames of
// their own, so the editor sees them one after another; a single point makes a click.
void EditorFixture::Drag(const std::vector<glm::vec2>& points, bool secondary) {
    auto& input = engine.Service<engine::InputSystem>();
    input.Move(points.front());
    secondary ? input.PressSecondary(points.front()) : input.Press(points.front());
    Step();
    for (size_t i = 1; i < points.size(); ++i) {
        input.Move(points[i]);
        Step();
    }
    secondary ? input.ReleaseSecondary(points.back()) : input.Release(points.back());
    Step(2);
}

void EditorFixture::ClickElement(const std::string& name) {
    // An entry further down a long list is reached as a designer reaches it: a page at a time.
    for (int page = 0; page < 20 && !Screen().ScreenOfElement(name) && Screen().ScreenOfElement("Button Down");
         ++page) {
        // A click on Down that leaves the scroll unchanged means the end of the list, so the
        // search stops before its 20 pages.
        const size_t scrolled = Session().listScroll;
        Click(*Screen().ScreenOfElement("Button Down"));
        if (Session().listScroll == scrolled) break;
    }
    const auto at = Screen().ScreenOfElement(name);
    // Fatal only for this helper: the calling test is marked as failed but carries on.
    ASSERT_TRUE(at) << "no " << name << " on the screen";
    Click(*at);
}

// Modifiers go down before the key and up after it, so they are held in the frame that sees the
// key.
void EditorFixture::Key(engine::KeyCode key, bool control, bool shift) {
    auto& input = engine.Service<engine::InputSystem>();
    if (control) input.PressKey(engine::KeyCode::LeftControl);
    if (shift) input.PressKey(engine::KeyCode::LeftShift);
    input.PressKey(key);
    Step();
    input.ReleaseKey(key);
    if (shift) input.ReleaseKey(engine::KeyCode::LeftShift);
    if (control) input.ReleaseKey(engine::KeyCode::LeftControl);
    Step(2);
}

void EditorFixture::Type(const std::string& text) {
    auto& input = engine.Service<engine::InputSystem>();
    // Down and up in one frame, key after key: a letter typed twice goes down twice.
    for (char c : text) {
        // The underscore is sent as the minus key; other characters serve as their own key codes.
        const auto key = static_cast<engine::KeyCode>(c == '_' ? '-' : c);
        input.PressKey(key);
        input.ReleaseKey(key);
    }
    Step(2);
}

void EditorFixture::NewFormation(const std::string& name) {
    ClickElement("Button New");
    Type(name);
    Key(engine::KeyCode::Return);
}

void EditorFixture::KeepPicture(const std::string& name) {
    fs::create_directories("pictures");
    Step();
    engine.Service<engine::Graphics>().SaveScreenshot("pictures/" + name + ".png");
}

}  // namespace testing_support
