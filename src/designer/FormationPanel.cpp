/*
 * Lays out the right panel's controls for the open formation from top to bottom: counts, palette,
 * tools, then moves. `y` is the running height: each block draws at it and then advances it, so
 * the caller can continue below. Highlights are fixed when the panel is built, so a press changes
 * the session or calls the host, and the panel must be built again to show it.
 */
#include "designer/FormationPanel.h"

#include <algorithm>

#include "data/BubbleColorNames.h"
#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

namespace {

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

}  // namespace

// Requires a formation that is open in formation mode, because the document is used without a null
// check.
void FormationPanel::Build(Engine& engine, Transform& p, float& y) {
    EditorSession& s = _session;
    EditorSession::FormationDoc* doc = s.CurrentFormation();
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p,
                 UiKit::Counted(doc->draft.bubbles.size(), "bubble") + ", " +
                     UiKit::Counted(doc->draft.sources.size(), "source bubble"),
                 {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 60.0f;
    // The palette: the colours the "same colour" aid offers now are pressable, the rest wait their turn.
    const std::vector<int> offered = doc->draft.ColorsAvailable();
    // Seven swatches and the six gaps between them fill the inner width, with 110 as the largest
    // size.
    const float swatch = std::min(110.0f, (inner - 6 * L::GAP) / 7.0f);
    for (int i = 0; i < int(BUBBLE_COLOR_NAMES.size()); ++i) {
        const bool available = std::find(offered.begin(), offered.end(), i) != offered.end();
        const glm::vec2 at(L::MARGIN + float(i) * (swatch + L::GAP), y);
        // The colour is passed as the character of its number key: i = 2 sends '3', so a click and
        // a key carry the same value.
        SceneObject& sw = UiKit::Swatch(
            engine, p, s.PaletteColor(i).WithAlpha(available ? 1.0f : 0.25f), at, swatch,
            [this, i] { _host.Act(EditorAction::Colour, '1' + i); }, i == s.colour);
        sw.name = "Swatch " + std::string(BUBBLE_COLOR_NAMES[size_t(i)]);
        // The files name a colour by its place in the set ("Blue"), the set draws it as it likes
        // ("Amber"): both, so the swatch and the file's word meet.
        const std::string identifier = std::to_string(i + 1) + " " + std::string(BUBBLE_COLOR_NAMES[size_t(i)]);
        const std::string drawn = s.PaletteName(i);
        UiKit::Label(engine, p, identifier, at + glm::vec2(-10.0f, swatch + 4.0f), {swatch + 20.0f, 36.0f}, 22.0f,
                     available ? UiKit::TEXT : UiKit::DIM_TEXT, TextAnchor::MiddleCenter);
        // Empty when the folder's set gave no names; the swatch then has only its identifier
        // label.
        if (!drawn.empty()) {
            engine::Text& name =
                UiKit::Label(engine, p, drawn, at + glm::vec2(-10.0f, swatch + 36.0f), {swatch + 20.0f, 32.0f}, 20.0f,
                             UiKit::DIM_TEXT, TextAnchor::MiddleCenter);
            name.gameObject().name = "Palette " + identifier + " drawn " + drawn;
        }
    }
    // The lower label ends 68 below the swatch (36 + 32), which leaves 22 before the tools.
    y += swatch + 90.0f;
    const FormationTool tools[] = {FormationTool::Paint, FormationTool::Erase, FormationTool::Source,
                                   FormationTool::Star,  FormationTool::Fill,  FormationTool::Recolour,
                                   FormationTool::Select};
    // Matched to `tools` by index, so both arrays must keep the same order and length.
    const char* keys[] = {"B", "E", "O", "T", "F", "C", "M"};
    const float third = (inner - 2 * L::GAP) / 3.0f;
    for (size_t i = 0; i < std::size(tools); ++i) {
        // Copied per button, because the callback runs long after the loop and needs its own tool.
        const FormationTool tool = tools[i];
        UiKit::Button(
            engine, p, std::string(ToolName(tool)) + " (" + keys[i] + ")",
            {L::MARGIN + float(i % 3) * (third + L::GAP), y + float(i / 3) * (80.0f + L::GAP)}, {third, 80.0f},
            [this, tool] {
                _session.tool = tool;
                // Without this the old tool would stay highlighted, as nothing else here asks for
                // a redraw.
                _host.Changed();
            },
            s.tool == tool);
    }
    // Seven tools in columns of three take three rows: Select, at i = 6, stands alone in row 2,
    // column 0. An eighth and ninth would still fit.
    y += 3 * (80.0f + L::GAP) + L::GAP;
    const bool selected = !doc->draft.selection.empty();
    const std::pair<const char*, EditorAction> moves[] = {{"Mirror H", EditorAction::MirrorLeftRight},
                                                          {"Mirror V", EditorAction::MirrorUpDown},
                                                          {"Turn left", EditorAction::RotateLeft},
                                                          {"Turn right", EditorAction::RotateRight}};
    // Four buttons share the width with three gaps between them.
    const float quarter = (inner - 3 * L::GAP) / 4.0f;
    for (size_t i = 0; i < std::size(moves); ++i) {
        const EditorAction action = moves[i].second;
        // A move is a single action and not a lasting choice, so it is never marked as current the
        // way a tool is; the last argument tells whether anything is selected.
        UiKit::Button(
            engine, p, moves[i].first, {L::MARGIN + float(i) * (quarter + L::GAP), y}, {quarter, 80.0f},
            [this, action] { _host.Act(action, 0); }, false, selected);
    }
    y += 80.0f + 2 * L::GAP;
}
