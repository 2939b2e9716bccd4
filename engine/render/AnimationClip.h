#pragma once
// An authored animation: keyed local poses of an object and its descendants over a length in
// seconds. File "<Resources>/<path>.anim":
//
//   {"length": 2, "wrapMode": "Loop",
//    "curves": [{"path": "", "property": "localPosition",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 1, 0]}]},
//               {"path": "body/wheel", "property": "localEulerAngles",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [90, 0, 0]}]}]}
//
// "path" names a descendant of the animated object by names ("" is the object itself);
// properties are "localPosition", "localEulerAngles" (degrees) and "localScale". Between keys
// values are interpolated linearly (rotations along the shorter arc); before the first and
// after the last key the end value holds. "length" defaults to the last key's time,
// "wrapMode" ("Once", "Loop", "PingPong", "ClampForever") to Once.

#include "engine/data/Asset.h"
#include "engine/data/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// How playback continues at the end of a clip. Default: the clip's own mode.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

/// Which local pose channel a curve drives.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

class AnimationClip final : public Asset {
    ENGINE_CLASS(AnimationClip, Asset)
public:
    struct Key {
        /// Seconds from the clip's start.
        float time = 0.0f;
        /// Position, Euler angles in degrees, or scale.
        Vector3 value;
    };
    struct Curve {
        /// Descendant path from the animated object ("" for the object itself).
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        /// Sorted by time.
        std::vector<Key> keys;
        /// Rotations of the keys, for localEulerAngles curves.
        std::vector<Quaternion> rotations;
    };

    AnimationClip() = default;

    /// The clip at <Resources::Folder()>/<path>.anim (Resources::Load<AnimationClip>), cached by
    /// the resource cache; nullptr when there is no such file. Errors are logged.
    static AnimationClip* Load(std::string_view path);

    /// Makes "*.anim" files loadable through Resources (and so from scene files).
    static void Describe(ClassBuilder<AnimationClip>&) { Resources::RegisterAssetType<AnimationClip>({".anim"}); }

    /// Seconds (at least 0).
    float Length() const { return m_length; }
    void SetLength(float seconds);
    WrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }
    const std::vector<Curve>& Curves() const { return m_curves; }
    /// Adds the curve, or replaces the one for the same path and property. Keys are sorted by
    /// time; the length grows to the last key. A curve without keys removes that curve.
    void SetCurve(std::string path, AnimatedProperty property, std::vector<Key> keys);

    /// Value of a position or scale curve (Euler angles for rotation curves) at `time` seconds.
    static Vector3 EvaluateVector(const Curve& curve, float time);
    /// Rotation of a localEulerAngles curve at `time` seconds.
    static Quaternion EvaluateRotation(const Curve& curve, float time);
    /// Poses `root` and its descendants as at `time` seconds (clamped to 0..Length()).
    /// Curves whose path is not found under `root` are skipped.
    void SampleAnimation(GameObject* root, float time) const;

    bool Read(std::string_view bytes, std::string_view extension, const ErrorSink& error) override;

private:
    float m_length = 0.0f;
    WrapMode m_wrapMode = WrapMode::Once;
    std::vector<Curve> m_curves;
};

} // namespace engine
