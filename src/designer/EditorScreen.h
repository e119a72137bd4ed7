#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "designer/EditorSession.h"
#include "designer/FormationLook.h"
#include "designer/OverlayShapes.h"
#include "designer/Shortcuts.h"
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
class EditorScreen : public engine::Behaviour<EditorScreen> {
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
    const std::string& dialogPrompt() const { return _dialog.prompt; }

private:
    enum class DialogKind { None, New, Rename, Duplicate, Delete };
    struct Dialog {
        DialogKind kind = DialogKind::None;
        std::string prompt;
        std::string text;
    };

    // Input
    void HandleKeys(engine::InputSystem& input);
    void HandleDialogKeys(engine::InputSystem& input);
    void HandlePointer(engine::InputSystem& input);
    bool PointerInView(glm::vec2 screen) const;
    void Act(EditorAction action, int32_t key);

    // The formation view
    void FormationPress(glm::vec2 world, bool secondary);
    void FormationDrag(glm::vec2 world);
    void FormationRelease(glm::vec2 world);
    // The phase and level views
    void PhasePress(glm::vec2 world);
    void PhaseDrag(glm::vec2 world);
    void PhaseRelease(glm::vec2 world);

    /// Runs a command on the current item's history; says why when it was refused.
    void Run(std::unique_ptr<EditCommand> command);
    void Open(const std::string& name);
    void SetMode(EditorMode mode);
    void AskName(DialogKind kind);
    void Answer(bool ok);
    void Changed() { _uiDirty = true; }

    // Drawing
    void RebuildUi();
    void BuildLists(engine::Transform& screen, float width);
    void BuildTools(engine::Transform& screen, float width);
    void BuildFormationTools(engine::Transform& panel, float& y);
    void BuildPhaseTools(engine::Transform& panel, float& y);
    void BuildLevelTools(engine::Transform& panel, float& y);
    void BuildProblems(engine::Transform& panel, float y);
    /// `page` of `names` as "+ name" buttons two a row from the session's pickerScroll, with
    /// Earlier/Later buttons when they do not all fit; `pick` gets the name pressed.
    void BuildPicker(engine::Transform& panel, float& y, const std::vector<std::string>& names, size_t page,
                     const std::function<void(const std::string&)>& pick);
    void BuildDialog(engine::Transform& screen, float width);
    void RefreshWorld();
    void DrawFormationMarks();
    void DrawPhaseMarks(glm::vec2 origin, const std::vector<size_t>& problemPlacements);
    void DrawHover();
    std::string Title();
    glm::vec2 ViewCentre() const;
    /// Where placement `index` of the open phase stands now, a drag in progress included.
    glm::vec2 PlacementPosition(size_t index) const;
    std::optional<FormationAsset> PlacedAsset(const PhaseDraft::Placement& placement);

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
    Dialog _dialog;

    // A press in the view, until its release.
    enum class Gesture { None, Stroke, Erase, Box, Drag };
    Gesture _gesture = Gesture::None;
    bool _secondaryGesture = false;  // begun by the right button
    std::vector<LatticeCell> _stroke;
    glm::vec2 _pressWorld{0.0f};
    glm::vec2 _pointerWorld{0.0f};
    std::optional<size_t> _dragged;
    glm::vec2 _dragOffset{0.0f};
};
