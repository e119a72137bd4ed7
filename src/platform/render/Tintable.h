#pragma once

namespace engine {

/// A component drawn with a colour (sprites, meshes, lines, UI images and texts). Animations and
/// fades change its alpha without knowing which kind of renderer it is.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
