#include "platform/render/Lettering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Log.h"

namespace engine {

namespace {

constexpr int MARGIN = 2;  // clear pixels round the picture, so filtering never clips its edge

/// The coverage (alpha 0..1) of white text rendered by SDL_ttf, row by row.
struct Coverage {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : alpha[size_t(y) * size_t(width) + size_t(x)];
    }
};

Coverage Render(TTF_Font* font, const std::string& text) {
    Coverage out;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.alpha.resize(size_t(out.width) * size_t(out.height));
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.alpha[size_t(y) * size_t(out.width) + size_t(x)] = pixels[y * rgba->pitch + x * 4 + 3] / 255.0f;
    SDL_FreeSurface(rgba);
    return out;
}

/// `colour` at `coverage` over what is there, in straight alpha.
void Over(Color& dst, const Color& colour, float coverage) {
    const float sa = colour.a * coverage;
    if (sa <= 0.0f) return;
    const float keep = dst.a * (1.0f - sa);
    const float a = sa + keep;
    dst = {(colour.r * sa + dst.r * keep) / a, (colour.g * sa + dst.g * keep) / a, (colour.b * sa + dst.b * keep) / a,
           a};
}

// Never negative, so adding a half and truncating rounds; every drawn letter rests on this exact rounding.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::shared_ptr<Sprite> Lettering::Make(FontLibrary& fonts, const std::string& text, const Style& style,
                                        float pixelsPerUnit) {
    const std::string& file = fonts.FontFile(style.fontStyle);
    if (text.empty() || file.empty() || style.pixelSize <= 0) return nullptr;
    // Fonts of our own: the outline is a setting of the font, and the library's are shared.
    TTF_Font* plain = TTF_OpenFont(file.c_str(), style.pixelSize);
    TTF_Font* outlined = TTF_OpenFont(file.c_str(), style.pixelSize);
    Coverage fill, edge;
    if (plain && outlined) {
        const int outline = std::max(0, style.outlineWidth);
        TTF_SetFontOutline(outlined, outline);
        fill = Render(plain, text);
        edge = outline > 0 ? Render(outlined, text) : fill;
    } else {
        Log::Error("could not open font " + file + " for \"" + text + "\": " + TTF_GetError());
    }
    if (plain) TTF_CloseFont(plain);
    if (outlined) TTF_CloseFont(outlined);
    if (fill.width == 0 || edge.width == 0) return nullptr;

    // SDL_ttf grows an outlined line by the outline on every side, so the plain letters sit that
    // far in from the outlined ones.
    const int inset = (edge.width - fill.width) / 2;
    const glm::ivec2 shadow = style.shadow.a > 0.0f ? style.shadowOffset : glm::ivec2(0);
    const glm::ivec2 origin(MARGIN + std::max(0, -shadow.x), MARGIN + std::max(0, -shadow.y));
    const int width = edge.width + std::abs(shadow.x) + 2 * MARGIN;
    const int height = edge.height + std::abs(shadow.y) + 2 * MARGIN;

    // The gradient spans the rows that hold ink, not the font's whole line height.
    int inkTop = fill.height, inkBottom = -1;
    for (int y = 0; y < fill.height; ++y)
        for (int x = 0; x < fill.width; ++x)
            if (fill.at(x, y) > 0.0f) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                break;
            }
    const float inkRows = std::max(1, inkBottom - inkTop);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("could not make the lettering \"") + text + "\": " + SDL_GetError());
        return nullptr;
    }
    // The outlined letters whole: SDL_ttf strokes the contours, which may leave wide letters hollow.
    const auto body = [&](int x, int y) { return std::max(edge.at(x, y), fill.at(x - inset, y - inset)); };
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color c = Color::Clear();
            const int ex = x - origin.x, ey = y - origin.y;
            Over(c, style.shadow, body(ex - shadow.x, ey - shadow.y));
            Over(c, style.outline, body(ex, ey));
            const int fy = ey - inset;
            const float t = std::clamp(float(fy - inkTop) / inkRows, 0.0f, 1.0f);
            Over(c, Color::Lerp(style.top, style.bottom, t), fill.at(ex - inset, fy));
            uint8_t* p = pixels + y * surface->pitch + x * 4;
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    }
    return Sprite::FromSurface(surface, "Lettering " + text, pixelsPerUnit);
}

}  // namespace engine
