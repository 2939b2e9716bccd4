#pragma once
// The UI layout families; each has its own screen templates under its resolution text
// (CONST::GetResolutionText).

enum class UIType : int {
    /// No family; CONST::GetResolutionText reads it as the current CONST::GAME_UI.
    UIInvalid = -1,
    UIIphone = 0,
    UIRetina = 1,
    UIIpad = 2,
    UIIpadRetina = 3,
    UIAndroidClassic = 4,
    UIAndroidTablet = 5,
    UIMetro = 6,
    UIIphone5 = 7,
    UIIphone5Retina = 8,
    UIOther = 9,
};
