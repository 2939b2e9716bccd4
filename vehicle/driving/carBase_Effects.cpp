// The car's tyre and body effects: road smoke, dirt and snow spray, skid marks, burnouts,
// sparks and backfires, their part of the start-up set-up, and the reset before the replay.
// UpdateEffects runs every frame for every car, so it reads no tables, builds no text and
// looks nothing up by name; the set-up resolves every part once.

#include "vehicle/driving/carBase.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"
#include "input/HandbrakeController.h"
#include "vehicle/effects/BackfireController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/audio/ReverbController.h"
#include "vehicle/effects/Skidmarks.h"
#include "vehicle/driving/carBumper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <string>
#include <string_view>

using engine::Mathf;
using engine::ParticleSystem;
using engine::Vector3;
using TrackType = carBase::eTrackType;

// The backfire controller is created with make_unique in SetupEffects. Its header is included
// here, so its full type is known where the destructor below is generated.
carBase::carBase() = default;
carBase::~carBase() = default;

namespace {

constexpr const char* kSkidmarkerTemplate = "Prefabs/InGame/Skidmarker";
// Index into wheelT and wheelColliders, which FindParts fills in the order of eCarWheel.
constexpr int kRearLeft = static_cast<int>(eCarWheel::wheel_rl);
constexpr int kRearRight = static_cast<int>(eCarWheel::wheel_rr);

// Audible distances of the car's sounds (metres): the player's car is heard from further.
constexpr float kPlayerSoundMin = 10.0f;
constexpr float kPlayerSoundMax = 500.0f;
constexpr float kOpponentSoundMin = 5.0f;
constexpr float kOpponentSoundMax = 250.0f;

// UpdateEffects' thresholds (m/s, display speeds where said).
constexpr float kBurnoutRollBack = -1.0f;  // rolling backwards faster than this ...
constexpr float kBurnoutThrottle = 0.4f;   // ... on more motor value than this
constexpr float kSmokeSlide = 5.0f;        // sliding faster smokes
constexpr float kSmokeSlideSpan = 15.0f;   // the smoke's strength grows over this much more slide
constexpr float kSmokeIdleSlide = 2.0f;    // at or below, no smoke; between, the smoke is left as it is
constexpr float kEbrakeSmokeSpeed = 40.0f; // display speed with the e-brake that smokes
constexpr float kReverseSmokeSpeed = 5.0f;
constexpr float kEbrakeWindow = 2.0f;      // game seconds x time scale of the e-brake's strong smoke
constexpr float kEbrakeSmokeBoost = 0.8f;
constexpr float kSmokeBoost = 0.1f;
constexpr float kSprayMinSpeed = 3.0f;
constexpr float kDirtMinAlpha = 0.2f;
// Compared with twice the speed, so the dirt spray reaches full alpha at 25 in the units of
// MySpeed.
constexpr float kSprayFullDisplaySpeed = 50.0f;
constexpr float kSnowSpeedMin = 4.0f;
constexpr float kSnowSpeedMax = 6.0f;
constexpr float kSnowFullSpeed = 30.0f;
constexpr float kSkidFullSpeed = 20.0f;

constexpr engine::Color Smoke(float alpha) { return engine::Color(1.0f, 1.0f, 1.0f, alpha); }

/// On: plays a stopped emitter and switches its emission on; off: stops it. True when the
/// emitter is present and was switched on, for the caller's settings.
bool Switch(ParticleSystem* system, bool on) {
    if (!system) return false;
    if (!on) {
        if (!system->IsStopped()) system->Stop();
        return false;
    }
    if (system->IsStopped()) system->Play();
    // Set even on a running emitter, because SetParticlesEmit can turn emission off without
    // stopping the system.
    system->SetEmissionEnabled(true);
    return true;
}

// Clear removes the particles already in the air and Stop ends the emitter, so no race smoke hangs
// in the first replay frames.
void ClearAndStop(ParticleSystem* system) {
    if (!system) return;
    system->Clear();
    system->Stop();
}

void SetEmission(ParticleSystem* system, bool on) {
    if (system) system->SetEmissionEnabled(on);
}

void PlaceAt(ParticleSystem* system, const Vector3& position) {
    if (system) system->GetTransform()->SetPosition(position);
}

} // namespace

// ---- Set-up ----

void carBase::SetupEffects(std::string& missing) {
    // Needs FindParts to have run: carBody carries the backfires, and wheelT gives the places of
    // the smoke and snow emitters. An emitter that is not found leaves an empty handle, which the
    // per-frame methods test before use.
    engine::GameObject* car = GetGameObject();
    const bool opponent = IsOpponent();

    // 6.
    if (QUALITY_SPECS::HasBackfire()) {
        if (engine::Transform* body = carBody.Get()) {
            backfireController = std::make_unique<BackfireController>(*body);
            if (backfireController->IsTemplateMissing())
                NoteMissing(missing, std::string("the backfire template ") + BackfireController::BACKFIRE_TEMPLATE);
        } else {
            engine::Log::Error("Car body is null!", this);
        }
    }

    // 9. Bumpers are optional on every car.
    if (QUALITY_SPECS::HasDynamicBumpers()) {
        const auto bumperNamed = [car](const char* name) -> carBumper* {
            const engine::GameObject* holder = GameUtil::FindChildByName(car, name);
            return holder ? holder->GetComponent<carBumper>() : nullptr;
        };
        // Assigned on success alone, so a car without this bumper keeps its handle as it was and
        // adds nothing to the missing list.
        if (carBumper* front = bumperNamed(carBumper::FRONTBUMPERNAME)) frontBumper = front;
        if (carBumper* rear = bumperNamed(carBumper::REARBUMPERNAME)) rearBumper = rear;
    }

    // 10. The particle system of the child `name`; a missing one is noted unless optional.
    const auto emitter = [car, &missing](std::string_view name, bool optional = false) -> ParticleSystem* {
        const engine::GameObject* holder = GameUtil::FindChildByName(car, name);
        ParticleSystem* system = holder ? holder->GetComponentInChildren<ParticleSystem>(true) : nullptr;
        // Tells two failures apart: no such child gives "tireSmoke", a child without the component
        // gives "tireSmoke (no particle system)".
        if (!system && !optional) NoteMissing(missing, std::string(name) + (holder ? " (no particle system)" : ""));
        return system;
    };
    // The first argument chooses between race (false) and replay (true) values; ResetEffects asks
    // again with true.
    const float rate = QUALITY_SPECS::GetTireSmokeEmissionRate(false, opponent);
    const float lifetime = QUALITY_SPECS::GetTireSmokeLifetime(false, opponent);
    const auto tune = [rate, lifetime](ParticleSystem* system) {
        if (!system) return;
        system->SetRateOverTime(rate);
        system->SetStartLifetime(lifetime);
    };
    if (QUALITY_SPECS::HasTireSmoke(opponent)) {
        tireSmoke = emitter("tireSmoke");
        tune(tireSmoke.Get());
    }
    // Kept in a field because UpdateEffects and SetSnowSpray test it while the car is driving.
    m_hasDirtParticles = QUALITY_SPECS::HasDirtParticles(opponent);
    if (m_hasDirtParticles) {
        tireSmoke_offtrack = emitter("tireSmoke_offtrack");
        tune(tireSmoke_offtrack.Get());
        // Snow only on snowy tracks, so its emitters may be absent.
        tireSnow_offtrack = emitter("tireSnow_offtrack", true);
        // The second snow emitter is looked for only when the first exists, which spares a useless
        // search on tracks without snow.
        if (tireSnow_offtrack.Get()) tireSnow2_offtrack = emitter("tireSnow2_offtrack", true);
    }
    if (QUALITY_SPECS::HasSparks()) {
        sparks_shuriken = emitter("sparks_shuriken");
        // The sparks wait for PlaySparks to start them at a point of contact.
        if (ParticleSystem* sparks = sparks_shuriken.Get()) sparks->Stop();
    }
    m_replaySmokeRate = QUALITY_SPECS::GetTireSmokeEmissionRate(true, opponent);

    // 11.
    const Vector3 rearAxle = RearWheelsAveragePosition() + Vector3::up * smokeY;
    // The emitters are found below the car, so they are placed once here and not moved again by
    // the per-frame effects. RearWheelsAveragePosition falls back to the one rear wheel present,
    // or to the car's own position.
    PlaceAt(tireSmoke.Get(), rearAxle);
    PlaceAt(tireSmoke_offtrack.Get(), rearAxle);
    if (const engine::Transform* wheel = wheelT[kRearLeft].Get())
        PlaceAt(tireSnow_offtrack.Get(), wheel->Position() + Vector3::up * snowY);
    if (const engine::Transform* wheel = wheelT[kRearRight].Get())
        PlaceAt(tireSnow2_offtrack.Get(), wheel->Position() + Vector3::up * snowY);

    // 12.
    if (QUALITY_SPECS::HasSkidMarks(opponent)) {
        const auto* marker = engine::Resources::Load<engine::GameObject>(kSkidmarkerTemplate);
        // The template is checked before it is copied: a template without the component leaves no
        // stray object in the scene, and the lookup on the copy below can be used without a test.
        if (marker && marker->GetComponentInChildren<Skidmarks>(true)) {
            engine::GameObject* object = engine::Object::Instantiate(marker);
            object->SetName("Skidmarks_" + car->GetName());
            Skidmarks* marks = object->GetComponentInChildren<Skidmarks>(true);
            marks->SetMaxMarks(QUALITY_SPECS::GetSkidMarkQuantity(false, opponent));
            // The copy is not parented to the car here, so the car's destruction has to remove it;
            // OnDestroy does that through this handle.
            skid = marks;
        } else {
            NoteMissing(missing, std::string(marker ? "the skid-mark component of " : "the skid-mark template ") +
                                     kSkidmarkerTemplate);
        }
        const auto locator = [car, &missing](std::string_view name) -> engine::Transform* {
            engine::GameObject* found = GameUtil::FindChildByName(car, name);
            // A missing locator is noted and stays null; AddRearMark then adds no marks for that
            // wheel.
            if (!found) NoteMissing(missing, name);
            return found ? found->GetTransform() : nullptr;
        };
        skidMarkLocatorFrontLeft = locator("skidMarkLocatorFrontLeft");
        skidMarkLocatorFrontRight = locator("skidMarkLocatorFrontRight");
        skidMarkLocatorBackLeft = locator("skidMarkLocatorBackLeft");
        skidMarkLocatorBackRight = locator("skidMarkLocatorBackRight");
        // Opens the gate in StartSkidMark. It is set even when the template was missing, since
        // AddRearMark checks for the skid-mark component itself.
        isBackSkidMark = true;
    }

    // 13.
    carSounds = GetComponentInChildren<CarSoundController>(true);
    if (CarSoundController* sounds = carSounds.Get()) {
        sounds->Init();
        // Init comes first, then the distances that depend on whether this is the player's car,
        // and last the tutorial's mute.
        sounds->SetMinDistance(opponent ? kOpponentSoundMin : kPlayerSoundMin);
        sounds->SetMaxDistance(opponent ? kOpponentSoundMax : kPlayerSoundMax);
        if (GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial) sounds->ForceMute(true);
    }
}

void carBase::OnDestroy() {
    if (Skidmarks* marks = skid.Get()) engine::Object::Destroy(marks->GetGameObject());
}

// ---- Per frame ----

void carBase::UpdateEffects() {
    // The lock skips the whole update, so a running burnout does not fade and sparks are not timed
    // out until it is lifted.
    if (isParticleLock) return;
    const float timeScale = engine::Time::TimeScale();
    const float now = engine::Time::GameTime();
    // Burnout times are kept as game time multiplied by the time scale. DoBurnout writes
    // burnoutTimer in this unit and UpdateWheels reads it so; comparing it with plain game time
    // would give a wrong end whenever the scale is not 1.
    const float clock = now * timeScale;
    const float speed = MySpeed();
    const bool onDirt = forcedTrackType == TrackType::track_dirt;
    const bool onSnow = forcedTrackType == TrackType::track_snow;

    // 1. Rolling backwards on a forward throttle spins the wheels.
    isBurnOut = speed < kBurnoutRollBack && SpeedCurrent() > kBurnoutThrottle && gearCurrent == 0;
    // Runs on each frame the condition holds and pushes the end of the burnout forward, so the
    // strength stays full until the condition ends and fades only from then on.
    if (isBurnOut) DoBurnout();

    // Exactly 0 means no burnout is running; the end branch below writes that value. While one
    // runs, the sliding, e-brake and reversing rules are skipped.
    if (burnoutTimer != 0.0f) {
        // 2. The burnout fades over its length.
        if (burnoutTimer > clock) {
            // Share of the burnout still to run: with a length of 2 and 0.5 left the strength is
            // 0.25. A length of zero would divide by zero, so it gives no strength.
            const float strength = burnoutLength > 0.0f ? Mathf::Clamp01((burnoutTimer - clock) / burnoutLength) : 0.0f;
            if (onDirt || onSnow) {
                // Both sprays are set on either surface, so the one that does not belong to the
                // current track is stopped.
                SetSnowSpray(onSnow);
                SetDirtSpray(onDirt, strength);
            } else {
                SetTireSmoke(true, strength);
            }
            if (skid.Get()) StartSkidMark(strength);
        } else {
            // Strength 0 ends the strip, then the timer goes back to its idle value, which hands
            // the next frame to the sliding rules.
            StartSkidMark(0.0f);
            burnoutTimer = 0.0f;
        }
    } else {
        // 3. Sliding, the e-brake and reversing.
        const float slide = std::fabs(SlideSpeed());
        const float sprayAlpha = Mathf::Clamp01(2.0f * speed / kSprayFullDisplaySpeed);
        // A slide of 12.5 gives (12.5 - 5) / 15 = 0.5; at 5 or less the clamp gives 0, and from 20
        // on it gives 1.
        float strength = Mathf::Clamp01((slide - kSmokeSlide) / kSmokeSlideSpan);
        if (ebrake) {
            // The window shrinks with the time scale: at 0.5 it lasts one game second. Within it a
            // slide strength of 0.5 becomes 1.3, is clamped to 1 and is then scaled by the
            // remaining e-brake share.
            if (now - startEbrakeTime < kEbrakeWindow * timeScale) {
                strength = Mathf::Clamp01(strength + kEbrakeSmokeBoost) * ebrakeRemainingTimeNorm;
            } else {
                // After the window the small boost applies once the control is released, or when
                // there is no handbrake control at all.
                const HandbrakeController* control = HandbrakeController::INSTANCE.Get();
                if (!control || !control->IsEbrakeHeld()) strength = Mathf::Clamp01(strength + kSmokeBoost);
            }
        }
        const bool reversing = gearCurrent == -1 && speed > kReverseSmokeSpeed;
        // May push the strength to 1.1; the clamp at the SetTireSmoke call brings it back to 1.
        if (reversing) strength += kSmokeBoost;

        // Start and stop use different slide limits, so the smoke does not flicker around one
        // value. A slide falling from 6 to 3 keeps smoking, while one rising from 1 to 3 does not
        // start. The e-brake smokes above a speed of 20, as twice the speed is compared with 40.
        if (slide > kSmokeSlide || (ebrake && 2.0f * speed > kEbrakeSmokeSpeed) || reversing) {
            const bool offRoad =
                isOfftrack || (forcedTrackType != TrackType::track_none && forcedTrackType != TrackType::track_road);
            // Off the road this stops the tyre smoke, and the dirt or snow spray below takes its
            // place. A track type of track_none counts as road unless the car is off the track.
            SetTireSmoke(!offRoad, Mathf::Clamp(strength, 0.0f, 1.0f));
        } else if (slide <= kSmokeIdleSlide) {
            SetTireSmoke(false, 1.0f);
        }

        if (m_hasDirtParticles) {
            if ((isOfftrack || onDirt || onSnow) && speed > kSprayMinSpeed) {
                // At a speed of 4 the alpha would be 0.16 and is raised to 0.2, so slow spray
                // stays visible; at 10 it is 0.4.
                if (onDirt) SetDirtSpray(true, Mathf::Clamp(sprayAlpha, kDirtMinAlpha, 1.0f));
                if (onSnow) SetSnowSpray(true);
            } else {
                SetDirtSpray(false, 1.0f);
                SetSnowSpray(false);
            }
        }

        // Divides first, then doubles: a slide of a quarter of the maximum speed gives an
        // intensity of 0.5.
        if (slide > kSmokeIdleSlide && skid.Get()) StartSkidMark(slide / CONST::CAR_MAX_POSSIBLE_SPEED * 2.0f);
    }

    // 4.
    UpdateSparks();
}

void carBase::DoBurnout() {
    const float clock = engine::Time::GameTime() * engine::Time::TimeScale();
    if (burnoutTimer <= clock) StartSkidMark(0.0f); // a new burnout closes the running skid strip
    // Written after the check above, which needs the old end time to tell a new burnout from one
    // that is being prolonged.
    burnoutTimer = clock + burnoutLength;
}

// ---- Emitters ----

void carBase::SetTireSmoke(bool on, float alpha) {
    // Alpha must lie in 0..1, as it sets both the transparency and the blend of the two rates.
    ParticleSystem* smoke = tireSmoke.Get();
    if (!Switch(smoke, on)) return;
    smoke->SetStartColor(Smoke(alpha));
    // The replay's rate in the race too: the strongest smoke doubles it.
    smoke->SetRateOverTime(m_replaySmokeRate * (1.0f - alpha) + 2.0f * m_replaySmokeRate * alpha);
}

void carBase::SetDirtSpray(bool on, float alpha) {
    ParticleSystem* dirt = tireSmoke_offtrack.Get();
    if (Switch(dirt, on)) dirt->SetStartColor(Smoke(alpha));
}

void carBase::SetSnowSpray(bool on) {
    if (!m_hasDirtParticles) return;
    // At a speed of 15 the particles start at 5, halfway between the limits; rolling backwards
    // clamps to the minimum of 4.
    const float startSpeed = Mathf::Lerp(kSnowSpeedMin, kSnowSpeedMax, Mathf::Clamp01(MySpeed() / kSnowFullSpeed));
    for (ParticleSystem* snow : {tireSnow_offtrack.Get(), tireSnow2_offtrack.Get()})
        if (Switch(snow, on)) snow->SetStartSpeed(startSpeed);
}

void carBase::SetParticlesEmit(bool on) {
    // A stopped smoke stays stopped: the next frame's effects decide whether it runs.
    if (ParticleSystem* smoke = tireSmoke.Get(); smoke && (!on || smoke->IsPlaying())) smoke->SetEmissionEnabled(on);
    // Switching off covers the three spray emitters whatever the track, while switching on picks
    // those of the current track, so dirt does not appear on snow.
    if (!on) {
        SetEmission(tireSmoke_offtrack.Get(), false);
        SetEmission(tireSnow_offtrack.Get(), false);
        SetEmission(tireSnow2_offtrack.Get(), false);
    } else if (forcedTrackType == TrackType::track_snow) {
        SetEmission(tireSnow_offtrack.Get(), true);
        SetEmission(tireSnow2_offtrack.Get(), true);
    } else {
        SetEmission(tireSmoke_offtrack.Get(), true);
    }
    if (ParticleSystem* sparks = sparks_shuriken.Get()) {
        // Sparks started here are stopped by the next UpdateSparks if the last collision is older
        // than their allowed time.
        if (on) sparks->Play();
        else sparks->Stop();
    }
}

void carBase::UpdateSparks() {
    ParticleSystem* sparks = sparks_shuriken.Get();
    if (!sparks || sparks->IsStopped()) return;
    // The allowed time is scaled too: at a time scale of 0.5 sparks last half of maxSparksTime in
    // game seconds.
    if (engine::Time::GameTime() > lastCollisionTime + maxSparksTime * engine::Time::TimeScale()) sparks->Stop();
}

void carBase::PlaySparks(const Vector3& point) {
    ParticleSystem* sparks = sparks_shuriken.Get();
    // Does not touch lastCollisionTime, so the caller has to keep it current; otherwise
    // UpdateSparks ends the sparks on its next run.
    if (!sparks) return;
    sparks->Play();
    sparks->GetTransform()->SetPosition(point);
}

void carBase::OnBackfireAudio() {
    // The controller is absent when the set-up found no car body, hence the second test.
    if (QUALITY_SPECS::HasBackfire() && backfireController) backfireController->DoBackfire();
}

// ---- Skid marks ----

void carBase::StartSkidMark(float intensity) {
    const float now = engine::Time::GameTime();
    // Faster cars sample more often, so their strips stay smooth.
    const float fast = Mathf::Clamp01(MySpeed() / kSkidFullSpeed);
    // Blends the two sampling intervals by speed: at 10 the share is 0.5 and the period is their
    // mean, at 20 or more it is minSkidTimeDelta. A car rolling backwards clamps to 0 and samples
    // at maxSkidTimeDelta.
    const float period = (fast * minSkidTimeDelta + (1.0f - fast) * maxSkidTimeDelta) * engine::Time::TimeScale();
    // Calls that come too early are dropped whole, whatever their intensity, so callers may call
    // this on every frame.
    if (now < lastSkidTime + period) return;
    lastSkidTime = now;
    if (!isBackSkidMark) return;
    // Each wheel keeps its own last index, which links the new mark to the strip of that wheel.
    backLeftLastIndex = AddRearMark(skidMarkLocatorBackLeft.Get(), kRearLeft, intensity, backLeftLastIndex);
    backRightLastIndex = AddRearMark(skidMarkLocatorBackRight.Get(), kRearRight, intensity, backRightLastIndex);
}

int carBase::AddRearMark(engine::Transform* locator, int wheel, float intensity, int lastIndex) {
    Skidmarks* marks = skid.Get();
    // Returning the old index unchanged keeps the strip's state when no mark can be added.
    if (!marks || !locator) return lastIndex;
    if (const engine::Transform* wheelTransform = wheelT[static_cast<std::size_t>(wheel)].Get()) {
        Vector3 at = locator->LocalPosition();
        at.y = wheelTransform->LocalPosition().y;
        locator->SetLocalPosition(at);
    }
    const engine::WheelCollider* collider = wheelColliders[static_cast<std::size_t>(wheel)].Get();
    // A wheel off the ground, or without a collider, passes strength 0, the value that also ends a
    // strip, so no mark is drawn through a jump.
    const float strength = collider && collider->IsGrounded() ? intensity : 0.0f;
    return marks->AddSkidMark(locator->Position(), Vector3::up, strength, lastIndex);
}

// ---- Reset ----

void carBase::ResetEffects() {
    const bool opponent = IsOpponent();
    // 1.
    if (ReverbController* reverb = GetComponent<ReverbController>()) {
        engine::Log::Info("carBase.ResetEffects: resetting the reverb of " + reverb->GetName(), this);
        reverb->Reset();
    }
    // 2.
    if (QUALITY_SPECS::HasDynamicBumpers()) {
        for (const engine::Handle<carBumper>& handle : {frontBumper, rearBumper}) {
            carBumper* bumper = handle.Get();
            // A car without this bumper has an empty handle; without a body the bumper keeps its
            // parent but its state is still reset.
            if (!bumper) continue;
            if (engine::Transform* body = carBody.Get()) bumper->GetTransform()->SetParent(body, false);
            bumper->SetState(eBumperState::None);
        }
        doPostponedReset = 10;
    }
    // 3.
    ClearAndStop(sparks_shuriken.Get());
    // 4.
    const float rate = QUALITY_SPECS::GetTireSmokeEmissionRate(true, opponent);
    const float lifetime = QUALITY_SPECS::GetTireSmokeLifetime(true, opponent);
    if (ParticleSystem* smoke = tireSmoke.Get()) {
        engine::Log::Info("Stopping tire smoke: " + smoke->GetName(), this);
        // Cleared before the replay rate and lifetime are set, so particles born with the race
        // values do not mix with the new ones.
        ClearAndStop(smoke);
        smoke->SetRateOverTime(rate);
        smoke->SetStartLifetime(lifetime);
    }
    if (ParticleSystem* dirt = tireSmoke_offtrack.Get()) {
        ClearAndStop(dirt);
        dirt->SetRateOverTime(rate);
        dirt->SetStartLifetime(lifetime);
    }
    ClearAndStop(tireSnow_offtrack.Get());
    ClearAndStop(tireSnow2_offtrack.Get());
    // 5.
    if (Skidmarks* marks = skid.Get()) {
        // Indexes from before the new mark limit are dropped first, so the mark added below is not
        // linked to an old strip.
        backLeftLastIndex = backRightLastIndex = frontLeftLastIndex = frontRightLastIndex = -1;
        marks->SetMaxMarks(QUALITY_SPECS::GetSkidMarkQuantity(true, opponent));
        // Zeroes the sampling time so the call below is not held back by a mark made just before
        // the reset.
        lastSkidTime = 0.0f;
        StartSkidMark(0.0f);
    }
}
