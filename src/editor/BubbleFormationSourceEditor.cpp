/*
 * Destroys this component on Awake unless running in the editor.
 */
#include "editor/BubbleFormationSourceEditor.h"

#include "platform/Application.h"
#include "platform/core/Engine.h"

void BubbleFormationSourceEditor::Awake() {
    if (!engine::Application::isEditor()) engine::Destroy(*this);
}
