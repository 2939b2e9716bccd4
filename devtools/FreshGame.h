#pragma once
// A fresh game inside a running process, for the programs and benchmarks that run races one
// after another or away from the player's data: a saved-data folder of its own, and every
// static a race reads back at its start-of-process value. Main thread only.

#include <string>

namespace drift::content {

/// A fresh folder under the system's temporary folder, named `prefix` + "-XXXXXX", removed
/// with the object (with everything in it).
class ScratchDataFolder {
public:
    explicit ScratchDataFolder(const std::string& prefix);
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    /// Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

/// Puts back at their start-of-process values the statics a race reads and writes: the stores,
/// settings, constants, game manager, input hub, race record, drift scorer, scene loaders,
/// developer switches, car data, the replay director's type memory, the time the last bumper
/// fell off and the track light map's subscribers. Reset the engine runtime first: the cars go
/// before the switches and data they read.
void ResetGameStatics();

} // namespace drift::content
