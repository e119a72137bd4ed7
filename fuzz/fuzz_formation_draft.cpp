// One formation file read by the editor and written back: whatever the game reads, the editor
// reads too, and what the editor writes the game reads as the same formation.
#include <string>
#include <string_view>
#include <vector>

#include "AssetFuzzing.h"
#include "editing/FormationDraft.h"

namespace {

// The files form a chain by name: the level lists phase fuzz, which places formation fuzz, the
// file each input supplies. Without both links the formation would not be reached through the
// phases.
struct FormationDraftFuzzing : AssetFuzzing {
    FormationDraftFuzzing() : AssetFuzzing("formation-draft", "formations/fuzz.json") {
        for (const char* part : {"config", "bubbles"}) folder().CopyFromSource(std::string("assets/") + part, part);
        folder().Write("phases/fuzz.json", R"({ "formations": [ { "formation": "fuzz" } ] })");
        folder().Write("levels/Levels.json", R"({ "initialLevels": [ { "phasesPrefabs": ["fuzz"] } ] })");
    }
};

// Returns a pointer into the result, valid only while that result lives, or null unless the phase
// exists and holds exactly one formation.
const FormationAsset* Placed(const AssetFuzzing::Result& result) {
    const auto phase = result.assets.phases.find("fuzz");
    if (phase == result.assets.phases.end() || phase->second.formations.size() != 1) return nullptr;
    return &phase->second.formations[0].formation;
}

// Compares with the fields' own operators and adds no tolerance. Order matters: the same two
// bubbles swapped count as a difference. Sizes are compared first so one index fits both lists.
bool Same(const FormationAsset& a, const FormationAsset& b) {
    if (a.bubbles.size() != b.bubbles.size() || a.source.bubbles.size() != b.source.bubbles.size()) return false;
    for (size_t i = 0; i < a.bubbles.size(); ++i) {
        if (a.bubbles[i].position != b.bubbles[i].position || a.bubbles[i].colorIndex != b.bubbles[i].colorIndex)
            return false;
    }
    for (size_t i = 0; i < a.source.bubbles.size(); ++i) {
        if (a.source.bubbles[i].offset != b.source.bubbles[i].offset ||
            a.source.bubbles[i].radius != b.source.bubbles[i].radius)
            return false;
    }
    return a.source.position == b.source.position && a.source.star.offset == b.source.star.offset &&
           a.source.star.size == b.source.star.size && a.body.type == b.body.type &&
           a.body.angularDamping == b.body.angularDamping;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FormationDraftFuzzing fuzzing;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<AssetProblem> problems;
    // The editor reads and writes every input, even one the game goes on to refuse, so a crash on
    // damaged text shows up too. Its problems are judged only once the game has accepted the file.
    const FormationDraft draft = FormationDraft::FromJson(text, "fuzz", "fuzz.json", problems);
    const std::string written = draft.ToJson();
    const AssetFuzzing::Result read = fuzzing.Load(data, size);
    if (!read.fileClean) return 0;
    // The conditional keeps problems[0] from being read when the vector is empty.
    FuzzCheck(problems.empty(), "the editor cannot read a formation the game reads: " +
                                    (problems.empty() ? std::string() : problems[0].ToString()));
    // The editor's text goes through the same loader as the input. Both results stay alive to the
    // end, since the pointers taken next refer into them.
    const AssetFuzzing::Result again = fuzzing.Load(reinterpret_cast<const uint8_t*>(written.data()), written.size());
    FuzzCheck(again.fileClean, "the game refuses the formation the editor wrote:\n" + written);
    const FormationAsset* before = Placed(read);
    const FormationAsset* after = Placed(again);
    // The null tests come first, so Same is reached only with two placed formations.
    FuzzCheck(before && after && Same(*before, *after), "the editor wrote another formation:\n" + written);
    std::vector<AssetProblem> rereading;
    // Stricter than Same: reading the written text and writing it again must give identical bytes,
    // which also covers anything in the layout that Same does not compare.
    FuzzCheck(FormationDraft::FromJson(written, "fuzz", "fuzz.json", rereading).ToJson() == written,
              "the editor's layout does not come back as written:\n" + written);
    return 0;
}
