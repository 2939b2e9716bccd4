#pragma once
// The race screens' messages to the race controller: a new GameEvent sent by name, as the
// race controller's message handlers take them. Main thread only.

#include <string_view>

namespace engine {
class Object;
}

namespace RaceMessage {

/// Sends `message` (such as "OnGameResume") with a new GameEvent named `eventName` to the
/// race controller of the scene. Without one: the warning "<operation>: no race controller;
/// <notSent>." against `context`, and false.
bool SendGameEvent(std::string_view message, const char* eventName, std::string_view operation,
                   std::string_view notSent, const engine::Object* context);

} // namespace RaceMessage
