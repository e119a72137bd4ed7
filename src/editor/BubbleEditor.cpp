/*
 * Outside the editor Awake destroys this component; the position is recorded either way, and Start
 * looks up the Bubble.
 */
#include "editor/BubbleEditor.h"

#include "bubbles/Bubble.h"
#include "platform/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void BubbleEditor::Awake() {
    if (!engine::Application::isEditor()) engine::Destroy(*this);
    _lastPosition = transform().position();
}

void BubbleEditor::Start() { _bubble = GetComponent<Bubble>(); }
