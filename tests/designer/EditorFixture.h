#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "designer/EditorScreen.h"
#include "designer/EditorSession.h"
#include "editing/LatticeCell.h"
#include "platform/input/KeyCode.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// The editor as `bubbles --edit` runs it, on a copy of the shipped assets in a temp folder (the
/// sounds left out: the loader then plays silent, with a warning), at the editor's window size on
/// the offscreen frame, driven by scripted mouse and keys through the engine's input.
class EditorFixture : public EngineFixture {
protected:
    EditorFixture();
    ~EditorFixture() override;

    EditorScreen& Screen() const;
    EditorSession& Session() const { return *session; }
    /// The file at `relative` in the asset copy ("formations/ring.json"), or "" when missing.
    std::string ReadAsset(const std::string& relative) const;

    // Input, each followed by the frames that apply it.
    void Click(glm::vec2 screen);
    void RightClick(glm::vec2 screen);
    /// Press at the first point, move through the rest, release at the last.
    void Drag(const std::vector<glm::vec2>& screen, bool secondary = false);
    void ClickElement(const std::string& name);
    void Key(engine::KeyCode key, bool control = false, bool shift = false);
    void Type(const std::string& text);
    glm::vec2 Cell(int q, int r) const { return Screen().ScreenOfCell({q, r}); }
    /// Makes a new formation through the New button and the name question.
    void NewFormation(const std::string& name);
    /// Draws the next frame into pictures/<name>.png (under the test's working folder).
    void KeepPicture(const std::string& name);

    std::filesystem::path root;
    std::string assets;
    std::shared_ptr<EditorSession> session;
};

}  // namespace testing_support
