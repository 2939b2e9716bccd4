/*
 * Serves the window tints from the header's constant table: the count and the whole table
 * directly, a single tint through CheckedIndex, which keeps a stored index inside the table.
 */
#include "content/cars/WINDOW_SPECS.h"

#include "content/CheckedIndex.h"

#include <cstddef>

int WINDOW_SPECS::GetWindowColorCount() { return static_cast<int>(arAllWindowColors.size()); }

const std::array<engine::Color, WINDOW_SPECS::kWindowColorCount>& WINDOW_SPECS::GetWindowColors() {
    return arAllWindowColors;
}

engine::Color WINDOW_SPECS::GetWindowColor(int index) {
    return arAllWindowColors[static_cast<std::size_t>(
        CheckedIndex(index, GetWindowColorCount(), "WINDOW_SPECS.GetWindowColor", "window tint"))];
}
