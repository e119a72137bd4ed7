#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"
#include "platform/ui/Text.h"

/// The editor's panels are built of a few pieces, each placed by its top-left corner in canvas
/// units from the top-left of its parent (y down), as panels are read.
class UiKit {
public:
    UiKit() = delete;

    static constexpr engine::Color PANEL = engine::Color::FromHex(0x141c33, 0.94f);
    static constexpr engine::Color BUTTON = engine::Color::FromHex(0x2a3a66);
    static constexpr engine::Color BUTTON_ON = engine::Color::FromHex(0x4f78d9);
    static constexpr engine::Color BUTTON_OFF = engine::Color::FromHex(0x1f2742);
    static constexpr engine::Color TEXT = engine::Color::FromHex(0xe8eeff);
    static constexpr engine::Color DIM_TEXT = engine::Color::FromHex(0x93a0c4);
    static constexpr engine::Color PROBLEM = engine::Color::FromHex(0xff6b6b);
    static constexpr engine::Color WARNING = engine::Color::FromHex(0xffc14d);
    static constexpr engine::Color GOOD = engine::Color::FromHex(0x7be39a);

    /// An empty element of `size` at `topLeft`.
    static engine::SceneObject& Box(engine::Engine& engine, engine::Transform& parent, const std::string& name,
                                    glm::vec2 topLeft, glm::vec2 size);
    /// A filled rectangle (raycastTarget off: it takes no presses).
    static engine::SceneObject& Panel(engine::Engine& engine, engine::Transform& parent, glm::vec2 topLeft,
                                      glm::vec2 size, const engine::Color& color = PANEL);
    static engine::Text& Label(engine::Engine& engine, engine::Transform& parent, const std::string& text,
                               glm::vec2 topLeft, glm::vec2 size, float fontSize = 38.0f,
                               const engine::Color& color = TEXT,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
    /// A pressable rectangle with a centred label; `onClick` runs when a press on it is released
    /// over it. `on` draws it as the chosen one of a group.
    static engine::SceneObject& Button(engine::Engine& engine, engine::Transform& parent, const std::string& label,
                                       glm::vec2 topLeft, glm::vec2 size, std::function<void()> onClick,
                                       bool on = false, bool enabled = true);
    /// A round swatch of `color` (a palette entry), pressable, ringed when chosen.
    static engine::SceneObject& Swatch(engine::Engine& engine, engine::Transform& parent, const engine::Color& color,
                                       glm::vec2 topLeft, float diameter, std::function<void()> onClick, bool on);
    /// "1 bubble", "3 bubbles".
    static std::string Counted(size_t count, const std::string& noun);
};
