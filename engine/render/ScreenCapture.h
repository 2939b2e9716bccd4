#pragma once
// Screenshots of the whole screen (Screen::Width() x Screen::Height() pixels) as PNG files,
// taken in the render step once the frame's cameras have drawn (the GUI pass comes after).
// Headless the image is blank (opaque black).

#include <string>

namespace engine {

struct ScreenCapture {
    /// Writes the screen to `path` in this frame's render step (the next frame's when this
    /// one has already rendered). A relative path is taken inside Paths::PersistentDataPath(),
    /// as on the device. An empty path is a logged error; a failed write is logged then.
    static void CaptureScreenshot(const std::string& path);
};

} // namespace engine
