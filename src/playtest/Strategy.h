#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace playtest {

/// How the bot picks its aim for each shot.
/// - Strong: the best aim a quarter-degree scan finds: onto a source, else a bubble of the loaded
///   colour, else anything it sticks to; ties go to the straightest shot.
/// - Casual: a random aim among those whose line ends on a bubble of the loaded colour (any
///   bubble or source when none does, as a player who sees no match shoots somewhere).
/// - Noisy: the strong aim turned by a random error of up to `noiseDegrees` either way.
/// - Random: any aim upward, 10 to 170 degrees.
struct Strategy {
    enum class Kind { Strong, Casual, Noisy, Random };
    static constexpr float DefaultNoiseDegrees = 0.5f;
    /// The largest error a noisy bot takes: past it the strong aim means nothing.
    static constexpr float MaxNoiseDegrees = 45.0f;

    Kind kind = Kind::Strong;
    float noiseDegrees = DefaultNoiseDegrees;

    /// "strong", "casual", "random", "noisy" (0.5 degrees) or "noisy:DEGREES". Nothing for any
    /// other text, with the reason in `error`.
    static std::optional<Strategy> Parse(std::string_view text, std::string* error = nullptr);
    /// The name Parse reads back: "noisy:0.5" for a noisy one.
    std::string Name() const;

    friend bool operator==(const Strategy&, const Strategy&) = default;
};

}  // namespace playtest
