#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"

namespace engine {

/// Polling of the running engine's input, as game code reads it (see InputSystem). Button 0 is
/// the mouse's left button or the first touch; other buttons read false.
struct Input {
    static bool GetMouseButton(int button);
    /// The press began during this frame's input stage.
    static bool GetMouseButtonDown(int button);
    /// The press ended during this frame's input stage.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, (0, 0) at the bottom left; z is 0.
    static glm::vec3 mousePosition();
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(KeyCode key);
};

}  // namespace engine
