/*
 * Asks the engine on waking to keep this object across scene loads.
 */
#include "presentation/DontDestroyOnLoad.h"

#include "platform/core/Engine.h"

void DontDestroyOnLoad::Awake() { gameObject().engine().DontDestroyOnLoad(gameObject()); }
