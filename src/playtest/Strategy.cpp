/*
 * Converts strategies to and from their text names. Parse accepts the fixed words or a noisy form
 * with its own error in degrees, and Name writes text that Parse reads back to the same kind and,
 * for a noisy bot, the same error.
 */
#include "playtest/Strategy.h"

#include <charconv>
#include <cmath>

namespace playtest {

std::optional<Strategy> Strategy::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Strategy> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Kinds that ignore the noise still get the default, because operator== compares it too and a
    // different value would make two strong strategies unequal.
    if (text == "strong") return Strategy{Kind::Strong, DefaultNoiseDegrees};
    if (text == "casual") return Strategy{Kind::Casual, DefaultNoiseDegrees};
    if (text == "random") return Strategy{Kind::Random, DefaultNoiseDegrees};
    if (text == "noisy") return Strategy{Kind::Noisy, DefaultNoiseDegrees};
    constexpr std::string_view noisy = "noisy:";
    if (text.substr(0, noisy.size()) == noisy) {
        const std::string_view number = text.substr(noisy.size());
        float degrees = 0.0f;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), degrees);
        // from_chars stops at the first character it cannot use, so "0.5x" is caught by the end
        // check. It also accepts "inf" and "nan", hence the finite check; a NaN would slip through
        // both range comparisons.
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !std::isfinite(degrees) ||
            degrees < 0.0f || degrees > MaxNoiseDegrees)
            return fail("'" + std::string(text) +
                        "': the aim error after 'noisy:' must be a number of degrees from 0 to " +
                        std::to_string(static_cast<int>(MaxNoiseDegrees)) + " (as in noisy:0.5)");
        return Strategy{Kind::Noisy, degrees};
    }
    return fail("'" + std::string(text) + "' is no strategy: expected strong, casual, noisy, noisy:DEGREES or random");
}

std::string Strategy::Name() const {
    switch (kind) {
        case Kind::Strong: return "strong";
        case Kind::Casual: return "casual";
        case Kind::Random: return "random";
        case Kind::Noisy: {
            // The shortest text that reads back to the same number.
            char buffer[32];
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, noiseDegrees);
            // to_chars writes no terminating zero, so the text's length comes from `end`. A plain
            // "noisy" is therefore named "noisy:0.5".
            return "noisy:" + std::string(buffer, ec == std::errc() ? end : buffer);
        }
    }
    return "strong";
}

}  // namespace playtest
