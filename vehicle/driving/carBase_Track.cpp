#include "vehicle/driving/carBase.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "race/track/CheckPoint.h"
#include "race/flow/GameController.h"
#include "race/track/TrackLayers.h"
#include "screens_race/TutorialController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/driving/carBumper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using engine::Vector3;
using GameState = GameController::GameState;

namespace {

// Squared horizontal distances from the centre line beyond which the car is put back: about
// 122.5 m, or 15 km at a fork's edge, where the centre line is only the checkpoint itself.
constexpr float kResetSqrDistance = 15000.0f;
constexpr float kSplitResetSqrDistance = 225'000'000.0f;
// The fall test looks from this far above the car to this far below it (metres).
constexpr float kFallCastUp = 4.0f;
constexpr float kFallCastDown = 1000.0f;

// Collision damage (1 = 100 %) and what tells the other objects apart.
constexpr float kCarDamage = 0.05f;
constexpr float kWallDamage = 0.05f;
constexpr float kHayBaleDamage = 0.025f;
constexpr int kCarMinMass = 2000;
// The track builder gives its heavy props (the hay bales) this mass; lighter and heavier
// loose props are cones.
constexpr int kHayBaleMass = 5;
// Sparks need this speed (m/s).
constexpr float kSparksMinSpeed = 5.0f;
// Shorter lines between checkpoints count as none (metres, the equality of two vectors).
constexpr float kMinLineLength = 0.00001f;

/// The number a trigger's name carries by the slice rule, or why it has none.
struct NameNumber {
    std::optional<int> value;
    /// The characters read as the number; empty when the name has no "_".
    std::string_view slice;
    bool hasUnderscore = false;
};

NameNumber ParseNameNumber(std::string_view name) {
    NameNumber result;
    const std::size_t first = name.find('_');
    if (first == std::string_view::npos) return result;
    result.hasUnderscore = true;
    const std::size_t length = name.size() - name.rfind('_') - 1;
    result.slice = name.substr(first + 1, length);
    if (result.slice.empty()) return result;
    // Digits only: a sign, a blank or a letter is not the number the track scenes write.
    std::int64_t value = 0;
    for (const char c : result.slice) {
        if (c < '0' || c > '9') return result;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) return result;
    }
    result.value = static_cast<int>(value);
    return result;
}

/// Trigger objects seen in the current race, by instance id (never reused), with what they
/// count with. Sorted, so a look-up in the physics step allocates nothing; an object is
/// parsed and warned about only on its first visit. Emptied when the race controller changes,
/// keeping its capacity.
class TriggerCache {
public:
    /// The entry of `object`, or nullptr before its first visit.
    const std::optional<int>* Find(const engine::GameObject& object) {
        ForgetOtherRaces();
        const auto it = LowerBound(object.GetInstanceID());
        return it != m_entries.end() && it->id == object.GetInstanceID() ? &it->number : nullptr;
    }
    const std::optional<int>& Add(const engine::GameObject& object, std::optional<int> number) {
        const auto it = m_entries.insert(LowerBound(object.GetInstanceID()), {object.GetInstanceID(), number});
        return it->number;
    }

private:
    struct Entry {
        std::int64_t id;
        std::optional<int> number;
    };
    std::vector<Entry>::iterator LowerBound(std::int64_t id) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                [](const Entry& entry, std::int64_t key) { return entry.id < key; });
    }
    void ForgetOtherRaces() {
        GameController* race = GameController::instance.Get();
        if (race == m_race.Get() && !m_race.IsStale()) return;
        m_entries.clear();
        m_race = race;
    }
    std::vector<Entry> m_entries;
    engine::Handle<GameController> m_race;
};

/// Lap and direction numbers read from names.
TriggerCache& NameNumbers() {
    static TriggerCache cache;
    return cache;
}
/// Checkpoint triggers without a CheckPoint, already warned about.
TriggerCache& CheckPointsWithoutComponent() {
    static TriggerCache cache;
    return cache;
}

/// The number `trigger`'s name carries, parsed on the first visit; none, with one warning,
/// when the name has none. `operation` and `kind` name the caller and the trigger in it.
std::optional<int> NameNumberOf(const engine::GameObject& trigger, std::string_view operation,
                                std::string_view kind) {
    TriggerCache& cache = NameNumbers();
    if (const std::optional<int>* known = cache.Find(trigger)) return *known;
    const NameNumber parsed = ParseNameNumber(trigger.GetName());
    if (!parsed.value) {
        const std::string found = parsed.hasUnderscore ? "\"" + std::string(parsed.slice) + "\"" : "no \"_\"";
        engine::Log::Warning(std::string(operation) + ": the " + std::string(kind) + " name \"" + trigger.GetName() +
                                 "\" has " + found +
                                 " where its number belongs (digits 0-9 after the first \"_\", as many as "
                                 "follow the last \"_\", at most " +
                                 std::to_string(std::numeric_limits<int>::max()) +
                                 "); the trigger is left out of the count.",
                             &trigger);
    }
    return cache.Add(trigger, parsed.value);
}

/// One step of the lap and direction counts with trigger number `number` of `count`.
void CountStep(int number, int count, int& lastIndex, int& counter, bool& isForward) {
    if (number != lastIndex + 1) {
        // 64 bits: a name may carry the largest int.
        const std::int64_t next = static_cast<std::int64_t>(lastIndex) + 1;
        const std::int64_t expected = count > 0 ? next % count + 1 : next + 1;
        isForward = number == expected;
        counter += isForward ? 1 : -1;
    }
    lastIndex = number - 1;
}

struct CollisionDamage {
    float amount = 0.0f;
    std::optional<eCarDamageSound> sound;
};

/// What hitting an object on `layer` with body `body` (none when static) costs and sounds like.
CollisionDamage DamageOf(int layer, const engine::Rigidbody* body) {
    const int mass = body ? engine::Mathf::RoundToInt(body->Mass()) : 0;
    switch (layer) {
    case CarLayers::kPlayer:
    case CarLayers::kOpponent:
        if (body && mass >= kCarMinMass) return {kCarDamage, eCarDamageSound::Car};
        return {};
    case TrackLayers::kLooseProp:
        if (body && mass == kHayBaleMass) return {kHayBaleDamage, eCarDamageSound::HayStack};
        return {0.0f, eCarDamageSound::Cone};
    case TrackLayers::kWall:
        return {kWallDamage, eCarDamageSound::Barrier};
    default:
        return {};
    }
}

bool IsTutorialRunning() {
    return GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial && TutorialController::INSTANCE.Get();
}

} // namespace

// ---- Triggers ----

void carBase::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* object = other->GetGameObject();
    const std::string& name = object->GetName();
    switch (object->GetLayer()) {
    case TrackLayers::kDitch:
        isOfftrack = true;
        if (name.ends_with("snow") || name.ends_with("snowdark")) forcedTrackType = eTrackType::track_snow;
        else if (name.ends_with("road")) forcedTrackType = eTrackType::track_road;
        else forcedTrackType = eTrackType::track_dirt;
        break;
    case TrackLayers::kTerrain:
        if (object->CompareTag("snow") || name.ends_with("snowdark")) forcedTrackType = eTrackType::track_snow;
        else if (object->CompareTag("road")) forcedTrackType = eTrackType::track_road;
        else if (object->CompareTag("dirt")) forcedTrackType = eTrackType::track_dirt;
        break;
    case TrackLayers::kLap:
        MarkLapCheckPoint(object);
        break;
    case TrackLayers::kCheckPoint: {
        CheckPoint* checkPoint = object->GetComponent<CheckPoint>();
        if (!checkPoint) {
            TriggerCache& warned = CheckPointsWithoutComponent();
            if (!warned.Find(*object)) {
                warned.Add(*object, std::nullopt);
                engine::Log::Warning("carBase.OnTriggerEnter: the checkpoint trigger \"" + name +
                                         "\" (layer 12) has no CheckPoint component; the target stays and the "
                                         "trigger is left out of the direction count.",
                                     object);
            }
            break;
        }
        UpdateDirectionForward(object);
        targetCheckpoint = checkPoint;
        targetTrackDirection = checkPoint->trackDirection;
        maxTargetCheckpointIndex = std::max(checkPoint->number, maxTargetCheckpointIndex);
        break;
    }
    default:
        if (object->CompareTag("tutorial") && IsTutorialRunning())
            TutorialController::INSTANCE->OnTutorialCollisionEvent(other);
        break;
    }
}

void carBase::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    const int layer = other->GetGameObject()->GetLayer();
    if (layer != TrackLayers::kDitch && layer != TrackLayers::kTerrain) return;
    isOfftrack = false;
    forcedTrackType = eTrackType::track_none;
}

// ---- Lap and direction counts ----

void carBase::MarkLapCheckPoint(engine::GameObject* lapTrigger) {
    if (!lapTrigger) return;
    const std::optional<int> number = NameNumberOf(*lapTrigger, "carBase.MarkLapCheckPoint", "lap trigger");
    if (!number) return;
    const GameController* race = GameController::instance.Get();
    const int count = race ? static_cast<int>(race->lapPoints.size()) : 0;
    CountStep(*number, count, lastCheckIdx, lapCheckCount, isGoingLapCheckForward);
}

bool carBase::IsLapComplete(engine::GameObject* /*lapTrigger*/) const {
    const GameController* race = GameController::instance.Get();
    const int count = race ? static_cast<int>(race->lapPoints.size()) : 0;
    return lapCheckCount == count && isGoingLapCheckForward;
}

void carBase::UpdateDirectionForward(engine::GameObject* checkPoint) {
    if (!checkPoint) return;
    // A branch checkpoint's name ("cp_0012_a") gives a one-character slice; its CheckPoint
    // carries the real number. A CheckPoint without one (-1) warned when it read its name.
    std::optional<int> number;
    if (const CheckPoint* component = checkPoint->GetComponent<CheckPoint>()) {
        if (component->number >= 0) number = component->number;
    } else {
        number = NameNumberOf(*checkPoint, "carBase.UpdateDirectionForward", "checkpoint");
    }
    if (!number) return;
    const GameController* race = GameController::instance.Get();
    const int count = race ? static_cast<int>(race->checkPoints.size()) : 0;
    CountStep(*number, count, LastDirectionIdx, DirectionCounter, isGoingDirectionForward);
}

// ---- Progress ----

float carBase::GetTrackProgress() const {
    // Read every frame: a track without usable checkpoints shows no progress rather than
    // a warning per frame.
    const CheckPoint* target = targetCheckpoint.Get();
    const GameController* race = GameController::instance.Get();
    if (!target || !race || race->checkPoints.empty()) return 0.0f;
    const CheckPoint* last = race->checkPoints.back().Get();
    if (!last || last->number <= 0) return 0.0f;
    const float total = static_cast<float>(last->number);
    const float reached = static_cast<float>(target->number);
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial) {
        if (total == m_progressOffset) return 0.0f;
        return std::fabs((reached - m_progressOffset) / (total - m_progressOffset));
    }
    return reached / total;
}

int carBase::GetCurrentTrackPercent() const {
    return engine::Mathf::RoundToInt(engine::Mathf::Clamp01(GetTrackProgress()) * 100.0f);
}

bool carBase::IsCheatingInReverse() const {
    const CheckPoint* target = targetCheckpoint.Get();
    if (!target || CONST::TRACK_TYPE == eTrack::parking) return false;
    const ePlayMode mode = GameManager::Instance().PlayMode();
    if (mode == ePlayMode::playmode_practice || mode == ePlayMode::playmode_tutorial) return false;
    return maxTargetCheckpointIndex - target->number >= MINIMUM_CHECKPOINT_TO_REVERSE;
}

float carBase::GetDistanceFromRoadCenter(const Vector3& posOffset) const {
    const CheckPoint* target = targetCheckpoint.Get();
    if (!target) return 0.0f;
    const CheckPoint* prev = target->prevCheckpoint.Get();
    const CheckPoint* next = target->nextCheckPoint.Get();
    const Vector3 a = (prev ? prev : target)->GetTransform()->Position();
    const Vector3 b = (next ? next : target)->GetTransform()->Position();
    const Vector3 p = GetTransform()->Position() + posOffset;
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length < kMinLineLength) return 0.0f; // a lone checkpoint has no line to measure from
    return (dz * (p.x - a.x) - dx * (p.z - a.z)) / length;
}

// ---- Resets and bumpers ----

void carBase::UpdateOutOfTrack() {
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial) return;
    const Vector3 position = GetTransform()->Position();

    // 1. Too far from the centre line; the parking track has none worth following.
    if (targetCheckpoint.Get() && CONST::TRACK_TYPE != eTrack::parking) {
        bool isAtSplit = false;
        Vector3 closest = GetClosestPointOnTrackCenter(isAtSplit);
        closest.y = position.y;
        if ((position - closest).SqrMagnitude() > (isAtSplit ? kSplitResetSqrDistance : kResetSqrDistance)) {
            // The reset lands on the ground, so the fall test below has nothing to add.
            ResetCarToTrack();
            return;
        }
    }

    // 2. Airborne with no ground anywhere below: fell off the world.
    if (!isAnyWheelGrounded &&
        !engine::Physics::Linecast(position + Vector3::up * kFallCastUp, position - Vector3::up * kFallCastDown,
                                   GROUND_LAYER_MASK))
        ResetCarToTrack();
}

void carBase::UpdateBumpers() {
    if (!QUALITY_SPECS::HasDynamicBumpers() || doPostponedReset <= 0) return;
    if (--doPostponedReset > 0) return;
    for (const engine::Handle<carBumper>& bumper : {frontBumper, rearBumper}) {
        if (const carBumper* holder = bumper.Get()) {
            engine::Transform* transform = holder->GetTransform();
            transform->SetLocalRotation(engine::Quaternion::identity);
            transform->SetLocalPosition(Vector3::zero);
        }
    }
}

// ---- Collisions ----

void carBase::OnCollisionEnter(const engine::Collision& collision) {
    // Hits count only while the race runs and in its replay; the ground carries the car.
    const GameState phase = CurrentGameState();
    if (phase != GameState::GameRunning && phase != GameState::GameReplay) return;
    const engine::GameObject* other = collision.gameObject.Get();
    if (!other || other->GetLayer() == TrackLayers::kGround) return;
    OnContactBumper(collision);
    OnContactEnterImpl(collision);
    OnContactSparks(collision);
}

void carBase::OnContactBumper(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (collision.contacts.empty() || !other) return;
    const GameState phase = CurrentGameState();
    const bool isRunning = phase == GameState::GameRunning;
    // The replay replays every hit's sound, however soft.
    if (collision.relativeVelocity.Magnitude() <= carBumper::MIN_BUMPER_COLLISION_MAGNITUDE &&
        phase != GameState::GameReplay)
        return;

    // 1. The bumper at the struck end.
    if (isRunning) {
        const engine::Transform* transform = GetTransform();
        const Vector3 toContact = collision.contacts.front().point - transform->Position();
        const engine::Handle<carBumper>& end = Vector3::Dot(transform->Forward(), toContact) > 0.0f ? frontBumper : rearBumper;
        if (carBumper* bumper = end.Get()) bumper->OnCollision(collision);
    }

    // 2. One counted collision per time-scale seconds of game clock (one real second).
    const float now = engine::Time::GameTime();
    if (!(now > damageTimer + engine::Time::TimeScale())) return;
    damageTimer = now;

    // 3. and 4.
    const CollisionDamage hit = DamageOf(other->GetLayer(), collision.rigidbody.Get());
    if (hit.sound) {
        if (CarSoundController* sounds = carSounds.Get()) sounds->PlayDamage(*hit.sound);
    }
    if (isRunning) {
        damage += hit.amount;
        OnDamage();
    }
}

void carBase::OnContactSparks(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    if (collision.contacts.empty() || !other) return;
    const int layer = other->GetLayer();
    if (layer != CarLayers::kPlayer && layer != TrackLayers::kWall && layer != CarLayers::kOpponent) return;
    if (MySpeed() <= kSparksMinSpeed || !QUALITY_SPECS::HasSparks() || isParticleLock) return;
    // Only the first contact is kept: copying the whole collision would allocate in the step.
    m_lastSparkCollision = collision.contacts.front();
    lastCollisionTime = engine::Time::GameTime();
    PlaySparks(m_lastSparkCollision.point);
}

void carBase::OnCollisionStay(const engine::Collision& collision) {
    // A car still pressed against something after the line keeps reacting to it.
    switch (CurrentGameState()) {
    case GameState::GameRunning:
    case GameState::GameReplay:
    case GameState::GameFinished:
    case GameState::GameEnding: {
        const engine::GameObject* other = collision.gameObject.Get();
        if (other && other->GetLayer() == TrackLayers::kWall) {
            if (CarSoundController* sounds = carSounds.Get()) sounds->PlayStaySound(eCarDamageSound::ScrapeBarrier);
        }
        OnContactStayImpl(collision);
        break;
    }
    default:
        break;
    }
}
