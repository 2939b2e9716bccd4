#pragma once
// A string-keyed event hub: listeners are kept per event name and called by dispatching an
// event of that name.

#include "race/events/CallBack.h"

#include <string>

class QvEvent;

class IEventDispatcher {
public:
    virtual ~IEventDispatcher() = default;

    /// Appends the listener to the name's list (created on first use); duplicates allowed.
    virtual void addEventListener(const std::string& type, CallBack func) = 0;
    /// Calls the listeners of the event's name in list order; false when the name has no list.
    virtual bool dispatchEvent(const QvEvent& evt) = 0;
    /// Removes the first occurrence of the listener; false when the name has no list.
    virtual bool removeEventListener(const std::string& type, CallBack func) = 0;
};
