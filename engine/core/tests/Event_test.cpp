/*
 * Checks how an Event<int> keeps and runs its handlers: order, duplicates, removal, changes during
 * a raise, exceptions and freed receivers. The handlers append a tagged line to one global list,
 * and a test raises the event and compares that list, which shows both who ran and in what order.
 * SetUp empties the list, as it outlives the single test.
 */
#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> calls;

struct Receiver {
    std::string name;
    void OnPoints(int p) { calls.push_back(name + ":" + std::to_string(p)); }
    // Takes the argument by const reference, so binding it to an Event<int> shows that the
    // parameter type need not match exactly.
    void OnPointsRef(const int& p) { calls.push_back(name + "&:" + std::to_string(p)); }
};

void FreeHandler(int p) { calls.push_back("free:" + std::to_string(p)); }

class ScoreDisplay : public MonoBehaviour {
    ENGINE_CLASS(ScoreDisplay, MonoBehaviour)
public:
    void OnPoints(int p) { calls.push_back("display:" + std::to_string(p)); }
};

class EventTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    Event<int> onPoints;
    Receiver a{"a"}, b{"b"};
};

} // namespace

TEST_F(EventTest, HandlersRunInBindOrderWithDuplicates) {
    onPoints.Bind(&a, &Receiver::OnPoints);
    onPoints.Bind(&FreeHandler);
    onPoints.Bind(&b, &Receiver::OnPointsRef);
    onPoints.Bind(&a, &Receiver::OnPoints);
    onPoints.Raise(5);
    EXPECT_THAT(calls, ElementsAre("a:5", "free:5", "b&:5", "a:5"));
}

TEST_F(EventTest, UnbindRemovesTheLastEqualEntryAndIgnoresUnknownOnes) {
    onPoints.Bind(&a, &Receiver::OnPoints);
    onPoints.Bind(&b, &Receiver::OnPoints);
    onPoints.Bind(&a, &Receiver::OnPoints);
    // Takes out the later of a's two entries: removing the first would leave b ahead of a and give
    // b:1, a:1.
    onPoints.Unbind(&a, &Receiver::OnPoints);
    onPoints.Unbind(&b, &Receiver::OnPointsRef); // never bound: other method
    onPoints.Unbind(&FreeHandler);
    onPoints.Raise(1);
    EXPECT_THAT(calls, ElementsAre("a:1", "b:1"));
    EXPECT_EQ(onPoints.Count(), 2u);
}

TEST_F(EventTest, RaiseUsesTheHandlersBoundWhenItBegan) {
    // Changes the list from inside a raise. The first raise still runs a and does not reach b; the
    // second runs without the rebinder and with b at the end.
    struct Rebinder {
        Event<int>* event;
        Receiver* late;
        void OnPoints(int) {
            calls.push_back("rebinder");
            event->Bind(late, &Receiver::OnPoints);
            event->Unbind(this, &Rebinder::OnPoints);
        }
    } rebinder{&onPoints, &b};
    onPoints.Bind(&rebinder, &Rebinder::OnPoints);
    onPoints.Bind(&a, &Receiver::OnPoints);
    onPoints.Raise(2);
    EXPECT_THAT(calls, ElementsAre("rebinder", "a:2"));
    calls.clear();
    onPoints.Raise(3);
    EXPECT_THAT(calls, ElementsAre("a:3", "b:3"));
}

TEST_F(EventTest, AThrowingHandlerEndsTheRaise) {
    struct Thrower {
        void OnPoints(int) { throw std::runtime_error("handler failed"); }
    } thrower;
    onPoints.Bind(&thrower, &Thrower::OnPoints);
    onPoints.Bind(&a, &Receiver::OnPoints);
    EXPECT_THROW(onPoints.Raise(1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, FreedEngineObjectsAreSkipped) {
    auto* display = GameObject::Create("hud")->AddComponent<ScoreDisplay>();
    onPoints.Bind(display, &ScoreDisplay::OnPoints);
    onPoints.Bind(&a, &Receiver::OnPoints);
    // Frees the component along with its object but leaves the binding in place; the raise has to
    // notice this by itself.
    Object::DestroyImmediate(display->GetGameObject());
    onPoints.Raise(4);
    EXPECT_THAT(calls, ElementsAre("a:4"));
}

TEST_F(EventTest, CallablesUnbindByOwnerToken) {
    int token = 0;
    // A lambda has no receiver or method to unbind by, so the address of token stands for it.
    onPoints.BindCallable(&token, [](int p) { calls.push_back("lambda:" + std::to_string(p)); });
    onPoints.Bind(&a, &Receiver::OnPoints);
    onPoints.Raise(1);
    onPoints.UnbindOwner(&token);
    onPoints.Raise(2);
    EXPECT_THAT(calls, ElementsAre("lambda:1", "a:1", "a:2"));
}
