#pragma once
#include "platform/core/Component.h"

/// A level designer's aid that keeps template bubbles apart while a formation is edited. It has
/// no behaviour in the game.
class NoOverlapForcer : public engine::Behaviour<NoOverlapForcer> {};
