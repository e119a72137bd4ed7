#include "editing/JsonLayout.h"

#include <cmath>

std::string JsonLayout::Inline(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string text = "{ ";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) text += ", ";
            first = false;
            text += Field(key, item);
        }
        return text + " }";
    }
    if (value.is_array()) {
        if (value.empty()) return "[]";
        bool nested = false;
        for (const auto& item : value) nested = nested || item.is_structured();
        std::string text = nested ? "[ " : "[";
        bool first = true;
        for (const auto& item : value) {
            if (!first) text += ", ";
            first = false;
            text += Inline(item);
        }
        return text + (nested ? " ]" : "]");
    }
    return value.dump();
}

std::string JsonLayout::Field(const std::string& key, const nlohmann::ordered_json& value) {
    return nlohmann::ordered_json(key).dump() + ": " + Inline(value);
}

double JsonLayout::Rounded(double value) {
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded;  // never "-0.0"
}
