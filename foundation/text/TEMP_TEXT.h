#pragma once
// Fixed, untranslated texts of the locked-item popup on the upgrade screen.

class TEMP_TEXT final {
public:
    TEMP_TEXT() = delete;

    /// The popup's title.
    static constexpr const char* LOCKED = "LOCKED!";
    /// The popup's message, with its line breaks.
    static constexpr const char* LOCKED_ITEM = "\nTHIS ITEM IS LOCKED\nPLEASE CHANGE YOUR SELCETION.";
};
