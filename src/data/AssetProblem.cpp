/*
 * Joins one problem's fields into readable text.
 */
#include "data/AssetProblem.h"

std::string AssetProblem::ToString() const {
    // Errors get no prefix.
    std::string line = warning ? "warning: " : "";
    line += file;
    line += ": ";
    if (!pointer.empty()) line += pointer + ": ";
    line += message;
    return line;
}
