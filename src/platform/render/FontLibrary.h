#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own tag, so SDL_ttf.h stays out

namespace engine {

enum class FontStyle { Normal, Bold };
enum class TextLineAlign { Left, Center, Right };

/// The game's fonts: DejaVu Sans and DejaVu Sans Bold, found through fontconfig (falling back to
/// the usual Debian folder), opened once per pixel size. Owned by Graphics.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font file used for a style; empty when none could be found.
    const std::string& FontFile(FontStyle style) const { return style == FontStyle::Bold ? _bold : _regular; }

    /// White text on transparency, lines split at '\n' and aligned; the caller frees the surface.
    /// Null for "" or when no font is available (text then draws nothing).
    SDL_Surface* Render(const std::string& text, int pixelSize, FontStyle style, TextLineAlign align);

    /// The pixel size `text` would take, without rendering it: its widest line, and its lines' height.
    std::pair<int, int> Measure(const std::string& text, int pixelSize, FontStyle style);

    /// Where fontconfig finds a font for a pattern such as "DejaVu Sans:bold"; empty if nothing.
    static std::string Locate(const std::string& pattern);

private:
    TTF_Font* Font(int pixelSize, FontStyle style);

    std::string _regular, _bold;
    std::map<std::pair<int, int>, TTF_Font*> _fonts;  // (style, pixel size)
    bool _ttfReady = false;
};

}  // namespace engine
