#pragma once
// The developer cheat-settings file among the streaming assets. Its text is cached by
// TzSettingsLoader and never interpreted.

#include "foundation/serialization/VxSerializableJson.h"

#include <string>

namespace VxPlugin {

class TzCheatSettings : public VxSerializableJson {
    ENGINE_CLASS(TzCheatSettings, VxSerializableJson)
public:
    static constexpr const char* FILE_NAME = "CheatSettings.txt";
    /// The streaming-assets folder joined with "CheatSettings.txt".
    static std::string SettingsPath();
};

} // namespace VxPlugin
