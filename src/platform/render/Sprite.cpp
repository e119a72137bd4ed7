/*
 * Builds sprites in two ways: procedural shapes fill a mesh through ProceduralShapes or
 * MeshBuilder, and images put an RGBA surface on a textured quad. Both end in TakeLook, which has
 * to run once the mesh is complete because the look is a hash of it. Meshes are laid out relative
 * to a unit box while _size holds the extent in world units, so a renderer applies the size as a
 * scale.
 */
#include "platform/render/Sprite.h"

#include <atomic>
#include <stdexcept>

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include "platform/render/MeshBuilder.h"
#include "platform/render/ProceduralShapes.h"

namespace engine {

namespace {
uint64_t NextSpriteId() {
    // Atomic, so sprites made on different threads still get different ids; the post-increment
    // returns the old value, making the first id 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

template <class Build>
std::shared_ptr<Sprite> Sprite::Procedural(Shape shape, std::string name, Build&& build) {
    // The constructor is private, out of reach of std::make_shared, so the new sprite is wrapped
    // by hand.
    std::shared_ptr<Sprite> s(new Sprite(shape, {1, 1}, std::move(name)));
    build(s->_mesh);
    s->TakeLook();
    return s;
}

Sprite::Sprite(Shape shape, glm::vec2 size, std::string name)
    : _shape(shape), _size(size), _name(std::move(name)), _id(NextSpriteId()) {}

void Sprite::TakeLook() {
    uint64_t hash = 0xcbf29ce484222325ull;
    // Mixes in the value's bytes one at a time, xor then multiply, so the order of the calls
    // matters as well as the values. Floats count by their bits: 0.0 and -0.0 compare equal yet
    // fold differently.
    const auto fold = [&](const auto& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    };
    fold(static_cast<int>(_shape));
    if (_shape == Shape::Image) {
        // Pixels are not compared: two images are never taken for one.
        fold(_id);
    } else {
        // The size must count too: Gradient divides its positions by it, so backdrops of different
        // sizes can end up with the same corners.
        fold(_size.x), fold(_size.y);
        for (const MeshVertex& v : _mesh.vertices) {
            // Fields are listed one by one so that no padding in the struct can reach the hash; a
            // new field that affects the picture must be added here.
            const float fields[] = {v.position.x, v.position.y, v.feather.x, v.feather.y, v.color.r, v.color.g,
                                    v.color.b,    v.color.a,    v.white,     v.uv.x,      v.uv.y};
            for (float f : fields) fold(f);
        }
        for (int index : _mesh.indices) fold(index);
    }
    _look = hash == 0 ? 1 : hash;  // 0 is a renderer that does not say
}

Sprite::~Sprite() {
    // Null for procedural sprites. Copying is deleted, so the surface has one owner and is freed
    // once.
    if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<Sprite> Sprite::Circle() {
    return Procedural(Shape::Circle, "Circle", [&](MeshData& mesh) { ProceduralShapes::Circle(mesh, 64); });
}

std::shared_ptr<Sprite> Sprite::Square() {
    return Procedural(Shape::Square, "Square", [&](MeshData& mesh) {
        MeshBuilder(mesh).RoundedRect({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.0f, MeshBuilder::Flat(Color::White()), false);
    });
}

std::shared_ptr<Sprite> Sprite::Splatter(uint32_t seed) {
    return Procedural(Shape::Splatter, "Splatter" + std::to_string(seed),
                      [&](MeshData& mesh) { ProceduralShapes::Splatter(mesh, seed); });
}

std::shared_ptr<Sprite> Sprite::Hand() {
    return Procedural(Shape::Hand, "Hand", [&](MeshData& mesh) { ProceduralShapes::Hand(mesh); });
}

std::shared_ptr<Sprite> Sprite::Star() {
    return Procedural(Shape::Star, "Star", [&](MeshData& mesh) {
        ProceduralShapes::Star(mesh, 5, 0.5f, Color::FromHex(0xffd84a), Color::FromHex(0xf0a020));
    });
}

std::shared_ptr<Sprite> Sprite::Polygons(std::string name, const std::vector<std::vector<glm::vec2>>& polygons) {
    return Procedural(Shape::Polygons, std::move(name), [&](MeshData& mesh) {
        MeshBuilder builder(mesh);
        for (const auto& outline : polygons) {
            // An empty outline has no mean; the division below would be by zero.
            if (outline.empty()) continue;
            glm::vec2 centre(0.0f);
            for (const glm::vec2& p : outline) centre += p;
            builder.Polygon(centre / static_cast<float>(outline.size()), outline, MeshBuilder::Flat(Color::White()));
        }
    });
}

std::shared_ptr<Sprite> Sprite::Badge() {
    return Procedural(Shape::Badge, "Badge", [&](MeshData& mesh) { ProceduralShapes::Badge(mesh); });
}

std::shared_ptr<Sprite> Sprite::Ribbon() {
    return Procedural(Shape::Ribbon, "Ribbon", [&](MeshData& mesh) { ProceduralShapes::Ribbon(mesh); });
}

std::shared_ptr<Sprite> Sprite::Gradient(glm::vec2 size, const Color& top, const Color& bottom, uint32_t seed,
                                         int softShapes) {
    std::shared_ptr<Sprite> s(new Sprite(Shape::Gradient, size, "Gradient"));
    // Built at full size so that disc radii are in world units and stay round there; dividing
    // afterwards takes a corner of (5, 10) in a 10 x 20 gradient to (0.5, 0.5).
    ProceduralShapes::Gradient(s->_mesh, size, top, bottom, seed, softShapes);
    // The mesh is in world units already; renderers scale sprite meshes by 1 / size.
    for (auto& v : s->_mesh.vertices) v.position /= size;
    s->TakeLook();
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& path, float pixelsPerUnit) {
#ifdef __EMSCRIPTEN__
    // The browser build leaves SDL_image out: every picture the game shows is drawn by the game.
    (void)pixelsPerUnit;
    throw std::runtime_error("could not read the image " + path.string() + ": the browser build reads no image files");
#else
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) throw std::runtime_error("could not read the image " + path.string() + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Released before the check below, so it does not leak when the conversion fails.
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error("could not convert the image " + path.string() + ": " + SDL_GetError());
    return FromSurface(rgba, path.filename().string(), pixelsPerUnit);
#endif
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* rgba, std::string name, float pixelsPerUnit) {
    // Zero or less falls back to 100, which keeps the size finite and positive: a 200 x 50 picture
    // then measures 2 x 0.5 units.
    if (pixelsPerUnit <= 0.0f) pixelsPerUnit = 100.0f;
    const glm::vec2 size(rgba->w / pixelsPerUnit, rgba->h / pixelsPerUnit);
    std::shared_ptr<Sprite> s(new Sprite(Shape::Image, size, std::move(name)));
    s->_surface = rgba;
    s->_mesh.vertices.resize(4);
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // The mesh has y up while row 0 of a surface is its top, so the bottom corners take v = 1.
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        s->_mesh.vertices[i].position = corners[i];
        s->_mesh.vertices[i].uv = uvs[i];
    }
    s->_mesh.indices = {0, 1, 2, 0, 2, 3};
    s->TakeLook();
    return s;
}

}  // namespace engine
