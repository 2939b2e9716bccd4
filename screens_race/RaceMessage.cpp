/*
 * Wraps an event name in a GameEvent and sends it by message name to the race controller's object.
 */
#include "screens_race/RaceMessage.h"

#include "race/flow/GameController.h"
#include "race/events/QvEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

bool RaceMessage::SendGameEvent(std::string_view message, const char* eventName, std::string_view operation,
                                std::string_view notSent, const engine::Object* context) {
    GameController* race = GameController::instance.Get();
    if (!race) {
        engine::Log::Warning(std::string(operation) + ": no race controller; " + std::string(notSent) + ".", context);
        return false;
    }
    GameEvent evt(eventName);
    // The event lives on this stack frame, so a handler must not keep the pointer after it
    // returns.
    race->GetGameObject()->SendMessage(message, engine::Value(static_cast<engine::Reflected*>(&evt)));
    return true;
}
