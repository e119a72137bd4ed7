#pragma once
#include <cstdint>

/// How many shots a won level must have left for two and for three stars; any win earns one.
/// A level's file may set them; a level without them takes ForShots of the shots it is played with.
struct StarThresholds {
    uint32_t twoStars = 1;
    uint32_t threeStars = 2;

    /// A sixth of the shots to spare for two stars and a third for three (both rounded up, three
    /// always above two): a level cleared with a third of its shots unused was played well, and a
    /// sixth leaves room for a miss or two. A one-shot level can only earn one star.
    static StarThresholds ForShots(uint32_t shots);

    /// One to three.
    uint32_t StarsFor(uint32_t shotsLeft) const;
};
