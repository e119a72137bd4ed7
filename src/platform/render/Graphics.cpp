#include "platform/render/Graphics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <SDL.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Window.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

namespace {
// Width of the anti-aliasing fade at shape edges. The software renderer snaps vertices to whole
// pixels, so its fade must be wider or it vanishes on diagonal edges.
constexpr float FEATHER_PX = 1.25f;
constexpr float SOFTWARE_FEATHER_PX = 2.0f;
static_assert(Graphics::BAKED_MARGIN_PX >= int(SOFTWARE_FEATHER_PX) + 2,
              "a baked picture's edge fade must fit its margin");
constexpr uint64_t TEXT_UNUSED_FRAMES = 300;
// Sloshing liquids make a new picture every frame or two; past the limit, half a second unused
// is long enough.
constexpr uint64_t MESH_TEXTURE_UNUSED_FRAMES = 30;
constexpr size_t TEXT_CACHE_SOFT_LIMIT = 256;

// Never negative, so adding a half and truncating rounds; every drawn picture rests on this exact rounding.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
};
struct CachedPicture {
    TextureRef ref;  // empty when its mesh was
    uint64_t lastUsed = 0;
};
SDL_Texture* TextureOf(const CachedText& text) { return text.texture; }
SDL_Texture* TextureOf(const CachedPicture& picture) { return static_cast<SDL_Texture*>(picture.ref.texture); }

/// Drops the textures of `cache` not used for a while, once it has grown past `softLimit`.
template <class Cache, class Destroy>
void Evict(Cache& cache, size_t softLimit, uint64_t unusedFrames, uint64_t frame, Destroy&& destroy) {
    if (cache.size() <= softLimit) return;
    std::erase_if(cache, [&](auto& entry) {
        if (entry.second.lastUsed + unusedFrames >= frame) return false;
        destroy(TextureOf(entry.second));
        return true;
    });
}

/// Copies `picture` (RGBA32, straight alpha) onto the RGBA32 `frame` with its top-left pixel at
/// (x, y), pixel for pixel and cut to the frame, as SDL's software renderer copies it: `blend`
/// mixes as its x86-64 blit does (a clear pixel leaves the frame, an opaque one replaces it, the
/// rest each term cut by a shift), otherwise the rows are copied as they are. SDL copies a
/// full-screen picture with stores that bypass the cache, so the frame's next blends read it back
/// from memory; it also tests every pixel on its own.
void CopyOnto(SDL_Surface* frame, const SDL_Surface* picture, int x, int y, bool blend) {
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int right = std::min(picture->w, frame->w - x), bottom = std::min(picture->h, frame->h - y);
    if (left >= right || top >= bottom) return;
    const int width = right - left;
    for (int row = top; row < bottom; ++row) {
        const auto* from = static_cast<const uint8_t*>(picture->pixels) + row * picture->pitch + 4 * left;
        auto* to = static_cast<uint8_t*>(frame->pixels) + (y + row) * frame->pitch + 4 * (x + left);
        if (!blend) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            continue;
        }
        int i = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi32(255);
        const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
        const __m128i low8 = _mm_set1_epi16(255);
        for (; i + 4 <= width; i += 4) {
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
            const __m128i alpha = _mm_srli_epi32(source, 24);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
            const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
            const int clearMask = _mm_movemask_epi8(clear), opaqueMask = _mm_movemask_epi8(opaque);
            if (clearMask == 0xffff) continue;
            if (opaqueMask == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), source);
                continue;
            }
            const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 4 * i));
            // Each pixel's alpha in all four of its 16-bit lanes; the alpha lane itself is taken
            // times 255, as SDL's blit does.
            const __m128i spread = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
            const __m128i alphaLow = _mm_unpacklo_epi32(spread, spread), alphaHigh = _mm_unpackhi_epi32(spread, spread);
            const auto mix = [&](__m128i s, __m128i d, __m128i a) {
                const __m128i brought = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLane)), 8);
                const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, low8)), 8);
                return _mm_add_epi16(brought, kept);
            };
            const __m128i low = mix(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero), alphaLow);
            const __m128i high = mix(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero), alphaHigh);
            __m128i out = _mm_packus_epi16(low, high);
            out = _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, out));
            out = _mm_or_si128(_mm_and_si128(clear, target), _mm_andnot_si128(clear, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), out);
        }
#endif
        for (; i < width; ++i) {
            uint32_t source, pixel;
            std::memcpy(&source, from + 4 * i, 4);
            const uint32_t alpha = source >> 24;  // RGBA32 is R, G, B, A in memory
            if (alpha == 0) continue;
            if (alpha != 255) {
                std::memcpy(&pixel, to + 4 * i, 4);
                const uint32_t keep = 255 - alpha;
                const uint32_t broughtRb = (((source & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu;
                const uint32_t broughtGa = ((((source >> 8) & 0xffu) * alpha) >> 8) | (((alpha * 255) >> 8) << 16);
                const uint32_t keptRb = (((pixel & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
                const uint32_t keptGa = ((((pixel >> 8) & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
                source = (broughtRb + keptRb) | ((broughtGa + keptGa) << 8);
            }
            std::memcpy(to + 4 * i, &source, 4);
        }
    }
}

/// Appends `mesh` transformed by `m` into screen vertices (SDL's top-left origin, `height` rows).
void AppendVertices(const MeshData& mesh, const glm::mat4& m, const Color& tint, float height, float feather,
                    std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, glm::vec2 shift = {}) {
    const glm::mat2 linear(m[0][0], m[0][1], m[1][0], m[1][1]);
    const glm::mat2 normals = glm::transpose(glm::inverse(linear));
    const int base = static_cast<int>(vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        glm::vec2 p(m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0],
                    m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1]);
        if (v.feather.x != 0.0f || v.feather.y != 0.0f) {
            const glm::vec2 n = normals * v.feather;
            const float length = glm::length(n);
            if (length > 1e-9f) p += n * (feather * glm::length(v.feather) / length);
        }
        SDL_Vertex out;
        out.position = {p.x - shift.x, (height - p.y) - shift.y};
        const float w = v.white;
        out.color = {Byte(v.color.r * tint.r * (1 - w) + w), Byte(v.color.g * tint.g * (1 - w) + w),
                     Byte(v.color.b * tint.b * (1 - w) + w), Byte(v.color.a * tint.a)};
        out.tex_coord = {v.uv.x, v.uv.y};
        vertices.push_back(out);
    }
    for (int index : mesh.indices) indices.push_back(base + index);
}

/// Blends `count` pixels of RGBA32 at `p` with one colour, as SDL 2 blends a blended triangle into
/// the frame on x86-64 (its MMX blit): each term cut to a whole number by a shift, not divided by
/// 255. Clear leaves them, opaque covers them.
inline void BlendRun(uint8_t* p, int count, uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
    if (alpha == 0 || count <= 0) return;
    if (alpha == 255) {
        const uint32_t out = r | (g << 8) | (b << 16) | (255u << 24);
        for (int i = 0; i < count; ++i) std::memcpy(p + 4 * i, &out, 4);
        return;
    }
    const uint32_t keep = 255 - alpha;
    // What the colour brings to each channel, the same for every pixel of the run.
    const uint32_t sourceRb = (((r | (b << 16)) * alpha) >> 8) & 0x00ff00ffu;
    const uint32_t sourceGa = ((g * alpha) >> 8) | (((alpha * 255) >> 8) << 16);
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time: each channel widened to 16 bits, times what is kept, shifted back.
    const __m128i zero = _mm_setzero_si128();
    const __m128i kept = _mm_set1_epi16(static_cast<short>(keep));
    const auto sr = static_cast<short>(sourceRb & 0xff), sg = static_cast<short>(sourceGa & 0xff);
    const auto sb = static_cast<short>(sourceRb >> 16), sa = static_cast<short>(sourceGa >> 16);
    const __m128i source = _mm_setr_epi16(sr, sg, sb, sa, sr, sg, sb, sa);
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * i));
        const __m128i low =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), kept), 8), source);
        const __m128i high =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), kept), 8), source);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, p + 4 * i, 4);
        // Red and blue side by side in one word, then green and alpha: each product fits its
        // 16 bits, so two channels cost one multiplication.
        const uint32_t keptRb = (((pixel & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
        const uint32_t keptGa = ((((pixel >> 8) & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
        const uint32_t out = (sourceRb + keptRb) | ((sourceGa + keptGa) << 8);
        std::memcpy(p + 4 * i, &out, 4);
    }
}

/// Fills one triangle of SDL vertices (top-left origin) straight into an RGBA32 surface, blended
/// as SDL blends: the colour interpolated across it, vertices cut to whole pixels (toward zero) and
/// pixel centres tested with a top-left rule, as SDL's own software fill does. SDL's fill draws
/// every blended triangle into a temporary picture of its bounding box first, so a long slanted
/// shaft or a many-sided shape costs it far more than the pixels it covers.
void FillTriangle(SDL_Surface* surface, const SDL_Vertex& a0, const SDL_Vertex& b0, const SDL_Vertex& c0) {
    const SDL_Vertex* a = &a0;
    const SDL_Vertex* b = &b0;
    const SDL_Vertex* c = &c0;
    // In half pixels, so that pixel centres (x + 0.5) are whole numbers and every test is exact.
    const auto half = [](float v) { return 2 * static_cast<int64_t>(std::trunc(v)); };
    int64_t ax = half(a->position.x), ay = half(a->position.y);
    int64_t bx = half(b->position.x), by = half(b->position.y);
    int64_t cx = half(c->position.x), cy = half(c->position.y);
    int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        std::swap(bx, cx);
        std::swap(by, cy);
        area = -area;
    }
    const int x0 = static_cast<int>(std::max<int64_t>(0, std::min({ax, bx, cx}) / 2 - 1));
    const int x1 = static_cast<int>(std::min<int64_t>(surface->w - 1, std::max({ax, bx, cx}) / 2 + 1));
    const int y0 = static_cast<int>(std::max<int64_t>(0, std::min({ay, by, cy}) / 2 - 1));
    const int y1 = static_cast<int>(std::min<int64_t>(surface->h - 1, std::max({ay, by, cy}) / 2 + 1));
    if (x0 > x1 || y0 > y1) return;
    // Edge functions, positive inside; a pixel centre exactly on an edge belongs to the triangle
    // only on its top and left edges (least 0 there, 1 elsewhere), so neighbours sharing an edge
    // blend it once.
    struct Edge {
        int64_t px, py, dx, dy, least;
        int64_t At(int64_t x, int64_t y) const { return dx * (y - py) - dy * (x - px); }
    };
    const auto edge = [](int64_t px, int64_t py, int64_t qx, int64_t qy) {
        const int64_t dx = qx - px, dy = qy - py;
        return Edge{px, py, dx, dy, (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1};
    };
    const Edge edges[3] = {edge(bx, by, cx, cy), edge(cx, cy, ax, ay), edge(ax, ay, bx, by)};
    const auto floorDiv = [](int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); };
    const SDL_Color& ca = a->color;
    const SDL_Color& cb = b->color;
    const SDL_Color& cc = c->color;
    const Uint8 channels[4][3] = {{ca.r, cb.r, cc.r}, {ca.g, cb.g, cc.g}, {ca.b, cb.b, cc.b}, {ca.a, cb.a, cc.a}};
    // Along a row each channel's sum changes by the same step in every row. Only the channels that
    // change are stepped: a shaft of one colour fading out steps its coverage alone.
    uint32_t dq[4];
    int64_t drem[4], slopes[4];
    int varying[4], count = 0;
    bool slow = true;  // every channel holds its value for several pixels at a time
    for (int k = 0; k < 4; ++k) {
        slopes[k] = 0;
        for (int i = 0; i < 3; ++i) slopes[k] -= 2 * edges[i].dy * channels[k][i];
        const int64_t wholeStep = floorDiv(slopes[k], area);
        dq[k] = static_cast<uint32_t>(wholeStep);
        drem[k] = slopes[k] - wholeStep * area;
        if (slopes[k] != 0) {
            varying[count++] = k;
            slow = slow && 4 * std::abs(slopes[k]) <= area;
        }
    }
    for (int y = y0; y <= y1; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        const int64_t cy2 = 2 * y + 1, cx2 = 2 * x0 + 1;
        int64_t start[3];
        // Along the row each edge function changes by -2 dy a pixel: the span inside all three,
        // found up front, so a slanted triangle costs its pixels and not its bounding box.
        int64_t from = x0, to = x1;
        for (int k = 0; k < 3; ++k) {
            const Edge& e = edges[k];
            start[k] = e.At(cx2, cy2);
            const int64_t room = start[k] - e.least;  // inside while room - 2 dy (x - x0) >= 0
            if (e.dy == 0) {
                if (room < 0) from = to + 1;
            } else if (e.dy > 0) {
                to = std::min(to, x0 + floorDiv(room, 2 * e.dy));
            } else {
                from = std::max(from, x0 - floorDiv(room, -2 * e.dy));  // the least k with room + 2 |dy| k >= 0
            }
        }
        if (from > to) continue;
        // Each channel is (w0 c0 + w1 c1 + w2 c2) / area cut to a whole number, as SDL has it, from
        // the edge functions at the pixel centre. The sum runs linearly along the row, so it is
        // stepped exactly as a quotient and a remainder: a white triangle stays 255 everywhere
        // (rounding that strayed to 254 inside one triangle of a fan and not in its neighbour showed
        // as a notch), and pixels either side of a shared edge get the colour SDL gives them.
        uint32_t q[4];
        int64_t rem[4];
        for (int k = 0; k < 4; ++k) {
            int64_t sum = 0;
            for (int i = 0; i < 3; ++i) sum += (start[i] - 2 * edges[i].dy * (from - x0)) * channels[k][i];
            const int64_t whole = floorDiv(sum, area);
            q[k] = static_cast<uint32_t>(whole);
            rem[k] = sum - whole * area;
        }
        uint8_t* p = row + 4 * from;  // RGBA32 is R, G, B, A in memory
        if (slow) {
            // A wide soft shape (a light shaft, a rail): the row is runs of one colour, each found
            // from the remainders and blended in one go.
            for (int64_t x = from; x <= to;) {
                int64_t run = to - x + 1;
                for (int j = 0; j < count; ++j) {
                    const int k = varying[j];
                    const int64_t s = slopes[k];
                    // The further pixels that keep this value: while 0 <= rem + n s < area.
                    run = std::min(run, 1 + (s > 0 ? (area - 1 - rem[k]) / s : rem[k] / -s));
                }
                BlendRun(p, static_cast<int>(run), q[0], q[1], q[2], q[3]);
                p += 4 * run;
                x += run;
                if (x > to) break;
                for (int j = 0; j < count; ++j) {
                    const int k = varying[j];
                    const int64_t moved = rem[k] + run * slopes[k];
                    const int64_t whole = floorDiv(moved, area);
                    q[k] += static_cast<uint32_t>(whole);
                    rem[k] = moved - whole * area;
                }
            }
            continue;
        }
        for (int64_t x = from; x <= to; ++x, p += 4) {
            const uint32_t r = q[0], g = q[1], b = q[2], alpha = q[3];
            for (int j = 0; j < count; ++j) {
                const int k = varying[j];
                q[k] += dq[k];
                rem[k] += drem[k];
                if (rem[k] >= area) {
                    rem[k] -= area;
                    ++q[k];
                }
            }
            BlendRun(p, 1, r, g, b, alpha);
        }
    }
}

/// Blending onto a clear surface leaves colours multiplied by their coverage; a texture drawn with
/// normal blending wants them straight, or its soft edges darken.
void Unpremultiply(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            uint8_t* p = row + 4 * x;  // RGBA32 is R, G, B, A in memory
            const int a = p[3];
            if (a == 0 || a == 255) continue;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
        }
    }
}
/// Folds `bytes` into an FNV-1a hash.
uint64_t Fold(uint64_t hash, const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}
template <class T>
uint64_t Fold(uint64_t hash, const T& value) {
    return Fold(hash, &value, sizeof value);
}

/// A renderer's place on screen, rounded so that the float noise of a camera gliding with its
/// backdrop does not count as a move (1/256 of a pixel, 1/65536 of a pixel per unit).
uint64_t FoldPlace(uint64_t hash, const glm::mat4& m) {
    const int64_t place[6] = {std::llround(m[0][0] * 65536.0), std::llround(m[0][1] * 65536.0),
                              std::llround(m[1][0] * 65536.0), std::llround(m[1][1] * 65536.0),
                              std::llround(m[3][0] * 256.0),   std::llround(m[3][1] * 256.0)};
    return Fold(hash, place);
}
}  // namespace

struct Graphics::Entry {
    int layer, order;
    float z;
    uint64_t serial;
    Renderer* renderer;
};

struct Graphics::Impl {
    Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the window's, or our own software renderer
    SDL_Surface* surface = nullptr;    // the offscreen target
    bool ownsRenderer = false;
    float feather = SOFTWARE_FEATHER_PX;
    glm::ivec2 offscreenSize{DEFAULT_WIDTH, DEFAULT_HEIGHT};

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    SDL_PixelFormat* rgba = nullptr;  // for reading pixels back

    std::unordered_map<std::string, CachedText> texts;
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
            return std::hash<uint64_t>()(k.first * 0x9e3779b97f4a7c15ull ^ k.second);
        }
    };
    std::unordered_map<std::pair<uint64_t, uint64_t>, CachedPicture, PairHash> meshTextures;
    std::unordered_map<uint64_t, SDL_Texture*> sprites;  // by sprite id
    // By camera and run (their places in the frame's drawing order); dropped when a frame draws
    // no such run.
    struct StillPicture {
        uint64_t key = 0;
        SDL_Texture* texture = nullptr;  // null when the run drew nothing
        SDL_Rect rect{};                 // where it goes, in SDL's top-left pixels
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, StillPicture> stills;

    // A window's frame is held as a list of SDL calls until it is shown, so that a frame that
    // would look as the one on screen is neither drawn nor shown (see skipUnchangedFrames).
    struct Command {
        enum class Kind { Clear, Geometry, CopyF, Copy } kind;
        SDL_Texture* texture = nullptr;
        SDL_Color color{};  // the clear colour, or a copy's colour and alpha
        size_t vertex = 0, vertexCount = 0, index = 0, indexCount = 0;
        SDL_FRect to{};
        SDL_Rect rect{};
    };
    std::vector<Command> commands;
    std::vector<SDL_Vertex> heldVertices;
    std::vector<int> heldIndices;
    bool holding = false;   // this frame's calls are being held
    uint64_t frameKey = 0;  // everything held this frame, folded
    uint64_t shownKey = 0;  // what is on screen
    bool shown = false;     // whether shownKey tells what is on screen
    uint64_t texturesMade = 0;
    uint64_t skipped = 0;
    // On the offscreen software frame, the pixels of the pictures Graphics made (RGBA32, straight
    // alpha), so that they are copied onto it by CopyOnto rather than by SDL.
    std::unordered_map<SDL_Texture*, SDL_Surface*> pixelsOf;
    bool ownCopy = true;
    int* ownCopies = nullptr;  // the figure in Graphics' stats

    /// Keeps `pixels` (taken over) as what `texture` shows, when the frame is the offscreen one.
    void KeepPixels(SDL_Texture* texture, SDL_Surface* pixels) {
        if (!surface || !texture || !pixels) {
            if (pixels) SDL_FreeSurface(pixels);
            return;
        }
        auto [it, made] = pixelsOf.try_emplace(texture, pixels);
        if (!made) {
            SDL_FreeSurface(it->second);
            it->second = pixels;
        }
    }
    void DestroyTexture(SDL_Texture* texture) {
        if (!texture) return;
        if (auto it = pixelsOf.find(texture); it != pixelsOf.end()) {
            SDL_FreeSurface(it->second);
            pixelsOf.erase(it);
        }
        SDL_DestroyTexture(texture);
    }
    /// Copies `texture` at (x, y) pixel for pixel itself when it can, as SDL would; false when SDL must.
    bool CopyOwn(SDL_Texture* texture, SDL_Color mod, int x, int y, int w, int h) {
        if (!ownCopy || !surface || SDL_GetRenderTarget(renderer)) return false;
        if (mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255) return false;
        const auto it = pixelsOf.find(texture);
        if (it == pixelsOf.end() || it->second->w != w || it->second->h != h) return false;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &mode);
        if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
        SDL_RenderFlush(renderer);  // what SDL holds lands first, in order
        CopyOnto(surface, it->second, x, y, mode == SDL_BLENDMODE_BLEND);
        if (ownCopies) ++*ownCopies;
        return true;
    }

    /// Whether a call goes to the output while frames are held (not into a picture being drawn).
    bool Holds() const { return holding && !SDL_GetRenderTarget(renderer); }
    void Hold(Command command) {
        frameKey = Fold(frameKey, command.kind);
        frameKey = Fold(frameKey, command.texture);
        frameKey = Fold(frameKey, command.color);
        frameKey = Fold(frameKey, command.to);
        frameKey = Fold(frameKey, command.rect);
        commands.push_back(command);
    }
    void HoldGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& v, const std::vector<int>& i) {
        Command command{Command::Kind::Geometry, texture};
        command.vertex = heldVertices.size(), command.vertexCount = v.size();
        command.index = heldIndices.size(), command.indexCount = i.size();
        heldVertices.insert(heldVertices.end(), v.begin(), v.end());
        heldIndices.insert(heldIndices.end(), i.begin(), i.end());
        frameKey = Fold(frameKey, v.data(), v.size() * sizeof(SDL_Vertex));
        frameKey = Fold(frameKey, i.data(), i.size() * sizeof(int));
        Hold(command);
    }
    void Clear(SDL_Color c) {
        if (Holds()) return Hold({Command::Kind::Clear, nullptr, c});
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
    }
    void CopyF(SDL_Texture* texture, SDL_Color mod, const SDL_FRect& to) {
        Command command{Command::Kind::CopyF, texture, mod};
        command.to = to;
        if (Holds()) return Hold(command);
        // SDL cuts the place to whole pixels toward zero; only a copy at the picture's size is ours.
        if (CopyOwn(texture, mod, static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
                    static_cast<int>(to.h)))
            return;
        Run(command);
    }
    void Copy(SDL_Texture* texture, const SDL_Rect& rect) {
        Command command{Command::Kind::Copy, texture, {255, 255, 255, 255}};
        command.rect = rect;
        if (Holds()) return Hold(command);
        if (CopyOwn(texture, command.color, rect.x, rect.y, rect.w, rect.h)) return;
        Run(command);
    }
    void Run(const Command& c) {
        switch (c.kind) {
            case Command::Kind::Clear:
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(renderer);
                break;
            case Command::Kind::Geometry:
                SDL_RenderGeometry(renderer, c.texture, heldVertices.data() + c.vertex, static_cast<int>(c.vertexCount),
                                   heldIndices.data() + c.index, static_cast<int>(c.indexCount));
                break;
            case Command::Kind::CopyF:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_RenderCopyF(renderer, c.texture, nullptr, &c.to);
                break;
            case Command::Kind::Copy: SDL_RenderCopy(renderer, c.texture, nullptr, &c.rect); break;
        }
    }
    /// Draws what is held; the frame is then drawn, whether or not it is shown.
    void Release() {
        for (const Command& c : commands) Run(c);
        DropHeld();
    }
    void DropHeld() {
        commands.clear();
        heldVertices.clear();
        heldIndices.clear();
    }

    void DestroyOffscreen() {
        if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
        ownsRenderer = false;
    }
    void EnsureTarget() {
        if (renderer) return;
        surface = SDL_CreateRGBSurfaceWithFormat(0, offscreenSize.x, offscreenSize.y, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) throw std::runtime_error(std::string("could not make the offscreen frame: ") + SDL_GetError());
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            SDL_FreeSurface(surface);
            surface = nullptr;
            throw std::runtime_error(std::string("could not make the offscreen renderer: ") + SDL_GetError());
        }
        ownsRenderer = true;
        feather = SOFTWARE_FEATHER_PX;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    void DropTextures() {
        DropHeld();
        shown = false;
        for (auto& [key, text] : texts) DestroyTexture(text.texture);
        texts.clear();
        for (auto& [key, picture] : meshTextures) DestroyTexture(TextureOf(picture));
        meshTextures.clear();
        for (auto& [id, texture] : sprites) DestroyTexture(texture);
        sprites.clear();
        DropStills();
    }
    void DropStills() {
        for (auto& [slot, picture] : stills) DestroyTexture(picture.texture);
        stills.clear();
    }
};

Graphics::Graphics(Engine& engine) : _impl(std::make_unique<Impl>()), _engine(engine) {
    _impl->ownCopies = &_stats.ownCopies;
    _engine.AddHook(FrameStage::Render, [this] { RenderFrame(); });
}

Graphics::~Graphics() {
    if (_impl->rgba) SDL_FreeFormat(_impl->rgba);
    _impl->DropTextures();
    _impl->DestroyOffscreen();
}

void Graphics::UseWindow(Window& window) {
    _impl->DropTextures();  // textures belong to the renderer that made them
    _impl->DestroyOffscreen();
    _impl->window = &window;
    _impl->renderer = window.renderer();
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(_impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    _impl->feather = software ? SOFTWARE_FEATHER_PX : FEATHER_PX;
    SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_BLEND);
}

void Graphics::SetOffscreenSize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    _impl->offscreenSize = size;
    if (!_impl->window && _impl->renderer) {
        _impl->DropTextures();
        _impl->DestroyOffscreen();
    }
}

glm::ivec2 Graphics::screenSize() const {
    if (_impl->window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
        return {w, h};
    }
    return _impl->offscreenSize;
}

bool Graphics::usesWindow() const { return _impl->window != nullptr; }

void Graphics::Present() {
    if (_impl->window) {
        Impl& impl = *_impl;
        if (impl.holding) {
            impl.holding = false;
            const uint64_t key = Fold(Fold(impl.frameKey, impl.texturesMade), _impl->window->exposures());
            if (impl.shown && key == impl.shownKey && !impl.commands.empty()) {
                // The same calls with the same textures: the frame on screen is this one already.
                impl.DropHeld();
                ++impl.skipped;
                _stats.shown = false;
                return;
            }
            impl.Release();
            impl.shownKey = key;
            impl.shown = true;
        }
        SDL_RenderPresent(_impl->renderer);
    }
#ifdef __EMSCRIPTEN__
    // The page's insets follow rotations; the next frame lays out inside them, in output pixels.
    if (_impl->window) {
        const SafeInsets css = WebPage::SafeAreaInsets();
        const float scale = float(screenSize().x) / float(std::max(1, WebPage::CanvasSize().x));
        const auto pixels = [scale](int points) { return static_cast<int>(std::ceil(float(points) * scale)); };
        SetSafeInsets({pixels(css.left), pixels(css.right), pixels(css.top), pixels(css.bottom)});
    }
#endif
}

void Graphics::SaveScreenshot(const std::filesystem::path& path) {
    _impl->EnsureTarget();
    Flush();
    ReleaseHeld();
    SDL_Surface* shot = _impl->surface;
    SDL_Surface* owned = nullptr;
    if (!shot) {
        const glm::ivec2 size = screenSize();
        owned = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
        if (owned &&
            SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch) != 0) {
            SDL_FreeSurface(owned);
            owned = nullptr;
        }
        shot = owned;
    }
    if (!shot) throw std::runtime_error("could not write the screenshot " + path.string() + ": " + SDL_GetError());
    // SDL_image neither checks its writes nor the closing of the file, so a full disk would leave an
    // empty PNG behind a reported success: it writes into a file we hold, and we check that.
    std::string error;
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
    } else {
        SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
#ifdef __EMSCRIPTEN__
        // No SDL_image in the browser build; the page's own screenshot serves there.
        const bool encoded = false;
        SDL_SetError("the browser build writes no PNG files");
#else
        const bool encoded = out && IMG_SavePNG_RW(shot, out, 0) == 0;
#endif
        if (!encoded) error = SDL_GetError();
        if (out) SDL_RWclose(out);  // leaves the file open: it is ours to close
        const bool written = !std::ferror(file) && std::fflush(file) == 0;
        if (encoded && !written) error = std::strerror(errno);
        if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
        // A torn PNG is no picture: take it away (a device such as /dev/full stays).
        std::error_code ignored;
        if (!error.empty() && std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    }
    if (owned) SDL_FreeSurface(owned);
    if (!error.empty()) throw std::runtime_error("could not write the screenshot " + path.string() + ": " + error);
}

Color Graphics::ReadPixel(int x, int y) {
    _impl->EnsureTarget();
    Flush();
    ReleaseHeld();
    const glm::ivec2 size = screenSize();
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return Color::Clear();
    const int row = size.y - 1 - y;
    Uint32 pixel = 0;
    if (_impl->surface) {
        const auto* bytes = static_cast<const uint8_t*>(_impl->surface->pixels) + row * _impl->surface->pitch + x * 4;
        std::memcpy(&pixel, bytes, 4);
    } else {
        SDL_Rect rect{x, row, 1, 1};
        SDL_RenderReadPixels(_impl->renderer, &rect, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    if (!_impl->rgba) _impl->rgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, _impl->rgba, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::vector<Color> Graphics::ReadFrame() {
    _impl->EnsureTarget();
    Flush();
    ReleaseHeld();
    const glm::ivec2 size = screenSize();
    std::vector<Uint32> rows(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    if (_impl->surface) {
        for (int row = 0; row < size.y; ++row)
            std::memcpy(&rows[static_cast<size_t>(row) * size.x],
                        static_cast<const uint8_t*>(_impl->surface->pixels) + row * _impl->surface->pitch,
                        static_cast<size_t>(size.x) * 4);
    } else {
        SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), size.x * 4);
    }
    if (!_impl->rgba) _impl->rgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    std::vector<Color> frame(rows.size());
    for (int y = 0; y < size.y; ++y) {
        const Uint32* source = &rows[static_cast<size_t>(size.y - 1 - y) * size.x];  // SDL's rows run top down
        for (int x = 0; x < size.x; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(source[x], _impl->rgba, &r, &g, &b, &a);
            frame[static_cast<size_t>(y) * size.x + x] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        }
    }
    return frame;
}

void Graphics::DrawMesh(const MeshData& mesh, const glm::mat4& m, const Color& tint, const TextureRef* texture) {
    if (mesh.empty() || tint.a <= 0.0f) return;
    _impl->EnsureTarget();
    SDL_Texture* tex = texture ? static_cast<SDL_Texture*>(texture->texture) : nullptr;
    if (tex != _impl->batchTexture) {
        Flush();
        _impl->batchTexture = tex;
    }
    const glm::mat2 linear(m[0][0], m[0][1], m[1][0], m[1][1]);
    if (std::abs(glm::determinant(linear)) < 1e-12f) return;  // scaled to nothing
    AppendVertices(mesh, m, tint, float(screenSize().y), _impl->feather, _impl->vertices, _impl->indices);
    _stats.triangles += static_cast<int>(mesh.indices.size() / 3);
}

void Graphics::DrawQuad(const TextureRef& texture, const glm::mat4& localToScreen, glm::vec2 min, glm::vec2 max,
                        glm::vec4 uv, const Color& tint) {
    if (!texture) return;
    if (tint.a <= 0.0f) return;
    // Upright and unflipped: SDL copies it with its blitter, many times faster than two textured
    // triangles in the software renderer (text, baked glass, pictures).
    if (localToScreen[0][1] == 0.0f && localToScreen[1][0] == 0.0f && localToScreen[0][0] > 0.0f &&
        localToScreen[1][1] > 0.0f && uv == glm::vec4(0, 0, 1, 1)) {
        _impl->EnsureTarget();
        Flush();
        const glm::vec4 low = localToScreen * glm::vec4(min, 0.0f, 1.0f);
        const glm::vec4 high = localToScreen * glm::vec4(max, 0.0f, 1.0f);
        const float height = float(screenSize().y);
        SDL_FRect rect{low.x, height - high.y, high.x - low.x, high.y - low.y};
        // A picture at its own size is copied pixel for pixel: SDL cuts each figure of the place to
        // a whole number, so a width a hair under the picture's would stretch it by a pixel.
        if (std::abs(rect.w - float(texture.width)) < 1e-3f && std::abs(rect.h - float(texture.height)) < 1e-3f) {
            rect = {std::trunc(rect.x), std::trunc(rect.y), float(texture.width), float(texture.height)};
        }
        _impl->CopyF(static_cast<SDL_Texture*>(texture.texture),
                     {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)}, rect);
        ++_stats.drawCalls;
        _stats.triangles += 2;
        return;
    }
    MeshData quad;
    quad.vertices.resize(4);
    const glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = corners[i];
        quad.vertices[i].uv = uvs[i];
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    DrawMesh(quad, localToScreen, tint, &texture);
}

bool Graphics::OnScreen(const glm::mat4& m, glm::vec2 halfExtent) {
    const glm::vec2 centre(m[3][0], m[3][1]);
    const float radius = glm::length(glm::vec2(m[0]) * halfExtent.x) + glm::length(glm::vec2(m[1]) * halfExtent.y) +
                         2.0f * _impl->feather;
    const glm::vec2 size(screenSize());
    const bool visible = centre.x + radius >= 0.0f && centre.y + radius >= 0.0f && centre.x - radius <= size.x &&
                         centre.y - radius <= size.y;
    if (!visible) ++_stats.culled;
    return visible;
}

void Graphics::Flush() {
    if (_impl->indices.empty() || !_impl->renderer) {
        _impl->vertices.clear();
        _impl->indices.clear();
        return;
    }
    if (ownFill && !_stillFill && !_impl->batchTexture && _impl->surface && !SDL_GetRenderTarget(_impl->renderer)) {
        SDL_RenderFlush(_impl->renderer);  // what SDL holds lands first, in order
        const auto& v = _impl->vertices;
        const auto& i = _impl->indices;
        for (size_t t = 0; t + 2 < i.size(); t += 3) FillTriangle(_impl->surface, v[i[t]], v[i[t + 1]], v[i[t + 2]]);
        ++_stats.drawCalls;
        _impl->vertices.clear();
        _impl->indices.clear();
        return;
    }
    if (_impl->Holds()) {
        _impl->HoldGeometry(_impl->batchTexture, _impl->vertices, _impl->indices);
    } else {
        SDL_RenderGeometry(_impl->renderer, _impl->batchTexture, _impl->vertices.data(),
                           static_cast<int>(_impl->vertices.size()), _impl->indices.data(),
                           static_cast<int>(_impl->indices.size()));
    }
    ++_stats.drawCalls;
    _impl->vertices.clear();
    _impl->indices.clear();
}

TextureRef Graphics::TextTexture(const std::string& text, int pixelSize, FontStyle style, TextLineAlign align) {
    if (text.empty() || pixelSize <= 0) return {};
    _impl->EnsureTarget();
    std::string key = std::to_string(pixelSize) + (style == FontStyle::Bold ? "B" : "N") +
                      std::to_string(static_cast<int>(align)) + '\x1f' + text;
    auto it = _impl->texts.find(key);
    if (it == _impl->texts.end()) {
        Evict(_impl->texts, TEXT_CACHE_SOFT_LIMIT, TEXT_UNUSED_FRAMES, _frame,
              [this](SDL_Texture* texture) { _impl->DestroyTexture(texture); });
        CachedText made;
        if (SDL_Surface* surface = _fonts.Render(text, pixelSize, style, align)) {
            made.texture = SDL_CreateTextureFromSurface(_impl->renderer, surface);
            ++_impl->texturesMade;
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
            if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
        it = _impl->texts.emplace(std::move(key), made).first;
    }
    it->second.lastUsed = _frame;
    return {it->second.texture, it->second.width, it->second.height};
}

size_t Graphics::cachedTextCount() const { return _impl->texts.size(); }

const TextureRef* Graphics::FindMeshTexture(uint64_t shape, uint64_t look) {
    auto it = _impl->meshTextures.find({shape, look});
    if (it == _impl->meshTextures.end()) return nullptr;
    it->second.lastUsed = _frame;
    return &it->second.ref;
}

TextureRef Graphics::BakeMeshTexture(uint64_t shape, uint64_t look, const MeshData& mesh, glm::ivec2 size,
                                     const glm::mat4& meshToPixels, const Color& tint, float height,
                                     glm::ivec2 topLeft) {
    _impl->EnsureTarget();
    Evict(_impl->meshTextures, MESH_TEXTURE_SOFT_LIMIT, MESH_TEXTURE_UNUSED_FRAMES, _frame,
          [this](SDL_Texture* texture) { _impl->DestroyTexture(texture); });
    CachedPicture made;
    SDL_Surface* surface = mesh.empty() || size.x <= 0 || size.y <= 0
                               ? nullptr
                               : SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        if (SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface)) {
            SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
            SDL_RenderClear(painter);
            SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
            std::vector<SDL_Vertex> vertices;
            std::vector<int> indices;
            // The same software rasteriser as the offscreen frame, so the same edge fade. With the
            // frame's own fill the picture is filled by it too: SDL draws a pair of triangles
            // that make an upright rectangle as a rectangle, cut to whole pixels its own way and
            // at least a pixel high, so a sliver the triangles leave empty would show as a row.
            AppendVertices(mesh, meshToPixels, tint, height < 0.0f ? float(size.y) : height, SOFTWARE_FEATHER_PX,
                           vertices, indices, glm::vec2(topLeft));
            if (ownFill) {
                for (size_t t = 0; t + 2 < indices.size(); t += 3)
                    FillTriangle(surface, vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]);
            } else {
                SDL_RenderGeometry(painter, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                   static_cast<int>(indices.size()));
                SDL_RenderFlush(painter);
            }
            SDL_DestroyRenderer(painter);
            Unpremultiply(surface);
            ++_impl->texturesMade;
            if (SDL_Texture* texture = SDL_CreateTextureFromSurface(_impl->renderer, surface)) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
                made.ref = {texture, size.x, size.y};
                _impl->KeepPixels(texture, std::exchange(surface, nullptr));
            }
        }
        if (surface) SDL_FreeSurface(surface);
    }
    made.lastUsed = _frame;
    // Kept even when empty, so a shape that cannot be baked is not tried again every frame.
    return _impl->meshTextures.insert_or_assign({shape, look}, made).first->second.ref;
}

size_t Graphics::cachedMeshTextureCount() const { return _impl->meshTextures.size(); }


TextureRef Graphics::SpriteTexture(const Sprite& sprite) {
    SDL_Surface* surface = sprite.surface();
    if (!surface) return {};
    _impl->EnsureTarget();
    auto it = _impl->sprites.find(sprite.id());
    if (it == _impl->sprites.end()) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(_impl->renderer, surface);
        ++_impl->texturesMade;
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = _impl->sprites.emplace(sprite.id(), texture).first;
    }
    return {it->second, surface->w, surface->h};
}

void Graphics::InvalidateTextures() { _impl->DropTextures(); }

void Graphics::Register(Renderer& renderer) {
    if (renderer._registryIndex != SIZE_MAX) return;
    renderer._registryIndex = _renderers.size();
    _renderers.push_back(&renderer);
}

void Graphics::Unregister(Renderer& renderer) {
    const size_t i = renderer._registryIndex;
    if (i == SIZE_MAX || i >= _renderers.size() || _renderers[i] != &renderer) return;
    _renderers[i] = _renderers.back();
    _renderers[i]->_registryIndex = i;
    _renderers.pop_back();
    renderer._registryIndex = SIZE_MAX;
}

void Graphics::Register(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void Graphics::Unregister(Camera& camera) { std::erase(_cameras, &camera); }

Camera* Graphics::mainCamera() const {
    for (Camera* camera : _cameras)
        if (camera->gameObject().name == "Main Camera") return camera;
    return _cameras.empty() ? nullptr : _cameras.front();
}

std::vector<Camera*> Graphics::SortedCameras() const {
    std::vector<Camera*> sorted = _cameras;
    std::stable_sort(sorted.begin(), sorted.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return sorted;
}

void Graphics::RenderFrame() {
    ++_frame;
    if (!_drawing) return;
    _stats = {};
    _impl->EnsureTarget();
    _impl->ownCopy = ownCopy;
    // Calls not shown since (a frame drawn without being shown) go with it.
    _impl->DropHeld();
    _impl->holding = _impl->window && skipUnchangedFrames;
    _impl->frameKey = Fold(0xcbf29ce484222325ull, screenSize());
    const std::vector<Camera*> cameras = SortedCameras();
    std::vector<Entry> order;
    order.reserve(_renderers.size());
    for (Renderer* r : _renderers)
        order.push_back({r->sortingLayer, r->sortingOrder, r->transform().renderMatrix()[3][2], r->_serial, r});
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        // Farther (larger z, the camera looks along +z) first.
        return std::tie(a.layer, a.order, b.z, a.serial) < std::tie(b.layer, b.order, a.z, b.serial);
    });
    // A first still run covers the cleared frame with its picture (the clear included): clearing
    // here too would fill the whole frame twice.
    const bool firstRunClears = !cameras.empty() && bakeStill && !order.empty() && order.front().renderer->still;
    const Color clear = cameras.empty() ? backdrop : cameras.front()->backgroundColor;
    if (!firstRunClears) _impl->Clear({Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a)});
    if (cameras.empty()) {
        _impl->DropStills();
        return;
    }
    _stats.renderers = static_cast<int>(order.size());
    for (size_t c = 0; c < cameras.size(); ++c) {
        Camera& camera = *cameras[c];
        const glm::mat4 worldToScreen = camera.worldToScreenMatrix();
        int runs = 0;
        for (size_t i = 0; i < order.size();) {
            if (!bakeStill || !order[i].renderer->still) {
                Renderer& renderer = *order[i++].renderer;
                // A still piece is filled by SDL, whether into its picture or here: drawn
                // either way it looks the same.
                if (renderer.still != _stillFill) {
                    Flush();
                    _stillFill = renderer.still;
                }
                renderer.Render(*this, camera);
                continue;
            }
            size_t end = i + 1;
            while (end < order.size() && order[end].renderer->still) ++end;
            // Only the first camera's first run starts on the bare cleared frame.
            DrawStillRun(&order[i], &order[end], camera, worldToScreen, static_cast<int>(c), runs++, c == 0 && i == 0);
            i = end;
        }
    }
    Flush();
    _stillFill = false;
    std::erase_if(_impl->stills, [&](auto& entry) {
        if (entry.second.lastUsed == _frame) return false;
        _impl->DestroyTexture(entry.second.texture);
        return true;
    });
}

void Graphics::DrawStillRun(const Entry* begin, const Entry* end, const Camera& camera, const glm::mat4& worldToScreen,
                            int cameraIndex, int runIndex, bool opaque) {
    const glm::ivec2 size = screenSize();
    uint64_t key = 0xcbf29ce484222325ull;
    key = Fold(key, size);
    key = Fold(key, opaque);
    if (opaque) key = Fold(key, camera.backgroundColor);
    for (const Entry* e = begin; e != end; ++e) {
        // A renderer that says what it shows is known by that, so a backdrop made again alike
        // (the next level loading) finds its picture; one that does not say, by itself.
        const uint64_t look = e->renderer->StillLook();
        key = Fold(key, look != 0 ? look : e->serial);
        key = FoldPlace(key, worldToScreen * e->renderer->transform().renderMatrix());
    }
    auto& picture = _impl->stills[(uint64_t(cameraIndex) << 32) | uint32_t(runIndex)];
    picture.lastUsed = _frame;
    ++_stats.stillPictures;
    Flush();
    SDL_Renderer* renderer = _impl->renderer;
    if (picture.key != key) {
        ++_stats.stillDrawn;
        _impl->DestroyTexture(picture.texture);
        picture = {key, nullptr, {0, 0, 0, 0}, _frame};
        // The offscreen frame's own format, so the copy matches what drawing there would leave.
        const Uint32 format = _impl->surface ? _impl->surface->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* target = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
        ++_impl->texturesMade;
        if (!target || SDL_SetRenderTarget(renderer, target) != 0) {
            // No render targets here: draw the run as it is, every frame.
            _impl->DestroyTexture(target);
            picture.rect.w = -1;
        } else {
            const Color c = opaque ? camera.backgroundColor : Color::Clear();
            SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
            SDL_RenderClear(renderer);
            for (const Entry* e = begin; e != end; ++e) e->renderer->Render(*this, camera);
            Flush();
            if (opaque) {
                SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);  // copied pixel for pixel
                picture.texture = target;
                picture.rect = {0, 0, size.x, size.y};
                if (_impl->surface) {
                    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
                    if (pixels && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels,
                                                       pixels->pitch) != 0) {
                        SDL_FreeSurface(pixels);
                        pixels = nullptr;
                    }
                    _impl->KeepPixels(target, pixels);
                }
            } else {
                // Drawn onto transparency the colours are multiplied by their coverage: kept
                // straight and cut to what was drawn, they blend onto the frame as drawing would.
                SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
                if (pixels && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels,
                                                   pixels->pitch) == 0) {
                    SDL_Rect box{size.x, size.y, 0, 0};
                    int right = -1, bottom = -1;
                    for (int y = 0; y < size.y; ++y) {
                        const auto* row = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch;
                        for (int x = 0; x < size.x; ++x)
                            if (row[4 * x + 3] != 0) {
                                box.x = std::min(box.x, x), box.y = std::min(box.y, y);
                                right = std::max(right, x), bottom = std::max(bottom, y);
                            }
                    }
                    if (right >= 0) {
                        box.w = right - box.x + 1, box.h = bottom - box.y + 1;
                        Unpremultiply(pixels);
                        SDL_Texture* cut =
                            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
                        if (cut) {
                            const auto* first =
                                static_cast<const uint8_t*>(pixels->pixels) + box.y * pixels->pitch + 4 * box.x;
                            SDL_UpdateTexture(cut, nullptr, first, pixels->pitch);
                            SDL_SetTextureBlendMode(cut, SDL_BLENDMODE_BLEND);
                            SDL_SetTextureScaleMode(cut, SDL_ScaleModeNearest);
                            picture.texture = cut;
                            picture.rect = box;
                            if (SDL_Surface* kept =
                                    SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32)) {
                                for (int row = 0; row < box.h; ++row)
                                    std::memcpy(static_cast<uint8_t*>(kept->pixels) + row * kept->pitch,
                                                first + row * pixels->pitch, static_cast<size_t>(box.w) * 4);
                                _impl->KeepPixels(cut, kept);
                            }
                        }
                    }
                }
                if (pixels) SDL_FreeSurface(pixels);
                _impl->DestroyTexture(target);
            }
            SDL_SetRenderTarget(renderer, nullptr);
        }
    }
    if (picture.rect.w < 0) {
        if (opaque) {
            const Color& c = camera.backgroundColor;
            _impl->Clear({Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
        }
        for (const Entry* e = begin; e != end; ++e) e->renderer->Render(*this, camera);
        return;
    }
    if (!picture.texture) return;
    _impl->Copy(picture.texture, picture.rect);
    ++_stats.drawCalls;
    _stats.triangles += 2;
}

size_t Graphics::cachedStillCount() const { return _impl->stills.size(); }

uint64_t Graphics::skippedFrames() const { return _impl->skipped; }

void Graphics::ReleaseHeld() {
    // Read before it is shown: drawn now, and shown whatever it holds.
    if (!_impl->holding) return;
    _impl->Release();
    _impl->shown = false;
}

}  // namespace engine
