/*
 * Completes templates under edit and works out which table entries a bubble's picker may offer.
 * The Validate overloads write only where a reference is empty, a component is absent or an
 * identifier is unset, so a designer's own choice survives. SameColor serves both halves: it
 * detects the unset identifier and removes duplicates when ColorsAvailable counts a formation's
 * colours.
 */
#include "editor/TemplateChecks.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleColorPicker.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/Extensions.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/BubbleEffects.h"
#include "presentation/BubbleLiquid.h"
#include "presentation/BubbleSplatter.h"
#include "presentation/MusicManager.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"

// Compares the squared distance over all four channels, alpha included, with a limit near 1e-10,
// so colours about 0.00001 apart already differ. One 8-bit step in a single channel, 1/255,
// squares to about 0.000015 and is far outside it.
bool TemplateChecks::SameColor(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

void TemplateChecks::Validate(Bubble& bubble) {
    Extensions::GetOrAddComponent<BubbleColorPicker>(bubble.gameObject());
    Extensions::GetOrAddComponent<BubbleEffects>(bubble.gameObject());
}

void TemplateChecks::Validate(BubbleColorPicker& picker) {
    // Clear stands for "unset", so a picker cannot keep a clear identifier through this check.
    if (SameColor(picker.colorID, engine::Color::Clear())) picker.colorID = BubbleColorPicker::Colors[0].second;
}

void TemplateChecks::Validate(BubbleEffects& effects) {
    Extensions::GetOrAddComponent<Bubble>(effects.gameObject());
    engine::Animator& ownAnimator = Extensions::GetOrAddComponent<engine::Animator>(effects.gameObject());
    if (!effects.animator) effects.animator = ownAnimator;
    engine::Transform& transform = effects.transform();
    // The child count is tested first because an object without children has no child 0; the
    // container then stays empty.
    if (!effects.container && transform.childCount() > 0) effects.container = transform.GetChild(0)->gameObject();
}

void TemplateChecks::Validate(BubbleLiquid& liquid) {
    if (!liquid.parentBubble) liquid.parentBubble = liquid.GetComponentInParent<Bubble>();
    if (!liquid.meshRenderer) liquid.meshRenderer = liquid.GetComponent<engine::MeshRenderer>();
}

void TemplateChecks::Validate(BubbleSplatter& splatter) {
    if (!splatter.spriteRenderer)
        splatter.spriteRenderer = splatter.GetComponentInChildren<engine::SpriteRenderer>(true);
}

void TemplateChecks::Validate(MusicManager& music) {
    if (!music.music) music.music = music.GetComponent<engine::AudioSource>();
}

void TemplateChecks::Validate(BubbleShooter& shooter) {
    if (!shooter.bubbleMagazine) shooter.bubbleMagazine = shooter.GetComponentInChildren<BubbleMagazine>(true);
}

std::vector<std::pair<std::string_view, engine::Color>> TemplateChecks::ColorsAvailable(
    const BubbleColorPicker& picker) {
    const auto& table = BubbleColorPicker::Colors;
    const BubbleFormation* formation = picker.GetComponentInParent<BubbleFormation>();
    if (!formation) return {};
    std::vector<engine::Color> used;
    for (const Bubble* bubble : formation->RemainingBubbles()) {
        const engine::Color id = bubble->StartingColorID();
        if (std::none_of(used.begin(), used.end(), [&](const engine::Color& c) { return SameColor(c, id); }))
            used.push_back(id);
    }
    // Only the number of distinct identifiers sets the length: 3 in use give the table's first 4
    // entries. The minimum keeps the range inside the table once every entry is used.
    const size_t count = std::min(used.size() + 1, table.size());
    return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(count)};
}
