/*
 * Shows one window onto a long list of names and turns presses into calls of `pick`. The scroll
 * position lives in the session, so it outlasts a rebuild of the panel and is shared by every
 * picker on that session. Build brings it into range, and the two page buttons just move it and
 * call Changed.
 */
#include "designer/ItemPicker.h"

#include <algorithm>

#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

void ItemPicker::Build(Engine& engine, Transform& p, float& y, const std::vector<std::string>& names, size_t page,
                       const std::function<void(const std::string&)>& pick) {
    EditorSession& s = _session;
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    const float half = (inner - L::GAP) * 0.5f;
    // The last page is a full one, so a wheel turned too far still shows the end of the list.
    const size_t last = names.size() > page ? names.size() - page : 0;
    // Later may step too far and this settles it: with 20 names and a page of 16, 0 + 16 becomes 4
    // and names 5-20 show.
    s.pickerScroll = std::min(s.pickerScroll, last);
    const size_t first = s.pickerScroll, end = std::min(names.size(), first + page);
    for (size_t i = first; i < end; ++i) {
        const size_t at = i - first;
        const std::string name = names[i];
        UiKit::Button(engine, p, "+ " + name, {L::MARGIN + float(at % 2) * (half + L::GAP), y + float(at / 2) * 58.0f},
                      {half, 52.0f}, [pick, name] { pick(name); });
    }
    // Rounds up, so an odd last button still gets its row: 15 names take 8 rows, 464 units.
    y += float((end - first + 1) / 2) * 58.0f;
    if (names.size() > page) {
        UiKit::Label(engine, p,
                     std::to_string(first + 1) + "-" + std::to_string(end) + " of " + std::to_string(names.size()) +
                         " (wheel to scroll)",
                     {L::MARGIN, y}, {inner - 2 * 150.0f - L::GAP, 52.0f}, 26.0f, UiKit::DIM_TEXT);
        UiKit::Button(
            engine, p, "Earlier", {L::MARGIN + inner - 2 * 150.0f - L::GAP, y}, {150.0f, 52.0f},
            [this, page] {
                // The scroll is unsigned, so a step past the start must stop at 0 rather than
                // wrap.
                _session.pickerScroll = _session.pickerScroll > page ? _session.pickerScroll - page : 0;
                _host.Changed();
            },
            false, first > 0);
        UiKit::Button(
            engine, p, "Later", {L::MARGIN + inner - 150.0f, y}, {150.0f, 52.0f},
            [this, page] {
                _session.pickerScroll += page;
                _host.Changed();
            },
            false, end < names.size());
        y += 58.0f;
    }
    y += L::GAP;
}
