#pragma once
// The 15 window tints of the customization (a costume's windowColor indexes them). Static
// class; the table never changes. Main thread only.

#include "engine/math/Color.h"

#include <array>

class WINDOW_SPECS final {
public:
    WINDOW_SPECS() = delete;

    static constexpr int kWindowColorCount = 15;

    /// The window tints (RGBA, alpha 0.7), by costume windowColor.
    static constexpr std::array<engine::Color, kWindowColorCount> arAllWindowColors = {{
        {0.5f, 0.5f, 0.5f, 0.7f},    // 0
        {0.9f, 0.9f, 0.9f, 0.7f},    // 1
        {0.95f, 0.03f, 0.03f, 0.7f}, // 2
        {0.6f, 0.03f, 0.03f, 0.7f},  // 3
        {0.94f, 0.36f, 0.09f, 0.7f}, // 4
        {0.9f, 0.58f, 0.04f, 0.7f},  // 5
        {0.11f, 0.75f, 0.08f, 0.7f}, // 6
        {0.07f, 0.5f, 0.07f, 0.7f},  // 7
        {0.0f, 0.7f, 0.7f, 0.7f},    // 8
        {0.2f, 0.75f, 0.9f, 0.7f},   // 9
        {0.0f, 0.55f, 0.9f, 0.7f},   // 10
        {0.55f, 0.34f, 0.72f, 0.7f}, // 11
        {0.4f, 0.16f, 0.7f, 0.7f},   // 12
        {1.0f, 0.35f, 0.85f, 0.7f},  // 13
        {0.06f, 0.06f, 0.06f, 0.7f}, // 14
    }};

    /// 15.
    static int GetWindowColorCount();
    static const std::array<engine::Color, kWindowColorCount>& GetWindowColors();
    /// The tint at a stored or received index; outside 0..14 tint 0, with a warning.
    static engine::Color GetWindowColor(int index);
};
