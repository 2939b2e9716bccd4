/*
 * Checks the event hub: listener lists kept by event name, dispatch in the order of adding, and
 * what happens when a listener changes a list during a dispatch. Listener objects write
 * "tag:event" into one shared vector, so a single comparison covers who was called, how often and
 * in which order. A dispatch returns false when the name has no list or when its list changed on
 * the way. The hub is shared by the whole process, so the fixture resets it before and after a
 * test, which also drops callbacks to listeners that are about to die.
 */
#include "race/events/EventDispatcherManager.h"

#include "race/events/EventDispatcher1.h"
#include "race/events/QvEvent.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace EventDispatcherManager_test {

using engine::LogLevel;

/// Records every event it hears, under its own tag; `onEvent` may act on the hub mid-dispatch.
struct Listener {
    std::string tag;
    std::vector<std::string>* heard = nullptr;
    // Left empty by Make; a test fills it in when the listener has to change the hub from inside a
    // dispatch.
    std::function<void()> onEvent;

    void OnEvent(const QvEvent& evt) {
        // Recorded before onEvent runs, so a listener that ends the dispatch by its own change
        // still counts as heard.
        heard->push_back(tag + ":" + evt.Type());
        if (onEvent) onEvent();
    }
    // The callback points at this object, so the listener must stay at its address while the hub
    // holds it.
    CallBack Callback() { return CallBack(this, &Listener::OnEvent); }
};

// A free function has no receiver to carry the vector, so it finds it here. SetUp points this at
// the fixture's vector and TearDown clears it.
std::vector<std::string>* g_freeHeard = nullptr;
void FreeListener(const QvEvent& evt) { g_freeHeard->push_back("free:" + evt.Type()); }

/// A component that listens: freed receivers must not be called.
class ListeningComponent : public engine::MonoBehaviour {
    ENGINE_CLASS(ListeningComponent, engine::MonoBehaviour)
public:
    void OnEvent(const QvEvent&) { ++calls; }
    int calls = 0;
};

class DispatcherTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Lists left by an earlier test would make a dispatch succeed where the tests expect no
        // list.
        EventDispatcherManager::ResetForTesting();
        g_freeHeard = &heard;
    }
    void TearDown() override {
        EventDispatcherManager::ResetForTesting();
        g_freeHeard = nullptr;
        GameTest::TearDown();
    }

    // The returned reference stays valid through later calls, because adding at the end of a deque
    // does not move its elements.
    Listener& Make(std::string tag) { return listeners.emplace_back(Listener{std::move(tag), &heard, {}}); }
    static EventDispatcherManager& Hub() { return EventDispatcherManager::GetInstance(); }

    std::vector<std::string> heard;
    std::deque<Listener> listeners; // stable addresses: callbacks point at them
};

TEST_F(DispatcherTest, ListsByNameInTheOrderAdded) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    const GameEvent start(GameEvent::START_GAME);
    const std::string other = GameEvent::GAME_WIN;

    EXPECT_FALSE(Hub().dispatchEvent(start)) << "no listener ever added";
    // A removal reports false when the name has no list at all; a list without that listener
    // reports true, as the table below shows.
    EXPECT_FALSE(Hub().removeEventListener(GameEvent::START_GAME, a.Callback())) << "no list for the name";

    Hub().addEventListener(GameEvent::START_GAME, a.Callback());
    Hub().addEventListener(GameEvent::START_GAME, &FreeListener);
    Hub().addEventListener(GameEvent::START_GAME, a.Callback()); // twice: called twice
    Hub().addEventListener(other, b.Callback());
    EXPECT_TRUE(Hub().dispatchEvent(start));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Start Game", "free:Start Game", "a:Start Game"}));

    struct Removal {
        const char* what;
        CallBack callback;
        std::vector<std::string> heardAfter;
    };
    const std::vector<Removal> removals = {
        {"a listener never added under the name changes nothing", b.Callback(),
         {"a:Start Game", "free:Start Game", "a:Start Game"}},
        {"the first of the two entries of a goes", a.Callback(), {"free:Start Game", "a:Start Game"}},
        {"a free function is named again by its address", CallBack(&FreeListener), {"a:Start Game"}},
        {"the second entry of a needs a second removal", a.Callback(), {}},
        {"removing from an emptied list", a.Callback(), {}},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.what);
        // True even for b, which was not in this list, and for the emptied list: the result tells
        // whether the name has a list, not whether an entry went.
        EXPECT_TRUE(Hub().removeEventListener(GameEvent::START_GAME, r.callback));
        heard.clear();
        EXPECT_TRUE(Hub().dispatchEvent(start)) << "a list, even emptied, dispatches";
        EXPECT_EQ(heard, r.heardAfter);
    }

    heard.clear();
    EXPECT_TRUE(Hub().dispatchEvent(GameEvent(other)));
    EXPECT_EQ(heard, std::vector<std::string>{"b:Game Win"}) << "the other name's list is untouched";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A listener acts on the hub while it is being called. A real change to the dispatched list stops
// the remaining calls, logs one error and makes the dispatch return false, yet the change itself
// is kept. Changes to another name, or a removal that finds nothing, leave the dispatch alone.
TEST_F(DispatcherTest, AChangeToTheDispatchedListEndsTheDispatch) {
    const std::string name = GameEvent::GAME_TIME_UP;
    const std::string otherName = GameEvent::GAME_LOST;
    struct Case {
        const char* what;
        // What the first listener does to the hub; `second` is the listener after it.
        std::function<void(Listener& second, Listener& extra)> change;
        bool changesDispatchedList;
        std::vector<std::string> heard;
        std::vector<std::string> heardNextTime;
    };
    // In the first case "extra" is added during the call of "first": the running dispatch stops
    // before "second", and the next one calls first, second and extra. In the last case extra was
    // not in the list, so nothing changed and both listeners are called.
    const std::vector<Case> cases = {
        {"adds to the same name",
         [&](Listener&, Listener& extra) { Hub().addEventListener(name, extra.Callback()); }, true,
         {"first:Game Time Up"}, {"first:Game Time Up", "second:Game Time Up", "extra:Game Time Up"}},
        {"removes the next listener of the same name",
         [&](Listener& second, Listener&) { Hub().removeEventListener(name, second.Callback()); }, true,
         {"first:Game Time Up"}, {"first:Game Time Up"}},
        {"adds to another name",
         [&](Listener&, Listener& extra) { Hub().addEventListener(otherName, extra.Callback()); }, false,
         {"first:Game Time Up", "second:Game Time Up"}, {"first:Game Time Up", "second:Game Time Up"}},
        {"removes from another name",
         [&](Listener& second, Listener&) { Hub().removeEventListener(otherName, second.Callback()); }, false,
         {"first:Game Time Up", "second:Game Time Up"}, {"first:Game Time Up", "second:Game Time Up"}},
        {"removes a listener the name never had",
         [&](Listener&, Listener& extra) { Hub().removeEventListener(name, extra.Callback()); }, false,
         {"first:Game Time Up", "second:Game Time Up"}, {"first:Game Time Up", "second:Game Time Up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callbacks of the previous case captured that case's local variables by reference, so
        // they must leave the hub before the next dispatch.
        EventDispatcherManager::ResetForTesting();
        log.Clear();
        heard.clear();
        Listener& first = Make("first");
        Listener& second = Make("second");
        Listener& extra = Make("extra");
        bool changed = false;
        first.onEvent = [&] {
            if (changed) return; // once: the next dispatch shows the change that stayed
            changed = true;
            c.change(second, extra);
        };
        Hub().addEventListener(name, first.Callback());
        Hub().addEventListener(name, second.Callback());
        // Gives the other name an entry, so that the case which removes from it has something to
        // remove.
        Hub().addEventListener(otherName, second.Callback());

        // The result is the opposite of the flag: false exactly when the case changed the list
        // being dispatched.
        EXPECT_EQ(Hub().dispatchEvent(GameEvent(name)), !c.changesDispatchedList);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(log.Has(LogLevel::Error, "dispatchEvent: listeners of Game Time Up changed during the dispatch"),
                  c.changesDispatchedList);
        EXPECT_EQ(log.Count(LogLevel::Error), c.changesDispatchedList ? 1u : 0u);

        // The change stayed: the added listener now hears the name, the removed one does not.
        heard.clear();
        EXPECT_TRUE(Hub().dispatchEvent(GameEvent(name)));
        EXPECT_EQ(heard, c.heardNextTime);
    }
}

// Covers the end of the list: no call is left to skip after the change, but the dispatch must
// still report it.
TEST_F(DispatcherTest, ALastListenerThatChangesItsListStillFailsTheDispatch) {
    Listener& only = Make("only");
    only.onEvent = [&] { Hub().removeEventListener(GameEvent::START_GAME, only.Callback()); };
    Hub().addEventListener(GameEvent::START_GAME, only.Callback());
    EXPECT_FALSE(Hub().dispatchEvent(GameEvent(GameEvent::START_GAME)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    heard.clear();
    // The list is empty now but still exists, so the dispatch succeeds without calling a listener.
    EXPECT_TRUE(Hub().dispatchEvent(GameEvent(GameEvent::START_GAME)));
    EXPECT_TRUE(heard.empty()) << "it removed itself";
}

TEST_F(DispatcherTest, AListenerGrowingItsListManyTimesOverIsSafe) {
    // Enough additions to move the list's storage several times while its first entry runs.
    Listener& grower = Make("grower");
    Listener& extra = Make("extra");
    grower.onEvent = [&] {
        // The same callback is added 100 times to the list whose first entry is now running. None
        // of the new entries may be called in this dispatch.
        for (int i = 0; i < 100; ++i) Hub().addEventListener(GameEvent::START_GAME, extra.Callback());
    };
    Hub().addEventListener(GameEvent::START_GAME, grower.Callback());
    EXPECT_FALSE(Hub().dispatchEvent(GameEvent(GameEvent::START_GAME)));
    // One entry in the record: the change after the first call ended the dispatch before it
    // reached an added listener.
    EXPECT_EQ(heard, std::vector<std::string>{"grower:Start Game"});
}

TEST_F(DispatcherTest, AFreedReceiverAndAnEmptyCallbackCallNothing) {
    auto* component = engine::GameObject::Create("listener")->AddComponent<ListeningComponent>();
    const CallBack callback(component, &ListeningComponent::OnEvent);
    Hub().addEventListener(GameEvent::PAUSE_GAME, callback);
    EXPECT_TRUE(Hub().dispatchEvent(QvEvent(GameEvent::PAUSE_GAME)));
    EXPECT_EQ(component->calls, 1);
    // The callback stays in the hub while its receiver is gone. The next dispatch has to skip it
    // and still return true, because the name keeps its list.
    engine::Object::DestroyImmediate(component->GetGameObject());
    EXPECT_TRUE(Hub().dispatchEvent(QvEvent(GameEvent::PAUSE_GAME)));

    Hub().addEventListener(GameEvent::RESUME_GAME, CallBack());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "addEventListener: the listener for \"Resume Game\" is empty, valid is a "
                                           "receiver with its function or a free function; nothing is added."));
    // False shows that the empty callback was refused before a list was made for the name.
    EXPECT_FALSE(Hub().dispatchEvent(QvEvent(GameEvent::RESUME_GAME))) << "nothing was added, so no list either";
}

// Calls go in through the component's interface and are checked on the hub, and the other way
// round, which shows that both work on the same lists.
TEST_F(DispatcherTest, TheComponentPassesEveryCallToTheSharedHub) {
    auto* dispatcher = engine::GameObject::Create("hub")->AddComponent<EventDispatcher1>();
    IEventDispatcher& hub = *dispatcher;
    Listener& a = Make("a");
    hub.addEventListener(GameEvent::GAME_FINISHED, a.Callback());
    EXPECT_TRUE(Hub().dispatchEvent(GameEvent(GameEvent::GAME_FINISHED)));
    EXPECT_TRUE(hub.dispatchEvent(GameEvent(GameEvent::GAME_FINISHED)));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Game Finished", "a:Game Finished"}));
    EXPECT_TRUE(hub.removeEventListener(GameEvent::GAME_FINISHED, a.Callback()));
    // Nothing was added under this name, so the component hands back the hub's false for both the
    // removal and the dispatch.
    EXPECT_FALSE(hub.removeEventListener(GameEvent::PRACTICE_END, a.Callback()));
    EXPECT_FALSE(hub.dispatchEvent(GameEvent(GameEvent::PRACTICE_END)));
    heard.clear();
    EXPECT_TRUE(Hub().dispatchEvent(GameEvent(GameEvent::GAME_FINISHED)));
    EXPECT_TRUE(heard.empty());
}

} // namespace EventDispatcherManager_test
