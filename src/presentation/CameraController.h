#pragma once
#include "platform/core/Component.h"

/// Marks the camera a scene moves; it has no behaviour of its own.
class CameraController : public engine::Behaviour<CameraController> {};
