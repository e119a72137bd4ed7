/*
 * Turns JSON values into the single lines of text the drafts write, and reads a file's text to
 * learn which spacing it already uses. Inline and Field call each other, so a nested value keeps
 * one style at every depth. The overloads without a style use the default one, which is padded.
 */
#include "editing/JsonLayout.h"

#include <cmath>

JsonLayout::Style JsonLayout::Style::Of(std::string_view text) {
    Style style;
    // Compact needs an object opened tight and none opened with a space, so mixed or empty text
    // counts as padded.
    style.padded = text.find("{\"") == std::string_view::npos || text.find("{ \"") != std::string_view::npos;
    constexpr std::string_view source = "\"source\": {";
    const size_t at = text.find(source);
    // Judged by the first source alone; text that ends right at the brace counts as not on one
    // line.
    style.sourceOnOneLine = at != std::string_view::npos && at + source.size() < text.size() &&
                            text[at + source.size()] != '\n' && text[at + source.size()] != '\r';
    return style;
}

std::string JsonLayout::Inline(const nlohmann::ordered_json& value, Style style) {
    const std::string open = style.padded ? "{ " : "{";
    const std::string close = style.padded ? " }" : "}";
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string text = open;
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) text += ", ";
            first = false;
            text += Field(key, item, style);
        }
        return text + close;
    }
    if (value.is_array()) {
        if (value.empty()) return "[]";
        bool nested = false;
        // One object or list among the items is enough to pad the brackets.
        for (const auto& item : value) nested = nested || item.is_structured();
        const bool padded = nested && style.padded;
        std::string text = padded ? "[ " : "[";
        bool first = true;
        for (const auto& item : value) {
            if (!first) text += ", ";
            first = false;
            text += Inline(item, style);
        }
        return text + (padded ? " ]" : "]");
    }
    return value.dump();
}

std::string JsonLayout::Field(const std::string& key, const nlohmann::ordered_json& value, Style style) {
    return nlohmann::ordered_json(key).dump() + ": " + Inline(value, style);
}

std::string JsonLayout::Inline(const nlohmann::ordered_json& value) { return Inline(value, Style{}); }

std::string JsonLayout::Field(const std::string& key, const nlohmann::ordered_json& value) {
    return Field(key, value, Style{});
}

double JsonLayout::Rounded(double value) {
    const double rounded = std::round(value * 10000.0) / 10000.0;
    // -0.00004 rounds to -0.0, which compares equal to 0.0 and so takes the first branch.
    return rounded == 0.0 ? 0.0 : rounded;  // never "-0.0"
}
