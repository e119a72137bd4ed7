#pragma once
#include <glm/glm.hpp>

/// Where the editor's pieces stand. The canvas is as tall as the window (CANVAS_HEIGHT units) and
/// as wide as the window's shape makes it; the lists take the left edge, the tools the right, and
/// the view between them shows the play column at the game's own scale.
namespace EditorLayout {
/// The window the editor opens, in screen points: landscape, room for both panels beside the column.
inline constexpr int WINDOW_WIDTH = 1280;
inline constexpr int WINDOW_HEIGHT = 800;
inline constexpr float CANVAS_HEIGHT = 1920.0f;
inline constexpr float LEFT_WIDTH = 880.0f;
inline constexpr float RIGHT_WIDTH = 880.0f;
inline constexpr float MARGIN = 24.0f;
inline constexpr float ROW = 64.0f;
inline constexpr float GAP = 12.0f;
/// Rows of the item list on one screen.
inline constexpr int LIST_ROWS = 20;
}  // namespace EditorLayout
