#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

/// A praise picture: before its first frame it shows one of its sprites, picked at random. How it
/// moves and how long it stays come with its template.
class RewardText : public engine::Behaviour<RewardText> {
public:
    engine::Ref<engine::Image> image;
    /// The pictures to pick from; must not be empty.
    std::vector<std::shared_ptr<engine::Sprite>> rewardSprites;
    /// The burst behind the word (its rays and glow), tinted in the picked word's colour.
    std::vector<engine::Ref<engine::Image>> burst;
    /// One colour for each of `rewardSprites`, its alpha ignored (each piece of the burst keeps
    /// its own); without one for the picked word the burst keeps its colour.
    std::vector<engine::Color> burstColors;

    void Start() override;

private:
    // Shared by the copies of one template, so a template without pictures is reported once.
    std::shared_ptr<bool> _reportedEmpty = std::make_shared<bool>(false);
};
