/*
 * Looks up wheel colours in a fixed table and builds the names of wheel textures and their masks.
 * Each index is range-checked first, but the fallbacks differ: GetWheelColor and both texture
 * names use entry 0, while GetWheelMaskColor gives no colour at all.
 */
#include "content/WHEEL_SPECS.h"

#include "content/CheckedIndex.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <string_view>

namespace {

std::string TextureName(int wheel, std::string_view operation) {
    const int checked = CheckedIndex(wheel, WHEEL_SPECS::kWheelCount, operation, "wheel");
    const int number = checked + 1;
    // Names count from 1 and have at least two digits: index 8 gives "wheel09" and index 9 gives
    // "wheel10".
    return (number < 10 ? "wheel0" : "wheel") + std::to_string(number);
}

} // namespace

int WHEEL_SPECS::GetWheelColorCount() { return static_cast<int>(arAllWheelColors.size()); }

const std::array<engine::Color, WHEEL_SPECS::kWheelColorCount>& WHEEL_SPECS::GetWheelColors() {
    return arAllWheelColors;
}

engine::Color WHEEL_SPECS::GetWheelColor(int index) {
    return arAllWheelColors[static_cast<std::size_t>(
        CheckedIndex(index, GetWheelColorCount(), "WHEEL_SPECS.GetWheelColor", "wheel colour"))];
}

std::optional<engine::Color> WHEEL_SPECS::GetWheelMaskColor(int wheelColor) {
    // A negative index gets the same treatment as one past the end: the template's colour stays.
    if (wheelColor >= 0 && wheelColor < GetWheelColorCount())
        return arAllWheelColors[static_cast<std::size_t>(wheelColor)];
    engine::Log::Warning("Wheel color index [" + std::to_string(wheelColor) +
                         "] > length:" + std::to_string(GetWheelColorCount()));
    return std::nullopt;
}

std::string WHEEL_SPECS::GetWheelTextureName(int wheel) {
    return TextureName(wheel, "WHEEL_SPECS.GetWheelTextureName");
}

std::string WHEEL_SPECS::GetWheelMaskTextureName(int wheel) {
    // An index out of range ends as "wheel01_mask", which still pairs with the "wheel01" that
    // GetWheelTextureName gives for it.
    return TextureName(wheel, "WHEEL_SPECS.GetWheelMaskTextureName") + "_mask";
}
