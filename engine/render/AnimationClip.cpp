/*
 * Stores keyed curves, reads them from JSON and evaluates them at a given time. Read checks each
 * entry and hands the good ones to SetCurve, which sorts the keys, prepares rotations and extends
 * the length. Evaluation relies on that work: Locate finds the surrounding keys by binary search,
 * and EvaluateVector or EvaluateRotation interpolates between them. SampleAnimation poses a
 * hierarchy from one clip directly, without states or weights.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonAssetFile.h"
#include "engine/data/Resources.h"

#include <algorithm>

namespace engine {

namespace {

// The match is exact and case-sensitive; on failure `property` is left untouched.
bool ParseProperty(const std::string& text, AnimatedProperty& property) {
    if (text == "localPosition") property = AnimatedProperty::LocalPosition;
    else if (text == "localEulerAngles") property = AnimatedProperty::LocalEulerAngles;
    else if (text == "localScale") property = AnimatedProperty::LocalScale;
    else return false;
    return true;
}

// "Default" is not accepted, as it only means something as a reference to a clip's own mode. On
// failure `mode` keeps its value.
bool ParseWrapMode(const std::string& text, WrapMode& mode) {
    if (text == "Once") mode = WrapMode::Once;
    else if (text == "Loop") mode = WrapMode::Loop;
    else if (text == "PingPong") mode = WrapMode::PingPong;
    else if (text == "ClampForever") mode = WrapMode::ClampForever;
    else return false;
    return true;
}

// Index of the last key at or before `time`, and the blend toward the next one.
void Locate(const std::vector<AnimationClip::Key>& keys, float time, std::size_t& index, float& t) {
    if (time <= keys.front().time) {
        index = 0;
        t = 0.0f;
        return;
    }
    if (time >= keys.back().time) {
        index = keys.size() - 1;
        t = 0.0f;
        return;
    }
    // Finds the first key later than `time`, so among keys with equal times the last one is
    // chosen. The end checks above ensure that a key exists on both sides.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float value, const AnimationClip::Key& key) { return value < key.time; });
    index = static_cast<std::size_t>(next - keys.begin()) - 1;
    const float span = keys[index + 1].time - keys[index].time;
    t = span > 0.0f ? (time - keys[index].time) / span : 0.0f;
}

} // namespace

AnimationClip* AnimationClip::Load(std::string_view path) { return Resources::Load<AnimationClip>(path); }

// Negative and NaN lengths become 0. The length may be shorter than the last key's time; the keys
// themselves are not touched.
void AnimationClip::SetLength(float seconds) { m_length = seconds >= 0.0f ? seconds : 0.0f; }

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, std::vector<Key> keys) {
    auto same = [&](const Curve& c) { return c.path == path && c.property == property; };
    // Must run before `path` is moved into the new curve, because the comparison refers to it.
    std::erase_if(m_curves, same);
    if (keys.empty()) return;
    // Stable, so keys with equal times keep their given order. Two keys at time 1 thus make a jump
    // from the first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    Curve curve{std::move(path), property, std::move(keys), {}};
    // One rotation per key at the same index, built after sorting. EvaluateRotation takes its
    // index from the keys and reads this array with it.
    if (property == AnimatedProperty::LocalEulerAngles)
        for (const Key& key : curve.keys) curve.rotations.push_back(Quaternion::Euler(key.value));
    // Only ever grows the length: replacing a curve with a shorter one leaves it unchanged.
    m_length = std::max(m_length, curve.keys.back().time);
    m_curves.push_back(std::move(curve));
}

Vector3 AnimationClip::EvaluateVector(const Curve& curve, float time) {
    if (curve.keys.empty()) return Vector3::zero;
    std::size_t i = 0;
    float t = 0.0f;
    Locate(curve.keys, time, i, t);
    // Required for the last key, where keys[i + 1] would be past the end.
    if (t == 0.0f) return curve.keys[i].value;
    return Vector3::LerpUnclamped(curve.keys[i].value, curve.keys[i + 1].value, t);
}

Quaternion AnimationClip::EvaluateRotation(const Curve& curve, float time) {
    // Position and scale curves have no rotations and give identity here.
    if (curve.rotations.empty()) return Quaternion::identity;
    std::size_t i = 0;
    float t = 0.0f;
    Locate(curve.keys, time, i, t);
    if (t == 0.0f) return curve.rotations[i];
    return Quaternion::Slerp(curve.rotations[i], curve.rotations[i + 1], t);
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    // Clamps without applying the wrap mode: with a length of 2, time 5 poses the end.
    time = std::clamp(time, 0.0f, m_length);
    for (const Curve& curve : m_curves) {
        Transform* target = curve.path.empty() ? root->GetTransform() : root->GetTransform()->Find(curve.path);
        if (!target) continue;
        switch (curve.property) {
        case AnimatedProperty::LocalPosition: target->SetLocalPosition(EvaluateVector(curve, time)); break;
        case AnimatedProperty::LocalEulerAngles: target->SetLocalRotation(EvaluateRotation(curve, time)); break;
        case AnimatedProperty::LocalScale: target->SetLocalScale(EvaluateVector(curve, time)); break;
        }
    }
}

// Returns false only when the content is not a JSON object. Other problems are reported through
// `error` and the usable parts are still loaded.
bool AnimationClip::Read(std::string_view bytes, std::string_view, const ErrorSink& error) {
    JsonAssetFile file(bytes, error);
    if (!file.IsObject()) return false;
    // Presence and a successful read are tracked separately from the value, so a missing or
    // unreadable length falls back to the last key's time.
    const bool hasLength = file.Take("length") != nullptr;
    float length = 0.0f;
    const bool lengthRead = file.Read("length", length);
    std::string wrap;
    if (file.Read("wrapMode", wrap) && !wrap.empty() && !ParseWrapMode(wrap, m_wrapMode))
        error("key \"wrapMode\": expected Once, Loop, PingPong or ClampForever, got \"" + wrap + "\"");
    const Json* curves = file.Take("curves");
    file.ReportUnknownKeys();
    // Starts from nothing, so that reading again replaces the old curves rather than adding to
    // them.
    m_curves.clear();
    m_length = 0.0f;
    if (curves && !curves->is_array()) {
        error("key \"curves\": expected an array of curves");
    } else if (curves) {
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const Json& entry = (*curves)[i];
            const std::string where = "curve [" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                error(where + ": expected an object");
                continue;
            }
            // Stays empty when the entry has no path, which selects the animated object itself.
            std::string path;
            if (entry.contains("path")) {
                if (!entry["path"].is_string()) {
                    error(where + ": \"path\" must be a text");
                    continue;
                }
                path = entry["path"].get<std::string>();
            }
            AnimatedProperty property{};
            if (!entry.contains("property") || !entry["property"].is_string() ||
                !ParseProperty(entry["property"].get<std::string>(), property)) {
                error(where + ": \"property\" must be localPosition, localEulerAngles or localScale");
                continue;
            }
            if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty()) {
                error(where + ": \"keys\" must be a non-empty array");
                continue;
            }
            // An unknown key is reported but does not reject the curve.
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
                    error(where + ": unknown key \"" + it.key() + "\"");
            std::vector<Key> keys;
            bool keysOk = true;
            // A bad key is reported and left out while the loop continues, so one load shows all
            // faulty keys and the good ones survive.
            for (std::size_t k = 0; k < entry["keys"].size(); ++k) {
                const Json& key = entry["keys"][k];
                const std::string keyWhere = where + " key [" + std::to_string(k) + "]";
                Key parsed;
                if (!key.is_object() || !key.contains("time") || !key["time"].is_number() || !key.contains("value")) {
                    error(keyWhere + ": expected {\"time\": seconds, \"value\": [x, y, z]}");
                    keysOk = false;
                    continue;
                }
                parsed.time = key["time"].get<float>();
                if (!file.ReadValue(FieldTypeOf<Vector3>(), &parsed.value, key["value"], keyWhere + " \"value\"")) {
                    keysOk = false;
                    continue;
                }
                if (parsed.time < 0.0f) {
                    error(keyWhere + ": a key time cannot be negative");
                    keysOk = false;
                    continue;
                }
                keys.push_back(parsed);
            }
            // With no usable key the entry is dropped here. Passing an empty list to SetCurve
            // would instead delete an earlier curve for the same path and property.
            if (!keysOk && keys.empty()) continue;
            // If two entries share path and property, the later one replaces the earlier.
            SetCurve(std::move(path), property, std::move(keys));
        }
    }
    // Comes after the curves because SetCurve raises m_length. An explicit length of 1 therefore
    // holds even when the last key is at 2.
    if (hasLength && lengthRead) {
        if (length >= 0.0f)
            m_length = length;
        else
            error("key \"length\": a clip length cannot be negative");
    }
    return true;
}

} // namespace engine
