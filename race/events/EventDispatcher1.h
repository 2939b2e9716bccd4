#pragma once
// An engine component that serves as an event hub by passing every call on to the
// process-wide EventDispatcherManager. Main thread only.

#include "race/events/IEventDispatcher.h"

#include "engine/core/Component.h"

class EventDispatcher1 : public engine::MonoBehaviour, public IEventDispatcher {
    ENGINE_CLASS(EventDispatcher1, engine::MonoBehaviour)
public:
    void addEventListener(const std::string& type, CallBack func) override;
    bool dispatchEvent(const QvEvent& evt) override;
    bool removeEventListener(const std::string& type, CallBack func) override;
};
