#pragma once
// Race events: the argument of the race phase messages ("OnGameStart", "OnGamePause",
// "OnGameResume", "OnGameEnd"). The event's name says why, e.g. why the race ended.
// Reflected, so an event travels as the argument of a message by method name.

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <utility>

class QvEvent : public engine::Reflected {
    ENGINE_CLASS(QvEvent, engine::Reflected)
public:
    static constexpr const char* GAME_STARTED = "Game_Started";
    static constexpr const char* GAME_ENDED = "Game_Ended";

    QvEvent() = default;
    explicit QvEvent(std::string type) : name(std::move(type)) {}
    QvEvent(std::string type, std::shared_ptr<engine::Reflected> payload)
        : name(std::move(type)), data(std::move(payload)) {}

    const std::string& Type() const { return name; }
    engine::Reflected* Data() const { return data.get(); }

    static void Describe(engine::ClassBuilder<QvEvent>& c);

    std::string name;
    /// Optional payload; shared so copies of an event see the same object.
    std::shared_ptr<engine::Reflected> data;
};

class GameEvent : public QvEvent {
    ENGINE_CLASS(GameEvent, QvEvent)
public:
    static constexpr const char* START_GAME = "Start Game";
    static constexpr const char* PAUSE_GAME = "Pause Game";
    static constexpr const char* RESUME_GAME = "Resume Game";
    static constexpr const char* GAME_WIN = "Game Win";
    static constexpr const char* GAME_LOST = "Game Lost";
    static constexpr const char* GAME_TIME_UP = "Game Time Up";
    static constexpr const char* GAME_FINISHED = "Game Finished";
    static constexpr const char* PRACTICE_END = "Practice End";

    using QvEvent::QvEvent;
    static void Describe(engine::ClassBuilder<GameEvent>&) {}
};

class HUDEvent : public QvEvent {
    ENGINE_CLASS(HUDEvent, QvEvent)
public:
    using QvEvent::QvEvent;
    static void Describe(engine::ClassBuilder<HUDEvent>&) {}
};

class MouseEvent : public QvEvent {
    ENGINE_CLASS(MouseEvent, QvEvent)
public:
    static constexpr const char* MOUSE_CLICK = "Mouse Click";
    static constexpr const char* MOUSE_DOWN = "Mouse Down";
    static constexpr const char* MOUSE_UP = "Mouse Up";
    static constexpr const char* MOUSE_MOVE = "Mouse Move";
    static constexpr const char* MOUSE_EXIT = "Mouse Exit";

    using QvEvent::QvEvent;
    static void Describe(engine::ClassBuilder<MouseEvent>&) {}
};
