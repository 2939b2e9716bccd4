/*
 * Carries a screen through a scene change and gives input back on the next one. Both loaders claim
 * the static flag, hold back input, save progress and hand over to LevelLoading; one starts from a
 * game state, the other from a scene name. What they held is kept in statics, because a different
 * screen object undoes it in Initialize.
 */
#include "ui/UIBase.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "race/flow/LevelLoading.h"

#include "engine/core/Log.h"
#include "engine/ui/UiManager.h"

void UIBase::Describe(engine::ClassBuilder<UIBase>& c) {
    c.Field("uiCamera", &UIBase::uiCamera);
}

void UIBase::SaveProgress() {
    if (const PlayerProfile* profile = GameManager::Instance().m_PlayerProfile.get()) {
        PlayerPrefsExt::SetInt(CONST::KEY_GAME_PROGRESS, profile->Progress());
    } else {
        engine::Log::Warning(std::string("UIBase.LoadLevelByName: no player profile yet; the saved ") +
                             CONST::KEY_GAME_PROGRESS + " is kept as it is.");
    }
    // Runs without a profile too, so other values set in the store are still saved.
    PlayerPrefsExt::Save();
}

engine::Routine UIBase::LoadLevelByName(eGameState mode) {
    if (s_isLoadingLevel) co_return;
    // Resolved before the flag and the lock are taken, so a state without a scene leaves input
    // free.
    const std::string levelName = GameManager::GetLevelName(mode);
    if (levelName.empty()) {
        engine::Log::Warning("UIBase.LoadLevelByName: game state " + std::to_string(static_cast<int>(mode)) +
                                 " names no scene (valid: 0..13 and 15..27); nothing is loaded.",
                             this);
        co_return;
    }
    s_isLoadingLevel = true;
    engine::UiManager::Instance()->LockInput();
    s_loadLockedInput = true;
    SaveProgress();
    GameManager::Instance().SetGameState(mode);
    co_await LevelLoading::For(*this).LoadLevelByName(levelName);
}

// The name is taken by value so that the coroutine owns it for as long as it runs, whatever
// happens to the caller's string.
engine::Routine UIBase::LoadLevelByName(std::string levelName) {
    if (s_isLoadingLevel) co_return;
    s_isLoadingLevel = true;
    engine::UiManager::Instance()->SetBlockInput(true);
    s_loadBlockedInput = true;
    SaveProgress();
    GameManager& manager = GameManager::Instance();
    const eGameState state = GameManager::GetLevelState(levelName);
    // Unlike the mode form, an unknown name is no reason to stop: the scene is still loaded under
    // the old state.
    if (state == eGameState::gamestate_none) {
        engine::Log::Warning("Cannot find game state for level name [" + levelName + "]; the game state stays " +
                                 std::to_string(static_cast<int>(manager.GameState())) + ".",
                             this);
    } else {
        manager.SetGameState(state);
    }
    co_await LevelLoading::For(*this).LoadLevelByName(levelName);
}

// An override must still call this, as the loaders do not release anything themselves. Each hold
// is undone only if a load took it, so a lock placed by other code stays. Without a UI manager the
// flags are cleared all the same.
void UIBase::Initialize() {
    s_isLoadingLevel = false;
    engine::UiManager* ui = engine::UiManager::Find();
    if (ui && s_loadLockedInput) ui->UnlockInput();
    if (ui && s_loadBlockedInput) ui->SetBlockInput(false);
    s_loadLockedInput = false;
    s_loadBlockedInput = false;
}

// Clears the flags only; the UI manager's own input state is not touched.
void UIBase::ResetForTesting() {
    s_isLoadingLevel = false;
    s_loadLockedInput = false;
    s_loadBlockedInput = false;
}
