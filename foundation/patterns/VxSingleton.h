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
#include "foundation/patterns/SingletonState.h"

namespace VxPlugin::VxPattern {

template <class T>
class VxSingleton : public engine::MonoBehaviour {
    ENGINE_CLASS(VxSingleton<T>, engine::MonoBehaviour)
protected:
    VxSingleton() = default;

public:
    /// The registered instance, creating it when needed; nullptr once quitting without one.
    static T* Instance() { return State::Instance(); }

    /// The registered instance, or nullptr when none exists yet (never creates one).
    static T* Existing() { return State::Registered().Get(); }

    /// Makes sure the single instance exists.
    static void CreateInstance() { (void)Instance(); }

    /// Forgets the instance and the quitting flag of T (tests start from a clean process state).
    static void ResetForTesting() { State::Reset(); }

    void Awake() override {
        if (!State::Claim(static_cast<T*>(this))) return;
        if (!m_singletonHookRan) {
            m_singletonHookRan = true;
            OnSingletonCreated();
        }
    }

    void OnApplicationQuit() override { State::Quitting() = true; }

protected:
    /// Runs once when this component becomes the registered instance.
    virtual void OnSingletonCreated() {}

private:
    using State = detail::SingletonState<T>;

    bool m_singletonHookRan = false;
};

} // namespace VxPlugin::VxPattern
