/*
 * Turns a screenshot request into a queued path for RenderSystem: a leading slash keeps the path
 * as given, anything else goes under the persistent data folder.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (path.empty()) {
        Log::Error("ScreenCapture.CaptureScreenshot: the file path is empty.");
        return;
    }
    RenderSystem::Get().QueueScreenshot(path.front() == '/' ? path : Paths::PersistentDataPath() + "/" + path);
}

} // namespace engine
