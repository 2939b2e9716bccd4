/*
 * Gives a run a temporary folder tied to an object's lifetime, and resets the game's static state
 * through one call per class. The two parts are independent: the reset does not point the saved
 * data at the folder, which is left to the caller.
 */
#include "devtools/FreshGame.h"

#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "input/VxInput.h"
#include "race/flow/LevelLoading.h"
#include "race/camera/ReplayCameraController.h"
#include "race/dressing/ShaderLightMapData.h"
#include "ui/UIBase.h"
#include "vehicle/driving/CarData.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/score/SESSION.h"
#include "vehicle/driving/carBumper.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace drift::content {

ScratchDataFolder::ScratchDataFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, hence the writable string. Without a temporary directory
    // it is not called and m_path stays empty.
    if (!ec && ::mkdtemp(pattern.data())) m_path = pattern;
}

ScratchDataFolder::~ScratchDataFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

void ResetGameStatics() {
    PlayerPrefsExt::ResetForTesting();
    GAME_SETTINGS::ResetForTesting();
    CONST::ResetForTesting();
    GameManager::ResetForTesting();
    VxInput::ResetForTesting();
    SESSION::ResetForTesting();
    ComboController::ResetForTesting();
    LevelLoading::ResetForTesting();
    UIBase::ResetForTesting();
    CHEATS::ResetForTesting();
    CarData::ResetForTesting();
    ReplayCameraController::ResetForTesting();
    carBumper::ResetForTesting();
    ShaderLightMapData::ResetForTesting();
}

} // namespace drift::content
