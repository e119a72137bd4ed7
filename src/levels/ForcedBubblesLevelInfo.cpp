/*
 * Builds forced colour orders, each holding its own copy of the palette; a default entry has level
 * number 0 and an empty order.
 */
#include "levels/ForcedBubblesLevelInfo.h"

#include "bubbles/BubbleColorPicker.h"

ForcedBubblesLevelInfo::ForcedBubblesLevelInfo()
    : Colors(BubbleColorPicker::Colors.begin(), BubbleColorPicker::Colors.end()) {}

ForcedBubblesLevelInfo::ForcedBubblesLevelInfo(uint32_t levelToForce, std::vector<engine::Color> bubblesOrder)
    : bubblesOrder(std::move(bubblesOrder)),
      Colors(BubbleColorPicker::Colors.begin(), BubbleColorPicker::Colors.end()),
      levelToForce(levelToForce) {}
