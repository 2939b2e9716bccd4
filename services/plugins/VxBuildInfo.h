#pragma once
// When and how this build was made, and the game's version text. A data record written by
// the build tooling and loaded from the resource "BuildInfo".

#include "engine/core/Reflection.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace VxPlugin {

class VxBuildInfo : public engine::Reflected {
    ENGINE_CLASS(VxBuildInfo, engine::Reflected)
public:
    static constexpr const char* SAVE_PATH = "Vx_Toolbox/Resources/";
    static constexpr const char* SAVE_FILENAME = "BuildInfo";

    int yearOfBuild = 1;
    int monthOfBuild = 1;
    int dayOfBuild = 1;
    int hourOfBuild = 0;
    int minuteOfBuild = 0;
    bool debugBuild = false;
    bool runBuild = false;
    bool cheatBuild = false;
    bool adTestBuild = false;
    bool solutionBuild = false;
    bool buildPackages = false;
    int revision = 0;
    std::string gameVersion;
    bool isContentBuild = false;
    std::vector<std::string> scenes;

    /// The record, loaded on first use and cached; nullptr while the resource is missing.
    static VxBuildInfo* GetInfo();
    /// Replaces the cached record (tests); nullptr forgets it.
    static void SetInfoForTesting(std::unique_ptr<VxBuildInfo> info);

    /// Fills the record (build tooling only); the date keeps year to minute.
    void Configure(std::chrono::local_seconds aTimeOfBuild, std::string aGameVersion, bool aDebugBuild,
                   bool aRunBuild, bool aCheatBuild, bool aAdTestBuild, bool aSolutionBuild,
                   bool aBuildPackages, std::vector<std::string> aScenes, bool contentBuild, int aRevision);

    /// The build's local date and time, seconds 0.
    std::chrono::local_seconds TimeOfBuild() const;
    bool DebugBuild() const { return debugBuild; }
    bool RunBuild() const { return runBuild; }
    bool CheatBuild() const { return cheatBuild; }
    bool AdTestBuild() const { return adTestBuild; }
    bool SolutionBuild() const { return solutionBuild; }
    bool BuildPackages() const { return buildPackages; }
    int Revision() const { return revision; }
    const std::string& GameVersion() const { return gameVersion; }
    bool IsContentBuild() const { return isContentBuild; }
    const std::vector<std::string>& Scenes() const { return scenes; }

    static void Describe(engine::ClassBuilder<VxBuildInfo>& c);
};

} // namespace VxPlugin
