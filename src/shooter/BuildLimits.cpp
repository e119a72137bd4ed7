#include "shooter/BuildLimits.h"

#include "platform/Application.h"
#include "platform/core/Engine.h"

void BuildLimits::Awake() {
    // The object itself stays: only the editing aid goes.
    if (!engine::Application::isEditor()) engine::Destroy(*this);
}
