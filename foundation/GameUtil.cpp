#include "foundation/GameUtil.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/CONST.h"
#include "foundation/VxSystemInfo.h"

std::string GameUtil::GetSavedUDID() {
    std::string id = engine::PlayerPrefs::GetString(CONST::UUID_KEY, CONST::DEFAULT_UUID);
    if (id != CONST::DEFAULT_UUID) return id;

    // Not flushed here: the installation id itself was saved when it was made.
    engine::PlayerPrefs::SetString(CONST::UUID_KEY, VxPlugin::VxSystemInfo::deviceUniqueIdentifier());
    id = engine::PlayerPrefs::GetString(CONST::UUID_KEY, CONST::DEFAULT_UUID);
    if (id == CONST::DEFAULT_UUID) engine::Log::Error("FATAL ERROR - CANNOT FETCH UUID");
    return id;
}
