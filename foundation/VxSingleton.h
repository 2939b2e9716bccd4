#pragma once
// Base of components of which the process needs exactly one instance that survives scene
// changes: found or created on first use, later duplicates remove their own object, and no
// new instance is made once the application has begun to quit.
//
//   class SoundBank : public VxPlugin::VxPattern::VxSingleton<SoundBank> {
//       ENGINE_CLASS(SoundBank, VxPlugin::VxPattern::VxSingleton<SoundBank>)
//   protected:
//       void OnSingletonCreated() override;
//   };

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace VxPlugin::VxPattern {

template <class T>
class VxSingleton : public engine::MonoBehaviour {
    ENGINE_CLASS(VxSingleton<T>, engine::MonoBehaviour)
protected:
    VxSingleton() = default;

public:
    /// The registered instance, creating it when needed; nullptr once quitting without one.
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

    /// Makes sure the single instance exists.
    static void CreateInstance() { (void)Instance(); }

    /// Forgets the instance and the quitting flag of T (tests start from a clean process state).
    static void ResetForTesting() {
        Registered() = engine::Handle<T>();
        Quitting() = false;
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        T* live = Registered().Get();
        if (live && live != self) {
            engine::Object::Destroy(GetGameObject());
            return;
        }
        // A scene-placed component that Instance() registered before its own Awake ran is
        // the instance already: it keeps itself rather than destroying its own object.
        Registered() = engine::Handle<T>(self);
        engine::Object::DontDestroyOnLoad(GetGameObject());
        if (!m_singletonHookRan) {
            m_singletonHookRan = true;
            OnSingletonCreated();
        }
    }

    void OnApplicationQuit() override { Quitting() = true; }

protected:
    /// Runs once when this component becomes the registered instance.
    virtual void OnSingletonCreated() {}

private:
    static engine::Handle<T>& Registered() {
        static engine::Handle<T> instance;
        return instance;
    }
    static bool& Quitting() {
        static bool quitting = false;
        return quitting;
    }

    bool m_singletonHookRan = false;
};

} // namespace VxPlugin::VxPattern
