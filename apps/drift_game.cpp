// The game's start-up sequence, headless: starts the engine, makes the platform-service
// registry as the first scene holds it, runs the one-time start-up (CONST::InitGlobal, which
// builds the player profile through GameManager::Initialize), prints what it set up, saves the
// store as the application does when it goes to the background, and exits; non-zero when
// nothing could be saved. Each run counts as one launch of the installation in the saved-data
// folder.

#include "apps/CommandLine.h"
#include "content/DEVICE.h"
#include "content/eDeviceClass.h"
#include "foundation/CONST.h"
#include "foundation/GAME_SETTINGS.h"
#include "foundation/GameManager.h"
#include "foundation/Language.h"
#include "foundation/LanguageCode.h"
#include "foundation/PlayerPrefsExt.h"
#include "foundation/PlayerProfile.h"
#include "services/VxPlugins.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Screen.h"
#include "engine/physics/Physics.h"

#include <cstdio>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

const char* SpeedUnitName(eSpeedUnit unit) { return unit == eSpeedUnit::mph ? "mph" : "kph"; }

} // namespace

int main(int argc, char** argv) {
    drift::cli::UseDataFolderFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const std::optional<bool> taken = drift::cli::ReadDataDirOption("drift_game", argc, argv, i)) {
            if (!*taken) return drift::cli::kUsageError;
        } else if (drift::cli::IsHelp(arg)) {
            std::printf("usage: drift_game [--data-dir FOLDER]\n"
                        "  Runs the game's start-up headless, prints what it initialised, saves and exits.\n"
                        "  --data-dir FOLDER  where saved data goes (also: environment variable DRIFT_DATA_DIR);\n"
                        "                     a relative folder is taken from the folder the command was run from\n"
                        "  -h, --help         this text\n"
                        "Exit status: 0 when saved, 1 when the progress could not be saved, 2 for a bad command line.\n");
            return 0;
        } else {
            std::fprintf(stderr, "drift_game: unknown argument \"%s\"; not starting (try --help).\n", arg.c_str());
            return drift::cli::kUsageError;
        }
    }

    engine::Application::Initialize();
    engine::Physics::Initialize();
    engine::GameObject::Create("VxPlugins")->AddComponent<VxPlugin::VxPlugins>();

    CONST::InitGlobal();

    PlayerProfile& profile = *GameManager::Instance().m_PlayerProfile;
    const LanguageCode language = GAME_SETTINGS::Language();
    std::printf("Drift Racer start-up (headless)\n");
    std::printf("saved data:     %s\n", engine::Paths::PersistentDataPath().c_str());
    std::printf("launch count:   %d%s\n", CONST::APP_RUN_COUNT,
                CONST::APP_RUN_COUNT == 1 ? " (first launch: fresh profile seeded)" : "");
    std::printf("language:       %s (%d), text language %s, speed unit %s\n",
                std::string(LanguageCodeName(language)).c_str(), static_cast<int>(language),
                std::string(LanguageCodeName(Language::CurrentLanguage())).c_str(),
                SpeedUnitName(GAME_SETTINGS::UnitType()));
    std::printf("device class:   %s (%d), profiled as %s (%d); UI layout %s\n",
                CONST::DeviceClassName(CONST::DEVICE_CLASS).c_str(), static_cast<int>(CONST::DEVICE_CLASS),
                DeviceClassName(DEVICE::DEVICE_CLASS).c_str(), static_cast<int>(DEVICE::DEVICE_CLASS),
                CONST::UITypeName(CONST::GAME_UI).c_str());
    std::printf("screen:         %d x %d, aspect %.7f\n", engine::Screen::Width(), engine::Screen::Height(),
                static_cast<double>(CONST::SCREEN_RESOLUTION_RATIO));
    std::printf("screen ratios:  WIDTH_RATIO %.7f, HEIGHT_RATIO %.7f, DELTA_RATIO %.7f\n",
                static_cast<double>(CONST::WIDTH_RATIO), static_cast<double>(CONST::HEIGHT_RATIO),
                static_cast<double>(CONST::DELTA_RATIO));
    std::printf("ui templates:   %s (resolution %s)\n", CONST::UI_TEMPLATE_BASE_RESOURCES_PATH().c_str(),
                CONST::GetResolutionText().c_str());
    std::printf("physics:        step %.3f s, FIXED_UPDATE_RATIO %.3f, target %d fps\n",
                static_cast<double>(engine::Time::FixedDeltaTime()), static_cast<double>(CONST::FIXED_UPDATE_RATIO),
                engine::Time::TargetFrameRate());
    std::printf("profile:        name \"%s\", cash %d\n", profile.Name().c_str(), profile.Money());

    // The store saves as when the application goes to the background, but called directly:
    // its result says whether this run's progress reached the disk.
    const bool saved = PlayerPrefsExt::Save();
    engine::Runtime::Get().Reset();
    if (!saved) {
        const std::string folder = engine::Paths::PersistentDataPath();
        if (!engine::File::DirectoryExists(folder) || ::access(folder.c_str(), W_OK) != 0) {
            std::fprintf(stderr,
                         "drift_game: nothing could be saved: \"%s\" is not a folder the game can write (see the "
                         "warnings above); launch %d and the profile of this run are lost. Give --data-dir a "
                         "writable folder.\n",
                         folder.c_str(), CONST::APP_RUN_COUNT);
        } else {
            std::fprintf(stderr,
                         "drift_game: saving to \"%s\" failed (see the warnings above): the saved data there may "
                         "lack launch %d and the profile of this run.\n",
                         folder.c_str(), CONST::APP_RUN_COUNT);
        }
        return 1;
    }
    return 0;
}
