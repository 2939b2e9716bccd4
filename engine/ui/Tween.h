#pragma once
// The tween helper: moves, scales and turns objects, or animates a float, colour or 3D
// vector value, over seconds of game time (tweens stand still at time scale 0).
//
// Each tween is a Tween component on the object it animates and removes itself at its end.
// It advances in the per-frame pass, starting with the frame after the call, and waits
// while its object is inactive. Callbacks go by method name through SendMessage, so any
// component of the target object can answer; a per-step method nobody answers is logged
// on the first step only.
//
// Replacement: a new move on an object replaces the move (to or by, any axes) running on
// it; likewise a new scale or rotation. A new value tween replaces the value tween on the
// same object that calls the same onUpdate method on the same target. Tweens of different
// kinds run side by side. A replaced or stopped tween makes no further calls.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TweenArgs.h"

#include <cstdint>
#include <optional>

namespace engine {

class Tween final : public MonoBehaviour {
    ENGINE_CLASS(Tween, MonoBehaviour)
public:
    /// Use the static starters below; public only for the class registry's factory.
    Tween() = default;

    // Each starter returns the new tween (valid until the end of the frame it finishes in;
    // keep a Handle to hold on to it), or nullptr after a logged error for a missing object
    // or a record without anything to animate.

    /// Moves to args.position and/or the single axes args.x, .y, .z, in args.space.
    static Tween* MoveTo(GameObject* object, const TweenArgs& args);
    /// Moves by the offset args.position and/or args.x, .y, .z from where the object is when
    /// the tween starts, in args.space.
    static Tween* MoveBy(GameObject* object, const TweenArgs& args);
    /// Scales to the local scale args.scale and/or args.x, .y, .z.
    static Tween* ScaleTo(GameObject* object, const TweenArgs& args);
    /// Turns to the Euler angles args.rotation and/or args.x, .y, .z (degrees, in args.space)
    /// along the shorter way.
    static Tween* RotateTo(GameObject* object, const TweenArgs& args);
    /// Animates a value from `from` to `to`, calling args.onUpdate with each value. The tween
    /// lives on `object`, which is also the default receiver. args.onUpdate is required.
    static Tween* ValueTo(GameObject* object, float from, float to, const TweenArgs& args);
    static Tween* ValueTo(GameObject* object, const Color& from, const Color& to, const TweenArgs& args);
    static Tween* ValueTo(GameObject* object, const Vector3& from, const Vector3& to, const TweenArgs& args);

    /// True while a tween that has not ended or been stopped lives on the object (tweens
    /// still waiting for their delay count).
    static bool IsTweening(const GameObject* object);
    /// Stops every tween on the object at once, without completion calls.
    static void Stop(GameObject* object);

    /// False once the tween reached its end, was stopped or was replaced.
    bool IsRunning() const { return m_kind != Kind::None && !m_finished; }
    /// Stops this tween at once, without completion call.
    void Stop();

    void Update() override;

private:
    enum class Kind { None, Move, Scale, Rotate, FloatValue, ColorValue, VectorValue };

    static Tween* Create(GameObject* object, Kind kind, const TweenArgs& args, const char* starter);
    static bool HasAxes(const std::optional<Vector3>& vector, const TweenArgs& args);
    bool Replaces(const Tween& other) const;
    void CaptureStart();
    void Apply(float progress, bool atEnd);
    Vector3 ReadProperty() const;
    void WriteProperty(const Vector3& value);
    void SendUpdate(const Value& value);
    void Finish();

    Kind m_kind = Kind::None;
    TweenArgs m_args;
    bool m_relative = false;   // MoveBy
    bool m_started = false;    // the delay is over and the start values are taken
    bool m_finished = false;
    bool m_firstUpdateSent = false;
    std::int64_t m_delayNs = 0;
    std::int64_t m_durationNs = 0;
    std::int64_t m_elapsedNs = 0;
    // Property tweens: which components animate, and their start and end.
    bool m_axes[3] = {false, false, false};
    Vector3 m_from;
    Vector3 m_to;
    Quaternion m_fromRotation;
    Quaternion m_toRotation;
    // Value tweens.
    float m_fromFloat = 0.0f;
    float m_toFloat = 0.0f;
    Color m_fromColor;
    Color m_toColor;
};

} // namespace engine
