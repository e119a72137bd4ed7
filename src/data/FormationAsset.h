#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

/// One formation as formations/<name>.json (or an inline one in a phase) gives it, in the
/// formation's own frame; lattice coordinates are already turned into x, y. The defaults are the
/// file's.
struct FormationAsset {
    /// The file's name relative to formations/ without ".json" ("caves/ring"); an inline formation
    /// is "<phase>#<index of its placement>".
    std::string name;

    /// A standard bubble (radius 0.5).
    struct Bubble {
        glm::vec2 position{0.0f, 0.0f};
        int colorIndex = 0;  // into BUBBLE_COLOR_NAMES
    };
    std::vector<Bubble> bubbles;

    struct SourceBubble {
        glm::vec2 offset{0.0f, 0.0f};  // from the source's position
        float radius = 1.0f;
    };
    struct Star {
        glm::vec2 offset{0.0f, 0.0f};  // from the source's position
        float size = 1.4f;             // width in world units
    };
    struct Source {
        glm::vec2 position{0.0f, 0.0f};
        std::vector<SourceBubble> bubbles;  // at least one
        Star star;
    } source;

    /// Pinned: turns a little about its origin when hit and settles back; Fixed: never turns.
    enum class BodyType { Pinned, Fixed };
    struct Body {
        BodyType type = BodyType::Pinned;
        float angularDamping = 4.0f;
    } body;
};
