#include "platform/render/FontLibrary.h"

#include <algorithm>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "platform/Log.h"

namespace engine {

namespace {
std::string FindFont(const std::string& pattern, const char* family, const char* fallbackFile) {
    std::string file = FontLibrary::Locate(pattern);
    // fontconfig substitutes any font for a missing family; insist on the one we asked for.
    if (!file.empty() && file.find(family) != std::string::npos) return file;
    const std::filesystem::path fallback = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fallbackFile;
    if (std::filesystem::exists(fallback)) return fallback.string();
    if (!file.empty()) return file;
    Log::Error("no font found for \"" + pattern + "\": install fonts-dejavu-core; text will not be drawn");
    return {};
}
}  // namespace

std::string FontLibrary::Locate(const std::string& pattern) {
    // A private configuration, destroyed after the lookup: fontconfig's shared default would
    // stay allocated for the life of the process.
    std::string result;
#ifdef __EMSCRIPTEN__
    // The browser build packs the DejaVu files where Debian keeps them; FindFont looks there.
    (void)pattern;
    return result;
#else
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pat, &res)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                result = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return result;
#endif
}

FontLibrary::FontLibrary() {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::Error(std::string("could not start SDL_ttf: ") + TTF_GetError());
    // The files do not change while the program runs: look them up once, not per engine.
    static const std::string regular = FindFont("DejaVu Sans:style=Book", "DejaVuSans", "DejaVuSans.ttf");
    static const std::string bold = FindFont("DejaVu Sans:style=Bold", "DejaVuSans-Bold", "DejaVuSans-Bold.ttf");
    _regular = regular;
    _bold = bold;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_ttfReady) TTF_Quit();
}

TTF_Font* FontLibrary::Font(int pixelSize, FontStyle style) {
    if (!_ttfReady || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    const std::string& file = FontFile(style);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!file.empty() && !font) Log::Error("could not open font " + file + ": " + TTF_GetError());
    _fonts[key] = font;  // a failure is remembered, not retried every frame
    return font;
}

SDL_Surface* FontLibrary::Render(const std::string& text, int pixelSize, FontStyle style, TextLineAlign align) {
    if (text.empty()) return nullptr;  // SDL_ttf refuses zero-width text
    TTF_Font* font = Font(pixelSize, style);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == TextLineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextLineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                   : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    // Wrap length 0: lines break only at '\n'.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
}

std::pair<int, int> FontLibrary::Measure(const std::string& text, int pixelSize, FontStyle style) {
    TTF_Font* font = text.empty() ? nullptr : Font(pixelSize, style);
    if (!font) return {0, 0};
    // Lines break at '\n' as Render breaks them: the widest line, and one line skip per break.
    int width = 0, lines = 0;
    for (size_t start = 0;; ++lines) {
        const size_t end = std::min(text.find('\n', start), text.size());
        int w = 0, h = 0;
        if (end > start) TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h);
        width = std::max(width, w);
        if (end == text.size()) break;
        start = end + 1;
    }
    return {width, TTF_FontHeight(font) + lines * TTF_FontLineSkip(font)};
}

}  // namespace engine
