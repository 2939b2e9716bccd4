#pragma once
// A particle emitter, simulated once a frame in the render step on game time (so it stands
// still at time scale 0), or on real time with SetUseUnscaledTime(true). Particles are born
// at the object's world position, move along its forward axis at the start speed in world
// space, and die when their lifetime has passed.
//
// Playback: a system plays on its own the first time it is simulated when play-on-awake is
// set (default) and nobody called Play, Stop or Pause before. While playing it emits
// rate-over-time particles per second; a system that does not loop stops emitting after its
// duration and stops playing once its last particle has died. Play, Stop, Pause and Clear
// act on the systems of child objects too unless asked not to.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

enum class ParticleSystemStopBehavior {
    /// Emission stops; live particles run out their lifetime.
    StopEmitting,
    /// Emission stops and every live particle is removed.
    StopEmittingAndClear
};

class ParticleSystem final : public Component {
    ENGINE_CLASS(ParticleSystem, Component)
public:
    struct Particle {
        /// World space.
        Vector3 position;
        /// World units per second.
        Vector3 velocity;
        /// Seconds it lives in all, and seconds left.
        float startLifetime = 0.0f;
        float remainingLifetime = 0.0f;
        Color color;
        float size = 0.0f;
    };

    ParticleSystem();
    ~ParticleSystem() override;
    static void Describe(ClassBuilder<ParticleSystem>& c);

    // ---- Playback ----
    /// Starts emitting (from the start of the duration after Stop; where it was after Pause).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes emission and every particle until Play.
    void Pause(bool withChildren = true);
    /// Removes every live particle; playback state is unchanged.
    void Clear(bool withChildren = true);
    /// Emits `count` particles at once, playing or not (up to the particle limit).
    void Emit(int count);
    /// Advances this system by `seconds` (the render step calls it with the frame's time).
    void Simulate(float seconds);

    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsStopped() const { return m_state == State::Stopped; }
    /// Playing and still inside its duration (always, when looping).
    bool IsEmitting() const { return m_state == State::Playing && m_emitting; }
    /// Playing, or with live particles (also in child systems unless asked not to).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// Seconds into the current duration.
    float Time() const { return m_time; }

    // ---- Main settings ----
    /// Seconds of one emission cycle (default 5); values below 0.05 become 0.05.
    float Duration() const { return m_duration; }
    void SetDuration(float seconds);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Seconds each new particle lives (default 5); negative values become 0.
    float StartLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float seconds);
    /// World units per second (default 5).
    float StartSpeed() const { return m_startSpeed; }
    void SetStartSpeed(float speed) { m_startSpeed = speed; }
    /// World units (default 1).
    float StartSize() const { return m_startSize; }
    void SetStartSize(float size) { m_startSize = size; }
    const Color& StartColor() const { return m_startColor; }
    void SetStartColor(const Color& color) { m_startColor = color; }
    /// Most particles alive at once (default 1000); negative values become 0.
    int MaxParticles() const { return m_maxParticles; }
    void SetMaxParticles(int count);
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    /// False (default): game time; true: real time (keeps running at time scale 0).
    bool UseUnscaledTime() const { return m_useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_useUnscaledTime = unscaled; }

    // ---- Emission ----
    bool EmissionEnabled() const { return m_emissionEnabled; }
    void SetEmissionEnabled(bool enabled) { m_emissionEnabled = enabled; }
    /// Particles per second while emitting (default 10); negative values become 0.
    float RateOverTime() const { return m_rateOverTime; }
    void SetRateOverTime(float rate);

private:
    enum class State { Stopped, Playing, Paused };
    friend class RenderSystem;
    template <class F> void ForSelfAndChildren(bool withChildren, F&& f);
    /// Once, on the first simulation: plays when play-on-awake and nobody took control before.
    void AwakeIfNeeded();
    void EmitNow(int count);

    std::vector<Particle> m_particles;
    State m_state = State::Stopped;
    bool m_emitting = false;
    bool m_awoken = false;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f; // fraction of a particle owed by the rate

    float m_duration = 5.0f;
    bool m_loop = true;
    float m_startLifetime = 5.0f;
    float m_startSpeed = 5.0f;
    float m_startSize = 1.0f;
    Color m_startColor = Color::white;
    int m_maxParticles = 1000;
    bool m_playOnAwake = true;
    bool m_useUnscaledTime = false;
    bool m_emissionEnabled = true;
    float m_rateOverTime = 10.0f;
};

} // namespace engine
