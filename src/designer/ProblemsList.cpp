#include "designer/ProblemsList.h"

#include <algorithm>

#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

namespace {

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

}  // namespace

void ProblemsList::Build(Engine& engine, Transform& p, float y) {
    const std::vector<AssetProblem>& problems = _session.lastProblems;
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p,
                 problems.empty() ? "No problems found by the last save" : "Problems found by the last save:",
                 {L::MARGIN, y}, {inner, 50.0f}, 30.0f, problems.empty() ? UiKit::GOOD : UiKit::DIM_TEXT);
    y += 56.0f;
    // Each on two lines: the file in the folder and the JSON path, then what is wrong.
    const std::string folder = _session.folder().path() + "/";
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
