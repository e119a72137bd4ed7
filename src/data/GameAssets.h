#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/BubbleColorAsset.h"
#include "data/ConfigData.h"
#include "data/LevelCatalogueAsset.h"
#include "data/PhaseAsset.h"
#include "data/SoundsAsset.h"

/// Everything the game plays with, as AssetLoader read it from one asset folder.
struct GameAssets {
    ConfigData config;          // ordinary levels (2 on)
    ConfigData tutorialConfig;  // level 1
    std::vector<BubbleColorAsset> bubbleSet;
    std::map<std::string, PhaseAsset> phases;  // every file in phases/, by name
    LevelCatalogueAsset levels;
    SoundsAsset sounds;  // all silent when the folder has no audio/
};
