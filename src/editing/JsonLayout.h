#pragma once
#include <nlohmann/json.hpp>
#include <string>

/// How the asset files are laid out, so what the editor writes reads like the shipped files and a
/// review diff shows only what changed: the drafts decide which values go on lines of their own,
/// and each of those lines is one value written inline.
class JsonLayout {
public:
    JsonLayout() = delete;

    /// One line: `{ "q": -3, "r": 3, "color": "Blue" }`, `["Red", "Blue"]`, `[ { "x": 0.0 } ]`
    /// (a list of objects or lists gets spaces inside its brackets, a list of plain values none),
    /// `{}` and `[]` when empty. Numbers as the JSON library writes them: whole numbers plain, the
    /// others as the shortest text that reads back the same, with ".0" on a whole float ("0.0").
    static std::string Inline(const nlohmann::ordered_json& value);

    /// `"key": ` and the value inline.
    static std::string Field(const std::string& key, const nlohmann::ordered_json& value);

    /// A number kept to 0.0001, the precision the shipped files write positions in, so a position
    /// from a mouse reads 4.398 rather than 4.39799976348877.
    static double Rounded(double value);
};
