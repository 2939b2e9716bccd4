#pragma once
// The race display's track map: a window of the track's map texture, seen through the mask
// sprite "MM_MASK", turns with the player car's heading and zooms out with its speed; the
// player's marker "MM_PLAYER" sits fixed in the middle of the frame "MM_CONTAINER", the
// opponent's marker "MM_OPPONENT" (ghost or remote car, in play modes with an opponent) is
// placed around it while it is near enough. All four live below the direct child
// "HUD_MINIMAP" of this component's object; the display adds the component to its layout
// root at set-up.
//
// Set-up at Start; the map refreshes in the late pass, once every m_frameSkip frames (a
// device-class value). The mask sprite's renderer material takes the map texture as
// "_MapTex" and is steered through the scale and offset of "_MainTex". Main thread only.

#include "race/map/MapLocators.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Rigidbody;
class Sprite;
class Transform;
} // namespace engine
class carBase;

class maskMapController : public engine::MonoBehaviour {
    ENGINE_CLASS(maskMapController, engine::MonoBehaviour)
public:
    /// The speed range (metres per second) over which the map zooms out.
    static constexpr float c_minCarSpeed = 0.0f;
    static constexpr float c_maxCarSpeed = 100.0f;
    /// World distance per layout unit of opponent-marker offset, before the map scale and
    /// CONST::DELTA_RATIO.
    static constexpr float MAGIC = 1100.0f;

    maskMapController() = default;
    static void Describe(engine::ClassBuilder<maskMapController>& c);

    /// Finds and arranges the map's objects, loads the track's map texture (full or half size
    /// by device class; "HUD_MINIMAP_TRACKNN" with the loaded scene's number) and looks up
    /// the locators. Without "HUD_MINIMAP": the error "Cannot find minimap in scene!" and the
    /// component stays inert; without "MM_MASK" or "MM_CONTAINER": one error naming it, inert
    /// too; without a marker: one error naming it, and that marker is skipped.
    void Start() override;
    /// The map refresh (frame skip, car look-up, zoom, turn, texture offset, opponent marker).
    void LateUpdate() override;

    /// The map is working (its set-up found what it needs).
    bool IsReady() const { return m_ready; }
    /// The mask sprite's material (the renderer's own copy); none when inert.
    engine::Material* MapMaterial() const;

    int m_frameSkip = 0;
    int m_curFrameSkip = 0;
    engine::Handle<engine::Sprite> m_miniMap;
    engine::Handle<engine::Sprite> m_mapContainer;
    engine::Handle<engine::GameObject> m_mapRoot;
    engine::Handle<engine::GameObject> m_positionMarker;
    engine::Handle<engine::GameObject> m_positionRoot;
    engine::Handle<engine::GameObject> m_opponentMarker;
    engine::Handle<engine::Sprite> m_opponentBtn;
    engine::Handle<engine::GameObject> m_opponentRoot;
    /// The opponent holder's local position in m_mapRoot at set-up (the map centre).
    engine::Vector3 m_opponentInitPos;
    /// The largest squared marker offset that is shown: 0.75 x (container width / 2)^2.
    float m_opponentMaxOffset = 2.0f;
    MapLocators m_locators;
    /// Zoom bounds: 3 and 8 (1 and 3 on scene 13).
    float m_minMapScale = 3.0f;
    float m_maxMapScale = 8.0f;
    /// The visible share of the map texture per axis.
    float m_mapScale = 3.0f;
    engine::Handle<carBase> m_car;
    engine::Handle<engine::Transform> m_carTransform;
    engine::Handle<engine::Transform> m_opponentTransform;

private:
    /// Creates `name` below HUD_MINIMAP at `marker`'s centre, puts the marker under it and
    /// moves the holder to the container's centre, turned (0, 0, 90).
    engine::GameObject* MakeMarkerRoot(const char* name, engine::GameObject& marker, const engine::Vector3& centre);
    void ShowMarker(engine::GameObject* marker, bool shown);
    bool IsMarkerShown(const engine::GameObject* marker) const;
    void UpdateOpponent(const engine::Transform& car);

    engine::Handle<engine::GameObject> m_hudMinimap;
    engine::Handle<engine::Rigidbody> m_carBody;
    engine::Handle<engine::Material> m_material;
    bool m_ready = false;
};
