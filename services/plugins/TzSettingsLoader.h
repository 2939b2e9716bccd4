#pragma once
// Reads the developer cheat-settings file into memory. Nothing in the game starts it.

#include "engine/core/Routine.h"
#include "foundation/patterns/VxSingleton.h"

#include <optional>
#include <string>

namespace VxPlugin {

class TzSettingsLoader : public VxPattern::VxSingleton<TzSettingsLoader> {
    ENGINE_CLASS(TzSettingsLoader, VxPattern::VxSingleton<TzSettingsLoader>)
public:
    /// The file's text once loaded; none before (and after an empty or missing file).
    const std::optional<std::string>& JSONCachedSettings() const { return m_jsonCachedSettings; }

    /// Step routine: downloads the file when its path is a URL (streaming assets inside a
    /// package), else reads it; a non-empty text is logged and cached unparsed.
    engine::Routine LoadSettings();
    /// Reads nothing: the text is never interpreted.
    void ReadSettings() {}

private:
    std::optional<std::string> m_jsonCachedSettings;
};

} // namespace VxPlugin
