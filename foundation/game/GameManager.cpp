/*
 * Keeps the app-wide scene state, play mode and player profile, and translates between states and
 * scene names. The enum value of a state is also its index in arSceneNames, so the order of the
 * enum and of the table must change together. ForceUpdateGameState goes from the active scene's
 * name through suffix stripping and GetLevelState to the current state. Initialize must run before
 * m_PlayerProfile is used, since the pointer is empty until then.
 */
#include "foundation/game/GameManager.h"

#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/progress/UNLOCKING.h"
#include "content/progress/UPGRADES.h"
#include "content/progress/eUpgradeCategory.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kPlayModeCount = static_cast<int>(ePlayMode::playmode_qty);
constexpr int kDeviceClassCount = static_cast<int>(eDeviceClassQvn::qty);

// Every occurrence of `suffix` removed, scanning left to right without rescanning the result.
std::string RemoveAll(std::string_view text, std::string_view suffix) {
    // The suffix must not be empty, or the search would find it at the same place for ever. Text
    // joined by a removal is not searched again: removing "_lowres" from "_low_lowresres" leaves
    // "_lowres".
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(suffix); at != std::string_view::npos; at = text.find(suffix, from)) {
        result.append(text.substr(from, at - from));
        from = at + suffix.size();
    }
    result.append(text.substr(from));
    return result;
}

} // namespace

GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}

bool GameManager::IsPlayingLevel() const {
    // The range test relies on the twelve track states being consecutive in the enum.
    return m_CurrentGameState >= eGameState::gamestate_track_1 && m_CurrentGameState <= eGameState::gamestate_track_12;
}

bool GameManager::IsInMenu() const {
    // The tutorial's value lies below the first track, so it has to be excluded by name.
    return m_CurrentGameState < eGameState::gamestate_track_1 && m_CurrentGameState != eGameState::gamestate_tutorial;
}

bool GameManager::IsPracticeMode() const {
    return m_PlayMode == ePlayMode::playmode_practice || m_PlayMode == ePlayMode::playmode_tutorial;
}

bool GameManager::IsPlaymodeWithOpponent() const {
    return m_PlayMode == ePlayMode::playmode_multiplayer || m_PlayMode == ePlayMode::playmode_tournament;
}

int GameManager::GetDevicePlaymodeOffset() {
    const int mode = static_cast<int>(m_PlayMode);
    // The repaired play mode is stored, so later calls see career and do not warn again. The
    // device class below is repaired only in a local copy, so its warning comes back on each call.
    if (mode < 0 || mode >= kPlayModeCount) {
        const std::string name = m_PlayMode == ePlayMode::playmode_none ? "playmode_none" : std::to_string(mode);
        engine::Log::Warning("Playmode is " + name + " ... Forcing career!");
        m_PlayMode = ePlayMode::playmode_career;
    }
    int deviceClass = static_cast<int>(CONST::DEVICE_CLASS);
    if (deviceClass < 0 || deviceClass >= kDeviceClassCount) {
        // A class outside the tables would index past them; the slowest class is always safe.
        engine::Log::Warning("Device class " + std::to_string(deviceClass) + " is not a quality class ... Using 0!");
        deviceClass = 0;
    }
    // Play modes vary fastest: with five modes, mode 2 on device class 1 gives 2 + 1 * 5 = 7.
    return static_cast<int>(m_PlayMode) + deviceClass * kPlayModeCount;
}

std::string GameManager::GetLevelName(eGameState state) {
    const int index = static_cast<int>(state);
    if (index < 0 || index >= kSceneCount) {
        engine::Log::Warning("GameManager: game state " + std::to_string(index) + " has no scene.");
        return {};
    }
    return std::string(arSceneNames[static_cast<std::size_t>(index)]);
}

eGameState GameManager::GetLevelState(std::string_view levelName) {
    // The reserved entry is empty; an empty name is no scene.
    if (levelName.empty()) return eGameState::gamestate_none;
    for (int i = 0; i < kSceneCount; ++i) {
        if (arSceneNames[static_cast<std::size_t>(i)] == levelName) return static_cast<eGameState>(i);
    }
    return eGameState::gamestate_none;
}

std::string GameManager::StripQualitySuffixes(std::string_view sceneName) {
    // For example, "track_3_lowres" becomes "track_3", which GetLevelState can match exactly.
    return RemoveAll(RemoveAll(sceneName, c_lowresSuffix), c_largeSuffix);
}

void GameManager::ForceUpdateGameState() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene == nullptr) return;
    const eGameState state = GetLevelState(StripQualitySuffixes(scene->GetName()));
    // The previous state is not touched here, so this corrects the current scene without counting
    // as a scene change.
    if (state != eGameState::gamestate_none) m_CurrentGameState = state;
}

void GameManager::TestCases() { CHEATS::UnlockUpgradeByCategory(eUpgradeCategory::Performance); }

void GameManager::Initialize() {
    m_PlayerProfile = std::make_unique<PlayerProfile>();
    // The reset comes before the fresh-account step, which would otherwise have its seeded values
    // wiped.
    if (CHEATS::RESET == 1) m_PlayerProfile->Reset();
    // Seeding comes before the tables and the load, so the loaded profile sees the seeded
    // locks, costumes, name and cash.
    if (CONST::APP_RUN_COUNT == 1 || CHEATS::FRESH_INSTALL == 1) {
        UNLOCKING::SetFreshProfile();
        CAR_CUSTOMIZATION::SetFreshProfile();
        m_PlayerProfile->SetFreshAccount();
    }
    UNLOCKING::Initialize();
    UPGRADES::InitValues();
    m_PlayerProfile->LoadProfile();
    // Unlocking comes last, after the lock tables are built and the saved profile is loaded.
    if (CHEATS::UNLOCK_EVERYTHING == 1) UNLOCKING::UnlockAll();
}

void GameManager::ResetForTesting() {
    GameManager& instance = Instance();
    instance.m_CurrentGameState = eGameState::gamestate_none;
    instance.m_PreviousGameState = eGameState::gamestate_none;
    instance.m_PlayMode = ePlayMode::playmode_none;
    // Destroys the profile, so raw pointers taken from it earlier must not be used afterwards.
    instance.m_PlayerProfile.reset();
}
