/*
 * Keeps each emitter's live particles in one vector and moves them on by a time step. Play, Stop
 * and Pause only set state, which Simulate acts on in its next call. Simulate first settles
 * play-on-awake, then ages, moves and removes the existing particles, and only then emits, so a
 * newborn is neither moved nor aged in the step that creates it. Rate emission and Emit share
 * EmitNow, which enforces the particle limit. The constructor and destructor keep the render
 * system's list matched to the emitters that exist.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem() { RenderSystem::Get().Add(this); }

ParticleSystem::~ParticleSystem() { RenderSystem::Get().Remove(this); }

// Lists settings only; live particles, playback state and the clock are left out.
void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
    c.Field("duration", &ParticleSystem::m_duration);
    c.Field("looping", &ParticleSystem::m_loop);
    c.Field("startLifetime", &ParticleSystem::m_startLifetime);
    c.Field("startSpeed", &ParticleSystem::m_startSpeed);
    c.Field("startSize", &ParticleSystem::m_startSize);
    c.Field("startColor", &ParticleSystem::m_startColor);
    c.Field("maxParticles", &ParticleSystem::m_maxParticles);
    c.Field("playOnAwake", &ParticleSystem::m_playOnAwake);
    c.Field("useUnscaledTime", &ParticleSystem::m_useUnscaledTime);
    c.Field("emissionEnabled", &ParticleSystem::m_emissionEnabled);
    c.Field("rateOverTime", &ParticleSystem::m_rateOverTime);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    // Without a game object there are no children to look up, so the call acts on this system
    // alone.
    if (!withChildren || !GetGameObject()) {
        f(*this);
        return;
    }
    // Includes this system (first) and those of inactive children, which keep the state for later.
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.m_awoken = true;
        if (s.m_state == State::Playing) return;
        // Only a pause taken during emission resumes in place. A system paused while stopped, or
        // after its emission had ended, falls through to a fresh cycle and keeps its live
        // particles.
        if (s.m_state == State::Paused && s.m_emitting) {
            s.m_state = State::Playing;
            return;
        }
        s.m_state = State::Playing;
        s.m_emitting = true;
        s.m_time = 0.0f;
        s.m_emitCarry = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        // Counts as taking control: a Stop before the first simulation keeps a play-on-awake
        // system from starting.
        s.m_awoken = true;
        s.m_state = State::Stopped;
        s.m_emitting = false;
        s.m_time = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.m_particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        s.m_awoken = true;
        s.m_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.m_particles.clear(); });
}

// Returns at the first live system found, so it loops by itself instead of using
// ForSelfAndChildren.
bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) { return s.m_state == State::Playing || !s.m_particles.empty(); };
    if (!withChildren || !GetGameObject()) return alive(*this);
    for (const ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*system)) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) EmitNow(count);
}

void ParticleSystem::EmitNow(int count) {
    // Negative when the limit was lowered below the live count: limit 10 with 25 alive gives -15,
    // so nothing is emitted and the 25 live out their time.
    const int room = m_maxParticles - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform* t = GetTransform();
    const Vector3 origin = t ? t->Position() : Vector3::zero;
    const Vector3 velocity = (t ? t->Forward() : Vector3::forward) * m_startSpeed;
    for (int i = 0; i < count; ++i)
        m_particles.push_back(Particle{origin, velocity, m_startLifetime, m_startLifetime, m_startColor, m_startSize});
}

void ParticleSystem::AwakeIfNeeded() {
    if (m_awoken) return;
    m_awoken = true;
    if (m_playOnAwake) Play(false);
}

void ParticleSystem::Simulate(float seconds) {
    AwakeIfNeeded();
    // Written as a negation so that not-a-number is turned away along with zero and negative
    // steps.
    if (m_state == State::Paused || !(seconds > 0.0f)) return;

    // Runs for stopped systems too, which lets particles finish after StopEmitting.
    for (Particle& p : m_particles) {
        p.remainingLifetime -= seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (m_state != State::Playing) return;
    if (m_emitting) {
        float emitSeconds = seconds;
        // The last step emits only for the time left: duration 5, time 4.75 and a step of 0.5 give
        // 0.25 seconds of emission. The max covers a duration shortened to below the current time.
        if (!m_loop && m_time + seconds >= m_duration) {
            emitSeconds = std::max(m_duration - m_time, 0.0f);
            m_time = m_duration;
            m_emitting = false;
        } else {
            m_time += seconds;
            if (m_loop) m_time = std::fmod(m_time, m_duration);
        }
        if (m_emissionEnabled && m_rateOverTime > 0.0f) {
            // The carry lets low rates work at short steps: rate 10 at 0.016 seconds adds 0.16 a
            // step, so the seventh step reaches 1.12, emits one particle and keeps 0.12.
            m_emitCarry += m_rateOverTime * emitSeconds;
            const float whole = std::floor(m_emitCarry);
            m_emitCarry -= whole;
            // Capped while still a float, because converting a value too large for int is
            // undefined. Particles over the limit are dropped, not owed.
            EmitNow(static_cast<int>(std::min(whole, static_cast<float>(m_maxParticles))));
        }
    }
    if (!m_emitting && m_particles.empty()) {
        m_state = State::Stopped;
        m_time = 0.0f;
    }
}

// Not-a-number fails every comparison, so it takes the lower bound too.
void ParticleSystem::SetDuration(float seconds) { m_duration = seconds >= 0.05f ? seconds : 0.05f; }
void ParticleSystem::SetStartLifetime(float seconds) { m_startLifetime = seconds >= 0.0f ? seconds : 0.0f; }
void ParticleSystem::SetMaxParticles(int count) { m_maxParticles = std::max(count, 0); }
void ParticleSystem::SetRateOverTime(float rate) { m_rateOverTime = rate >= 0.0f ? rate : 0.0f; }

} // namespace engine
