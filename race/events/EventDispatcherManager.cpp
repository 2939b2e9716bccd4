#include "race/events/EventDispatcherManager.h"

#include "race/events/QvEvent.h"

#include "engine/core/Log.h"

#include <algorithm>

EventDispatcherManager& EventDispatcherManager::GetInstance() {
    // Never freed: listeners may still be removed while the process shuts down.
    static EventDispatcherManager* const instance = new EventDispatcherManager();
    return *instance;
}

void EventDispatcherManager::addEventListener(const std::string& key, CallBack func) {
    if (func.IsEmpty()) {
        engine::Log::Warning("addEventListener: the listener for \"" + key +
                             "\" is empty, valid is a receiver with its function or a free function; "
                             "nothing is added.");
        return;
    }
    Listeners& listeners = _propDictionary[key];
    listeners.callbacks.push_back(func);
    Touch(listeners);
}

bool EventDispatcherManager::dispatchEvent(const QvEvent& evt) {
    const auto found = _propDictionary.find(evt.Type());
    if (found == _propDictionary.end()) return false;
    const std::uint64_t stamp = found->second.stamp;
    for (std::size_t i = 0;; ++i) {
        // Looked up afresh after every call: a listener may change any list, so no iterator or
        // reference into one is held across a call.
        const auto current = _propDictionary.find(evt.Type());
        if (current == _propDictionary.end() || current->second.stamp != stamp) {
            // The listeners after the change are not called and the dispatch fails.
            engine::Log::Error("dispatchEvent: listeners of " + evt.Type() + " changed during the dispatch");
            return false;
        }
        const std::vector<CallBack>& callbacks = current->second.callbacks;
        if (i >= callbacks.size()) return true;
        const CallBack callback = callbacks[i];
        callback(evt);
    }
}

bool EventDispatcherManager::removeEventListener(const std::string& key, const CallBack& func) {
    const auto found = _propDictionary.find(key);
    if (found == _propDictionary.end()) return false;
    std::vector<CallBack>& callbacks = found->second.callbacks;
    const auto first = std::find(callbacks.begin(), callbacks.end(), func);
    if (first != callbacks.end()) {
        callbacks.erase(first);
        Touch(found->second);
    }
    return true;
}

void EventDispatcherManager::ResetForTesting() { GetInstance()._propDictionary.clear(); }
