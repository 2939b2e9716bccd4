#pragma once
// The track's section visibility: of the numbered sections under "environment" only the one
// under the player's car and its neighbours are shown and have live ground and wall colliders.
// The race controller adds it to "environment" after the track build and the cars, and calls
// Initialize at once; it then runs every frame. The race controller, the intro fly-by and the
// tutorial force sections through SetSectionVisible.
//
// A failed Initialize removes the component (at the end of the frame); until then every call
// on it does nothing, so callers hold a Handle to it and test it. Main thread only.

#include "race/track/EnvironmentSection.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
class carBase;

class EnvironmentOcclusionSystem : public engine::MonoBehaviour {
    ENGINE_CLASS(EnvironmentOcclusionSystem, engine::MonoBehaviour)
public:
    // Scene names; the numbers count sections and markers from 1.
    static constexpr const char* ENVIRONMENT_NAME = "environment";
    static constexpr const char* SECTION_NAME = "section_{0:D2}";
    static constexpr const char* SECTIONMARKER_NAME = "_marker_{0:D2}";
    static constexpr const char* SECTIONGROUND_NAME = "ground_{0:D4}_col";
    static constexpr const char* SECTIONWALL_NAME = "wall_{0:D4}_col";
    /// Sections this many indices from the current one are shown / have colliders.
    static constexpr int ACTIVE_NEIGHBOURS_SECTIONS = 1;
    static constexpr int ACTIVE_NEIGHBOURS_COLLISIONS = 1;
    /// The section under the car is looked up every FRAME_SKIP-th frame of this system.
    static constexpr int FRAME_SKIP = 20;
    /// By race phase (GameController::GameState 0..10): whether the lookup runs. Not before
    /// the count-down start, so the intro shows what the explicit calls chose.
    static constexpr std::array<bool, 11> m_arIsAutoOccludedGameState = {
        false, false, false, false, true, true, true, true, true, true, true};

    EnvironmentOcclusionSystem() = default;

    /// Parses the environment (the sections, their collider objects and markers) and finds
    /// the player's car (the race controller's, else the object "Car_Player") and, in a
    /// tournament, the ghost opponent's ("Car_AI"). On failure logs why and removes itself.
    void Initialize();
    /// The section at that index (section number - 1); nullptr outside 0..count - 1.
    EnvironmentSection* GetSection(int sectionIdx);
    /// The number (from 1) of the section under a car: from the ground collider its wheels hit
    /// last when the device simulates its suspension and a wheel is on the ground, else as
    /// for its object. -1 for none or before a successful Initialize.
    int GetSectionUnder(const carBase* car);
    /// The number (from 1) of the section whose ground lies under the object: a ray from 5 m
    /// above it, 100 m down, against layer 10 only. -1 for none or before a successful
    /// Initialize. A ground whose name gives no section number is warned about once per name.
    int GetSectionUnder(const engine::GameObject* object);
    /// Makes section index n the current one: with a new index the sections within
    /// ACTIVE_NEIGHBOURS_SECTIONS are shown (at once with `force`, else over five frames) and
    /// the rest hidden; then the colliders within ACTIVE_NEIGHBOURS_COLLISIONS go on and the
    /// rest off (in a tournament those around the opponent stay on). Before the race runs
    /// (phase 5 or lower) section 0 keeps its colliders. Negative n is ignored; n past the
    /// last section is a warning and ignored.
    void SetSectionVisible(int nSectionIndex, bool force);
    /// Switches on the colliders of that index and its two neighbours that exist; nothing off.
    void SetSectionCollisionActive(int nSectionIndex);
    /// Shows every section at once and switches every collider on.
    void SetAllSectionsActive();
    /// The index of the current section; -1 until one was made current.
    int GetCurrentSection() const { return m_curVisibleSection; }
    /// The index of the section with the reference point nearest the player's car (the first
    /// one on ties); 0 without sections or car.
    int GetClosestSectionIndex();

    /// Every frame while parsed and a race controller exists: the sections' progressive
    /// switch, then every FRAME_SKIP-th such frame in phases 4..10 the lookup of the sections
    /// under the player's car and the opponent's.
    void Update() override;

    /// The player's car and, in a tournament, the ghost opponent's.
    engine::Handle<engine::GameObject> m_refObject;
    engine::Handle<engine::GameObject> m_refObjectCol;
    /// Index of the last section seen under the opponent; -1 for none.
    int m_lastColSection = -1;
    engine::Handle<engine::GameObject> m_environment;
    /// Index = section number - 1.
    std::vector<EnvironmentSection> m_sections;
    /// This system's frames since the last lookup (0..FRAME_SKIP - 1).
    int m_curFrameSkip = 0;
    /// The environment was parsed and the cars found.
    bool m_isInit = false;
    int m_curVisibleSection = -1;

private:
    bool ParseEnvironment();
    /// Logs nothing itself; forgets everything and removes the component at the end of the frame.
    void RemoveSelf();
    /// The section number in a ground collider's name; -1 (warned once per name) when the
    /// name gives none or names no section.
    int SectionNumberOf(std::string_view groundName);
    /// Warns with `text` unless `name` was warned about already.
    void WarnOncePerName(std::string_view name, const std::string& text);
    /// The section number under a reference car (its car component when it has one).
    int SectionUnderRef(const engine::GameObject* ref, const carBase* car);

    /// The car components of m_refObject and m_refObjectCol, when they have one.
    engine::Handle<carBase> m_refCar;
    engine::Handle<carBase> m_refCarCol;
    bool m_isTournament = false;
    /// Removed itself: the component goes at the end of the frame and ignores every call.
    bool m_removed = false;
    /// Ground names already warned about.
    std::vector<std::string> m_warnedNames;
};
