#pragma once
#include "platform/core/Component.h"
#include "platform/render/Tintable.h"

namespace testing_support {

/// Something drawn, as far as fades and alpha tracks can tell: an alpha and nothing else.
class FakeSprite : public engine::Behaviour<FakeSprite>, public engine::Tintable {
public:
    float alpha = 1.0f;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

}  // namespace testing_support
