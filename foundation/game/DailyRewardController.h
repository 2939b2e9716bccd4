#pragma once
// The daily reward as the player meets it: the "reward available" popup in the main menu, the
// reward consumed when a race is finished, and the "reward received" popup with its cash.
// The dates and the streak belong to the registry's daily-reward service; the flag that the
// available popup was shown is the profile's (PlayerProfile::HasShownRewardAvailablePopup),
// set when that popup is shown and cleared when a reward is consumed, so each available
// reward is announced once. Without the registry or its service (or when the service is not
// implemented on this platform) nothing is shown and nothing is paid.
//
// The popups call targetDone on targetMono by name when the player closes them; targetMono
// may be nullptr. Static class; main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Component;
}

class DailyRewardController final {
public:
    DailyRewardController() = delete;

    /// Cash paid for a consumed reward by the streak of consecutive days: 0, 1, 2 and more.
    static constexpr std::array<int, 3> rewardValues = {800, 1200, 1600};

    /// Text keys of the popups; the consume body is a format text with {0} for the amount.
    static constexpr const char* c_availableTitleKey = "daily_reward_available_title";
    static constexpr const char* c_availableBodyKey = "daily_reward_available_body";
    static constexpr const char* c_consumeTitleKey = "daily_reward_consume_title";
    static constexpr const char* c_consumeBodyKey = "daily_reward_consume_body";

    /// The main menu's check. Starts the service's calendar on the very first call (today
    /// becomes the initial date, so a reward is available from tomorrow on), then shows the
    /// available popup when CanShowRewardAvailablePopup allows it. True when it showed it.
    static bool TryShowDailyRewardPopup(engine::Component* targetMono, const std::string& targetDone);
    /// A reward is available, its popup has not been shown yet and no popup is on screen.
    static bool CanShowRewardAvailablePopup();
    /// Shows the available popup (close button visible) and records that it was shown.
    static void ShowDailyRewardAvailablePopup(engine::Component* targetMono, const std::string& targetDone);
    /// The race results' consume: the cash of a reward consumed now (rewardValues by the
    /// streak, the last entry for streaks of 2 and more), or 0 when none is available or the
    /// service does not consume. A consume clears the shown flag.
    static std::int64_t TryConsumeReward();
    /// Shows the received popup with the amount in the body as a plain decimal number.
    static void ShowRewardConsumedPopup(std::int64_t consumedEXP, engine::Component* targetMono,
                                        const std::string& targetDone);

    /// Developer hooks: the available popup, and the received popup for 10, without callbacks.
    static void test1();
    static void test2();
};
