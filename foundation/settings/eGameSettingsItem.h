#pragma once
// The user settings by number. A setting is stored under "GAME_SETTINGS" followed directly by
// its member name, so the names (misspellings included) must never change. listen_to_own,
// use_own_music and item_32 belong to no setting.

#include <array>
#include <cstddef>
#include <string_view>

enum class eGameSettingsItem : int {
    difficulty = 0,
    camera_mode = 1,
    sensitivity_settings = 2,
    stabilization_state = 3,
    steering_type = 4,
    unit_type = 5,
    lb_auto_mode = 6,
    lb_default_type = 7,
    bov_fx = 8,
    comment_sound = 9,
    crowd_sound = 10,
    listen_to_own = 11,
    engine_fx_value = 12,
    music_value = 13,
    sound_fx_value = 14,
    accelerator_type = 15,
    throttle_style = 16,
    opacity_settings = 17,
    hud_layout = 18,
    use_own_music = 19,
    show_tutorial = 20,
    show_upgrade_tip = 21,
    show_unlock_upgrade_tip = 22,
    show_unlock_track_tip = 23,
    congrats_has_shown = 24,
    reset_layout = 25,
    show_mm_tip = 26,
    lb_default_index = 27,
    got_share_post_reward = 28,
    got_share_image_reward = 29,
    language = 30,
    latest_unlocked_track = 31,
    /// Has no name of its own and is never stored.
    item_32 = 32,
    mm_private_host = 33,
    mm_private_join = 34,
    CarSelect_Upgrade_Tip = 35,
    Seetings_adjust_tip = 36,
    player_name_popup = 37,
    /// The number of items.
    qty = 38,
};

/// The member's name as spelt above ("difficulty"); "" for a number that names no member.
inline std::string_view GameSettingsItemName(eGameSettingsItem item) {
    static constexpr std::array<std::string_view, static_cast<int>(eGameSettingsItem::qty)> kNames = {
        "difficulty",          "camera_mode",
        "sensitivity_settings", "stabilization_state",
        "steering_type",       "unit_type",
        "lb_auto_mode",        "lb_default_type",
        "bov_fx",              "comment_sound",
        "crowd_sound",         "listen_to_own",
        "engine_fx_value",     "music_value",
        "sound_fx_value",      "accelerator_type",
        "throttle_style",      "opacity_settings",
        "hud_layout",          "use_own_music",
        "show_tutorial",       "show_upgrade_tip",
        "show_unlock_upgrade_tip", "show_unlock_track_tip",
        "congrats_has_shown",  "reset_layout",
        "show_mm_tip",         "lb_default_index",
        "got_share_post_reward", "got_share_image_reward",
        "language",            "latest_unlocked_track",
        "item_32",             "mm_private_host",
        "mm_private_join",     "CarSelect_Upgrade_Tip",
        "Seetings_adjust_tip", "player_name_popup",
    };
    const int index = static_cast<int>(item);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}
