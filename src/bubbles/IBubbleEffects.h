#pragma once
#include <glm/vec3.hpp>

class BubbleData;

/// What a bubble shows of its own moments. The bubble decides and announces them; the effects on
/// its object only draw them, so a bubble without effects plays exactly the same.
class IBubbleEffects {
public:
    /// The bubble pops now: the splatter and the burst appear where it is, before the pop is
    /// announced and the bubble destroyed.
    virtual void ShowPop() = 0;
    /// The bubble was cut off from its source and pops now as any pop does; only its look goes on:
    /// it falls and tumbles out of the formation and bursts (decal and particles) on its own a
    /// moment later, long after the bubble itself is gone.
    virtual void ShowFall() = 0;
    /// The bubble has just been placed in its slot after touching the formation at `startPos`:
    /// the visuals start there and ease into the slot.
    virtual void AttachToFormation(glm::vec3 startPos) = 0;
    /// The bubble has just been given its colour (made, or handed out by the magazine): whatever
    /// shows the colour beyond the tinted glass and liquid follows it.
    virtual void ShowColor(const BubbleData& data) = 0;

protected:
    ~IBubbleEffects() = default;
};
