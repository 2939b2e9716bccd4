/*
 * Keeps the popups in one process-wide queue whose front is the one on screen. ShowInfoPopup
 * appends to it; ClosePopup removes the front, stamps the time and then invokes the callback by
 * method name through the class's reflection. IsPopupActive answers from the queue first and then,
 * if asked, from that stamp.
 */
#include "ui/PopUpController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/text/Unicode.h"

#include <exception>
#include <optional>
#include <utility>

namespace {

struct State {
    std::deque<PopUpController::InfoPopup> popups;
    // Empty until the first close, so the first moments after startup do not count as a recent
    // close.
    std::optional<float> lastCloseTime;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

void PopUpController::ShowInfoPopup(const std::string& titleText, const std::string& bodyText,
                                    engine::Component* callBackScript, const std::string& onDone, bool hideClose) {
    // onDone keeps its case because it is looked up as a method name.
    TheState().popups.push_back(InfoPopup{engine::ToUpper(titleText), engine::ToUpper(bodyText),
                                        engine::Handle<engine::Component>(callBackScript), onDone, hideClose});
}

bool PopUpController::IsPopupActive(bool considerTime) {
    const State& state = TheState();
    if (!state.popups.empty()) return true;
    // After a close at 10.0 s this is true at 10.2 s and false at 10.4 s.
    return considerTime && state.lastCloseTime &&
           engine::Time::RealtimeSinceStartup() - *state.lastCloseTime < c_closeGraceSeconds;
}

const PopUpController::InfoPopup* PopUpController::CurrentPopup() {
    const State& state = TheState();
    // The pointer survives further popups being appended, but not the ClosePopup that removes this
    // one.
    return state.popups.empty() ? nullptr : &state.popups.front();
}

const std::deque<PopUpController::InfoPopup>& PopUpController::Popups() { return TheState().popups; }

void PopUpController::ClosePopup() {
    State& state = TheState();
    if (state.popups.empty()) return;
    // Taken off the queue before the callback runs, so a popup the callback asks for waits
    // behind those already queued.
    const InfoPopup closed = std::move(state.popups.front());
    state.popups.pop_front();
    state.lastCloseTime = engine::Time::RealtimeSinceStartup();

    // From here on only the local copy is used, so the callback may itself show or close popups.
    if (closed.onDone.empty()) return;
    engine::Component* target = closed.callBackScript.Get();
    if (!target) {
        // A popup asked for without a callback ends quietly; only a handle whose component has
        // since gone is reported.
        if (closed.callBackScript.IsStale())
            engine::Log::Warning("PopUpController: the callback of the closed popup is gone; " + closed.onDone +
                                 " is not called.");
        return;
    }
    engine::InvokeResult result = engine::InvokeResult::NotFound;
    try {
        result = target->GetClass().Invoke(*target, closed.onDone);
    } catch (const std::exception& e) {
        // The exception stops here; the popup is already closed and the caller carries on.
        engine::Log::Exception(e, target);
        return;
    }
    if (result != engine::InvokeResult::Called)
        engine::Log::Error("PopUpController: " + target->GetClass().Name() + " cannot be called with " +
                               closed.onDone + ".",
                           target);
}

void PopUpController::ResetForTesting() { TheState() = State{}; }
