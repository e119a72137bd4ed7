#pragma once

namespace scenes {

// The level's layout, one rule for every screen shape: the play column (engine::PlayColumn, 9:16
// down to 9:21, centred on wider screens) is PLAY_WIDTH world units across, and the in-level canvas
// is CANVAS_WIDTH units across the same column, so the board and the HUD scale by one factor.
// The HUD keeps the band HUD_BAND canvas units tall at the column's top; the ceiling sits under
// it, so no bubble, shot or aim line is ever drawn behind the gear, the labels or the bar.

/// World units across the play column; with the camera at the middle, the side walls are at +-6.3.
/// A bubble (1 unit across) is then a 12.6th of the column, about 43 pixels on a 540-pixel phone,
/// big enough to see and aim at with a thumb.
inline constexpr float PLAY_WIDTH = 12.6f;
/// The view's pieces that are sized to the screen rather than to the bubbles (the background, the
/// offer's card and dim) were drawn for a column 18 units across; they scale by this to fill the
/// same share of the screen.
inline constexpr float VIEW_SCALE = PLAY_WIDTH / 18.0f;
/// Canvas units across the play column (the reference width of the level's canvases).
inline constexpr float CANVAS_WIDTH = 1080.0f;
/// Canvas units from the column's top down to the ceiling: the progress bar, the HUD's lowest
/// piece, ends at 230; the rest is a margin so a bubble against the ceiling clears the bar.
inline constexpr float HUD_BAND = 250.0f;
/// The HUD band's height in world units.
inline constexpr float HUD_BAND_WORLD = HUD_BAND * PLAY_WIDTH / CANVAS_WIDTH;

}  // namespace scenes
