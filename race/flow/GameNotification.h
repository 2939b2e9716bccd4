#pragma once
// Four static notifications beside the race events: score changed, combo finished, damage
// changed and off the track. Subscribing and cancelling are safe from several threads at once
// (no subscription is lost); raising happens on the main thread. Nothing in the race raises
// them. The component itself only marks the scene's notification object.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <atomic>
#include <cstddef>
#include <memory>

/// A notification: an event whose listener list is replaced as a whole on every change, by
/// compare-and-swap, so simultaneous changes from several threads are all kept. Listeners are
/// those of engine::Event (a receiver with a member function, or a free function); cancelling
/// removes the last equal one and ignores one that is not subscribed.
template <class... Args>
class GameNotificationEvent {
public:
    template <class R, class M>
    void Add(R* receiver, M R::*method) {
        Change([&](engine::Event<Args...>& e) { e.Bind(receiver, method); });
    }
    template <class R, class M>
    void Remove(R* receiver, M R::*method) {
        Change([&](engine::Event<Args...>& e) { e.Unbind(receiver, method); });
    }
    void Add(void (*fn)(Args...)) {
        Change([&](engine::Event<Args...>& e) { e.Bind(fn); });
    }
    void Remove(void (*fn)(Args...)) {
        Change([&](engine::Event<Args...>& e) { e.Unbind(fn); });
    }

    /// Calls the current listeners in order; nothing without any.
    void Raise(Args... args) const {
        if (const std::shared_ptr<const List> current = m_listeners.load()) current->Raise(args...);
    }
    std::size_t Count() const {
        const std::shared_ptr<const List> current = m_listeners.load();
        return current ? current->Count() : 0;
    }
    void Clear() { m_listeners.store(nullptr); }

private:
    using List = engine::Event<Args...>;

    // Builds the new list from the current one and stores it only while the notification
    // still holds the list it was built from; otherwise builds again from the newer one.
    template <class F>
    void Change(F change) {
        std::shared_ptr<const List> current = m_listeners.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> desired;
            if (!next->IsEmpty()) desired = std::move(next);
            if (m_listeners.compare_exchange_weak(current, std::move(desired))) return;
        }
    }

    /// None while nobody listens.
    std::atomic<std::shared_ptr<const List>> m_listeners;
};

class GameNotification : public engine::MonoBehaviour {
    ENGINE_CLASS(GameNotification, engine::MonoBehaviour)
public:
    /// The score changed (the new score).
    static inline GameNotificationEvent<int> scoreUpdate;
    /// A combo finished (its value).
    static inline GameNotificationEvent<int> comboFinish;
    /// The damage changed (the amount).
    static inline GameNotificationEvent<int> damageUpdate;
    /// The car left the track.
    static inline GameNotificationEvent<> offTheTrack;

    /// The last GameNotification component created; none once it is gone.
    static inline engine::Handle<GameNotification> INSTANCE;

    static void ScoreUpdate(int score) { scoreUpdate.Raise(score); }
    static void ComboFinish(int comboValue) { comboFinish.Raise(comboValue); }
    static void DamageUpdate(int dmgAmount) { damageUpdate.Raise(dmgAmount); }
    static void OffTheTrack() { offTheTrack.Raise(); }

    /// Becomes INSTANCE and names its object "GameNotification".
    void Awake() override;

    /// Cancels every subscription and forgets INSTANCE (tests).
    static void ResetForTesting();
};
