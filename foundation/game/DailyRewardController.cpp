/*
 * Announces a daily reward once and later turns it into an amount of cash. The online service
 * decides whether a reward is available and how long the streak is, while a flag in PlayerProfile
 * remembers that the announcement was made. Showing the available popup sets the flag and a
 * successful consume clears it, so the next reward can be announced. TryConsumeReward only returns
 * the amount; crediting it and passing it to ShowRewardConsumedPopup are left to the caller.
 */
#include "foundation/game/DailyRewardController.h"

#include "foundation/text/Language.h"
#include "foundation/store/PlayerProfile.h"
#include "services/online/VxDailyReward.h"
#include "services/plugins/VxPlugins.h"
#include "ui/PopUpController.h"

#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"

#include <algorithm>

namespace {

// Looks the service up afresh on each call and logs a warning when it is missing, so callers need
// only test for nullptr.
VxPlugin::VxDailyReward* Service() {
    const VxPlugin::VxPlugins* plugins = VxPlugin::VxPlugins::Instance();
    VxPlugin::VxDailyReward* service = plugins != nullptr ? plugins->DailyReward() : nullptr;
    if (service == nullptr) engine::Log::Warning("DailyRewardController: no daily-reward service; no reward.");
    return service;
}

} // namespace

bool DailyRewardController::TryShowDailyRewardPopup(engine::Component* targetMono, const std::string& targetDone) {
    VxPlugin::VxDailyReward* service = Service();
    if (service == nullptr) return false;
    if (!service->HasInitialDate()) {
        // Without an initial date the service only records today as that date.
        int ignoredDays = 0;
        (void)service->ConsumeReward(ignoredDays);
    }
    if (!CanShowRewardAvailablePopup()) return false;
    ShowDailyRewardAvailablePopup(targetMono, targetDone);
    return true;
}

bool DailyRewardController::CanShowRewardAvailablePopup() {
    VxPlugin::VxDailyReward* service = Service();
    return service != nullptr && service->IsRewardAvailable() && !PlayerProfile::HasShownRewardAvailablePopup() &&
           !PopUpController::IsPopupActive(false);
}

void DailyRewardController::ShowDailyRewardAvailablePopup(engine::Component* targetMono,
                                                          const std::string& targetDone) {
    PopUpController::ShowInfoPopup(Language::Get(c_availableTitleKey), Language::Get(c_availableBodyKey), targetMono,
                                   targetDone, false);
    PlayerProfile::SetHasShownRewardAvailablePopup(true);
}

std::int64_t DailyRewardController::TryConsumeReward() {
    VxPlugin::VxDailyReward* service = Service();
    if (service == nullptr || !service->IsRewardAvailable()) return 0;
    int days = 0;
    // A consume that fails leaves the shown flag set, so the same reward is not announced again.
    if (service->ConsumeReward(days) != VxPlugin::VxDailyReward::eConsumeResult::Consumed) return 0;
    PlayerProfile::SetHasShownRewardAvailablePopup(false);
    // The service never reports a negative streak; clamping keeps a bad one on the first entry.
    const std::size_t index = static_cast<std::size_t>(std::clamp(days, 0, static_cast<int>(rewardValues.size()) - 1));
    // A streak of 0 pays 800; a streak of 5 is clamped to index 2 and pays 1600.
    return rewardValues[index];
}

void DailyRewardController::ShowRewardConsumedPopup(std::int64_t consumedEXP, engine::Component* targetMono,
                                                    const std::string& targetDone) {
    const std::string body = engine::Format(Language::Get(c_consumeBodyKey), consumedEXP);
    PopUpController::ShowInfoPopup(Language::Get(c_consumeTitleKey), body, targetMono, targetDone, false);
}

// This sets the shown flag too, so the real announcement stays away until a reward is consumed.
void DailyRewardController::test1() { ShowDailyRewardAvailablePopup(nullptr, ""); }

void DailyRewardController::test2() { ShowRewardConsumedPopup(10, nullptr, ""); }
