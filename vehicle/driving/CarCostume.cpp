#include "vehicle/driving/CarCostume.h"

std::string CarCostume::ToString() const {
    // The log readers expect no space before "BodyColor".
    return "BodyKit: " + std::to_string(bodyKit) + "BodyColor: " + std::to_string(bodyColor) +
           " Wheel: " + std::to_string(wheel) + " WheelColor: " + std::to_string(wheelColor) +
           " WindowTint: " + std::to_string(windowColor) + " Spoiler: " + std::to_string(spoiler);
}
