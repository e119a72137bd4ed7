/*
 * Turns keys, pointer and panel calls into changes on one shared EditorSession, and draws the open
 * formation, phase or level from it. The lists, tools and gestures hold references to that session
 * and to this screen as their host, so their requests come back through Act, Run, Open, SetMode
 * and AskName. Edits to a draft made here pass through Run into the current item's history, whose
 * change count tells RefreshWorld when to redraw. Awake has to create the canvas and overlays
 * first; then Update takes input, refreshes the world, rebuilds the panels if they are dirty and
 * autosaves, in that order.
 */
#include "designer/EditorScreen.h"

#include <algorithm>
#include <cmath>

#include "data/BubbleColorNames.h"
#include "data/FormationGeometry.h"
#include "data/PhaseAsset.h"
#include "designer/DifficultyFigures.h"
#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "editing/FormationEdits.h"
#include "editing/LevelEdits.h"
#include "editing/PhaseEdits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
namespace L = EditorLayout;

namespace {

// The game stacks a level's phases this far apart (game/GameManager), the bottom one first.
constexpr float PHASE_SPACING = 22.0f;
// The Level scene's camera looks at the first phase from here, and the shooter stands below it.
constexpr glm::vec2 SHOOTER = {0.0f, -8.4f};
constexpr float SLOT_RADIUS = 0.47f;
// World units the view moves for one pan action; Act adds it to the session's pan, which
// RefreshWorld uses as the camera position.
constexpr float PAN_STEP = 1.0f;

constexpr Color SLOT = Color::FromHex(0xffffff, 0.13f);
constexpr Color AREA = Color::FromHex(0x8fb4ff, 0.55f);
constexpr Color FRAME = Color::FromHex(0xffffff, 0.8f);
constexpr Color TALL_FRAME = Color::FromHex(0xffffff, 0.3f);
constexpr Color WALL = Color::FromHex(0xd6ecff, 0.5f);
constexpr Color CHOSEN = Color::FromHex(0xffffff, 0.9f);
constexpr Color PROBLEM_RING = Color::FromHex(0xff4d4d, 0.95f);

// Control and Shift count as held state for a shortcut, so their own key presses are left out of
// the lookup in HandleKeys.
bool IsModifier(int32_t key) {
    return key == static_cast<int32_t>(KeyCode::LeftControl) || key == static_cast<int32_t>(KeyCode::RightControl) ||
           key == static_cast<int32_t>(KeyCode::LeftShift) || key == static_cast<int32_t>(KeyCode::RightShift);
}

// Searches depth first, testing the root itself before its children. Where two objects share a
// name, the first in child order wins; null means no match in the whole subtree.
SceneObject* FindNamed(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root.gameObject();
    for (int i = 0; i < root.childCount(); ++i)
        if (SceneObject* found = FindNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

// The parameter is empty once it has been moved, so the panels and the gesture are built from the
// member _session. Members are initialised in the order the class declares them, so _session must
// be declared before those three, and the session passed in must not be null.
EditorScreen::EditorScreen(std::shared_ptr<EditorSession> session, std::function<void()> play)
    : _session(std::move(session)),
      _play(std::move(play)),
      _lists(*_session, *this),
      _tools(*_session, *this),
      _gesture(*_session, *this) {}

// Takes the main camera as it is at this moment. If there is none, pointer handling and camera
// moves are skipped later on, and ScreenOf hands world points back unchanged.
void EditorScreen::Awake() {
    Engine& engine = gameObject().engine();
    _camera = Camera::main();
    SceneObject& canvasObject = engine.CreateObject("EditorCanvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {scenes::CANVAS_WIDTH, L::CANVAS_HEIGHT};
    // As tall as the window whatever its width: the panels keep their size beside the column.
    canvas.matchWidthOrHeight = 1.0f;
    canvasObject.AddComponent<RectTransform>();
    _canvas = canvas;
    auto overlay = [&](const char* name, int order) {
        auto& shapes = engine.CreateObject(name).AddComponent<OverlayShapes>();
        shapes.sortingOrder = order;
        return Ref<OverlayShapes>(shapes);
    };
    // The slots under the bubbles; the marks (selection, problems, frames) and the pointer over them.
    _grid = overlay("Slots", -50);
    _marks = overlay("Marks", 40);
    _hover = overlay("Pointer", 41);
}

// The order matters. Input comes first so that an edit shows in the same frame, and RefreshWorld
// must run before RebuildUi, because it reads _uiDirty as a reason to redraw and RebuildUi clears
// that flag.
void EditorScreen::Update() {
    auto& input = gameObject().engine().Service<InputSystem>();
    if (_dialog.open())
        HandleDialogKeys(input);
    else
        HandleKeys(input);
    // Runs with a dialog open too; the gesture is told about the dialog through a flag instead of
    // being skipped.
    HandlePointer(input);
    RefreshWorld();
    // The pointer overlay is drawn afresh each frame. It is cleared even when the pointer is over
    // a panel, or the last hover mark would stay behind in the view.
    if (_hover) {
        _hover->Clear();
        if (PointerInView(input.pointerPosition())) _gesture.DrawHover(*_hover);
    }
    // However many calls asked for a rebuild during the frame, the panels are built once here,
    // after the input handlers that may have been called from them have returned.
    if (_uiDirty) RebuildUi();
    _session->AutosaveChanged();
}

// ---------------------------------------------------------------------------------------------
// Input

void EditorScreen::HandleKeys(InputSystem& input) {
    for (const int32_t key : input.keysDownInOrder()) {
        if (IsModifier(key)) continue;
        if (const auto action = Shortcut::Find(static_cast<KeyCode>(key), input.controlHeld(), input.shiftHeld()))
            Act(*action, key);
    }
}

// True strictly between the two panels. Their widths are in canvas units, so the scale turns them
// into screen pixels: on a 1280 by 800 screen it is 800 / 1920 = 0.417, each panel takes about 367
// pixels, and the view runs from 367 to 913. Without a canvas nothing counts as in view.
bool EditorScreen::PointerInView(glm::vec2 screen) const {
    if (!_canvas) return false;
    const float scale = _canvas->scaleFactor();
    const float width = float(gameObject().engine().Service<Graphics>().screenSize().x);
    return screen.x > L::LEFT_WIDTH * scale && screen.x < width - L::RIGHT_WIDTH * scale;
}

// While the dialog is open it gets the keys in place of the shortcuts, so typing a name cannot
// trigger a tool. An empty answer means the question is still open; true or false ends it.
void EditorScreen::HandleDialogKeys(InputSystem& input) {
    bool changed = false;
    const std::optional<bool> answer = _dialog.Keys(input, changed);
    if (changed) Changed();
    if (answer) Answer(*answer);
}

void EditorScreen::HandlePointer(InputSystem& input) {
    if (!_camera) return;
    const glm::vec2 screen = input.pointerPosition();
    const glm::vec2 world = glm::vec2(_camera->ScreenToWorldPoint({screen, 0.0f}));
    const float scale = _canvas ? _canvas->scaleFactor() : 1.0f;
    // The wheel scrolls whichever panel lies under the pointer. Over the view neither branch
    // applies, and the gesture below gets the input as it is.
    if (input.wheelNotches() != 0.0f && screen.x < L::LEFT_WIDTH * scale) {
        // One notch up gives -3 rows. The rounding drops small steps: 0.1 of a notch is -0.3 rows,
        // which becomes 0.
        const int rows = static_cast<int>(std::lround(-input.wheelNotches() * 3.0f));
        // Clamped while still signed, because a negative number cast to size_t would become a huge
        // index: from row 1, three rows up gives max(0, -2) = 0.
        _session->listScroll = size_t(std::max(0, int(_session->listScroll) + rows));
        Changed();
    } else if (input.wheelNotches() != 0.0f &&
               screen.x > float(gameObject().engine().Service<Graphics>().screenSize().x) - L::RIGHT_WIDTH * scale) {
        // Over the right panel the wheel moves the picker a row (two entries) a notch.
        const int entries = static_cast<int>(std::lround(-input.wheelNotches() * 2.0f));
        _session->pickerScroll = size_t(std::max(0, int(_session->pickerScroll) + entries));
        Changed();
    }
    // Called each frame while there is a camera, also with the pointer outside the view or with
    // help or a dialog open; the two flags pass that on, so the gesture can follow a drag that
    // leaves the view.
    _gesture.Follow(input, world, PointerInView(screen), _session->helpOpen || _dialog.open(), _looks);
}

// Carries out one action, whether it came from a shortcut or a panel. The key matters for Colour
// alone. Refusals are told through Say, and the Changed at the end runs whatever the outcome, so
// the new status or tool choice shows up in the panels.
void EditorScreen::Act(EditorAction action, int32_t key) {
    EditorSession& s = *_session;
    EditorSession::FormationDoc* formation = s.CurrentFormation();
    switch (action) {
        case EditorAction::Help: s.helpOpen = !s.helpOpen; break;
        case EditorAction::Back: s.helpOpen = false; break;
        case EditorAction::Play:
            if (_play) _play();
            break;
        case EditorAction::Undo:
        case EditorAction::Redo: {
            EditHistory* history = s.CurrentHistory();
            const bool undo = action == EditorAction::Undo;
            if (!history || !(undo ? history->CanUndo() : history->CanRedo())) {
                s.Say(undo ? "Nothing to undo" : "Nothing to redo");
                break;
            }
            // The name is copied before the step is taken: after an undo the history stands one
            // command further back, and UndoName would name a different one.
            const std::string name(undo ? history->UndoName() : history->RedoName());
            if (undo ? history->Undo() : history->Redo()) s.Say((undo ? "Undid: " : "Redid: ") + name);
            break;
        }
        case EditorAction::Save: s.SaveCurrent(); break;
        case EditorAction::ToolPaint: s.tool = FormationTool::Paint; break;
        case EditorAction::ToolErase: s.tool = FormationTool::Erase; break;
        case EditorAction::ToolSource: s.tool = FormationTool::Source; break;
        case EditorAction::ToolStar: s.tool = FormationTool::Star; break;
        case EditorAction::ToolFill: s.tool = FormationTool::Fill; break;
        case EditorAction::ToolRecolour: s.tool = FormationTool::Recolour; break;
        case EditorAction::ToolSelect: s.tool = FormationTool::Select; break;
        case EditorAction::MirrorLeftRight:
        case EditorAction::MirrorUpDown:
            if (formation)
                Run(FormationEdits::MirrorSelection(formation->draft, action == EditorAction::MirrorLeftRight
                                                                          ? FormationEdits::Axis::LeftRight
                                                                          : FormationEdits::Axis::UpDown));
            break;
        case EditorAction::RotateLeft:
        case EditorAction::RotateRight:
            if (formation && !formation->draft.selection.empty()) {
                // About the selected cell nearest the selection's middle, so it turns in place.
                glm::dvec2 middle(0.0);
                for (const LatticeCell& cell : formation->draft.selection) middle += cell.Position();
                // The test for an empty selection above keeps this from dividing by zero. The mean
                // may fall between cells, so LatticeCell::Nearest picks the one to turn about.
                middle /= double(formation->draft.selection.size());
                Run(FormationEdits::RotateSelection(formation->draft, action == EditorAction::RotateLeft ? 1 : -1,
                                                    LatticeCell::Nearest(middle)));
            } else {
                s.Say("Select some bubbles first (M, then drag a box round them)");
            }
            break;
        case EditorAction::Colour: {
            // The number keys count from 1 and the colours from 0, so '1' gives 0 and '3' gives 2.
            // The key must therefore be a digit that has a colour name, as the message below
            // indexes the names with it.
            const int index = key - '1';
            // With no formation open there is no draft to limit the choice, so the colour is taken
            // as it is.
            if (!formation) {
                s.colour = index;
                break;
            }
            const std::vector<int> offered = formation->draft.ColorsAvailable();
            if (std::find(offered.begin(), offered.end(), index) != offered.end()) {
                s.colour = index;
            } else {
                s.Say(std::string(BUBBLE_COLOR_NAMES[size_t(index)]) +
                          " is not offered yet: a formation takes its colours in order, the next one once the "
                          "ones before are used",
                      true);
            }
            break;
        }
        case EditorAction::ShowFormations: SetMode(EditorMode::Formations); break;
        case EditorAction::ShowPhases: SetMode(EditorMode::Phases); break;
        case EditorAction::ShowLevels: SetMode(EditorMode::Levels); break;
        case EditorAction::DeleteSelected:
            if (formation) {
                // A copy, because erasing changes the draft that owns the selection while the loop
                // is still walking it. Each cell is run as a command of its own.
                const std::vector<LatticeCell> cells = formation->draft.selection;
                if (cells.empty()) s.Say("Nothing is selected");
                for (const LatticeCell& cell : cells) Run(FormationEdits::Erase(formation->draft, cell));
            } else if (EditorSession::PhaseDoc* phase = s.CurrentPhase(); phase && s.placement) {
                Run(PhaseEdits::RemovePlacement(phase->draft, *s.placement));
                // The chosen placement is an index into the list that just changed, so keeping it
                // could select a neighbour or point past the end.
                s.placement.reset();
            }
            break;
        case EditorAction::PanLeft: s.pan.x -= PAN_STEP; break;
        case EditorAction::PanRight: s.pan.x += PAN_STEP; break;
        case EditorAction::PanUp: s.pan.y += PAN_STEP; break;
        case EditorAction::PanDown: s.pan.y -= PAN_STEP; break;
        case EditorAction::None: break;
    }
    Changed();
}

// The way from an edit to the current item's history. A null command, or no open item, is dropped
// without a message, so callers may pass on what an edit function returned unchecked. A refusal
// comes back from Do as text and is shown as a problem.
void EditorScreen::Run(std::unique_ptr<EditCommand> command) {
    EditHistory* history = _session->CurrentHistory();
    if (!history || !command) return;
    if (const std::optional<std::string> refused = history->Do(std::move(command))) _session->Say(*refused, true);
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Items and questions

void EditorScreen::SetMode(EditorMode mode) {
    // Scroll positions and pan belong to the list and view being left, so they go back to the
    // start. The formation, phase and level chosen in each mode are kept.
    _session->mode = mode;
    _session->listScroll = 0;
    _session->pickerScroll = 0;
    _session->pan = {0.0f, 0.0f};
    if (mode == EditorMode::Levels) _session->Levels();
    Changed();
}

// What the name means depends on the mode: a formation's name, a phase's name, or a list label
// such as "LEVEL 3", whose number follows the six characters of "LEVEL ".
void EditorScreen::Open(const std::string& name) {
    EditorSession& s = *_session;
    s.pan = {0.0f, 0.0f};
    switch (s.mode) {
        case EditorMode::Formations:
            s.formation = name;
            if (EditorSession::FormationDoc* doc = s.Formation(name)) {
                const std::vector<int> offered = doc->draft.ColorsAvailable();
                // The colour may have been picked in another formation. With colour 3 chosen and
                // only 0 and 1 offered here, it falls back to 0; if nothing is offered it stays as
                // it was.
                if (std::find(offered.begin(), offered.end(), s.colour) == offered.end() && !offered.empty())
                    s.colour = offered.front();
            }
            break;
        case EditorMode::Phases:
            s.phase = name;
            // The index referred to a placement of the phase open before.
            s.placement.reset();
            s.Phase(name);
            break;
        case EditorMode::Levels:
            // "LEVEL 3" is level 2 counted from 0.
            s.level = size_t(std::max(1, std::atoi(name.c_str() + 6)) - 1);
            break;
    }
    Changed();
}

void EditorScreen::AskName(NameDialog::Kind kind) {
    _dialog.Ask(kind, *_session);
    Changed();
}

// Reached from the keyboard through HandleDialogKeys and from the dialog's own buttons through the
// callback given in RebuildUi. The rebuild waits for the end of the frame, so a button is not
// destroyed while its callback runs.
void EditorScreen::Answer(bool ok) {
    Changed();
    _dialog.Answer(ok, *_session);
}

// ---------------------------------------------------------------------------------------------
// Drawing the world

glm::vec2 EditorScreen::ViewCentre() const {
    // The formation view centres on the formation's origin; a phase and a level are seen as the
    // Level scene's camera sees the first phase.
    return _session->pan;
}

glm::vec2 EditorScreen::ScreenOf(glm::vec2 world) const {
    if (!_camera) return world;
    return glm::vec2(_camera->WorldToScreenPoint({world, 0.0f}));
}

glm::vec2 EditorScreen::ScreenOfCell(LatticeCell cell) const { return ScreenOf(glm::vec2(cell.Position())); }

// Gives the centre of a named panel element in screen coordinates. There is none before the first
// RebuildUi, for an unknown name, or for an object without a RectTransform. Ask again after a
// rebuild, since the elements are then new objects.
std::optional<glm::vec2> EditorScreen::ScreenOfElement(const std::string& name) const {
    if (!_ui) return std::nullopt;
    SceneObject* found = FindNamed(_ui->transform(), name);
    if (!found) return std::nullopt;
    const auto* rect = found->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    // The fourth component is 1 so that the matrix applies its translation as well as its scale.
    return glm::vec2(rect->localToScreen() * glm::vec4(rect->rect().center(), 0.0f, 1.0f));
}

void EditorScreen::RefreshWorld() {
    EditorSession& s = *_session;
    Engine& engine = gameObject().engine();
    // Done before the early return below, so a pan moves the camera even when nothing needs
    // redrawing.
    if (_camera) _camera->transform().SetPosition({ViewCentre(), -10.0f});
    // The prefix keeps a formation and a phase of the same name apart: "f:halo" and "p:halo" are
    // different items, so going from one to the other counts as new.
    std::string item;
    uint64_t change = 0;
    switch (s.mode) {
        case EditorMode::Formations:
            item = "f:" + s.formation;
            if (auto* doc = s.CurrentFormation()) change = doc->history.ChangeCount();
            break;
        case EditorMode::Phases:
            item = "p:" + s.phase;
            if (auto* doc = s.CurrentPhase()) change = doc->history.ChangeCount();
            break;
        case EditorMode::Levels:
            item = "l:" + (s.level ? std::to_string(*s.level) : std::string());
            // The levels share one catalogue and one history, so the change count cannot tell
            // which level is open; the item text does that.
            if (auto* doc = s.Levels()) change = doc->history.ChangeCount();
            break;
    }
    const bool newItem = item != _shownItem;
    // Redrawing is skipped when the item, its change count and the panels are all as before. The
    // dirty flag covers what the history does not count, such as a new selection or mode.
    if (!newItem && change == _shownChange && !_uiDirty) return;
    // The looks are matched to formations by index, so those of the last item are removed instead
    // of being reused for unrelated ones.
    if (newItem) {
        for (FormationLook& look : _looks) look.Remove();
        _looks.clear();
        _shownItem = item;
    }
    _shownChange = change;

    // Gathers what to draw, each formation with its world position: an open formation at the
    // origin, a phase's placements where the gesture puts them, or the phases of a level stacked
    // upwards.
    std::vector<std::pair<FormationAsset, glm::vec2>> shown;
    std::vector<size_t> problemPlacements;
    if (auto* doc = s.CurrentFormation()) {
        shown.push_back({doc->draft.ToAsset(), {0.0f, 0.0f}});
    } else if (auto* phase = s.CurrentPhase()) {
        for (size_t i = 0; i < phase->draft.placements.size(); ++i)
            if (auto asset = _session->PlacedAsset(phase->draft.placements[i]))
                shown.push_back({*asset, _gesture.PlacementPosition(i)});
        // A problem names its place by a pointer into the asset. Those that do not lead to a
        // placement get no ring in the view.
        for (const AssetProblem& problem : phase->problems)
            if (auto placement = PhaseDraft::ElementAt(problem.pointer).placement)
                problemPlacements.push_back(*placement);
    } else if (s.mode == EditorMode::Levels && s.level) {
        // The level number is kept in the session, apart from the catalogue, so it is checked
        // against the present count before use.
        if (auto* levels = s.Levels(); levels && *s.level < levels->draft.LevelCount()) {
            const std::vector<std::string> phases = levels->draft.Phases(*s.level);
            // Phase i is raised by 22 * i units, so the third stands at 44. A phase that cannot be
            // had is skipped but still uses up its index, which leaves its space empty.
            for (size_t i = 0; i < phases.size(); ++i) {
                auto* phase = s.Phase(phases[i]);
                if (!phase) continue;
                for (const auto& placement : phase->draft.placements)
                    if (auto asset = _session->PlacedAsset(placement))
                        shown.push_back(
                            {*asset, glm::vec2(placement.Position()) + glm::vec2(0.0f, PHASE_SPACING * float(i))});
            }
        }
    }
    // A phase's placements come and go by index: when their number changes, draw them all again.
    if (_looks.size() != shown.size()) {
        for (FormationLook& look : _looks) look.Remove();
        _looks.clear();
        for (size_t i = 0; i < shown.size(); ++i)
            _looks.emplace_back(engine, "Formation " + std::to_string(i), shown[i].second);
    }
    // Both lists have the same length by now, so one index serves both.
    for (size_t i = 0; i < shown.size(); ++i) {
        _looks[i].MoveTo(shown[i].second);
        _looks[i].Show(shown[i].first, s.palette());
    }

    if (_grid) _grid->Clear();
    if (_marks) _marks->Clear();
    if (s.mode == EditorMode::Formations && s.CurrentFormation()) DrawFormationMarks();
    // The frame is drawn in phase and level mode even with nothing open. The list of problem
    // placements is filled for an open phase and is empty for a level.
    if (s.mode != EditorMode::Formations) DrawPhaseMarks({0.0f, 0.0f}, problemPlacements);
}

void EditorScreen::DrawFormationMarks() {
    EditorSession::FormationDoc* doc = _session->CurrentFormation();
    if (!doc || !_grid || !_marks) return;
    const glm::vec2 centre = ViewCentre();
    // Every slot the view shows, as far as the column reaches and a little past it.
    const LatticeCell middle = LatticeCell::Nearest(glm::dvec2(centre));
    // Tries 29 rows of 25 cells round the one nearest the view's centre, then drops those outside
    // the column's width or more than 12 units above or below.
    for (int r = -14; r <= 14; ++r) {
        for (int q = -12; q <= 12; ++q) {
            // Rows of the lattice slant, each shifting its cells by half a step against the one
            // before. Taking off r / 2 cancels that, so the tried block stays upright: row 4
            // starts 2 cells further left in q, row -4 starts 2 further right.
            const LatticeCell cell{middle.q + q - r / 2, middle.r + r};
            const glm::vec2 at(cell.Position());
            if (std::abs(at.x - centre.x) > scenes::PLAY_WIDTH * 0.5f || std::abs(at.y - centre.y) > 12.0f) continue;
            _grid->Disc(at, SLOT_RADIUS, SLOT, 0.045f);
        }
    }
    // The building area of a phase with this formation's origin at its middle: where a fill stops.
    _grid->RectOutline({PhaseAsset::AREA_LEFT, PhaseAsset::AREA_BOTTOM}, {PhaseAsset::AREA_RIGHT, PhaseAsset::AREA_TOP},
                       0.05f, AREA.WithAlpha(0.35f));
    for (const LatticeCell& cell : doc->draft.selection) _marks->Disc(glm::vec2(cell.Position()), 0.55f, CHOSEN, 0.08f);
    // Problems are kept beside the draft and refer to it by index, so each index is checked
    // against the draft as it stands before its bubble is ringed.
    for (const AssetProblem& problem : doc->problems) {
        const FormationDraft::Element element = FormationDraft::ElementAt(problem.pointer);
        const Color color = problem.warning ? UiKit::WARNING : PROBLEM_RING;
        if (element.kind == FormationDraft::Element::Kind::Bubble && element.index < doc->draft.bubbles.size())
            _marks->Disc(glm::vec2(doc->draft.bubbles[element.index].Centre()), 0.7f, color, 0.14f);
        if (element.kind == FormationDraft::Element::Kind::SourceBubble && element.index < doc->draft.sources.size()) {
            // A source bubble stores its place as an offset from the source, so the source's
            // position is added to get the world point.
            const auto& source = doc->draft.sources[element.index];
            _marks->Disc(glm::vec2(doc->draft.SourcePosition() + source.Offset()), float(source.Radius()) + 0.2f, color,
                         0.14f);
        }
    }
}

// Draws the fixed frame round the given origin, then rings in the current phase. The rings take
// their place from the gesture and do not shift with the origin.
void EditorScreen::DrawPhaseMarks(glm::vec2 origin, const std::vector<size_t>& problemPlacements) {
    if (!_grid || !_marks) return;
    // The camera's view at 9:16 (what most phones show) and at 9:21 (the tallest), the walls at
    // the column's edges, the ceiling under the HUD band, the shooter, and the building area.
    const float half = scenes::PLAY_WIDTH * 0.5f;
    // Half heights for the half width: a half width of 4.5 would give 8 at 9:16 and 10.5 at 9:21.
    const float top916 = half * 16.0f / 9.0f, top921 = half * 21.0f / 9.0f;
    _grid->RectOutline(origin + glm::vec2(-half, -top921), origin + glm::vec2(half, top921), 0.05f, TALL_FRAME);
    _grid->RectOutline(origin + glm::vec2(-half, -top916), origin + glm::vec2(half, top916), 0.08f, FRAME);
    _grid->Rect(origin + glm::vec2(-half, top916 - scenes::HUD_BAND_WORLD), origin + glm::vec2(half, top916),
                Color::FromHex(0xffffff, 0.08f));
    _grid->Segment(origin + glm::vec2(-half, -top916), origin + glm::vec2(-half, top916), 0.25f, WALL);
    _grid->Segment(origin + glm::vec2(half, -top916), origin + glm::vec2(half, top916), 0.25f, WALL);
    _grid->Segment(origin + glm::vec2(-half, top916 - scenes::HUD_BAND_WORLD),
                   origin + glm::vec2(half, top916 - scenes::HUD_BAND_WORLD), 0.12f, WALL);
    _grid->Disc(origin + SHOOTER, 0.6f, Color::FromHex(0xffffff, 0.5f), 0.1f);
    _grid->RectOutline(origin + glm::vec2(PhaseAsset::AREA_LEFT, PhaseAsset::AREA_BOTTOM),
                       origin + glm::vec2(PhaseAsset::AREA_RIGHT, PhaseAsset::AREA_TOP), 0.06f, AREA);
    EditorSession::PhaseDoc* doc = _session->CurrentPhase();
    if (!doc) return;
    // Rings each circle of one placement's formation, slightly outside its edge. An index past the
    // end is ignored, as the selection or a problem may be older than the list.
    auto ringPlacement = [&](size_t index, const Color& color) {
        if (index >= doc->draft.placements.size()) return;
        if (auto asset = _session->PlacedAsset(doc->draft.placements[index]))
            for (const auto& circle : FormationGeometry::Circles(*asset, _gesture.PlacementPosition(index)))
                _marks->Disc(circle.centre, circle.radius + 0.08f, color, 0.07f);
    };
    if (_session->placement) ringPlacement(*_session->placement, CHOSEN);
    // A placement that is both chosen and at fault gets both rings at the same radius, with the
    // problem's added last.
    for (size_t index : problemPlacements) ringPlacement(index, PROBLEM_RING);
}

// ---------------------------------------------------------------------------------------------
// The panels

void EditorScreen::RebuildUi() {
    // Cleared before building, so a change asked for while the panels are being built leads to
    // another rebuild next frame instead of being lost.
    _uiDirty = false;
    if (!_canvas) return;
    Engine& engine = gameObject().engine();
    // The whole tree is thrown away and built anew, so anything that must outlast a change, such
    // as scroll positions or the status text, has to live in the session or the dialog.
    if (_ui) engine.Destroy(*_ui);
    SceneObject& screen = engine.CreateObject("Screen", &_canvas->transform());
    auto& rect = screen.AddComponent<RectTransform>();
    rect.Stretch();
    rect.coverScreen = true;
    _ui = screen;
    const float scale = _canvas->scaleFactor();
    // The canvas has a fixed height, so its width in canvas units follows from the screen: 1280
    // pixels at a scale of 0.417 make 3072 units, which leaves 1312 between the panels. A scale of
    // 0 is replaced by 1 to avoid dividing by it.
    const float width = float(engine.Service<Graphics>().screenSize().x) / (scale > 0.0f ? scale : 1.0f);

    _lists.Build(engine, screen.transform());
    _tools.Build(engine, screen.transform(), width);
    // Over the view: what is open, and what the editor last said.
    const float middle = width - L::LEFT_WIDTH - L::RIGHT_WIDTH;
    UiKit::Label(engine, screen.transform(), "F1 help   F5 play   Ctrl+S save   Ctrl+Z undo",
                 {L::LEFT_WIDTH + L::MARGIN, 14.0f}, {middle - 2 * L::MARGIN, 48.0f}, 30.0f, UiKit::DIM_TEXT,
                 TextAnchor::MiddleCenter);
    if (!_session->status.empty()) {
        UiKit::Panel(engine, screen.transform(), {L::LEFT_WIDTH + L::MARGIN, L::CANVAS_HEIGHT - 130.0f},
                     {middle - 2 * L::MARGIN, 110.0f}, Color::FromHex(0x0b1026, 0.85f));
        UiKit::Label(engine, screen.transform(), _session->status,
                     {L::LEFT_WIDTH + 2 * L::MARGIN, L::CANVAS_HEIGHT - 130.0f}, {middle - 4 * L::MARGIN, 110.0f},
                     30.0f, _session->statusIsProblem ? UiKit::PROBLEM : UiKit::TEXT, TextAnchor::MiddleCenter);
    }
    if (_session->helpOpen) {
        const auto shortcuts = Shortcut::All();
        // Counts the shortcuts that have key text, by the same test as the loop below, so the
        // panel's height fits the lines written: 20 of them need 130 + 20 * 52 = 1170 units.
        const auto lines =
            std::count_if(shortcuts.begin(), shortcuts.end(), [](const Shortcut& s) { return !s.keys.empty(); });
        const float height = 130.0f + 52.0f * float(lines);
        const glm::vec2 size(1500.0f, height);
        const glm::vec2 at((width - size.x) * 0.5f, (L::CANVAS_HEIGHT - size.y) * 0.5f);
        SceneObject& panel = UiKit::Panel(engine, screen.transform(), at, size, Color::FromHex(0x0b1026, 0.97f));
        // ScreenOfElement can find the panel by this name.
        panel.name = "Help";
        UiKit::Label(engine, panel.transform(), "Keys and mouse", {40.0f, 20.0f}, {size.x - 80.0f, 70.0f}, 50.0f,
                     UiKit::TEXT, TextAnchor::MiddleLeft)
            .fontStyle = FontStyle::Bold;
        float y = 100.0f;
        for (const Shortcut& shortcut : shortcuts) {
            if (shortcut.keys.empty()) continue;
            UiKit::Label(engine, panel.transform(), std::string(shortcut.keys), {40.0f, y}, {420.0f, 50.0f}, 34.0f,
                         UiKit::WARNING);
            UiKit::Label(engine, panel.transform(), std::string(shortcut.what), {480.0f, y}, {size.x - 520.0f, 50.0f},
                         34.0f);
            y += 52.0f;
        }
    }
    // Built last, after the help panel. The callback holds a pointer to this screen, so the screen
    // must outlive the buttons.
    if (_dialog.open()) _dialog.Build(engine, screen.transform(), width, [this](bool ok) { Answer(ok); });
}
