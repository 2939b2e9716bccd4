#include "devtools/FreshGame.h"

#include "devtools/CHEATS.h"
#include "foundation/CONST.h"
#include "foundation/GAME_SETTINGS.h"
#include "foundation/GameManager.h"
#include "foundation/PlayerPrefsExt.h"
#include "input/VxInput.h"
#include "race/LevelLoading.h"
#include "race/ReplayCameraController.h"
#include "race/ShaderLightMapData.h"
#include "ui/UIBase.h"
#include "vehicle/CarData.h"
#include "vehicle/ComboController.h"
#include "vehicle/SESSION.h"
#include "vehicle/carBumper.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace drift::content {

ScratchDataFolder::ScratchDataFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    if (!ec && ::mkdtemp(pattern.data())) m_path = pattern;
}

ScratchDataFolder::~ScratchDataFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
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
