#pragma once
// A listener of race events: a receiver with one of its member functions, or a free function,
// called with the event. Two callbacks are equal when receiver and function both match, so a
// listener is removed by naming it again. A callback does not own its receiver; one whose
// receiver is an engine object that has been freed calls nothing. Copying one never allocates,
// so a holder can copy it out of a list before calling it.

#include "engine/core/Handle.h"

#include <array>
#include <cstring>
#include <type_traits>

class QvEvent;

class CallBack {
public:
    /// The empty callback: calls nothing.
    CallBack() = default;

    /// `receiver->method(evt)`; the method takes the event by const reference or by value.
    /// A null receiver or method gives the empty callback.
    template <class R, class M>
    CallBack(R* receiver, M R::*method) {
        static_assert(std::is_function_v<M>, "a callback is a member function of its receiver");
        static_assert(sizeof(method) <= kKeySize, "member function pointer too large");
        if (!receiver || !method) return;
        m_receiver = receiver;
        std::memcpy(m_key.data(), &method, sizeof(method));
        m_invoke = &CallMember<R, M>;
        if constexpr (std::is_base_of_v<engine::Object, R>) m_life = static_cast<engine::Object*>(receiver);
    }

    /// A free (or static member) function; null gives the empty callback.
    CallBack(void (*fn)(const QvEvent&)) {
        if (!fn) return;
        std::memcpy(m_key.data(), &fn, sizeof(fn));
        m_invoke = &CallFree;
    }

    /// Calls the listener; nothing when empty or when its engine-object receiver is gone.
    void operator()(const QvEvent& evt) const {
        if (m_invoke && !m_life.IsStale()) m_invoke(*this, evt);
    }

    bool IsEmpty() const { return m_invoke == nullptr; }

    friend bool operator==(const CallBack& a, const CallBack& b) {
        return a.m_invoke == b.m_invoke && a.m_receiver == b.m_receiver && a.m_key == b.m_key;
    }

private:
    using Invoke = void (*)(const CallBack&, const QvEvent&);
    static constexpr std::size_t kKeySize = 2 * sizeof(void*);

    template <class R, class M>
    static void CallMember(const CallBack& self, const QvEvent& evt) {
        M R::*method = nullptr;
        std::memcpy(&method, self.m_key.data(), sizeof(method));
        (static_cast<R*>(self.m_receiver)->*method)(evt);
    }
    static void CallFree(const CallBack& self, const QvEvent& evt) {
        void (*fn)(const QvEvent&) = nullptr;
        std::memcpy(&fn, self.m_key.data(), sizeof(fn));
        fn(evt);
    }

    void* m_receiver = nullptr;
    /// The member function or free function pointer, as bytes (compared for equality).
    std::array<unsigned char, kKeySize> m_key{};
    /// Knows the receiver's type and the key's kind; also part of the equality.
    Invoke m_invoke = nullptr;
    engine::Handle<engine::Object> m_life;
};
