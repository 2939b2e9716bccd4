/*
 * Loads the text of the settings file from the streaming-assets folder, by web request or by
 * direct read, and caches it. SettingsPath builds the location, and LoadSettings looks for the
 * same "://" marker in it to pick the route. A failure on either route ends as empty text, which
 * leaves the cached value as it was.
 */
#include "services/plugins/TzSettingsLoader.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/net/WebRequest.h"
#include "services/plugins/TzCheatSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace VxPlugin {

std::string TzCheatSettings::SettingsPath() {
    const std::string folder = engine::Application::StreamingAssetsPath();
    // A URL keeps its "/" separators; a folder is joined by the platform's path rules.
    if (folder.find("://") != std::string::npos) return folder + "/" + FILE_NAME;
    return (std::filesystem::path(folder) / FILE_NAME).string();
}

namespace {

std::string ReadSettingsFile(const std::string& path) {
    try {
        if (!std::filesystem::exists(path)) return "";
        // A directory passes the exists test too, so it is rejected here and logged below, while a
        // missing file returns quietly.
        if (!std::filesystem::is_regular_file(path)) throw std::runtime_error(path + " is not a regular file");
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) throw std::runtime_error("read failed for " + path);
        return text.str();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception when ReadAllText settings:") + e.what());
        return "";
    }
}

} // namespace

engine::Routine TzSettingsLoader::LoadSettings() {
    const std::string path = TzCheatSettings::SettingsPath();
    std::string text;
    if (path.find("://") != std::string::npos) {
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(path);
        // The routine is suspended here until the request completes; Error and Text are read only
        // afterwards.
        co_await request;
        // A failed download reads as empty text.
        if (request->Error().empty()) text = request->Text();
    } else {
        text = ReadSettingsFile(path);
    }
    if (text.empty()) co_return;
    engine::Log::Info("Cheat settings loaded!\n" + text);
    m_jsonCachedSettings = std::move(text);
}

} // namespace VxPlugin
