#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "designer/EditorHost.h"
#include "designer/EditorSession.h"
#include "designer/FormationLook.h"
#include "designer/ListsPanel.h"
#include "designer/NameDialog.h"
#include "designer/OverlayShapes.h"
#include "designer/Shortcuts.h"
#include "designer/ToolsPanel.h"
#include "designer/ViewGesture.h"
#include "editing/LatticeCell.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
class Canvas;
class InputSystem;
}  // namespace engine

/// The editor's screen: the lists on the left, the view of the item in the middle (the lattice and
/// the formation in the game's look, or a phase's formations inside the camera's view frame and
/// the walls), the tools and the problems on the right. It reads the mouse and the keys each frame
/// (Shortcut lists them), turns them into the model's commands, and draws again whatever they changed.
/// Everything it edits lives in the EditorSession, so the screen can be built again at any time
/// (after playing) and shows the same.
class EditorScreen : public engine::Behaviour<EditorScreen>, private EditorHost {
public:
    /// `play` is asked to play the item being edited (it loads the "Level" scene, or says why not).
    EditorScreen(std::shared_ptr<EditorSession> session, std::function<void()> play);

    void Awake() override;
    void Update() override;

    EditorSession& session() const { return *_session; }
    /// The screen point (pixels, bottom left) where the view draws a world point or a lattice cell
    /// of the open formation: what scripted input aims at.
    glm::vec2 ScreenOf(glm::vec2 world) const;
    glm::vec2 ScreenOfCell(LatticeCell cell) const;
    /// The screen point at the middle of the UI element named `name` (a button "Button Save"), or
    /// none when there is no such element shown.
    std::optional<glm::vec2> ScreenOfElement(const std::string& name) const;
    /// The question in the way, if any ("New formation name: ").
    const std::string& dialogPrompt() const { return _dialog.prompt(); }

private:
    // Input
    void HandleKeys(engine::InputSystem& input);
    void HandleDialogKeys(engine::InputSystem& input);
    void HandlePointer(engine::InputSystem& input);
    bool PointerInView(glm::vec2 screen) const;

    // What the panels and the gestures ask for
    void Act(EditorAction action, int32_t key) override;
    void Run(std::unique_ptr<EditCommand> command) override;
    void Changed() override { _uiDirty = true; }
    void SetMode(EditorMode mode) override;
    void Open(const std::string& name) override;
    void AskName(NameDialog::Kind kind) override;
    void Answer(bool ok);

    // Drawing
    void RebuildUi();
    void RefreshWorld();
    void DrawFormationMarks();
    void DrawPhaseMarks(glm::vec2 origin, const std::vector<size_t>& problemPlacements);
    glm::vec2 ViewCentre() const;

    std::shared_ptr<EditorSession> _session;
    std::function<void()> _play;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::SceneObject> _ui;
    engine::Ref<OverlayShapes> _grid, _marks, _hover;
    std::vector<FormationLook> _looks;
    std::string _shownItem;
    uint64_t _shownChange = UINT64_MAX;
    bool _uiDirty = true;
    NameDialog _dialog;
    ListsPanel _lists;
    ToolsPanel _tools;
    ViewGesture _gesture;
};
