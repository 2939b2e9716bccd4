/*
 * Keeps the stretch of track around the player's car shown and solid and switches the rest off.
 * Initialize turns numbered scene names into m_sections and finds the cars; until that succeeds
 * m_isInit is false and the calls that switch sections do nothing. Update then advances the
 * gradual switching and, at intervals, turns the ground under a car into a section number, which
 * less one is the index for SetSectionVisible or SetSectionCollisionActive. m_curVisibleSection
 * and m_lastColSection carry the results to the next lookup.
 */
#include "race/track/EnvironmentOcclusionSystem.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/GameManager.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/text/StringFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr std::string_view kGroundPrefix = "ground_";
constexpr float kRayStartHeight = 5.0f;
constexpr float kRayLength = 100.0f;
constexpr int kGroundLayerMask = 1 << 10;

// Looks one level deep and compares the whole name, case included. The parent must not be null.
GameObject* DirectChild(const GameObject* parent, std::string_view name) {
    for (engine::Transform* child : parent->GetTransform()->Children())
        if (child->GetGameObject()->GetName() == name) return child->GetGameObject();
    return nullptr;
}

// The centre of a section: the mean position of the section and its active descendants.
Vector3 MeanPosition(const GameObject* section) {
    // Starting with the section itself keeps the count at 1 or more, so the division is valid
    // without descendants. A section at x = 0 with active descendants at 30 and 60 gives 90 / 3 =
    // 30.
    Vector3 sum = section->GetTransform()->Position();
    int count = 1;
    section->VisitSubtree(false, [&](GameObject* go) {
        if (go != section) {
            sum += go->GetTransform()->Position();
            ++count;
        }
        return true;
    });
    return sum / static_cast<float>(count);
}

// Looks a reference car up: the race controller's when it has one, else by object name.
GameObject* FindCar(engine::MonoBehaviour* controllerCar, const char* objectName) {
    if (controllerCar) return controllerCar->GetGameObject();
    return GameObject::Find(objectName);
}

// A state outside the table counts as not occluded, so a phase beyond index 10 gets no lookup
// until the table grows with it.
bool IsAutoOccluded(GameController::GameState state) {
    const int index = static_cast<int>(state);
    return index >= 0 && index < static_cast<int>(EnvironmentOcclusionSystem::m_arIsAutoOccludedGameState.size()) &&
           EnvironmentOcclusionSystem::m_arIsAutoOccludedGameState[static_cast<std::size_t>(index)];
}

} // namespace

void EnvironmentOcclusionSystem::Initialize() {
    if (m_removed) return;
    m_sections.clear();
    m_curVisibleSection = -1;
    m_lastColSection = -1;
    m_curFrameSkip = 0;
    m_isInit = ParseEnvironment();
    if (!m_isInit) return;

    m_isTournament = GameManager::Instance().PlayMode() == ePlayMode::playmode_tournament;
    const GameController* controller = GameController::GetInstance();
    GameObject* player = FindCar(controller ? controller->GetPlayer() : nullptr, CAR_SPECS::CARNAME_PLAYER);
    if (!player) {
        engine::Log::Error(engine::Format("Cannot find object named [{0}] in the scene!", CAR_SPECS::CARNAME_PLAYER),
                           this);
        RemoveSelf();
        return;
    }
    m_refObject = player;
    m_refCar = player->GetComponent<carBase>();
    m_refObjectCol = nullptr;
    m_refCarCol = nullptr;
    if (!m_isTournament) return;
    GameObject* opponent = FindCar(controller ? controller->GetAI() : nullptr, CAR_SPECS::CARNAME_AI);
    if (!opponent) {
        engine::Log::Error(engine::Format("Cannot find object named [{0}] in the scene!", CAR_SPECS::CARNAME_AI), this);
        RemoveSelf();
        return;
    }
    m_refObjectCol = opponent;
    m_refCarCol = opponent->GetComponent<carBase>();
}

bool EnvironmentOcclusionSystem::ParseEnvironment() {
    GameObject* environment = GetGameObject();
    if (environment->GetName() != ENVIRONMENT_NAME) {
        engine::Log::Error(engine::Format("Cannot find [{0}] in attached game object named [{1}]", ENVIRONMENT_NAME,
                                          environment->GetName()),
                           this);
        RemoveSelf();
        return false;
    }
    m_environment = environment;

    // Sections 1, 2, ... up to the first missing number.
    for (int k = 1;; ++k) {
        // Number 1 gives "section_01". With 01, 02 and 04 in the scene the list ends after two
        // sections, which keeps index = number - 1 true.
        GameObject* section = DirectChild(environment, engine::Format(SECTION_NAME, k));
        if (!section) break;
        EnvironmentSection entry;
        entry.section = section;
        // For section 7 these are "ground_0007_col" and "wall_0007_col", looked up by name and not
        // among the section's children. One missing object ends the parse and removes the whole
        // system, so no section is stored without both.
        const std::pair<const char*, engine::Handle<GameObject>*> colliders[] = {
            {SECTIONGROUND_NAME, &entry.groundCol}, {SECTIONWALL_NAME, &entry.wallCol}};
        for (const auto& [format, target] : colliders) {
            const std::string name = engine::Format(format, k);
            GameObject* collider = GameObject::Find(name);
            if (!collider) {
                engine::Log::Warning("Cannot find " + name, this);
                RemoveSelf();
                return false;
            }
            *target = collider;
        }
        entry.centerPositions.push_back(MeanPosition(section));
        m_sections.push_back(std::move(entry));
    }
    if (m_sections.empty()) {
        engine::Log::Warning("Environment has no sections to occlude!", this);
        RemoveSelf();
        return false;
    }

    // Markers are siblings of "environment": "section_NN_marker_01", "_02", ... up to the first gap.
    if (const GameObject* parent = environment->ParentObject()) {
        // A marker's name is the section's own name plus the suffix, such as
        // "section_03_marker_01". Its position is added to the centre and does not replace it.
        for (EnvironmentSection& entry : m_sections) {
            const std::string& sectionName = entry.section.Get()->GetName();
            for (int m = 1;; ++m) {
                const GameObject* marker = DirectChild(parent, sectionName + engine::Format(SECTIONMARKER_NAME, m));
                if (!marker) break;
                entry.centerPositions.push_back(marker->GetTransform()->Position());
            }
        }
    }
    return true;
}

// m_removed stays set, which makes a later Initialize return at once. The sections are gone after
// this call, so the caller must return without touching m_sections or an entry of it.
void EnvironmentOcclusionSystem::RemoveSelf() {
    m_removed = true;
    m_isInit = false;
    m_sections.clear();
    m_refObject = nullptr;
    m_refObjectCol = nullptr;
    m_refCar = nullptr;
    m_refCarCol = nullptr;
    engine::Object::Destroy(this);
}

EnvironmentSection* EnvironmentOcclusionSystem::GetSection(int sectionIdx) {
    if (sectionIdx < 0 || sectionIdx >= static_cast<int>(m_sections.size())) return nullptr;
    return &m_sections[static_cast<std::size_t>(sectionIdx)];
}

int EnvironmentOcclusionSystem::GetSectionUnder(const carBase* car) {
    if (!m_isInit || !car) return -1;
    // The last collider tells where the car is only while a wheel touches the ground; in the air
    // it may be out of date. A collider without the ground prefix falls through to the ray,
    // whereas one with the prefix settles the answer, even when its number is rejected.
    if (QUALITY_SPECS::GetSuspensionQuality(car->GetDriver()) != QUALITY_SPECS::eSuspensionQualityType::none &&
        car->HasWheelOnGround()) {
        const engine::Collider* ground = car->lastCollider.Get();
        if (ground && ground->GetName().starts_with(kGroundPrefix)) return SectionNumberOf(ground->GetName());
    }
    return GetSectionUnder(car->GetGameObject());
}

int EnvironmentOcclusionSystem::GetSectionUnder(const GameObject* object) {
    if (!m_isInit || !object) return -1;
    engine::RaycastHit hit;
    const Vector3 origin = object->GetTransform()->Position() + Vector3(0.0f, kRayStartHeight, 0.0f);
    if (!engine::Physics::Raycast(origin, Vector3(0.0f, -1.0f, 0.0f), hit, kRayLength, kGroundLayerMask)) return -1;
    const GameObject* ground = hit.GetGameObject();
    if (!ground || !ground->GetName().starts_with(kGroundPrefix)) return -1;
    return SectionNumberOf(ground->GetName());
}

int EnvironmentOcclusionSystem::SectionNumberOf(std::string_view name) {
    // The slice starts after the first "_" and is as long as the text after the last one
    // plus one ("ground_0007_col" gives "0007"); it must be all decimal digits.
    const std::size_t first = name.find('_');
    const std::size_t last = name.rfind('_');
    // For "ground_0007_col" first is 6 and last is 11, so start is 7 and length is 15 - 11 = 4,
    // which cuts out "0007". Without any "_" the unsigned sums wrap around, but the npos test
    // rejects the name before a slice is taken.
    const std::size_t start = first + 1;
    const std::size_t length = name.size() - last;
    int number = 0;
    bool parsed = first != std::string_view::npos && start + length <= name.size();
    if (parsed) {
        const std::string_view slice = name.substr(start, length);
        // from_chars alone stops at the first other character: "ground_12_col" gives the slice
        // "12_c", which it would read as 12. The digit test refuses that, and from_chars still
        // catches a number too large for int.
        parsed = std::all_of(slice.begin(), slice.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                 std::from_chars(slice.data(), slice.data() + slice.size(), number).ec == std::errc();
    }
    if (!parsed) {
        WarnOncePerName(name, engine::Format("EnvironmentOcclusionSystem.GetSectionUnder: the ground \"{0}\" gives no "
                                             "section number ({1} decimal digits must follow its first \"_\"); it "
                                             "counts as no section.",
                                             name, static_cast<int>(length)));
        return -1;
    }
    const int count = static_cast<int>(m_sections.size());
    if (number < 1 || number > count) {
        WarnOncePerName(name, engine::Format("EnvironmentOcclusionSystem.GetSectionUnder: the ground \"{0}\" names "
                                             "section {1}, out of range 1..{2}; it counts as no section.",
                                             name, number, count));
        return -1;
    }
    return number;
}

// Lookups repeat while a car stays on the same ground, so the log would otherwise fill up.
// Initialize does not clear the list.
void EnvironmentOcclusionSystem::WarnOncePerName(std::string_view name, const std::string& text) {
    if (std::find(m_warnedNames.begin(), m_warnedNames.end(), name) != m_warnedNames.end()) return;
    m_warnedNames.emplace_back(name);
    engine::Log::Warning(text, this);
}

int EnvironmentOcclusionSystem::SectionUnderRef(const GameObject* ref, const carBase* car) {
    if (car) return GetSectionUnder(car);
    return ref ? GetSectionUnder(ref) : -1;
}

void EnvironmentOcclusionSystem::SetSectionVisible(int nSectionIndex, bool force) {
    // Past this test m_sections has at least one entry, because ParseEnvironment fails on an empty
    // list; front() below relies on it.
    if (!m_isInit || nSectionIndex < 0) return;
    const int count = static_cast<int>(m_sections.size());
    if (nSectionIndex >= count) {
        engine::Log::Warning(engine::Format("EnvironmentOcclusionSystem.SetSectionVisible: section index {0} is out of "
                                            "range 0..{1}; the shown sections stay as they are.",
                                            nSectionIndex, count - 1),
                             this);
        return;
    }
    // A call with the current index leaves the visibility alone, even with force, but still goes
    // over the colliders, since the opponent may have moved meanwhile.
    const bool newSection = nSectionIndex != m_curVisibleSection;
    for (int i = 0; i < count; ++i) {
        EnvironmentSection& section = m_sections[static_cast<std::size_t>(i)];
        // With index 4 of 10, sections 3, 4 and 5 are at distance 0 or 1, so they are shown and
        // solid. In a tournament where m_lastColSection is still -1, section 0 is at distance 1
        // from it and its colliders are not switched off.
        const int distance = std::abs(nSectionIndex - i);
        if (newSection) section.SetVisible(distance <= ACTIVE_NEIGHBOURS_SECTIONS, force);
        if (distance <= ACTIVE_NEIGHBOURS_COLLISIONS) section.SetCollidersActive(true);
        // The ground under the opponent stays solid although it is hidden.
        else if (!m_isTournament || std::abs(i - m_lastColSection) > ACTIVE_NEIGHBOURS_COLLISIONS)
            section.SetCollidersActive(false);
    }
    // Before the race runs the cars stand on the first section, whatever a lookup said.
    if (CurrentGameState() <= GameController::GameState::GameCountDown) m_sections.front().SetCollidersActive(true);
    m_curVisibleSection = nSectionIndex;
}

void EnvironmentOcclusionSystem::SetSectionCollisionActive(int nSectionIndex) {
    if (!m_isInit) return;
    // GetSection returns null outside the list, so index 0 touches only sections 0 and 1.
    // Switching off again is left to SetSectionVisible.
    for (int i = nSectionIndex - ACTIVE_NEIGHBOURS_COLLISIONS; i <= nSectionIndex + ACTIVE_NEIGHBOURS_COLLISIONS; ++i)
        if (EnvironmentSection* section = GetSection(i)) section->SetCollidersActive(true);
}

void EnvironmentOcclusionSystem::SetAllSectionsActive() {
    if (!m_isInit) return;
    for (EnvironmentSection& section : m_sections) {
        section.SetVisible(true, true);
        section.SetCollidersActive(true);
    }
}

int EnvironmentOcclusionSystem::GetClosestSectionIndex() {
    const GameObject* car = m_refObject.Get();
    if (!m_isInit || !car) return 0;
    const Vector3 position = car->GetTransform()->Position();
    int closest = 0;
    float closestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        EnvironmentSection& section = m_sections[i];
        // The section's nearest point counts: with its centre 80 away and a marker 12 away, the
        // section is 12 away.
        section.currentDistance = 9999999.0f;
        for (const Vector3& point : section.centerPositions)
            section.currentDistance = std::min(section.currentDistance, Vector3::Distance(position, point));
        if (section.currentDistance < closestDistance) {
            closestDistance = section.currentDistance;
            closest = static_cast<int>(i);
        }
    }
    return closest;
}

void EnvironmentOcclusionSystem::Update() {
    if (!m_isInit || !GameController::instance.Get()) return;
    // 1. Every section takes its step of the progressive switch.
    for (EnvironmentSection& section : m_sections) section.UpdateVisibility();
    // 2. The lookup runs every FRAME_SKIP-th frame of this system, from the count-down start on.
    m_curFrameSkip = (m_curFrameSkip + 1) % FRAME_SKIP;
    // The counter starts at 0 and is raised before this test, so the first lookup comes no earlier
    // than the 20th counted frame after Initialize. The gradual switch runs before this return, so
    // a change begun by an explicit call also completes in phases without a lookup.
    if (m_curFrameSkip != 0 || !IsAutoOccluded(CurrentGameState())) return;
    // 3. The player's section and its neighbours become the shown ones (none found: no change).
    const int playerSection = SectionUnderRef(m_refObject.Get(), m_refCar.Get());
    if (playerSection > 0) SetSectionVisible(playerSection - 1, false);
    // 4. The ground around the opponent stays solid; without a section under it the last one counts.
    if (!m_refObjectCol.Get()) return;
    const int opponentSection = SectionUnderRef(m_refObjectCol.Get(), m_refCarCol.Get());
    // The stored index is what spares these colliders in the next SetSectionVisible. When the
    // opponent moves from index 5 to 6 with the player at 1, sections 5, 6 and 7 go on here, and
    // the next player pass switches 4 off, as it is 2 away from 6.
    if (opponentSection > 0) {
        SetSectionCollisionActive(opponentSection - 1);
        m_lastColSection = opponentSection - 1;
    }
}
