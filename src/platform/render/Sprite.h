#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

struct SDL_Surface;

namespace engine {

/// A picture asset shared by every renderer that shows it: a procedural shape (built once, in
/// local units) or a PNG image. `size` is its extent in world units at scale 1, centred on the
/// renderer's position.
class Sprite {
public:
    enum class Shape { Circle, Square, Splatter, Hand, Star, Badge, Ribbon, Gradient, Polygons, Image };

    static std::shared_ptr<Sprite> Circle();
    static std::shared_ptr<Sprite> Square();
    /// A paint splash; each seed gives a different one.
    static std::shared_ptr<Sprite> Splatter(uint32_t seed);
    /// A white cartoon glove pointing up, its fingertip near the top centre.
    static std::shared_ptr<Sprite> Hand();
    /// A golden faceted star.
    static std::shared_ptr<Sprite> Star();
    /// A round medal with a star (white-based: tint it).
    static std::shared_ptr<Sprite> Badge();
    /// A banner with folded tails (white-based: tint it).
    static std::shared_ptr<Sprite> Ribbon();
    /// A vertical gradient of `size` world units with faint soft light shapes.
    static std::shared_ptr<Sprite> Gradient(glm::vec2 size, const Color& top, const Color& bottom, uint32_t seed = 1,
                                            int softShapes = 14);
    /// Flat white polygons (tint them) in the unit box, each one that every ray from the mean of its
    /// points crosses once (convex or star-shaped), counter-clockwise, with soft edges. Pieces may
    /// touch or overlap: drawn in one colour, they read as one shape.
    static std::shared_ptr<Sprite> Polygons(std::string name, const std::vector<std::vector<glm::vec2>>& polygons);
    /// A PNG (or any SDL_image format) file; `pixelsPerUnit` image pixels make one world unit.
    /// Throws std::runtime_error naming the file when it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& path, float pixelsPerUnit = 100.0f);
    /// An image sprite of a picture drawn in code; takes ownership of `surface` (RGBA32, straight
    /// alpha). `pixelsPerUnit` as for Load.
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, std::string name, float pixelsPerUnit = 100.0f);

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    Shape shape() const { return _shape; }
    glm::vec2 size() const { return _size; }
    /// Procedural geometry in local units (for images: a quad with texture coordinates).
    const MeshData& mesh() const { return _mesh; }
    /// The decoded image, for images only.
    SDL_Surface* surface() const { return _surface; }
    /// Unique for the program's life (textures are cached by it).
    uint64_t id() const { return _id; }
    const std::string& name() const { return _name; }
    /// What it shows, folded into one number: alike for sprites built alike (the backdrop made
    /// again when a level loads), different for different pictures. An image is its own look.
    uint64_t look() const { return _look; }

private:
    Sprite(Shape shape, glm::vec2 size, std::string name);
    /// A unit-box sprite whose mesh `build` fills.
    template <class Build>
    static std::shared_ptr<Sprite> Procedural(Shape shape, std::string name, Build&& build);
    /// Folds the shape, size and mesh into _look, once the mesh is built.
    void TakeLook();
    Shape _shape;
    glm::vec2 _size;
    std::string _name;
    MeshData _mesh;
    SDL_Surface* _surface = nullptr;
    uint64_t _id;
    uint64_t _look = 0;
};

}  // namespace engine
