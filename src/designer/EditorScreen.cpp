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
constexpr float PAN_STEP = 1.0f;

constexpr Color SLOT = Color::FromHex(0xffffff, 0.13f);
constexpr Color AREA = Color::FromHex(0x8fb4ff, 0.55f);
constexpr Color FRAME = Color::FromHex(0xffffff, 0.8f);
constexpr Color TALL_FRAME = Color::FromHex(0xffffff, 0.3f);
constexpr Color WALL = Color::FromHex(0xd6ecff, 0.5f);
constexpr Color CHOSEN = Color::FromHex(0xffffff, 0.9f);
constexpr Color PROBLEM_RING = Color::FromHex(0xff4d4d, 0.95f);

const char* ToolName(FormationTool tool) {
    switch (tool) {
        case FormationTool::Paint: return "Paint";
        case FormationTool::Erase: return "Erase";
        case FormationTool::Source: return "Source";
        case FormationTool::Star: return "Star";
        case FormationTool::Fill: return "Fill";
        case FormationTool::Recolour: return "Recolour";
        case FormationTool::Select: return "Select";
    }
    return "";
}

bool IsModifier(int32_t key) {
    return key == static_cast<int32_t>(KeyCode::LeftControl) || key == static_cast<int32_t>(KeyCode::RightControl) ||
           key == static_cast<int32_t>(KeyCode::LeftShift) || key == static_cast<int32_t>(KeyCode::RightShift);
}

/// The character a key types into a name, or 0: names hold a-z, 0-9, '_' and '/'; the minus key
/// types the underscore, which needs Shift on most keyboards.
char NameCharacter(int32_t key) {
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') || key == '/' || key == '_') return char(key);
    if (key == '-') return '_';
    return 0;
}

std::string Counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Characters on a line of the problems list at its size.
constexpr size_t PROBLEM_LINE = 58;

/// `text` broken at spaces into lines of at most `width` characters (a longer word keeps its line).
std::string Wrapped(const std::string& text, size_t width) {
    std::string out, line, word;
    auto flush = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

SceneObject* FindNamed(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root.gameObject();
    for (int i = 0; i < root.childCount(); ++i)
        if (SceneObject* found = FindNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

EditorScreen::EditorScreen(std::shared_ptr<EditorSession> session, std::function<void()> play)
    : _session(std::move(session)), _play(std::move(play)) {}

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

void EditorScreen::Update() {
    auto& input = gameObject().engine().Service<InputSystem>();
    if (_dialog.kind != DialogKind::None)
        HandleDialogKeys(input);
    else
        HandleKeys(input);
    HandlePointer(input);
    RefreshWorld();
    DrawHover();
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

void EditorScreen::HandleDialogKeys(InputSystem& input) {
    for (const int32_t key : input.keysDownInOrder()) {
        if (key == static_cast<int32_t>(KeyCode::Escape)) {
            Answer(false);
            return;
        }
        if (key == static_cast<int32_t>(KeyCode::Return)) {
            Answer(true);
            return;
        }
        if (_dialog.kind == DialogKind::Delete) continue;
        if (key == static_cast<int32_t>(KeyCode::Backspace)) {
            if (!_dialog.text.empty()) _dialog.text.pop_back();
        } else if (const char c = NameCharacter(key)) {
            _dialog.text += c;
        } else {
            continue;
        }
        Changed();
    }
}

bool EditorScreen::PointerInView(glm::vec2 screen) const {
    if (!_canvas) return false;
    const float scale = _canvas->scaleFactor();
    const float width = float(gameObject().engine().Service<Graphics>().screenSize().x);
    return screen.x > L::LEFT_WIDTH * scale && screen.x < width - L::RIGHT_WIDTH * scale;
}

void EditorScreen::HandlePointer(InputSystem& input) {
    if (!_camera) return;
    const glm::vec2 screen = input.pointerPosition();
    _pointerWorld = glm::vec2(_camera->ScreenToWorldPoint({screen, 0.0f}));
    const float scale = _canvas ? _canvas->scaleFactor() : 1.0f;
    if (input.wheelNotches() != 0.0f && screen.x < L::LEFT_WIDTH * scale) {
        const int rows = static_cast<int>(std::lround(-input.wheelNotches() * 3.0f));
        _session->listScroll = size_t(std::max(0, int(_session->listScroll) + rows));
        Changed();
    } else if (input.wheelNotches() != 0.0f &&
               screen.x > float(gameObject().engine().Service<Graphics>().screenSize().x) - L::RIGHT_WIDTH * scale) {
        // Over the right panel the wheel moves the picker a row (two entries) a notch.
        const int entries = static_cast<int>(std::lround(-input.wheelNotches() * 2.0f));
        _session->pickerScroll = size_t(std::max(0, int(_session->pickerScroll) + entries));
        Changed();
    }
    const bool blocked = _session->helpOpen || _dialog.kind != DialogKind::None;
    if (!blocked && _gesture == Gesture::None && PointerInView(screen)) {
        const bool primary = input.GetButtonDown(), secondary = input.GetSecondaryButtonDown();
        if (primary || secondary) {
            _secondaryGesture = secondary && !primary;
            if (_session->mode == EditorMode::Formations)
                FormationPress(_pointerWorld, secondary && !primary);
            else if (_session->mode == EditorMode::Phases && primary)
                PhasePress(_pointerWorld);
        }
    }
    if (_gesture == Gesture::None) return;
    if (_session->mode == EditorMode::Formations)
        FormationDrag(_pointerWorld);
    else
        PhaseDrag(_pointerWorld);
    // The gesture ends when the button that began it lifts (the eraser tool drags with the left one).
    const bool released = _secondaryGesture ? !input.GetSecondaryButton() : !input.GetButton();
    if (released) {
        if (_session->mode == EditorMode::Formations)
            FormationRelease(_pointerWorld);
        else
            PhaseRelease(_pointerWorld);
        _gesture = Gesture::None;
    }
}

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
                middle /= double(formation->draft.selection.size());
                Run(FormationEdits::RotateSelection(formation->draft, action == EditorAction::RotateLeft ? 1 : -1,
                                                    LatticeCell::Nearest(middle)));
            } else {
                s.Say("Select some bubbles first (M, then drag a box round them)");
            }
            break;
        case EditorAction::Colour: {
            const int index = key - '1';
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
                const std::vector<LatticeCell> cells = formation->draft.selection;
                if (cells.empty()) s.Say("Nothing is selected");
                for (const LatticeCell& cell : cells) Run(FormationEdits::Erase(formation->draft, cell));
            } else if (EditorSession::PhaseDoc* phase = s.CurrentPhase(); phase && s.placement) {
                Run(PhaseEdits::RemovePlacement(phase->draft, *s.placement));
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

void EditorScreen::Run(std::unique_ptr<EditCommand> command) {
    EditHistory* history = _session->CurrentHistory();
    if (!history || !command) return;
    if (const std::optional<std::string> refused = history->Do(std::move(command))) _session->Say(*refused, true);
    Changed();
}

// ---------------------------------------------------------------------------------------------
// The formation view: the formation's origin is the world's.

void EditorScreen::FormationPress(glm::vec2 world, bool secondary) {
    EditorSession::FormationDoc* doc = _session->CurrentFormation();
    if (!doc) return;
    FormationDraft& draft = doc->draft;
    const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(world));
    _pressWorld = world;
    const FormationTool tool = secondary ? FormationTool::Erase : _session->tool;
    switch (tool) {
        case FormationTool::Paint:
            _gesture = Gesture::Stroke;
            _stroke = {cell};
            break;
        case FormationTool::Erase:
            _gesture = Gesture::Erase;
            _stroke = {cell};
            break;
        case FormationTool::Source:
            if (const std::optional<size_t> source = draft.SourceAt(glm::dvec2(world)))
                Run(FormationEdits::RemoveSource(draft, *source));
            else
                Run(FormationEdits::PlaceSource(draft, cell));
            break;
        case FormationTool::Star: Run(FormationEdits::MoveStar(draft, glm::dvec2(world))); break;
        case FormationTool::Fill: Run(FormationEdits::Fill(draft, cell, _session->colour)); break;
        case FormationTool::Recolour:
            if (const std::optional<size_t> bubble = draft.BubbleAt(cell))
                Run(FormationEdits::Recolour(draft, draft.bubbles[*bubble].colour, _session->colour));
            else
                _session->Say("Click a bubble: every bubble of its colour takes the palette's colour");
            break;
        case FormationTool::Select: _gesture = Gesture::Box; break;
    }
    Changed();
}

void EditorScreen::FormationDrag(glm::vec2 world) {
    EditorSession::FormationDoc* doc = _session->CurrentFormation();
    if (!doc) return;
    const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(world));
    if (_gesture == Gesture::Stroke || _gesture == Gesture::Erase) {
        if (std::find(_stroke.begin(), _stroke.end(), cell) != _stroke.end()) return;
        _stroke.push_back(cell);
    }
}

void EditorScreen::FormationRelease(glm::vec2 world) {
    EditorSession::FormationDoc* doc = _session->CurrentFormation();
    if (!doc) return;
    FormationDraft& draft = doc->draft;
    if (_gesture == Gesture::Stroke) {
        // A click paints one bubble; a drag is one stroke, undone in one step.
        if (_stroke.size() == 1)
            Run(FormationEdits::Paint(draft, _stroke.front(), _session->colour));
        else
            Run(FormationEdits::PaintStroke(draft, _stroke, _session->colour));
    } else if (_gesture == Gesture::Erase) {
        // The eraser's drag is one step as well; a click or drag over empty cells does nothing.
        const bool any = std::any_of(_stroke.begin(), _stroke.end(),
                                     [&draft](LatticeCell cell) { return draft.BubbleAt(cell).has_value(); });
        if (any) Run(FormationEdits::EraseStroke(draft, _stroke));
    } else if (_gesture == Gesture::Box) {
        const glm::dvec2 low(std::min(_pressWorld.x, world.x), std::min(_pressWorld.y, world.y));
        const glm::dvec2 high(std::max(_pressWorld.x, world.x), std::max(_pressWorld.y, world.y));
        std::vector<LatticeCell> cells;
        for (const auto& bubble : draft.bubbles) {
            if (!bubble.cell) continue;
            const glm::dvec2 centre = bubble.Centre();
            if (centre.x >= low.x && centre.x <= high.x && centre.y >= low.y && centre.y <= high.y)
                cells.push_back(*bubble.cell);
        }
        // A click (no box) on a bubble picks that one.
        if (glm::distance(_pressWorld, world) < 0.2f) {
            cells.clear();
            const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(world));
            if (draft.BubbleAt(cell)) cells.push_back(cell);
        }
        Run(FormationEdits::Select(draft, cells));
        _session->Say(Counted(draft.selection.size(), "bubble") + " selected: H or V mirrors them, R turns them");
    }
    _stroke.clear();
    Changed();
}

// ---------------------------------------------------------------------------------------------
// The phase view: the phase's frame is the world's.

std::optional<FormationAsset> EditorScreen::PlacedAsset(const PhaseDraft::Placement& placement) {
    if (placement.inlineFormation) return placement.inlineFormation->ToAsset();
    if (!placement.formation) return std::nullopt;
    const std::string keepStatus = _session->status;
    const bool keepProblem = _session->statusIsProblem;
    EditorSession::FormationDoc* doc = _session->Formation(*placement.formation);
    if (!doc) {
        // The phase shows the rest; its save names the formation that is missing or broken.
        _session->Say(keepStatus, keepProblem);
        return std::nullopt;
    }
    return doc->draft.ToAsset();
}

glm::vec2 EditorScreen::PlacementPosition(size_t index) const {
    EditorSession::PhaseDoc* doc = _session->CurrentPhase();
    if (!doc || index >= doc->draft.placements.size()) return {0.0f, 0.0f};
    if (_gesture == Gesture::Drag && _dragged == index) return _pointerWorld + _dragOffset;
    return glm::vec2(doc->draft.placements[index].Position());
}

void EditorScreen::PhasePress(glm::vec2 world) {
    EditorSession::PhaseDoc* doc = _session->CurrentPhase();
    if (!doc) return;
    _session->placement.reset();
    // The topmost (last drawn) formation under the pointer is the one taken.
    for (size_t i = doc->draft.placements.size(); i-- > 0;) {
        const std::optional<FormationAsset> asset = PlacedAsset(doc->draft.placements[i]);
        if (!asset) continue;
        const glm::vec2 origin(doc->draft.placements[i].Position());
        for (const auto& circle : FormationGeometry::Circles(*asset, origin)) {
            if (glm::distance(circle.centre, world) > circle.radius) continue;
            _session->placement = i;
            _dragged = i;
            _dragOffset = origin - world;
            _gesture = Gesture::Drag;
            break;
        }
        if (_session->placement) break;
    }
    Changed();
}

void EditorScreen::PhaseDrag(glm::vec2) {
    if (_gesture == Gesture::Drag && _dragged && *_dragged < _looks.size())
        _looks[*_dragged].MoveTo(PlacementPosition(*_dragged));
}

void EditorScreen::PhaseRelease(glm::vec2 world) {
    EditorSession::PhaseDoc* doc = _session->CurrentPhase();
    if (doc && _dragged && *_dragged < doc->draft.placements.size()) {
        const glm::dvec2 from = doc->draft.placements[*_dragged].Position();
        const glm::dvec2 to = glm::dvec2(world + _dragOffset);
        // A click chooses without moving.
        if (glm::distance(from, to) > 0.01) Run(PhaseEdits::MovePlacement(doc->draft, *_dragged, to));
    }
    _dragged.reset();
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Items and questions

void EditorScreen::SetMode(EditorMode mode) {
    _session->mode = mode;
    _session->listScroll = 0;
    _session->pickerScroll = 0;
    _session->pan = {0.0f, 0.0f};
    if (mode == EditorMode::Levels) _session->Levels();
    Changed();
}

void EditorScreen::Open(const std::string& name) {
    EditorSession& s = *_session;
    s.pan = {0.0f, 0.0f};
    switch (s.mode) {
        case EditorMode::Formations:
            s.formation = name;
            if (EditorSession::FormationDoc* doc = s.Formation(name)) {
                const std::vector<int> offered = doc->draft.ColorsAvailable();
                if (std::find(offered.begin(), offered.end(), s.colour) == offered.end() && !offered.empty())
                    s.colour = offered.front();
            }
            break;
        case EditorMode::Phases:
            s.phase = name;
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

void EditorScreen::AskName(DialogKind kind) {
    EditorSession& s = *_session;
    const bool formations = s.mode == EditorMode::Formations;
    const std::string current = formations ? s.formation : s.phase;
    const std::string noun = formations ? "formation" : "phase";
    if (kind != DialogKind::New && current.empty()) {
        s.Say("Choose a " + noun + " in the list first", true);
        Changed();
        return;
    }
    _dialog.kind = kind;
    switch (kind) {
        case DialogKind::New: _dialog.prompt = "New " + noun + ", named:"; break;
        case DialogKind::Rename: _dialog.prompt = "Rename " + current + " (and every file using it) to:"; break;
        case DialogKind::Duplicate: _dialog.prompt = "Copy " + current + " as:"; break;
        case DialogKind::Delete: _dialog.prompt = "Delete " + current + "? This removes its file."; break;
        case DialogKind::None: break;
    }
    _dialog.text = kind == DialogKind::New || kind == DialogKind::Delete ? "" : current;
    Changed();
}

void EditorScreen::Answer(bool ok) {
    EditorSession& s = *_session;
    const Dialog dialog = _dialog;
    _dialog = {};
    Changed();
    if (!ok) return;
    const bool formations = s.mode == EditorMode::Formations;
    const AssetKind kind = formations ? AssetKind::Formation : AssetKind::Phase;
    std::string& current = formations ? s.formation : s.phase;
    AssetFolder& folder = s.folder();
    SaveResult result;
    switch (dialog.kind) {
        case DialogKind::New: {
            if (const std::optional<std::string> why = folder.CanCreate(kind, dialog.text)) {
                s.Say("Cannot make " + dialog.text + ": " + *why, true);
                return;
            }
            // A new file is a draft until its first save: a formation needs a bubble or so before
            // the loader takes it, a phase a placement.
            s.Close(kind, dialog.text);
            if (formations) {
                current = dialog.text;
                s.Say("New formation " + dialog.text + ": paint it, then save (Ctrl+S)");
                s.SeedNew(FormationDraft::Empty(dialog.text));
                // A formation is offered its colours in order: a new one the first only.
                s.colour = 0;
            } else {
                current = dialog.text;
                s.Say("New phase " + dialog.text + ": add formations from the list, then save (Ctrl+S)");
                s.SeedNew(PhaseDraft::Empty(dialog.text));
            }
            return;
        }
        case DialogKind::Rename: result = folder.Rename(kind, current, dialog.text); break;
        case DialogKind::Duplicate: result = folder.Duplicate(kind, current, dialog.text); break;
        case DialogKind::Delete: result = folder.Delete(kind, current); break;
        case DialogKind::None: return;
    }
    s.lastProblems = result.problems;
    if (!result.saved) {
        s.Say("Not done: " + (result.refused.empty() ? Counted(result.problems.size(), "problem") + " (see the list)"
                                                     : result.refused),
              true);
        return;
    }
    // Files that referred to the old name were rewritten: read them again when next shown.
    s.Close(kind, current);
    if (dialog.kind == DialogKind::Rename) {
        for (const std::string& phase : folder.Phases()) s.Close(AssetKind::Phase, phase);
        s.Close(AssetKind::Levels, "Levels");
    }
    s.Say(dialog.kind == DialogKind::Delete ? "Deleted " + current : "Done: " + dialog.text);
    current = dialog.kind == DialogKind::Delete ? std::string() : dialog.text;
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

std::optional<glm::vec2> EditorScreen::ScreenOfElement(const std::string& name) const {
    if (!_ui) return std::nullopt;
    SceneObject* found = FindNamed(_ui->transform(), name);
    if (!found) return std::nullopt;
    const auto* rect = found->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return glm::vec2(rect->localToScreen() * glm::vec4(rect->rect().center(), 0.0f, 1.0f));
}

void EditorScreen::RefreshWorld() {
    EditorSession& s = *_session;
    Engine& engine = gameObject().engine();
    if (_camera) _camera->transform().SetPosition({ViewCentre(), -10.0f});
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
            if (auto* doc = s.Levels()) change = doc->history.ChangeCount();
            break;
    }
    const bool newItem = item != _shownItem;
    if (!newItem && change == _shownChange && !_uiDirty) return;
    if (newItem) {
        for (FormationLook& look : _looks) look.Remove();
        _looks.clear();
        _shownItem = item;
    }
    _shownChange = change;

    std::vector<std::pair<FormationAsset, glm::vec2>> shown;
    std::vector<size_t> problemPlacements;
    if (auto* doc = s.CurrentFormation()) {
        shown.push_back({doc->draft.ToAsset(), {0.0f, 0.0f}});
    } else if (auto* phase = s.CurrentPhase()) {
        for (size_t i = 0; i < phase->draft.placements.size(); ++i)
            if (auto asset = PlacedAsset(phase->draft.placements[i])) shown.push_back({*asset, PlacementPosition(i)});
        for (const AssetProblem& problem : phase->problems)
            if (auto placement = PhaseDraft::ElementAt(problem.pointer).placement)
                problemPlacements.push_back(*placement);
    } else if (s.mode == EditorMode::Levels && s.level) {
        if (auto* levels = s.Levels(); levels && *s.level < levels->draft.LevelCount()) {
            const std::vector<std::string> phases = levels->draft.Phases(*s.level);
            for (size_t i = 0; i < phases.size(); ++i) {
                auto* phase = s.Phase(phases[i]);
                if (!phase) continue;
                for (const auto& placement : phase->draft.placements)
                    if (auto asset = PlacedAsset(placement))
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
    for (size_t i = 0; i < shown.size(); ++i) {
        _looks[i].MoveTo(shown[i].second);
        _looks[i].Show(shown[i].first, s.palette());
    }

    if (_grid) _grid->Clear();
    if (_marks) _marks->Clear();
    if (s.mode == EditorMode::Formations && s.CurrentFormation()) DrawFormationMarks();
    if (s.mode != EditorMode::Formations) DrawPhaseMarks({0.0f, 0.0f}, problemPlacements);
}

void EditorScreen::DrawFormationMarks() {
    EditorSession::FormationDoc* doc = _session->CurrentFormation();
    if (!doc || !_grid || !_marks) return;
    const glm::vec2 centre = ViewCentre();
    // Every slot the view shows, as far as the column reaches and a little past it.
    const LatticeCell middle = LatticeCell::Nearest(glm::dvec2(centre));
    for (int r = -14; r <= 14; ++r) {
        for (int q = -12; q <= 12; ++q) {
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
    for (const AssetProblem& problem : doc->problems) {
        const FormationDraft::Element element = FormationDraft::ElementAt(problem.pointer);
        const Color color = problem.warning ? UiKit::WARNING : PROBLEM_RING;
        if (element.kind == FormationDraft::Element::Kind::Bubble && element.index < doc->draft.bubbles.size())
            _marks->Disc(glm::vec2(doc->draft.bubbles[element.index].Centre()), 0.7f, color, 0.14f);
        if (element.kind == FormationDraft::Element::Kind::SourceBubble && element.index < doc->draft.sources.size()) {
            const auto& source = doc->draft.sources[element.index];
            _marks->Disc(glm::vec2(doc->draft.SourcePosition() + source.Offset()), float(source.Radius()) + 0.2f, color,
                         0.14f);
        }
    }
}

void EditorScreen::DrawPhaseMarks(glm::vec2 origin, const std::vector<size_t>& problemPlacements) {
    if (!_grid || !_marks) return;
    // The camera's view at 9:16 (what most phones show) and at 9:21 (the tallest), the walls at
    // the column's edges, the ceiling under the HUD band, the shooter, and the building area.
    const float half = scenes::PLAY_WIDTH * 0.5f;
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
    auto ringPlacement = [&](size_t index, const Color& color) {
        if (index >= doc->draft.placements.size()) return;
        if (auto asset = PlacedAsset(doc->draft.placements[index]))
            for (const auto& circle : FormationGeometry::Circles(*asset, PlacementPosition(index)))
                _marks->Disc(circle.centre, circle.radius + 0.08f, color, 0.07f);
    };
    if (_session->placement) ringPlacement(*_session->placement, CHOSEN);
    for (size_t index : problemPlacements) ringPlacement(index, PROBLEM_RING);
}

void EditorScreen::DrawHover() {
    if (!_hover) return;
    _hover->Clear();
    EditorSession& s = *_session;
    auto& input = gameObject().engine().Service<InputSystem>();
    if (s.mode != EditorMode::Formations || !s.CurrentFormation() || !PointerInView(input.pointerPosition())) return;
    const Color paint = s.PaletteColor(s.colour);
    if (_gesture == Gesture::Stroke) {
        // The stroke in progress, painted when the button lifts.
        for (const LatticeCell& cell : _stroke) _hover->Disc(glm::vec2(cell.Position()), 0.42f, paint.WithAlpha(0.7f));
    } else if (_gesture == Gesture::Erase) {
        // The bubbles the eraser's drag will take, when the button lifts.
        for (const LatticeCell& cell : _stroke)
            if (s.CurrentFormation()->draft.BubbleAt(cell))
                _hover->Disc(glm::vec2(cell.Position()), 0.42f, UiKit::PROBLEM.WithAlpha(0.7f));
    } else if (_gesture == Gesture::Box) {
        _hover->RectOutline(glm::min(_pressWorld, _pointerWorld), glm::max(_pressWorld, _pointerWorld), 0.06f, CHOSEN);
    }
    const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(_pointerWorld));
    const bool erasing = s.tool == FormationTool::Erase || _gesture == Gesture::Erase;
    _hover->Disc(glm::vec2(cell.Position()), 0.52f, erasing ? UiKit::PROBLEM : paint.WithAlpha(1.0f), 0.06f);
}

// ---------------------------------------------------------------------------------------------
// The panels

std::string EditorScreen::Title() {
    EditorSession& s = *_session;
    auto mark = [](bool unsaved) { return unsaved ? std::string("  (unsaved)") : std::string("  (saved)"); };
    switch (s.mode) {
        case EditorMode::Formations:
            if (auto* doc = s.CurrentFormation())
                return AssetFolder::RelativePath(AssetKind::Formation, s.formation) + mark(doc->Unsaved());
            return "Choose a formation, or make a new one";
        case EditorMode::Phases:
            if (auto* doc = s.CurrentPhase())
                return AssetFolder::RelativePath(AssetKind::Phase, s.phase) + mark(doc->Unsaved());
            return "Choose a phase, or make a new one";
        case EditorMode::Levels:
            if (auto* doc = s.Levels(); doc && s.level)
                return "LEVEL " + std::to_string(*s.level + 1) + " in levels/Levels.json" + mark(doc->Unsaved());
            return "Choose a level";
    }
    return "";
}

void EditorScreen::RebuildUi() {
    _uiDirty = false;
    if (!_canvas) return;
    Engine& engine = gameObject().engine();
    if (_ui) engine.Destroy(*_ui);
    SceneObject& screen = engine.CreateObject("Screen", &_canvas->transform());
    auto& rect = screen.AddComponent<RectTransform>();
    rect.Stretch();
    rect.coverScreen = true;
    _ui = screen;
    const float scale = _canvas->scaleFactor();
    const float width = float(engine.Service<Graphics>().screenSize().x) / (scale > 0.0f ? scale : 1.0f);

    BuildLists(screen.transform(), width);
    BuildTools(screen.transform(), width);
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
        const auto lines =
            std::count_if(shortcuts.begin(), shortcuts.end(), [](const Shortcut& s) { return !s.keys.empty(); });
        const float height = 130.0f + 52.0f * float(lines);
        const glm::vec2 size(1500.0f, height);
        const glm::vec2 at((width - size.x) * 0.5f, (L::CANVAS_HEIGHT - size.y) * 0.5f);
        SceneObject& panel = UiKit::Panel(engine, screen.transform(), at, size, Color::FromHex(0x0b1026, 0.97f));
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
    if (_dialog.kind != DialogKind::None) BuildDialog(screen.transform(), width);
}

void EditorScreen::BuildLists(Transform& screen, float) {
    Engine& engine = gameObject().engine();
    EditorSession& s = *_session;
    UiKit::Panel(engine, screen, {0.0f, 0.0f}, {L::LEFT_WIDTH, L::CANVAS_HEIGHT});
    const float inner = L::LEFT_WIDTH - 2 * L::MARGIN;
    const float tab = (inner - 2 * L::GAP) / 3.0f;
    const std::pair<const char*, EditorMode> tabs[] = {
        {"Formations", EditorMode::Formations}, {"Phases", EditorMode::Phases}, {"Levels", EditorMode::Levels}};
    for (size_t i = 0; i < 3; ++i) {
        const EditorMode mode = tabs[i].second;
        UiKit::Button(
            engine, screen, tabs[i].first, {L::MARGIN + float(i) * (tab + L::GAP), L::MARGIN}, {tab, 80.0f},
            [this, mode] { SetMode(mode); }, s.mode == mode);
    }
    const std::vector<std::string> names = s.ListNames();
    const size_t rows = size_t(L::LIST_ROWS);
    if (s.listScroll + rows > names.size()) s.listScroll = names.size() > rows ? names.size() - rows : 0;
    float y = 130.0f;
    std::string current = s.mode == EditorMode::Formations ? s.formation
                          : s.mode == EditorMode::Phases   ? s.phase
                          : s.level                        ? "LEVEL " + std::to_string(*s.level + 1)
                                                           : std::string();
    // A new, never saved item is in no list yet: it shows at the top.
    std::vector<std::string> shown(names.begin() + long(std::min(s.listScroll, names.size())), names.end());
    if (!current.empty() && std::find(names.begin(), names.end(), current) == names.end())
        shown.insert(shown.begin(), current);
    // The levels the last save's problems are about, marked in the list.
    std::vector<std::string> troubled;
    if (s.mode == EditorMode::Levels)
        if (EditorSession::LevelsDoc* levels = s.Levels())
            for (const AssetProblem& problem : s.lastProblems)
                if (!problem.warning && problem.file == s.folder().FileName(AssetKind::Levels, "Levels"))
                    if (const auto level = levels->draft.LevelAt(problem.pointer))
                        troubled.push_back("LEVEL " + std::to_string(*level + 1));
    for (size_t i = 0; i < shown.size() && i < rows; ++i) {
        const std::string name = shown[i];
        const bool problem = std::find(troubled.begin(), troubled.end(), name) != troubled.end();
        bool unsaved = false;
        if (s.mode == EditorMode::Formations) {
            // Only files already open can have changes: asking would open every file.
            unsaved = name == s.formation && s.CurrentFormation() && s.CurrentFormation()->Unsaved();
        } else if (s.mode == EditorMode::Phases) {
            unsaved = name == s.phase && s.CurrentPhase() && s.CurrentPhase()->Unsaved();
        }
        SceneObject& button = UiKit::Button(
            engine, screen, name + (unsaved ? " *" : "") + (problem ? "  (problem: see the list)" : ""), {L::MARGIN, y},
            {inner, L::ROW - 6.0f}, [this, name] { Open(name); }, name == current);
        // Known by its item's name whatever the label adds.
        button.name = "Button " + name;
        y += L::ROW;
    }
    if (names.size() > rows) {
        UiKit::Label(engine, screen,
                     "rows " + std::to_string(s.listScroll + 1) + "-" +
                         std::to_string(std::min(names.size(), s.listScroll + rows)) + " of " +
                         std::to_string(names.size()) + " (wheel to scroll)",
                     {L::MARGIN, y}, {inner - 260.0f, L::ROW}, 30.0f, UiKit::DIM_TEXT);
        UiKit::Button(engine, screen, "Up", {L::MARGIN + inner - 250.0f, y}, {120.0f, L::ROW - 6.0f}, [this] {
            _session->listScroll =
                _session->listScroll >= size_t(L::LIST_ROWS) ? _session->listScroll - L::LIST_ROWS : 0;
            Changed();
        });
        UiKit::Button(engine, screen, "Down", {L::MARGIN + inner - 120.0f, y}, {120.0f, L::ROW - 6.0f}, [this] {
            _session->listScroll += L::LIST_ROWS;
            Changed();
        });
    }
    if (s.mode == EditorMode::Levels) return;
    const float half = (inner - L::GAP) * 0.5f;
    const float bottom = L::CANVAS_HEIGHT - L::MARGIN - 2 * 80.0f - L::GAP;
    UiKit::Button(engine, screen, "New", {L::MARGIN, bottom}, {half, 80.0f}, [this] { AskName(DialogKind::New); });
    UiKit::Button(engine, screen, "Rename", {L::MARGIN + half + L::GAP, bottom}, {half, 80.0f},
                  [this] { AskName(DialogKind::Rename); });
    UiKit::Button(engine, screen, "Duplicate", {L::MARGIN, bottom + 80.0f + L::GAP}, {half, 80.0f},
                  [this] { AskName(DialogKind::Duplicate); });
    UiKit::Button(engine, screen, "Delete", {L::MARGIN + half + L::GAP, bottom + 80.0f + L::GAP}, {half, 80.0f},
                  [this] { AskName(DialogKind::Delete); });
}

void EditorScreen::BuildTools(Transform& screen, float width) {
    Engine& engine = gameObject().engine();
    EditorSession& s = *_session;
    SceneObject& panel =
        UiKit::Panel(engine, screen, {width - L::RIGHT_WIDTH, 0.0f}, {L::RIGHT_WIDTH, L::CANVAS_HEIGHT});
    Transform& p = panel.transform();
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p, Title(), {L::MARGIN, L::MARGIN}, {inner, 70.0f}, 36.0f).fontStyle = FontStyle::Bold;
    float y = 110.0f;
    switch (s.mode) {
        case EditorMode::Formations:
            if (s.CurrentFormation()) BuildFormationTools(p, y);
            break;
        case EditorMode::Phases:
            if (s.CurrentPhase()) BuildPhaseTools(p, y);
            break;
        case EditorMode::Levels:
            if (s.level) BuildLevelTools(p, y);
            break;
    }
    // What every item has: undo, redo, save, play.
    EditHistory* history = s.CurrentHistory();
    if (!history) return;
    const float quarter = (inner - 3 * L::GAP) / 4.0f;
    const char* labels[] = {"Undo", "Redo", "Save", "Play"};
    const EditorAction actions[] = {EditorAction::Undo, EditorAction::Redo, EditorAction::Save, EditorAction::Play};
    const bool enabled[] = {history->CanUndo(), history->CanRedo(), true, true};
    for (size_t i = 0; i < 4; ++i) {
        const EditorAction action = actions[i];
        UiKit::Button(
            engine, p, labels[i], {L::MARGIN + float(i) * (quarter + L::GAP), y}, {quarter, 80.0f},
            [this, action] { Act(action, 0); }, false, enabled[i]);
    }
    y += 80.0f + 2 * L::GAP;
    BuildProblems(p, y);
}

void EditorScreen::BuildFormationTools(Transform& p, float& y) {
    Engine& engine = gameObject().engine();
    EditorSession& s = *_session;
    EditorSession::FormationDoc* doc = s.CurrentFormation();
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p,
                 Counted(doc->draft.bubbles.size(), "bubble") + ", " +
                     Counted(doc->draft.sources.size(), "source bubble"),
                 {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 60.0f;
    // The palette: the colours the "same colour" aid offers now are pressable, the rest wait their turn.
    const std::vector<int> offered = doc->draft.ColorsAvailable();
    const float swatch = std::min(110.0f, (inner - 6 * L::GAP) / 7.0f);
    for (int i = 0; i < int(BUBBLE_COLOR_NAMES.size()); ++i) {
        const bool available = std::find(offered.begin(), offered.end(), i) != offered.end();
        const glm::vec2 at(L::MARGIN + float(i) * (swatch + L::GAP), y);
        SceneObject& sw = UiKit::Swatch(
            engine, p, s.PaletteColor(i).WithAlpha(available ? 1.0f : 0.25f), at, swatch,
            [this, i] { Act(EditorAction::Colour, '1' + i); }, i == s.colour);
        sw.name = "Swatch " + std::string(BUBBLE_COLOR_NAMES[size_t(i)]);
        // The files name a colour by its place in the set ("Blue"), the set draws it as it likes
        // ("Amber"): both, so the swatch and the file's word meet.
        const std::string identifier = std::to_string(i + 1) + " " + std::string(BUBBLE_COLOR_NAMES[size_t(i)]);
        const std::string drawn = s.PaletteName(i);
        UiKit::Label(engine, p, identifier, at + glm::vec2(-10.0f, swatch + 4.0f), {swatch + 20.0f, 36.0f}, 22.0f,
                     available ? UiKit::TEXT : UiKit::DIM_TEXT, TextAnchor::MiddleCenter);
        if (!drawn.empty()) {
            engine::Text& name =
                UiKit::Label(engine, p, drawn, at + glm::vec2(-10.0f, swatch + 36.0f), {swatch + 20.0f, 32.0f}, 20.0f,
                             UiKit::DIM_TEXT, TextAnchor::MiddleCenter);
            name.gameObject().name = "Palette " + identifier + " drawn " + drawn;
        }
    }
    y += swatch + 90.0f;
    const FormationTool tools[] = {FormationTool::Paint, FormationTool::Erase, FormationTool::Source,
                                   FormationTool::Star,  FormationTool::Fill,  FormationTool::Recolour,
                                   FormationTool::Select};
    const char* keys[] = {"B", "E", "O", "T", "F", "C", "M"};
    const float third = (inner - 2 * L::GAP) / 3.0f;
    for (size_t i = 0; i < std::size(tools); ++i) {
        const FormationTool tool = tools[i];
        UiKit::Button(
            engine, p, std::string(ToolName(tool)) + " (" + keys[i] + ")",
            {L::MARGIN + float(i % 3) * (third + L::GAP), y + float(i / 3) * (80.0f + L::GAP)}, {third, 80.0f},
            [this, tool] {
                _session->tool = tool;
                Changed();
            },
            s.tool == tool);
    }
    y += 3 * (80.0f + L::GAP) + L::GAP;
    const bool selected = !doc->draft.selection.empty();
    const std::pair<const char*, EditorAction> moves[] = {{"Mirror H", EditorAction::MirrorLeftRight},
                                                          {"Mirror V", EditorAction::MirrorUpDown},
                                                          {"Turn left", EditorAction::RotateLeft},
                                                          {"Turn right", EditorAction::RotateRight}};
    const float quarter = (inner - 3 * L::GAP) / 4.0f;
    for (size_t i = 0; i < std::size(moves); ++i) {
        const EditorAction action = moves[i].second;
        UiKit::Button(
            engine, p, moves[i].first, {L::MARGIN + float(i) * (quarter + L::GAP), y}, {quarter, 80.0f},
            [this, action] { Act(action, 0); }, false, selected);
    }
    y += 80.0f + 2 * L::GAP;
}

void EditorScreen::BuildPhaseTools(Transform& p, float& y) {
    Engine& engine = gameObject().engine();
    EditorSession& s = *_session;
    EditorSession::PhaseDoc* doc = s.CurrentPhase();
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p, Counted(doc->draft.placements.size(), "formation") + " placed; drag one to move it",
                 {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 60.0f;
    if (s.placement && *s.placement < doc->draft.placements.size()) {
        const auto& placement = doc->draft.placements[*s.placement];
        char where[64];
        std::snprintf(where, sizeof where, " at (%.2f, %.2f)", placement.Position().x, placement.Position().y);
        UiKit::Label(engine, p, (placement.formation ? *placement.formation : std::string("inline")) + where,
                     {L::MARGIN, y}, {inner - 260.0f, 70.0f}, 32.0f);
        UiKit::Button(engine, p, "Remove", {L::MARGIN + inner - 250.0f, y}, {250.0f, 70.0f},
                      [this] { Act(EditorAction::DeleteSelected, 0); });
        y += 80.0f;
    }
    UiKit::Label(engine, p, "Add a formation at the middle:", {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 56.0f;
    BuildPicker(p, y, s.folder().Formations(), 24, [this](const std::string& name) {
        if (auto* phase = _session->CurrentPhase()) {
            Run(PhaseEdits::AddPlacement(phase->draft, name, {0.0, 0.0}));
            _session->placement = phase->draft.placements.size() - 1;
        }
    });
}

void EditorScreen::BuildPicker(Transform& p, float& y, const std::vector<std::string>& names, size_t page,
                               const std::function<void(const std::string&)>& pick) {
    Engine& engine = gameObject().engine();
    EditorSession& s = *_session;
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    const float half = (inner - L::GAP) * 0.5f;
    // The last page is a full one, so a wheel turned too far still shows the end of the list.
    const size_t last = names.size() > page ? names.size() - page : 0;
    s.pickerScroll = std::min(s.pickerScroll, last);
    const size_t first = s.pickerScroll, end = std::min(names.size(), first + page);
    for (size_t i = first; i < end; ++i) {
        const size_t at = i - first;
        const std::string name = names[i];
        UiKit::Button(engine, p, "+ " + name, {L::MARGIN + float(at % 2) * (half + L::GAP), y + float(at / 2) * 58.0f},
                      {half, 52.0f}, [pick, name] { pick(name); });
    }
    y += float((end - first + 1) / 2) * 58.0f;
    if (names.size() > page) {
        UiKit::Label(engine, p,
                     std::to_string(first + 1) + "-" + std::to_string(end) + " of " + std::to_string(names.size()) +
                         " (wheel to scroll)",
                     {L::MARGIN, y}, {inner - 2 * 150.0f - L::GAP, 52.0f}, 26.0f, UiKit::DIM_TEXT);
        UiKit::Button(
            engine, p, "Earlier", {L::MARGIN + inner - 2 * 150.0f - L::GAP, y}, {150.0f, 52.0f},
            [this, page] {
                _session->pickerScroll = _session->pickerScroll > page ? _session->pickerScroll - page : 0;
                Changed();
            },
            false, first > 0);
        UiKit::Button(
            engine, p, "Later", {L::MARGIN + inner - 150.0f, y}, {150.0f, 52.0f},
            [this, page] {
                _session->pickerScroll += page;
                Changed();
            },
            false, end < names.size());
        y += 58.0f;
    }
    y += L::GAP;
}

void EditorScreen::BuildLevelTools(Transform& p, float& y) {
    Engine& engine = gameObject().engine();
    EditorSession& s = *_session;
    EditorSession::LevelsDoc* doc = s.Levels();
    if (!doc || *s.level >= doc->draft.LevelCount()) return;
    const size_t level = *s.level;
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    const uint32_t shots = doc->draft.Shots(level);
    UiKit::Label(engine, p, "Shots: " + std::to_string(shots), {L::MARGIN, y}, {300.0f, 70.0f}, 36.0f);
    const std::pair<const char*, int> steps[] = {{"-5", -5}, {"-1", -1}, {"+1", 1}, {"+5", 5}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const int step = steps[i].second;
        UiKit::Button(engine, p, steps[i].first, {L::MARGIN + 320.0f + float(i) * 120.0f, y}, {110.0f, 70.0f},
                      [this, level, shots, step] {
                          if (auto* levels = _session->Levels())
                              Run(LevelEdits::SetShots(levels->draft, level, uint32_t(std::max(1, int(shots) + step))));
                      });
    }
    y += 90.0f;
    const std::vector<std::string> phases = doc->draft.Phases(level);
    UiKit::Label(engine, p, "Phases, played from the first:", {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 56.0f;
    for (size_t i = 0; i < phases.size(); ++i) {
        UiKit::Label(engine, p, std::to_string(i + 1) + ". " + phases[i], {L::MARGIN, y}, {inner - 380.0f, 58.0f},
                     32.0f);
        UiKit::Button(
            engine, p, "Up", {L::MARGIN + inner - 370.0f, y}, {120.0f, 54.0f},
            [this, level, i] {
                if (auto* levels = _session->Levels()) Run(LevelEdits::MovePhase(levels->draft, level, i, i - 1));
            },
            false, i > 0);
        UiKit::Button(
            engine, p, "Down", {L::MARGIN + inner - 245.0f, y}, {120.0f, 54.0f},
            [this, level, i] {
                if (auto* levels = _session->Levels()) Run(LevelEdits::MovePhase(levels->draft, level, i, i + 1));
            },
            false, i + 1 < phases.size());
        UiKit::Button(
            engine, p, "Remove", {L::MARGIN + inner - 120.0f, y}, {120.0f, 54.0f},
            [this, level, phases, i] {
                std::vector<std::string> rest = phases;
                rest.erase(rest.begin() + long(i));
                if (auto* levels = _session->Levels()) Run(LevelEdits::SetPhases(levels->draft, level, rest));
            },
            false, phases.size() > 1);
        y += 62.0f;
    }
    y += L::GAP;
    UiKit::Label(engine, p, "Add a phase after them:", {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 56.0f;
    BuildPicker(p, y, s.folder().Phases(), 16, [this, level, phases](const std::string& name) {
        std::vector<std::string> more = phases;
        more.push_back(name);
        if (auto* levels = _session->Levels()) Run(LevelEdits::SetPhases(levels->draft, level, more));
    });
    // The playtest tool's figures of the level, read when asked for (they may be rewritten meanwhile).
    if (s.figuresShown != level) {
        UiKit::Button(engine, p, "Difficulty figures", {L::MARGIN, y}, {inner, 64.0f}, [this, level] {
            _session->figuresShown = level;
            Changed();
        });
        y += 76.0f;
    } else {
        for (const std::string& line : DifficultyFigures::Describe(s.folder().path(), level + 1)) {
            UiKit::Label(engine, p, line, {L::MARGIN, y}, {inner, 44.0f}, 28.0f, UiKit::DIM_TEXT);
            y += 46.0f;
        }
        y += L::GAP;
    }
}

void EditorScreen::BuildProblems(Transform& p, float y) {
    Engine& engine = gameObject().engine();
    const std::vector<AssetProblem>& problems = _session->lastProblems;
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p,
                 problems.empty() ? "No problems found by the last save" : "Problems found by the last save:",
                 {L::MARGIN, y}, {inner, 50.0f}, 30.0f, problems.empty() ? UiKit::GOOD : UiKit::DIM_TEXT);
    y += 56.0f;
    // Each on two lines: the file in the folder and the JSON path, then what is wrong.
    const std::string folder = _session->folder().path() + "/";
    for (const AssetProblem& problem : problems) {
        if (y > L::CANVAS_HEIGHT - 110.0f) break;
        std::string file = problem.file;
        if (file.rfind(folder, 0) == 0) file = file.substr(folder.size());
        const std::string where = (problem.warning ? "warning: " : "") + file +
                                  (problem.pointer.empty() ? std::string() : " " + problem.pointer);
        const std::string text = where + "\n" + Wrapped(problem.message, PROBLEM_LINE);
        const float height = 36.0f * float(1 + std::count(text.begin(), text.end(), '\n'));
        UiKit::Label(engine, p, text, {L::MARGIN, y}, {inner, height}, 26.0f,
                     problem.warning ? UiKit::WARNING : UiKit::PROBLEM);
        y += height + 10.0f;
    }
}

void EditorScreen::BuildDialog(Transform& screen, float width) {
    Engine& engine = gameObject().engine();
    const glm::vec2 size(1400.0f, 420.0f);
    const glm::vec2 at((width - size.x) * 0.5f, (L::CANVAS_HEIGHT - size.y) * 0.5f);
    SceneObject& panel = UiKit::Panel(engine, screen, at, size, Color::FromHex(0x0b1026, 0.98f));
    panel.name = "Question";
    UiKit::Label(engine, panel.transform(), _dialog.prompt, {40.0f, 30.0f}, {size.x - 80.0f, 70.0f}, 38.0f);
    if (_dialog.kind != DialogKind::Delete) {
        UiKit::Panel(engine, panel.transform(), {40.0f, 120.0f}, {size.x - 80.0f, 90.0f}, Color::FromHex(0x26345c));
        UiKit::Label(engine, panel.transform(), _dialog.text + "_", {60.0f, 120.0f}, {size.x - 120.0f, 90.0f}, 42.0f);
        UiKit::Label(engine, panel.transform(), "a-z, 0-9, _ and / for a subfolder; Enter to confirm, Esc to cancel",
                     {40.0f, 220.0f}, {size.x - 80.0f, 50.0f}, 28.0f, UiKit::DIM_TEXT);
    }
    UiKit::Button(engine, panel.transform(), _dialog.kind == DialogKind::Delete ? "Delete" : "OK",
                  {size.x - 600.0f, size.y - 120.0f}, {260.0f, 80.0f}, [this] { Answer(true); });
    UiKit::Button(engine, panel.transform(), "Cancel", {size.x - 300.0f, size.y - 120.0f}, {260.0f, 80.0f},
                  [this] { Answer(false); });
}
