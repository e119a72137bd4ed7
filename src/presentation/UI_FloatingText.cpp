/*
 * Sets text and colour together, or nothing when no label is set.
 */
#include "presentation/UI_FloatingText.h"

void UI_FloatingText::Initialize(const std::string& text, const engine::Color& textColor) {
    if (!textMesh) return;
    textMesh->text = text;
    textMesh->color = textColor;
}
