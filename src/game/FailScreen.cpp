#include "game/FailScreen.h"

#include "game/LevelReload.h"

void FailScreen::TryAgainPressed() { LevelReload::Reload(); }
