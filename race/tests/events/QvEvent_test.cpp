/*
 * Checks the fixed texts of the event names and the delivery of events as message arguments.
 * PhaseListener registers OnGameEnd by name, SendMessage on the car finds it there, and the
 * handler stores the name and payload it received. Events of four types pass through the same
 * handler, which takes the base type. Payloads are held by shared pointer, so a copied event
 * refers to the same record.
 */
#include "race/events/QvEvent.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QvEvent_test {

/// Receives the race phase message as a race car does.
class PhaseListener : public engine::MonoBehaviour {
    ENGINE_CLASS(PhaseListener, engine::MonoBehaviour)
public:
    // SendMessage looks methods up by their text, so the handler is reached through this
    // registration.
    static void Describe(engine::ClassBuilder<PhaseListener>& c) { c.Method("OnGameEnd", &PhaseListener::OnGameEnd); }
    void OnGameEnd(const QvEvent& evt) {
        names.push_back(evt.Type());
        data.push_back(evt.Data());
    }
    std::vector<std::string> names;
    // Raw pointers without ownership: the payload must outlive the comparison, which the test's
    // own shared pointer ensures.
    std::vector<engine::Reflected*> data;
};

/// A payload record.
class Payload : public engine::Reflected {
    ENGINE_CLASS(Payload, engine::Reflected)
};

using EventTest = drift::testing::GameTest;

TEST_F(EventTest, NamesAreTheTextsReceiversCompare) {
    struct Name {
        const char* constant;
        std::string expected;
    };
    const std::vector<Name> names = {
        {QvEvent::GAME_STARTED, "Game_Started"},       {QvEvent::GAME_ENDED, "Game_Ended"},
        {GameEvent::START_GAME, "Start Game"},         {GameEvent::PAUSE_GAME, "Pause Game"},
        {GameEvent::RESUME_GAME, "Resume Game"},       {GameEvent::GAME_WIN, "Game Win"},
        {GameEvent::GAME_LOST, "Game Lost"},           {GameEvent::GAME_TIME_UP, "Game Time Up"},
        {GameEvent::GAME_FINISHED, "Game Finished"},   {GameEvent::PRACTICE_END, "Practice End"},
        {MouseEvent::MOUSE_CLICK, "Mouse Click"},      {MouseEvent::MOUSE_DOWN, "Mouse Down"},
        {MouseEvent::MOUSE_UP, "Mouse Up"},            {MouseEvent::MOUSE_MOVE, "Mouse Move"},
        {MouseEvent::MOUSE_EXIT, "Mouse Exit"},
    };
    // One side is a std::string, so the texts are compared, not the addresses of the constants.
    for (const Name& n : names) EXPECT_EQ(n.constant, n.expected);
}

TEST_F(EventTest, EverySubclassTravelsAsTheArgumentOfAPhaseMessage) {
    engine::GameObject* car = engine::GameObject::Create("car");
    auto* listener = car->AddComponent<PhaseListener>();
    auto payload = std::make_shared<Payload>();

    GameEvent finished(GameEvent::GAME_FINISHED, payload);
    QvEvent paused(GameEvent::PAUSE_GAME);
    HUDEvent hud("hud");
    MouseEvent click(MouseEvent::MOUSE_CLICK);
    // The list holds base pointers, so one loop sends four different types to the handler.
    for (QvEvent* evt : std::vector<QvEvent*>{&finished, &paused, &hud, &click}) car->SendMessage("OnGameEnd", evt);

    EXPECT_EQ(listener->names, (std::vector<std::string>{"Game Finished", "Pause Game", "hud", "Mouse Click"}));
    // The first event alone was given a payload; the other three must report null, not a leftover
    // from the one before.
    EXPECT_EQ(listener->data, (std::vector<engine::Reflected*>{payload.get(), nullptr, nullptr, nullptr}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    const GameEvent copy = finished;
    EXPECT_EQ(copy.Data(), payload.get()) << "copies share the payload";
}

} // namespace QvEvent_test
