#pragma once
// Events: ordered lists of handlers (a receiver with one of its member functions,
// or a free function). Binding appends (duplicates allowed); unbinding removes
// the last equal entry and ignores one that is not bound; raising calls, in
// order, the handlers bound when the raise began. An exception thrown by a
// handler ends that raise and reaches the raiser. The event does not own its
// receivers; a receiver that is an engine object and has been freed is skipped.

#include "engine/core/Handle.h"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    /// Binds `receiver->method`. The method may take its parameters by value or const reference.
    template <class R, class M>
    void Bind(R* receiver, M R::*method) {
        Entry e = MakeKey(receiver, method);
        if constexpr (std::is_base_of_v<Object, R>) e.life = Handle<Object>(static_cast<Object*>(receiver));
        e.call = [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); };
        m_entries.push_back(std::move(e));
    }
    template <class R, class M>
    void Unbind(R* receiver, M R::*method) {
        RemoveLast(MakeKey(receiver, method));
    }

    /// Binds a free (or static member) function.
    void Bind(void (*fn)(Args...)) {
        Entry e = MakeKey(static_cast<const void*>(nullptr), fn);
        e.call = [fn](Args... args) { fn(std::forward<Args>(args)...); };
        m_entries.push_back(std::move(e));
    }
    void Unbind(void (*fn)(Args...)) { RemoveLast(MakeKey(static_cast<const void*>(nullptr), fn)); }

    /// Binds a callable under an owner token; unbind with UnbindOwner(token).
    void BindCallable(const void* owner, std::function<void(Args...)> fn) {
        Entry e;
        e.receiver = owner;
        e.call = std::move(fn);
        m_entries.push_back(std::move(e));
    }
    /// Removes every callable bound under this token.
    void UnbindOwner(const void* owner) {
        std::erase_if(m_entries, [&](const Entry& e) { return e.receiver == owner && e.keySize == 0; });
    }

    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry& e : snapshot) {
            if (e.life.IsStale()) continue;
            e.call(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t Count() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        const void* receiver = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 32> key{};
        std::size_t keySize = 0;
        Handle<Object> life;
        std::function<void(Args...)> call;

        bool SameAs(const Entry& o) const {
            return receiver == o.receiver && keySize == o.keySize && keySize != 0 && *type == *o.type &&
                   std::memcmp(key.data(), o.key.data(), keySize) == 0;
        }
    };

    template <class R, class F>
    static Entry MakeKey(R* receiver, F fn) {
        static_assert(sizeof(F) <= 32, "callable pointer too large");
        Entry e;
        e.receiver = static_cast<const void*>(receiver);
        e.type = &typeid(F);
        e.keySize = sizeof(F);
        std::memcpy(e.key.data(), &fn, sizeof(F));
        return e;
    }

    void RemoveLast(const Entry& key) {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->SameAs(key)) {
                m_entries.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> m_entries;
};

} // namespace engine
