#pragma once
// The game's shared helpers. Main thread only.

#include <string>

class GameUtil final {
public:
    GameUtil() = delete;

    /// The saved device id, kept in the engine's preferences store under CONST::UUID_KEY
    /// (directly, not through PlayerPrefsExt). The first call that finds none copies the
    /// installation id (VxPlugin::VxSystemInfo::deviceUniqueIdentifier) there; later calls
    /// return the same text. When the copy cannot be stored it logs
    /// "FATAL ERROR - CANNOT FETCH UUID" and returns CONST::DEFAULT_UUID.
    static std::string GetSavedUDID();
};
