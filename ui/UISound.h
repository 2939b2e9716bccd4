#pragma once
// The ids of the game's interface sounds (the clips of the UI sound bank).

enum class UISound : int {
    NAVIGATION_SOUND = 0,
    SELECTION_SOUND = 1,
    EXTRA_SOUND = 2,
    CHANGE_SELECTION = 3,
    BACK_SOUND = 4,
    PURCHASE_CONFIRM = 5,
    OVERLAY_CLOSE = 6,
    CAMERA_SHOT = 7,
    SLIDER_CHANGE = 8,
    INSTALL_UPGRADE = 9,
    LOCKED_UPGRADE = 10,
    POPUP_APPEAR = 11,
    ACCEPT_SOUND = 12,
    CASH_GAIN = 13,
    TOGGLE_SOUND = 14,
    UNI_SELECTION_FX = 15,
    THUMBNAIL_FX = 16,
    /// A drift was banked.
    POINT_ADDED = 17,
    /// A drift was lost.
    POINT_LOST = 18,
    /// The number of ids; no clip.
    MAX_UI_SOUND = 19,
};
