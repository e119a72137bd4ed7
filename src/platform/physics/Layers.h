#pragma once
#include <cstdint>

namespace engine {

/// The physics layers the game relies on by number. An object's layer picks its row of the
/// collision matrix and decides which query masks see it.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int AttachedBubbles = 8;
inline constexpr int Walls = 9;
inline constexpr int Sources = 10;
inline constexpr int Count = 32;
}  // namespace Layers

/// A set of layers as bits (bit n = layer n).
namespace LayerMask {
inline constexpr uint32_t Everything = 0xFFFFFFFFu;
constexpr uint32_t Of(int layer) { return 1u << static_cast<uint32_t>(layer); }
template <class... L>
constexpr uint32_t Of(int first, L... rest) {
    return Of(first) | Of(rest...);
}
}  // namespace LayerMask

}  // namespace engine
