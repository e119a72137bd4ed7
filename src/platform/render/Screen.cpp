/*
 * Answers each query from the current engine's Graphics service at the moment of the call and
 * keeps no state here.
 */
#include "platform/render/Screen.h"

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace engine {

int Screen::width() { return Engine::Current().Service<Graphics>().screenSize().x; }
int Screen::height() { return Engine::Current().Service<Graphics>().screenSize().y; }
PlayColumn::Rect Screen::playColumn() { return Engine::Current().Service<Graphics>().playColumn(); }

}  // namespace engine
