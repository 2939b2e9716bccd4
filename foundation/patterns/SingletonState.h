#pragma once
// The per-type state and rules shared by VxSingleton<T> and its older form VxBasicSingleton<T>:
// the registered instance, the quitting flag, the find-or-create lookup and the creation rule.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace VxPlugin::VxPattern::detail {

template <class T>
struct SingletonState {
    static engine::Handle<T>& Registered() {
        static engine::Handle<T> instance;
        return instance;
    }
    static bool& Quitting() {
        static bool quitting = false;
        return quitting;
    }

    /// The live instance; else (unless quitting) the first active one in the scenes; else a
    /// new object named after T's full name with a T added.
    static T* Instance() {
        if (T* live = Registered().Get()) return live;
        if (Quitting()) return nullptr;
        if (T* found = engine::FindObjectOfType<T>()) {
            Registered() = engine::Handle<T>(found);
            return found;
        }
        engine::GameObject* go = engine::GameObject::Create(T::StaticClass().Name());
        // Awake runs inside AddComponent and registers the new component.
        T* created = go->template AddComponent<T>();
        Registered() = engine::Handle<T>(created);
        return created;
    }

    /// The creation rule: a duplicate destroys its own object and answers false; otherwise
    /// `self` becomes the instance and survives scene loads. A component that Instance()
    /// registered before its own creation ran is the instance already and keeps itself.
    static bool Claim(T* self) {
        T* live = Registered().Get();
        if (live && live != self) {
            engine::Object::Destroy(self->GetGameObject());
            return false;
        }
        Registered() = engine::Handle<T>(self);
        engine::Object::DontDestroyOnLoad(self->GetGameObject());
        return true;
    }

    static void Reset() {
        Registered() = engine::Handle<T>();
        Quitting() = false;
    }
};

} // namespace VxPlugin::VxPattern::detail
