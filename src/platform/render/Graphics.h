#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/MeshData.h"
#include "platform/render/PlayColumn.h"

namespace engine {

class Engine;
class Camera;
class Renderer;
class Sprite;
class Window;

/// A texture owned by Graphics, valid until the end of the frame it was handed out in.
struct TextureRef {
    void* texture = nullptr;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return texture != nullptr; }
};

/// The drawing service of an engine (`engine.Service<Graphics>()`). It draws every frame at the
/// render stage through SDL_Renderer's triangle API: each camera in depth order draws the enabled
/// world renderers, sorted; the UI adds its canvases after. By default it draws into an offscreen
/// software surface of 540 x 960 pixels (headless runs, tests); `UseWindow` switches to a window.
///
/// Drawing calls (DrawMesh, DrawQuad) take screen pixels with (0, 0) at the bottom left and are
/// valid only during the render stage. Consecutive untextured draws go to SDL in one batch.
class Graphics {
public:
    explicit Graphics(Engine& engine);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    /// Drawn where no camera clears the frame.
    Color backdrop = Color::FromHex(0x1b2a4a);
    /// Whether renderers may draw their detailed shapes through cached textures (MeshTexture).
    /// Off, every triangle is drawn every frame: the picture the cache must match.
    bool bakeShapes = true;
    /// Whether runs of still renderers (Renderer::still) are drawn once into a picture and copied
    /// from it. Off, they are drawn every frame: the picture the copy must match.
    bool bakeStill = true;
    /// Whether untextured triangles on the offscreen software frame are filled by Graphics itself
    /// (SDL's software fill costs many times the pixels it covers). Off, SDL fills them: the
    /// picture this must match. Still pieces are always filled by SDL, as their pictures are.
    bool ownFill = true;
    /// Whether pictures Graphics made itself (baked shapes, still runs) are copied onto the offscreen
    /// software frame by Graphics, pixel for pixel at their own size and untinted. Off, SDL copies
    /// them: the picture this must match.
    bool ownCopy = true;
    /// Whether a window's frame made of the very calls, textures and output of the frame on screen
    /// is neither drawn nor shown (Present keeps the one on screen): a game at rest then costs
    /// next to nothing. The window's exposures count as a change.
    bool skipUnchangedFrames = true;

    // Output
    /// Draws into the window's renderer from now on; the window must outlive this service's use.
    void UseWindow(Window& window);
    /// Resizes the offscreen surface (when no window is used); the next frame draws at that size.
    void SetOffscreenSize(glm::ivec2 size);
    /// The output in pixels; follows window resizes.
    glm::ivec2 screenSize() const;
    bool usesWindow() const;
    /// What the platform keeps of the output (a notch, a home bar), in output pixels; none on the
    /// desktop. The browser's host sets them from the page's safe-area insets, tests at will.
    void SetSafeInsets(const SafeInsets& insets) { _insets = insets; }
    const SafeInsets& safeInsets() const { return _insets; }
    /// The portrait column the game is played in on the output as it is now (PlayColumn::Fit).
    PlayColumn::Rect playColumn() const { return PlayColumn::Fit(screenSize(), _insets); }
    /// While off, frames are not drawn (the last drawn frame stays readable). Headless runs that
    /// never look at their frames turn it off: software drawing costs far more than the game.
    void SetDrawingEnabled(bool enabled) { _drawing = enabled; }
    bool drawingEnabled() const { return _drawing; }
    /// Shows the frame just drawn (window only).
    void Present();
    /// Writes the frame drawn last as a PNG. Throws std::runtime_error naming the file on failure.
    void SaveScreenshot(const std::filesystem::path& path);
    /// A pixel of the frame drawn last, (0, 0) at the bottom left.
    Color ReadPixel(int x, int y);
    /// The whole frame drawn last, the bottom row first: pixel (x, y) at y * width + x, each as
    /// ReadPixel gives it, in one read.
    std::vector<Color> ReadFrame();

    // Drawing, during the render stage
    void DrawMesh(const MeshData& mesh, const glm::mat4& localToScreen, const Color& tint,
                  const TextureRef* texture = nullptr);
    /// A textured rectangle from `min` to `max` in local space, with texture coordinates
    /// uv = (u0, v0, u1, v1) where v0 is the top row.
    void DrawQuad(const TextureRef& texture, const glm::mat4& localToScreen, glm::vec2 min, glm::vec2 max, glm::vec4 uv,
                  const Color& tint);
    /// Sends the batched triangles to SDL.
    void Flush();
    /// Whether a local box of half extent `halfExtent` around the origin can touch the screen
    /// (a bounding-circle test, so renderers skip what is far off screen).
    bool OnScreen(const glm::mat4& localToScreen, glm::vec2 halfExtent);

    /// A procedural mesh built once per key (kind and parameters) and reused every frame.
    template <class Build>
    const MeshData& CachedMesh(uint64_t key, Build&& build) {
        auto it = _meshes.find(key);
        if (it != _meshes.end()) return it->second;
        if (_meshes.size() > MAX_CACHED_MESHES) _meshes.clear();
        MeshData& mesh = _meshes[key];
        build(mesh);
        return mesh;
    }
    size_t cachedMeshCount() const { return _meshes.size(); }

    /// A shape drawn once into a texture and reused, for detailed shapes that many renderers draw
    /// alike (the glass of every bubble of a colour): one textured quad costs far less than hundreds
    /// of shaded triangles. The keys must name everything that changes the picture: `shape` the
    /// mesh, `look` the rest (colour, size). Only when the picture is missing is `mesh()` asked for
    /// the mesh, drawn with `meshToPixels` (bottom-left origin) into `size` pixels and tinted by
    /// `tint`. The texture keeps straight (not premultiplied) alpha, ready for normal blending; its
    /// edges fade as the software renderer's do, within BAKED_MARGIN_PX of the shape.
    template <class MeshSource>
    TextureRef MeshTexture(uint64_t shape, uint64_t look, glm::ivec2 size, const glm::mat4& meshToPixels,
                           const Color& tint, MeshSource&& mesh) {
        if (const TextureRef* found = FindMeshTexture(shape, look)) return *found;
        return BakeMeshTexture(shape, look, mesh(), size, meshToPixels, tint);
    }
    /// MeshTexture for a shape drawn upright at `meshToScreen` (screen pixels), into a picture of
    /// `size` whose top-left pixel lands on output pixel `topLeft` (SDL's top-left origin). The
    /// corners are worked out in screen pixels and then moved, exactly as drawing there would, so
    /// the copy at `topLeft` covers the very pixels the triangles would.
    template <class MeshSource>
    TextureRef PlacedMeshTexture(uint64_t shape, uint64_t look, glm::ivec2 size, const glm::mat4& meshToScreen,
                                 glm::ivec2 topLeft, const Color& tint, MeshSource&& mesh) {
        if (const TextureRef* found = FindMeshTexture(shape, look)) return *found;
        return BakeMeshTexture(shape, look, mesh(), size, meshToScreen, tint, float(screenSize().y), topLeft);
    }
    static constexpr int BAKED_MARGIN_PX = 4;
    size_t cachedMeshTextureCount() const;

    /// White text on transparency (tint it when drawing); empty for "".
    TextureRef TextTexture(const std::string& text, int pixelSize, FontStyle style, TextLineAlign align);
    size_t cachedTextCount() const;
    /// The texture of an image sprite; empty for procedural ones.
    TextureRef SpriteTexture(const Sprite& sprite);
    FontLibrary& fonts() { return _fonts; }
    /// Drops every texture; they are rebuilt on next use (after SDL reset the render targets).
    void InvalidateTextures();

    // Registries kept by the components themselves (enable/disable)
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    uint64_t NextSerial() { return ++_serial; }
    Camera* mainCamera() const;
    /// Enabled cameras in drawing order (depth, then creation).
    std::vector<Camera*> SortedCameras() const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int renderers = 0;
        int culled = 0;         ///< renderers skipped as off screen
        int stillPictures = 0;  ///< runs of still renderers copied from a picture
        int stillDrawn = 0;     ///< of those, pictures drawn again this frame
        int ownCopies = 0;      ///< pictures copied onto the offscreen frame by Graphics itself (ownCopy)
        bool shown = true;      ///< false when Present kept the frame on screen instead
    };
    /// Frames a window did not draw or show because they looked as the one on screen.
    uint64_t skippedFrames() const;
    /// Pictures of still runs kept now.
    size_t cachedStillCount() const;
    /// Figures of the frame drawn last (complete once the frame's render stage is over).
    const Stats& stats() const { return _stats; }

private:
    static constexpr size_t MESH_TEXTURE_SOFT_LIMIT = 512;  // then drop those unused for a while
    static constexpr size_t MAX_CACHED_MESHES = 4096;       // then start over: liquids in motion make many
    void RenderFrame();
    /// Draws the calls held for a window's frame (before reading it back).
    void ReleaseHeld();
    struct Entry;
    /// Draws entries [begin, end) of `order`, a run of still renderers, from its picture (drawn
    /// again first when its key changed). `opaque`: the run is the first thing on a cleared frame.
    void DrawStillRun(const Entry* begin, const Entry* end, const Camera& camera, const glm::mat4& worldToScreen,
                      int cameraIndex, int runIndex, bool opaque);
    /// The picture under the keys (itself empty when its mesh was), or null when none is kept.
    const TextureRef* FindMeshTexture(uint64_t shape, uint64_t look);
    /// `height` and `topLeft`: the output the transform maps to and where the picture sits in it
    /// (the picture's own height and none for a transform into the picture itself).
    TextureRef BakeMeshTexture(uint64_t shape, uint64_t look, const MeshData& mesh, glm::ivec2 size,
                               const glm::mat4& meshToPixels, const Color& tint, float height = -1.0f,
                               glm::ivec2 topLeft = {});

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Engine& _engine;
    FontLibrary _fonts;
    std::unordered_map<uint64_t, MeshData> _meshes;
    std::vector<Renderer*> _renderers;  // enabled renderers; each removes itself when disabled
    std::vector<Camera*> _cameras;      // enabled cameras, in the order they were enabled
    uint64_t _serial = 0;
    uint64_t _frame = 0;
    bool _drawing = true;
    bool _stillFill = false;  // still pieces drawn one by one now: SDL fills them, as their pictures
    SafeInsets _insets;
    Stats _stats;
};

}  // namespace engine
