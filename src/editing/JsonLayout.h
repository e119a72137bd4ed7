#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

/// How the asset files are laid out, so what the editor writes reads like the shipped files and a
/// review diff shows only what changed: the drafts decide which values go on lines of their own,
/// and each of those lines is one value written inline.
class JsonLayout {
public:
    JsonLayout() = delete;

    /// The two ways the shipped files write a line. Padded: `{ "q": -3, "r": 3, "color": "Blue" }`,
    /// `[ { "x": 0.0 } ]`; compact: `{"q": -3, "r": 3, "color": "Blue"}`, `[{"x": 0.0}]`. A file
    /// keeps its own, so saving it changes only the lines that changed.
    struct Style {
        bool padded = true;
        /// A formation's source written on the line of its field rather than one part a line.
        bool sourceOnOneLine = false;

        /// The style a file's text is written in: compact when its objects open without a space,
        /// padded otherwise (and for a new file).
        static Style Of(std::string_view text);
        friend bool operator==(const Style&, const Style&) = default;
    };

    /// One line: objects and lists of objects or lists as the style says, a list of plain values
    /// always `["Red", "Blue"]`, `{}` and `[]` when empty. Numbers as the JSON library writes them:
    /// whole numbers plain, the others as the shortest text that reads back the same, with ".0" on a
    /// whole float ("0.0").
    static std::string Inline(const nlohmann::ordered_json& value, Style style);
    static std::string Inline(const nlohmann::ordered_json& value);

    /// `"key": ` and the value inline.
    static std::string Field(const std::string& key, const nlohmann::ordered_json& value, Style style);
    static std::string Field(const std::string& key, const nlohmann::ordered_json& value);

    /// A number kept to 0.0001, the precision the shipped files write positions in, so a position
    /// from a mouse reads 4.398 rather than 4.39799976348877.
    static double Rounded(double value);
};
