#pragma once
// Weak, generation-checked reference to an engine object. It reads as none once
// the object is freed, so stored references and static instance pointers never dangle.

#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    Handle& operator=(T* object) {
        Reset(object);
        return *this;
    }
    Handle& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    /// The object, or nullptr once it has been freed.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Handle<T> needs an engine Object type");
        if (m_generation == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(m_slot, m_generation));
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// True when the handle was set and its object has been freed since.
    bool IsStale() const { return m_generation != 0 && Get() == nullptr; }

private:
    void Reset(T* object) {
        if (object) {
            m_slot = object->SlotIndex();
            m_generation = object->SlotGeneration();
        } else {
            m_slot = 0;
            m_generation = 0;
        }
    }

    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0; // 0 means "never set"; live generations start at 1
};

} // namespace engine
