#pragma once
// The shared information popup: one popup on screen at a time, with a title, a body and a
// close button. While a popup is shown it is active and other input waits for it (screens ask
// IsPopupActive before they react). Popups asked for while one is shown wait in order behind
// it, so several unlocks of one race each get their own popup.
//
// This is the popup's state and flow; its drawing comes with the menu screens, which show
// CurrentPopup() and call ClosePopup() when the player closes it. Static; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <deque>
#include <string>

class PopUpController final {
public:
    PopUpController() = delete;

    /// Real-time seconds after a close during which IsPopupActive(true) still answers true,
    /// so the tap that closed a popup does not also reach the screen below.
    static constexpr float c_closeGraceSeconds = 0.3f;

    struct InfoPopup {
        /// The texts as shown: upper case.
        std::string titleText;
        std::string bodyText;
        /// Called by name with onDone when the player closes the popup; none allowed.
        engine::Handle<engine::Component> callBackScript;
        std::string onDone;
        /// The close button is hidden.
        bool hideClose = false;
    };

    /// Shows an information popup, or queues it behind the popups already asked for.
    /// `callBackScript` may be nullptr, and `onDone` empty: then closing calls nothing.
    static void ShowInfoPopup(const std::string& titleText, const std::string& bodyText,
                              engine::Component* callBackScript, const std::string& onDone, bool hideClose);
    /// True while a popup is shown; with `considerTime` also within c_closeGraceSeconds of
    /// real time after the last close.
    static bool IsPopupActive(bool considerTime);

    /// The popup on screen; nullptr when none is.
    static const InfoPopup* CurrentPopup();
    /// Every popup asked for and not yet closed, the one on screen first.
    static const std::deque<InfoPopup>& Popups();
    /// The player closed the popup on screen: it goes, the next one (if any) is shown, and
    /// then onDone is called on its callback. A callback destroyed meanwhile is skipped with
    /// a warning; a callback without that method logs an error. Nothing happens when no
    /// popup is shown.
    static void ClosePopup();

    /// No popup and no recent close, as at process start (tests).
    static void ResetForTesting();
};
