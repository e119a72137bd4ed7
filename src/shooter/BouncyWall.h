#pragma once
#include "platform/core/Component.h"

/// Marks a wall of the arena. It carries nothing and does nothing; the rebound itself comes from
/// the wall's physics material.
class BouncyWall : public engine::Behaviour<BouncyWall> {};
