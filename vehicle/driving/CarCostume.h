#pragma once
// A car's look: body kit, colours, wheels, window tint and spoiler, as catalogue indices.

#include <string>

struct CarCostume {
    int bodyKit = 0;
    int bodyColor = 0;
    int wheel = 0;
    int wheelColor = 0;
    int windowColor = 0;
    int spoiler = 0;

    /// The text form for logs: "BodyKit: 1BodyColor: 2 Wheel: 3 WheelColor: 4 WindowTint: 5 Spoiler: 6".
    std::string ToString() const;

    friend constexpr bool operator==(const CarCostume&, const CarCostume&) = default;
};
