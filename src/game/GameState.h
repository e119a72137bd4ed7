/*
 * Progress states with explicit int32_t values; Playing is the zero value.
 */
#pragma once
#include <cstdint>

enum class GameState : int32_t { Playing = 0, Won = 1, Failed = 2 };
