#pragma once
// The resolution text of screen layouts ("480", "960", "1024", "1136", "827", "1280"): layout
// files are made for these design sizes and named after them (MAIN_MENU_1280). "960" is the
// family every screen has, the fallback when a layout of another family is missing.

#include <string>
#include <string_view>

namespace engine {

struct LayoutResolution {
    /// The family loaded when the chosen one has no layout.
    static constexpr std::string_view kFallback = "960";

    /// The family that fits a screen of `width` x `height` pixels (either orientation): the
    /// families whose design aspect ratio is closest to the screen's (within 0.01), and of
    /// those the largest whose long side is not above the screen's, else the smallest. So
    /// 960 x 640 gives "960", 480 x 320 "480", 2048 x 1536 "1024", 1136 x 640 and 1920 x 1080
    /// "1136", 1280 x 760 and 1920 x 1200 "1280". A size below one pixel is a logged warning
    /// and gives kFallback.
    static std::string ForScreen(int width, int height);
};

} // namespace engine
