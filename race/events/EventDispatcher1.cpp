/*
 * Keeps no list of its own, so a listener added through one component also hears events dispatched
 * through another.
 */
#include "race/events/EventDispatcher1.h"

#include "race/events/EventDispatcherManager.h"

void EventDispatcher1::addEventListener(const std::string& type, CallBack func) {
    EventDispatcherManager::GetInstance().addEventListener(type, func);
}

bool EventDispatcher1::dispatchEvent(const QvEvent& evt) { return EventDispatcherManager::GetInstance().dispatchEvent(evt); }

// True means only that the type has a list; the listener itself may not have been in it.
bool EventDispatcher1::removeEventListener(const std::string& type, CallBack func) {
    return EventDispatcherManager::GetInstance().removeEventListener(type, func);
}
