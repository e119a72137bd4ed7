#include "bubbles/BubbleColorPicker.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "platform/core/Engine.h"

namespace {

bool SameColor(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

}  // namespace

void BubbleColorPicker::Awake() {
    // Templates never wake, so they keep their picker; a live bubble needs it only while the level
    // is coloured, in the frame it was spawned.
    engine::Destroy(*this);
}

void BubbleColorPicker::OnValidate() {
    if (SameColor(colorID, engine::Color::Clear())) colorID = Colors[0].second;
}

std::vector<std::pair<std::string_view, engine::Color>> BubbleColorPicker::ColorsAvailable() const {
    const BubbleFormation* formation = GetComponentInParent<BubbleFormation>();
    if (!formation) return {};
    std::vector<engine::Color> used;
    for (const Bubble* bubble : formation->RemainingBubbles()) {
        const engine::Color id = bubble->StartingColorID();
        if (std::none_of(used.begin(), used.end(), [&](const engine::Color& c) { return SameColor(c, id); }))
            used.push_back(id);
    }
    const size_t count = std::min(used.size() + 1, Colors.size());
    return {Colors.begin(), Colors.begin() + static_cast<std::ptrdiff_t>(count)};
}
