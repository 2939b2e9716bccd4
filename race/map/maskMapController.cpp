/*
 * Shows a turning, zooming window of the track's map around the player's car by steering a
 * material's scale and offset. Start builds holders at the frame's centre: one turns and carries
 * the mask and the opponent's marker, another stays fixed and carries the player's marker.
 * LateUpdate derives the visible share of the texture from the car's speed, turns the map, shifts
 * the texture and then has UpdateOpponent place the other car with that same share. Only a
 * complete Start sets m_ready, without which LateUpdate does nothing.
 */
#include "race/map/maskMapController.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/GameUtil.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

/// The centre of a sprite's drawn rectangle, world space.
engine::Vector3 CentreOf(const engine::Sprite& sprite) {
    // The rectangle is local to the sprite, so a sprite whose origin is not its middle still gives
    // its visual centre.
    const engine::Rect r = sprite.LocalRect();
    return sprite.GetTransform()->TransformPoint(engine::Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f));
}

void MissingObject(const char* name, const char* instead) {
    engine::Log::Error(std::string("maskMapController.Start: the display has no object \"") + name +
                       "\" below \"HUD_MINIMAP\"; " + instead + ".");
}

} // namespace

void maskMapController::Describe(engine::ClassBuilder<maskMapController>& c) {
    c.Field("m_frameSkip", &maskMapController::m_frameSkip);
}

engine::Material* maskMapController::MapMaterial() const { return m_material.Get(); }

void maskMapController::Start() {
    // 1.
    engine::Transform* hud = GetTransform()->Find("HUD_MINIMAP");
    if (!hud) {
        engine::Log::Error("Cannot find minimap in scene!", this);
        return;
    }
    engine::GameObject* minimap = hud->GetGameObject();
    // MakeMarkerRoot reads this handle without a check, so it must be set before the marker steps
    // below.
    m_hudMinimap = minimap;
    // 2.
    m_frameSkip = QUALITY_SPECS::GetCurrentMaskMapFrameSkip();
    m_curFrameSkip = 0;

    // 3. The mask and the frame: without either there is no map.
    engine::GameObject* mask = GameUtil::FindChildByName(minimap, "MM_MASK");
    engine::Sprite* maskSprite = mask ? mask->GetComponent<engine::Sprite>() : nullptr;
    if (!maskSprite) MissingObject("MM_MASK", "the map stays off");
    engine::GameObject* container = GameUtil::FindChildByName(minimap, "MM_CONTAINER");
    engine::Sprite* containerSprite = container ? container->GetComponent<engine::Sprite>() : nullptr;
    if (!containerSprite) MissingObject("MM_CONTAINER", "the map stays off");
    // Both look-ups run before this return, so a layout lacking both objects logs both errors at
    // once.
    if (!maskSprite || !containerSprite) return;
    m_miniMap = maskSprite;
    m_mapContainer = containerSprite;
    maskSprite->SetTouchEnabled(false);

    // 4. The track's map texture.
    engine::Renderer* renderer = mask->GetComponent<engine::Renderer>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    m_material = material;
    const int scene = TRACKS::GetCurrentNumberInTrackName();
    char path[96];
    std::snprintf(path, sizeof path, "_SHARED/Textures/%s/HUD_MINIMAP_TRACK%02d",
                  QUALITY_SPECS::HasMaskMapFullSize() ? "MiniMaps" : "MiniMaps_halfsize", scene);
    engine::Texture* texture = engine::Resources::Load<engine::Texture>(path);
    if (!material) {
        engine::Log::Warning(std::string("maskMapController.Start: the mask sprite \"MM_MASK\" has no material; the "
                                         "map turns and zooms without showing \"") + path + "\".",
                             this);
    } else if (!texture) {
        engine::Log::Warning(std::string("maskMapController.Start: no map texture \"") + path +
                                 "\" in the resources; the map shows none.",
                             this);
    } else {
        material->SetTexture("_MapTex", texture);
    }
    // On this scene the window shows 1/3 of the texture per axis at rest instead of 1/8, and the
    // whole at top speed instead of 1/3.
    if (scene == 13) {
        m_minMapScale = 1.0f;
        m_maxMapScale = 3.0f;
    }

    // 5. The mask turns about the frame's centre.
    const engine::Vector3 centre = CentreOf(*containerSprite);
    engine::GameObject* mapRoot = engine::GameObject::Create("MM_MASK_ROOT");
    mapRoot->GetTransform()->SetParent(hud, false);
    mapRoot->GetTransform()->SetPosition(centre);
    m_mapRoot = mapRoot;
    // With the anchor in the middle and the mask on the holder's origin, turning the holder spins
    // the mask about its own centre.
    maskSprite->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    mask->GetTransform()->SetParent(mapRoot->GetTransform(), false);
    mask->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, -1.0f));

    // 6. and 7. The markers' holders.
    if (engine::GameObject* player = GameUtil::FindChildByName(minimap, "MM_PLAYER")) {
        m_positionMarker = player;
        m_positionRoot = MakeMarkerRoot("MM_POSITION_ROOT", *player, centre);
    } else {
        MissingObject("MM_PLAYER", "the player's marker is skipped");
    }
    if (engine::GameObject* opponent = GameUtil::FindChildByName(minimap, "MM_OPPONENT")) {
        m_opponentMarker = opponent;
        m_opponentBtn = opponent->GetComponent<engine::Sprite>();
        engine::GameObject* root = MakeMarkerRoot("MM_OPPONENT_ROOT", *opponent, centre);
        // The holder moves under the turning map with its world pose kept. Its local position is
        // read only afterwards, because UpdateOpponent adds offsets in that parent's space.
        root->GetTransform()->SetParent(mapRoot->GetTransform(), true);
        m_opponentRoot = root;
        m_opponentInitPos = root->GetTransform()->LocalPosition();
    } else {
        MissingObject("MM_OPPONENT", "the opponent's marker is skipped");
    }

    // 8.
    const float r = containerSprite->Width() * 0.5f;
    // Kept squared to compare with SqrMagnitude: a container 2 units wide gives r = 1 and a limit
    // of 0.75, a distance of about 0.87.
    m_opponentMaxOffset = r * (r * 0.75f);
    // 9.
    ShowMarker(m_positionMarker.Get(), false);
    ShowMarker(m_opponentMarker.Get(), false);
    // 10.
    m_locators.Find();
    // The result is not needed here; LateUpdate measures again before each use.
    m_locators.Measure("maskMapController.Start");
    // 11. The map takes no touches.
    if (engine::Collider* collider = mask->GetComponent<engine::Collider>()) engine::Object::Destroy(collider);
    m_ready = true;
}

// The holder stands at the marker's visual centre while the marker is attached with its world pose
// kept, and only then moves to `centre`. The marker thus turns on the spot; attaching it after the
// move would keep its old distance as a lever arm.
engine::GameObject* maskMapController::MakeMarkerRoot(const char* name, engine::GameObject& marker,
                                                      const engine::Vector3& centre) {
    const engine::Sprite* sprite = marker.GetComponent<engine::Sprite>();
    engine::GameObject* root = engine::GameObject::Create(name);
    root->GetTransform()->SetParent(m_hudMinimap.Get()->GetTransform(), false);
    root->GetTransform()->SetPosition(sprite ? CentreOf(*sprite) : marker.GetTransform()->Position());
    marker.GetTransform()->SetParent(root->GetTransform(), true);
    root->GetTransform()->SetPosition(centre);
    root->GetTransform()->SetEulerAngles(engine::Vector3(0.0f, 0.0f, 90.0f));
    return root;
}

// Hides the sprite where there is one, else switches the object off. IsMarkerShown tests the same
// two cases, so the two must change together.
void maskMapController::ShowMarker(engine::GameObject* marker, bool shown) {
    if (!marker) return;
    if (engine::Sprite* sprite = marker->GetComponent<engine::Sprite>()) sprite->Hide(!shown);
    else marker->SetActive(shown);
}

bool maskMapController::IsMarkerShown(const engine::GameObject* marker) const {
    if (!marker) return false;
    if (const engine::Sprite* sprite = marker->GetComponent<engine::Sprite>()) return !sprite->IsHidden();
    return marker->ActiveSelf();
}

void maskMapController::LateUpdate() {
    if (!m_ready) return;
    // 1. One refresh every m_frameSkip frames.
    ++m_curFrameSkip;
    // With m_frameSkip = 3, two calls return here and the third refreshes; 0 and 1 both refresh on
    // every call.
    if (m_curFrameSkip < m_frameSkip) return;
    m_curFrameSkip = 0;

    // 2.
    if (!m_carTransform.Get()) {
        if (carBase* car = MapCars::Player()) {
            m_car = car;
            m_carTransform = car->GetTransform();
            m_carBody = car->GetComponent<engine::Rigidbody>();
            ShowMarker(m_positionMarker.Get(), true);
        }
    }
    const engine::Transform* car = m_carTransform.Get();
    if (!car) return;

    // 3.
    const engine::Rigidbody* body = m_carBody.Get();
    const float speed = body ? body->Velocity().Magnitude() : 0.0f;
    // The bounds are blended first and then inverted: with 3 and 8, standing gives 1/8, 50 m/s
    // gives 1/5.5 (about 0.18), and 100 m/s or more gives 1/3. Both bounds must stay above zero.
    const float t = engine::Mathf::Clamp01((speed - c_minCarSpeed) / (c_maxCarSpeed - c_minCarSpeed));
    m_mapScale = 1.0f / (t * m_minMapScale + (1.0f - t) * m_maxMapScale);
    engine::Material* material = m_material.Get();
    if (material) material->SetTextureScale("_MainTex", engine::Vector2(m_mapScale, m_mapScale));
    const engine::Vector3 carPosition = car->Position();
    if (engine::GameObject* root = m_mapRoot.Get())
        root->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, MapCars::Yaw(*car)));
    // Measure must succeed first: it ensures that both locators, dereferenced next, exist and that
    // neither divisor is zero.
    if (material && m_locators.Measure("maskMapController.LateUpdate")) {
        const engine::Vector3 nw = m_locators.NorthWest()->GetTransform()->Position();
        const float u = std::fabs(carPosition.x - nw.x) / m_locators.Width();
        const float w = std::fabs(carPosition.z - nw.z) / m_locators.Height();
        // This centres the window on the car. With u = 0.25, w = 0.4 and a share of 0.125, k is
        // 0.4375 and the offset is (0.1875, 0.5375): the window spans 0.1875 to 0.3125, around u,
        // and 0.5375 to 0.6625, around 1 - w, since w counts from the north edge.
        const float k = (1.0f - m_mapScale) * 0.5f;
        material->SetTextureOffset("_MainTex", engine::Vector2(u - 0.5f + k, k - (w - 0.5f)));
    }

    // 4.
    UpdateOpponent(*car);
}

void maskMapController::UpdateOpponent(const engine::Transform& car) {
    engine::GameObject* marker = m_opponentMarker.Get();
    engine::GameObject* holder = m_opponentRoot.Get();
    if (!marker || !holder) return;
    if (!GameManager::Instance().IsPlaymodeWithOpponent()) {
        if (IsMarkerShown(marker)) ShowMarker(marker, false);
        return;
    }
    if (!m_opponentTransform.Get()) {
        if (carBase* opponent = MapCars::Opponent()) {
            m_opponentTransform = opponent->GetTransform();
            ShowMarker(marker, true);
        }
    }
    const engine::Transform* opponent = m_opponentTransform.Get();
    if (!opponent) return;
    // A larger visible share shrinks the offset, so the marker follows the zoom: at 0.125 one
    // layout unit stands for 1100 x 0.125 = 137.5 world units, before DELTA_RATIO.
    const engine::Vector3 d =
        (opponent->Position() - car.Position()) * (1.0f / (MAGIC * m_mapScale * CONST::DELTA_RATIO));
    // Height difference counts towards this distance, though only x and z move the marker.
    // Switching the holder leaves the marker's own hidden state alone.
    const bool near = d.SqrMagnitude() < m_opponentMaxOffset;
    if (holder->ActiveSelf() != near) holder->SetActive(near);
    if (!near) return;
    engine::Transform* h = holder->GetTransform();
    h->SetLocalPosition(m_opponentInitPos + engine::Vector3(d.x, d.z * CONST::WIDTH_RATIO, 0.25f));
    // The parent is already turned by the player's yaw: with both cars at 30 the sum is 30 + 90 -
    // 30 = 90, the same turn as the player's holder.
    h->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, 90.0f - MapCars::Yaw(*opponent)));
}
