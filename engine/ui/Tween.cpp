/*
 * Animates a transform property or a plain value over game time, one component per tween. A
 * starter checks its record and calls Create(), which adds the component and stops the tweens it
 * replaces. Update() then counts the delay down, takes the start values once through
 * CaptureStart(), and on each step passes the eased progress to Apply(), which writes the
 * transform or sends the value to a receiver. Finish() ends the tween and makes the completion
 * call, while Stop() ends it silently. Receivers run in the middle of a step and may stop or free
 * the tween, so the code after such a call must allow for that.
 */
#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Frame deltas are whole nanoseconds rounded from the frame's seconds, so 30 frames of 1/30 s
// sum to 10 ns short of one second. A microsecond of slack lets such a tween end on time.
constexpr std::int64_t kEndToleranceNs = 1000;

std::int64_t SecondsToNs(float seconds, const char* what, const char* starter) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning(std::string("Tween.") + starter + ": the " + what +
                     " must be a finite number of seconds, 0 or more; using 0.");
        return 0;
    }
    // The product is taken in double because a float holds only about seven digits, too few for
    // nanoseconds: 0.25 s becomes exactly 250000000.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e9));
}

} // namespace

// ---- Starters ---------------------------------------------------------------------------

bool Tween::HasAxes(const std::optional<Vector3>& vector, const TweenArgs& args) {
    return vector || args.x || args.y || args.z;
}

Tween* Tween::Create(GameObject* object, Kind kind, const TweenArgs& args, const char* starter) {
    if (!object) {
        Log::Error(std::string("Tween.") + starter + ": no game object given.");
        return nullptr;
    }
    auto* tween = object->AddComponent<Tween>();
    if (!tween) return nullptr;
    tween->m_kind = kind;
    tween->m_args = args;
    // Both times are fixed here as whole nanoseconds, so Update() sums integers and gathers no
    // floating-point drift.
    tween->m_delayNs = SecondsToNs(args.delay, "delay", starter);
    tween->m_durationNs = SecondsToNs(args.time, "time", starter);
    // The new tween is already among the object's components, hence the check against itself.
    // Replaces() reads m_kind and m_args, so both must be set before this loop.
    for (Tween* other : object->GetComponents<Tween>())
        if (other != tween && other->IsRunning() && tween->Replaces(*other)) other->Stop();
    return tween;
}

Tween* Tween::MoveTo(GameObject* object, const TweenArgs& args) {
    // A null object skips this check on purpose, so that Create() reports the missing object
    // instead.
    if (object && !HasAxes(args.position, args)) {
        Log::Error("Tween.MoveTo: the record gives no position or axis to move to.", object);
        return nullptr;
    }
    return Create(object, Kind::Move, args, "MoveTo");
}

Tween* Tween::MoveBy(GameObject* object, const TweenArgs& args) {
    if (object && !HasAxes(args.position, args)) {
        Log::Error("Tween.MoveBy: the record gives no offset or axis to move by.", object);
        return nullptr;
    }
    Tween* tween = Create(object, Kind::Move, args, "MoveBy");
    // Setting this after Create() is early enough, because the flag is first read in
    // CaptureStart(), which runs from a later Update().
    if (tween) tween->m_relative = true;
    return tween;
}

Tween* Tween::ScaleTo(GameObject* object, const TweenArgs& args) {
    if (object && !HasAxes(args.scale, args)) {
        Log::Error("Tween.ScaleTo: the record gives no scale or axis to scale to.", object);
        return nullptr;
    }
    return Create(object, Kind::Scale, args, "ScaleTo");
}

Tween* Tween::RotateTo(GameObject* object, const TweenArgs& args) {
    if (object && !HasAxes(args.rotation, args)) {
        Log::Error("Tween.RotateTo: the record gives no rotation or axis to turn to.", object);
        return nullptr;
    }
    return Create(object, Kind::Rotate, args, "RotateTo");
}

namespace {
bool CheckValueArgs(const GameObject* object, const TweenArgs& args) {
    // Without a method name the values would have nowhere to go, as a value tween writes no
    // property itself.
    if (object && args.onUpdate.empty()) {
        Log::Error("Tween.ValueTo: the record gives no onUpdate method to receive the values.", object);
        return false;
    }
    return true;
}
} // namespace

Tween* Tween::ValueTo(GameObject* object, float from, float to, const TweenArgs& args) {
    if (!CheckValueArgs(object, args)) return nullptr;
    Tween* tween = Create(object, Kind::FloatValue, args, "ValueTo");
    if (tween) {
        // Value tweens get both ends here; CaptureStart() leaves them untouched.
        tween->m_fromFloat = from;
        tween->m_toFloat = to;
    }
    return tween;
}

Tween* Tween::ValueTo(GameObject* object, const Color& from, const Color& to, const TweenArgs& args) {
    if (!CheckValueArgs(object, args)) return nullptr;
    Tween* tween = Create(object, Kind::ColorValue, args, "ValueTo");
    if (tween) {
        tween->m_fromColor = from;
        tween->m_toColor = to;
    }
    return tween;
}

Tween* Tween::ValueTo(GameObject* object, const Vector3& from, const Vector3& to, const TweenArgs& args) {
    if (!CheckValueArgs(object, args)) return nullptr;
    Tween* tween = Create(object, Kind::VectorValue, args, "ValueTo");
    if (tween) {
        tween->m_from = from;
        tween->m_to = to;
    }
    return tween;
}

// ---- Queries and stopping ---------------------------------------------------------------

bool Tween::IsTweening(const GameObject* object) {
    if (!object) return false;
    for (const Tween* tween : object->GetComponents<Tween>())
        if (tween->IsRunning()) return true;
    return false;
}

void Tween::Stop(GameObject* object) {
    if (!object) return;
    for (Tween* tween : object->GetComponents<Tween>()) tween->Stop();
}

void Tween::Stop() {
    // This makes a second call harmless and keeps Destroy() from being called twice for one tween.
    if (m_finished) return;
    m_finished = true;
    Destroy(this);
}

// Property tweens match by kind alone, so a MoveTo replaces a MoveBy. Value tweens match by method
// name and receiver whatever their value type, so a colour tween replaces a float tween that calls
// the same method.
bool Tween::Replaces(const Tween& other) const {
    auto isValue = [](Kind k) { return k == Kind::FloatValue || k == Kind::ColorValue || k == Kind::VectorValue; };
    if (!isValue(m_kind)) return m_kind == other.m_kind;
    if (!isValue(other.m_kind) || m_args.onUpdate != other.m_args.onUpdate) return false;
    const GameObject* mine = m_args.onUpdateTarget.Get();
    const GameObject* theirs = other.m_args.onUpdateTarget.Get();
    // No target means the tween's own object, so leaving the target out and naming that object
    // explicitly count as the same receiver.
    return (mine ? mine : GetGameObject()) == (theirs ? theirs : other.GetGameObject());
}

// ---- Stepping ---------------------------------------------------------------------------

void Tween::Update() {
    if (!IsRunning()) {
        // A copy made by Instantiate carries no tween; it just goes away.
        if (m_kind == Kind::None) Stop();
        return;
    }
    const std::int64_t delta = Runtime::Get().GetClock().gameDeltaNs;
    // At time scale 0 nothing moves on, so even a tween without delay or duration waits for the
    // first frame in which game time passes.
    if (delta <= 0) return;
    m_elapsedNs += delta;
    if (!m_started) {
        if (m_elapsedNs + kEndToleranceNs < m_delayNs) return;
        // Time past the end of the delay already counts towards the tween.
        m_elapsedNs = std::max<std::int64_t>(0, m_elapsedNs - m_delayNs);
        // With a delay of 500 ms and frames of 200 ms, the third frame reaches 600 ms, so the
        // tween starts with 100 ms already elapsed. The clamp above covers a start within the
        // tolerance, where the difference is slightly negative.
        m_started = true;
        CaptureStart();
    }
    const bool atEnd = m_elapsedNs + kEndToleranceNs >= m_durationNs;
    // A duration of 0 always counts as the end, so the division never sees a zero divisor.
    const float share = atEnd ? 1.0f : static_cast<float>(static_cast<double>(m_elapsedNs) / static_cast<double>(m_durationNs));
    // A per-step receiver may stop this tween or even free it at once.
    const Handle<Tween> self(this);
    Apply(EaseProgress(m_args.easing, share), atEnd);
    // The handle must be tested before IsRunning(), which reads members of a tween that Apply()
    // may have freed.
    if (atEnd && self.Get() && IsRunning()) Finish();
}

Vector3 Tween::ReadProperty() const {
    const Transform* t = GetTransform();
    if (m_kind == Kind::Scale) return t->LocalScale();
    return m_args.space == Space::Self ? t->LocalPosition() : t->Position();
}

void Tween::WriteProperty(const Vector3& value) {
    Transform* t = GetTransform();
    if (m_kind == Kind::Scale)
        t->SetLocalScale(value);
    else if (m_args.space == Space::Self)
        t->SetLocalPosition(value);
    else
        t->SetPosition(value);
}

// Runs when the delay is over, not when the tween is created, so changes made to the object during
// the delay are part of the start values.
void Tween::CaptureStart() {
    const std::optional<float> single[3] = {m_args.x, m_args.y, m_args.z};
    if (m_kind == Kind::Rotate) {
        const Transform* t = GetTransform();
        m_fromRotation = m_args.space == Space::Self ? t->LocalRotation() : t->Rotation();
        // Axes that are not given keep the current Euler angle, so the rotation is always built
        // from three full angles.
        Vector3 angles = m_args.rotation ? *m_args.rotation : m_fromRotation.EulerAngles();
        for (int i = 0; i < 3; ++i)
            if (single[i]) angles[i] = *single[i];
        m_toRotation = Quaternion::Euler(angles);
        return;
    }
    if (m_kind != Kind::Move && m_kind != Kind::Scale) return;
    const std::optional<Vector3>& vector = m_kind == Kind::Scale ? m_args.scale : m_args.position;
    m_from = ReadProperty();
    for (int i = 0; i < 3; ++i) {
        m_axes[i] = vector.has_value() || single[i].has_value();
        if (!m_axes[i]) continue;
        // A single axis wins over the vector: position (1, 2, 3) with y = 5 moves to (1, 5, 3).
        // For a relative move from x = 4, a given 3 ends at 7.
        const float given = single[i] ? *single[i] : (*vector)[i];
        m_to[i] = m_relative ? m_from[i] + given : given;
    }
}

void Tween::Apply(float progress, bool atEnd) {
    switch (m_kind) {
    case Kind::Move:
    case Kind::Scale: {
        // The property is read afresh on each step so that axes this tween does not animate keep
        // whatever other code has set. The last step writes the exact end value rather than an
        // interpolated one, and the unclamped interpolation lets an easing go past either end.
        Vector3 value = ReadProperty();
        for (int i = 0; i < 3; ++i)
            if (m_axes[i]) value[i] = atEnd ? m_to[i] : Mathf::LerpUnclamped(m_from[i], m_to[i], progress);
        WriteProperty(value);
        break;
    }
    case Kind::Rotate: {
        const Quaternion q = atEnd ? m_toRotation : Quaternion::SlerpUnclamped(m_fromRotation, m_toRotation, progress);
        Transform* t = GetTransform();
        if (m_args.space == Space::Self)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
        break;
    }
    case Kind::FloatValue:
        SendUpdate(atEnd ? m_toFloat : Mathf::LerpUnclamped(m_fromFloat, m_toFloat, progress));
        break;
    case Kind::ColorValue:
        SendUpdate(atEnd ? m_toColor : Color::LerpUnclamped(m_fromColor, m_toColor, progress));
        break;
    case Kind::VectorValue:
        SendUpdate(atEnd ? m_to : Vector3::LerpUnclamped(m_from, m_to, progress));
        break;
    case Kind::None:
        break;
    }
}

void Tween::SendUpdate(const Value& value) {
    // A stale target was set but has since been destroyed. It must be told apart from one that was
    // never set, which falls back to the tween's own object below.
    if (m_args.onUpdateTarget.IsStale()) return; // the receiver is gone; the tween still runs out
    GameObject* target = m_args.onUpdateTarget.Get();
    if (!target) target = GetGameObject();
    // A missing receiver is reported on the first step only, not once a frame.
    const SendMessageOptions options =
        m_firstUpdateSent ? SendMessageOptions::DontRequireReceiver : SendMessageOptions::RequireReceiver;
    m_firstUpdateSent = true;
    // The receiver may free this tween; the call must not read its members afterwards.
    const std::string method = m_args.onUpdate;
    target->SendMessage(method, value, options);
}

void Tween::Finish() {
    // The tween is marked finished before the completion call, so IsTweening() no longer counts it
    // there and a new tween started by the receiver does not try to replace it.
    m_finished = true;
    Destroy(this);
    if (m_args.onComplete.empty() || m_args.onCompleteTarget.IsStale()) return;
    GameObject* target = m_args.onCompleteTarget.Get();
    if (!target) target = GetGameObject();
    // The method name and argument are copied so that the call does not depend on this tween's
    // members while the receiver runs.
    const std::string method = m_args.onComplete;
    const Value arg = m_args.onCompleteArg;
    target->SendMessage(method, arg);
}

} // namespace engine
