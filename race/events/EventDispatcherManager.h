#pragma once
// The process-wide string-keyed event hub: one list of listeners per event name, in the order
// added. Made on first use and never released. Nothing in the race dispatches through it.
// Main thread only.

#include "race/events/CallBack.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QvEvent;

class EventDispatcherManager {
public:
    static EventDispatcherManager& GetInstance();

    /// Appends `func` to the list of `key`, made on first use; the same listener may be added
    /// twice (it is then called twice). An empty callback is a logged warning and not added.
    void addEventListener(const std::string& key, CallBack func);
    /// Calls every listener of the event's name with the event, in list order. False when the
    /// name has no list; true when all were called (also for an empty list). A listener that
    /// adds or removes listeners of this name ends the dispatch: a logged error and false (its
    /// change stays; the listeners after it are not called).
    bool dispatchEvent(const QvEvent& evt);
    /// False when `key` has no list; otherwise removes the first occurrence of `func`, if any,
    /// and answers true.
    bool removeEventListener(const std::string& key, const CallBack& func);

    /// Forgets every list (tests).
    static void ResetForTesting();

private:
    EventDispatcherManager() = default;

    struct Listeners {
        std::vector<CallBack> callbacks;
        /// Changes with every add or removal; a dispatch compares it after each call.
        std::uint64_t stamp = 0;
    };
    /// Marks a list as changed; stamps are unique for the life of the process, so even a
    /// list that was forgotten and made again is told apart.
    void Touch(Listeners& listeners) { listeners.stamp = ++m_lastStamp; }

    std::map<std::string, Listeners, std::less<>> _propDictionary;
    std::uint64_t m_lastStamp = 0;
};
