#include "screens_race/HUDComboLayout.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameUtil.h"
#include "foundation/text/VxTextController.h"
#include "race/map/maskMapController.h"
#include "ui/AlignAfterLabel.h"
#include "ui/HudArt.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

/// Character size of the labels, world units.
constexpr float kLabelSize = 0.8f;
/// A box height of this many character sizes holds one line: the text controller counts three
/// quarters of a text's height, and a line of the shipped font is about 1.2 character sizes
/// high, so one line measures 0.7 and two measure 1.4.
constexpr float kOneLine = kLabelSize;
/// Box widths, world units at the screen the display is built for: a bonus label, or the
/// multiplier caption and its value after the gap, fill a group one unit in from the view's
/// edge; the messages and scores take the middle between the damage bar and the track map,
/// which leave 12 units even on a 4:3 screen.
constexpr float kGroupWidth = 7.0f;
constexpr float kMultiplierGap = 0.3f;
constexpr float kMultiplierCaptionWidth = 5.0f;
constexpr float kMultiplierValueWidth = kGroupWidth - kMultiplierCaptionWidth - kMultiplierGap;
constexpr float kMiddleWidth = 12.0f;
constexpr float kScoreCaptionWidth = 2.0f;
/// The shader of the HUD's texts and of the map's mask.
constexpr const char* kTextShader = "UI/Text";
constexpr const char* kMaskShader = "UI/MaskMap";
constexpr const char* kMultiplierCaption = "TEXT_MULTIPLIERTEXT";
constexpr const char* kMultiplierValue = "TEXT_MULTIPLIER";
/// The race clock's text, which the track scene authors as a bare sprite text below the display.
constexpr const char* kRaceClock = "TEXT_TIME";

/// The labels below the root itself, in the middle of the view: x, and y down from the view's
/// top, placed by their anchor. Rows are 1.1 apart, more than a line of the labels' font, so no
/// two rows touch. The pending sum ends where its caption starts, so however long the sum
/// grows (it shrinks into its box) the two never overlap.
struct RootLabel {
    const char* name;
    float x;
    float belowTop;
    float width;
    engine::SpriteAnchor anchor = engine::SpriteAnchor::MiddleCenter;
};
constexpr float kRowStep = 1.1f;
constexpr float kScoreCaptionGap = 0.3f;
constexpr float kDriftMessageBelowTop = 0.7f + 2.0f * kRowStep;
constexpr RootLabel kRootLabels[] = {
    {"TEXT_TOTAL_SCORE", 0.0f, 0.7f, kMiddleWidth},
    {"TEXT_CURRENT_SCORE", kScoreCaptionWidth / 2.0f, 0.7f + kRowStep, kMiddleWidth / 2.0f, engine::SpriteAnchor::MiddleRight},
    {"TEXT_CURRENT_SCORE_PTS", kScoreCaptionWidth / 2.0f + kScoreCaptionGap, 0.7f + kRowStep, kScoreCaptionWidth,
     engine::SpriteAnchor::MiddleLeft},
    {"HUD_MESSAGESDRIFT", 0.0f, kDriftMessageBelowTop, kMiddleWidth},
    {"HUD_MESSAGESRED", 0.0f, 0.7f + 3.0f * kRowStep, kMiddleWidth},
};

/// The objects placed against the left (-1) or right (+1) edge of the view.
struct EdgeObject {
    const char* name;
    float side;
};
constexpr EdgeObject kEdgeObjects[] = {
    {DamageController::DAMAGEBAR_NAME, -1.0f},
    {"LEFT_TEXT_GROUP", -1.0f},
    {"RIGHT_TEXT_GROUP", 1.0f},
    {"HUD_MINIMAP", 1.0f},
};

/// Keeps its box's world width when the width ratio goes from `from` to `to`.
void KeepBoxWidth(engine::SpriteText& label, float from, float to) {
    label.SetMaxWidth(label.MaxWidth() * from / to);
    if (auto* controller = label.GetComponent<VxTextController>()) controller->UpdateText();
}

/// A width ratio to divide by: 1 for one that is not above 0.
float UsableRatio(float ratio) { return ratio > 0.0f ? ratio : 1.0f; }

GameObject* Child(GameObject& parent, const char* name, const Vector3& localPosition) {
    GameObject* child = GameObject::Create(name);
    child->GetTransform()->SetParent(parent.GetTransform(), false);
    child->GetTransform()->SetLocalPosition(localPosition);
    return child;
}

/// A renderer with a material of the object's own in `shader`.
void GiveOwnMaterial(GameObject& object, const char* shader) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(renderer->AdoptMaterial(std::make_unique<engine::Material>(shader)));
}

/// Gives `text` its box, `width` world units on the screen the display is built for by one
/// line of its characters, a renderer with a material of its own (unless its object has one),
/// the text mesh that draws it and the text controller that fits the one into the other. The
/// text mesh comes before the controller, which binds what its object carries when it is added.
void FitIntoBox(engine::SpriteText& text, float width) {
    GameObject& object = *text.GetGameObject();
    // The controller widens a box by the screen's width ratio; the display places its labels
    // for the screen it is built on, so the box is given in the units that make it `width`.
    text.SetMaxWidth(width / UsableRatio(CONST::WIDTH_RATIO));
    text.SetMaxHeight(text.CharacterSize() * kOneLine / kLabelSize);
    if (!object.GetComponent<engine::MeshRenderer>()) GiveOwnMaterial(object, kTextShader);
    auto* mesh = object.AddComponent<engine::TextMesh>();
    mesh->SetCharacterSize(text.CharacterSize());
    mesh->SetAnchor(text.Anchor());
    mesh->SetAlignment(text.Alignment());
    mesh->SetFontPath(text.FontPath());
    object.AddComponent<VxTextController>();
}

/// A label of the display's character size, fitted into a box `width` world units wide.
engine::SpriteText* Label(GameObject& parent, const char* name, const Vector3& localPosition, float width,
                          engine::SpriteAnchor anchor = engine::SpriteAnchor::MiddleLeft) {
    GameObject* object = Child(parent, name, localPosition);
    auto* text = object->AddComponent<engine::SpriteText>();
    text->SetCharacterSize(kLabelSize);
    text->SetAnchor(anchor);
    FitIntoBox(*text, width);
    return text;
}

/// A sprite showing `frame` of the display's images (none: the sprite's image comes from elsewhere).
engine::Sprite* SpriteObject(GameObject& parent, const char* name, const Vector3& localPosition, float width,
                             float height, const char* frame) {
    auto* sprite = Child(parent, name, localPosition)->AddComponent<engine::Sprite>();
    sprite->SetSize(width, height);
    sprite->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    if (frame) HudArt::Dress(*sprite, frame);
    return sprite;
}

bool Has(const GameObject& root, const char* name) { return GameUtil::FindChildByName(&root, name) != nullptr; }

void BuildGroup(GameObject& root, const char* name, const Vector3& localPosition) {
    if (Has(root, name)) return;
    GameObject* group = Child(root, name, localPosition);
    for (const char* bonus : ComboController::c_arBonusTextNames) Label(*group, bonus, Vector3::zero, kGroupWidth);
    engine::SpriteText* caption = Label(*group, kMultiplierCaption, Vector3(0.0f, 1.2f, 0.0f), kMultiplierCaptionWidth);
    engine::SpriteText* value = Label(*group, kMultiplierValue, Vector3(0.0f, 1.2f, 0.0f), kMultiplierValueWidth);
    auto* align = value->GetGameObject()->AddComponent<AlignAfterLabel>();
    align->referenceLabel = caption;
    align->offset = kMultiplierGap;
}

void BuildMinimap(GameObject& root, float halfWidth, float halfHeight) {
    if (Has(root, "HUD_MINIMAP")) return;
    constexpr float kSize = 5.0f;
    constexpr float kMargin = 1.0f;
    GameObject* map =
        Child(root, "HUD_MINIMAP", Vector3(halfWidth - kMargin - kSize / 2.0f, halfHeight - kMargin - kSize / 2.0f, 0.0f));
    SpriteObject(*map, "MM_CONTAINER", Vector3::zero, kSize, kSize, HudArt::kMapFrame);
    engine::Sprite* mask = SpriteObject(*map, "MM_MASK", Vector3::zero, kSize * 0.9f, kSize * 0.9f, nullptr);
    GiveOwnMaterial(*mask->GetGameObject(), kMaskShader);
    // The map shows through the mask's disc; the map controller sets the map itself.
    if (engine::Texture* shape = engine::Resources::Load<engine::Texture>(HudArt::kMapMask))
        mask->GetComponent<engine::MeshRenderer>()->SharedMaterial()->SetMainTexture(shape);
    else
        engine::Log::Warning(std::string("HUDComboLayout: no map mask \"") + HudArt::kMapMask +
                             "\"; the track map shows square.");
    SpriteObject(*map, "MM_PLAYER", Vector3::zero, 0.4f, 0.4f, HudArt::kMapPlayer);
    SpriteObject(*map, "MM_OPPONENT", Vector3::zero, 0.4f, 0.4f, HudArt::kMapOpponent);
}

} // namespace

void HUDComboLayout::Build(GameObject& root, const engine::Camera& camera, ComboController* combo) {
    const float halfHeight = camera.OrthographicSize();
    const float halfWidth = halfHeight * camera.Aspect();
    BuildGroup(root, "LEFT_TEXT_GROUP", Vector3(-halfWidth + 1.0f, 1.5f, 0.0f));
    BuildGroup(root, "RIGHT_TEXT_GROUP", Vector3(halfWidth - 1.0f - kGroupWidth, 1.5f, 0.0f));
    for (const RootLabel& label : kRootLabels)
        if (!Has(root, label.name))
            Label(root, label.name, Vector3(label.x, halfHeight - label.belowTop, 0.0f), label.width, label.anchor);
    if (GameObject* clock = GameUtil::FindChildByName(&root, kRaceClock))
        if (auto* text = clock->GetComponent<engine::SpriteText>(); text && !clock->GetComponent<engine::TextMesh>())
            FitIntoBox(*text, kMiddleWidth);
    // The tire-mark icon at the left end of the drift message's row, clear of the message: the
    // window draws labels before sprites, so a sprite over a label would hide it.
    if (!Has(root, "HUD_DRIFT_COMBO"))
        SpriteObject(root, "HUD_DRIFT_COMBO", {-kMiddleWidth / 2.0f + 0.5f, halfHeight - kDriftMessageBelowTop, 0.0f}, 0.8f,
                     0.8f, HudArt::kDriftCombo);
    BuildMinimap(root, halfWidth, halfHeight);

    if (combo) combo->InitUIElements(&root);
    if (!root.GetComponent<maskMapController>()) root.AddComponent<maskMapController>();
}

HUDComboLayout::View HUDComboLayout::ViewOf(const engine::Camera& camera) {
    return View{camera.OrthographicSize() * camera.Aspect(), CONST::WIDTH_RATIO};
}

HUDComboLayout::View HUDComboLayout::FollowView(GameObject& root, const engine::Camera& camera, const View& from,
                                                ComboController* combo) {
    const View now = ViewOf(camera);
    // Each edge moves by the change of the half width; the middle stays at the camera's axis.
    const float edgeMove = now.halfWidth - from.halfWidth;
    for (const EdgeObject& edge : kEdgeObjects) {
        if (GameObject* object = GameUtil::FindChildByName(&root, edge.name)) {
            engine::Transform* transform = object->GetTransform();
            transform->SetPosition(transform->Position() + Vector3(edge.side * edgeMove, 0.0f, 0.0f));
        }
    }
    const float fromRatio = UsableRatio(from.widthRatio), toRatio = UsableRatio(now.widthRatio);
    if (fromRatio != toRatio) {
        std::vector<const char*> names(ComboController::c_arBonusTextNames.begin(),
                                       ComboController::c_arBonusTextNames.end());
        names.push_back(kMultiplierCaption);
        names.push_back(kMultiplierValue);
        for (const RootLabel& label : kRootLabels) names.push_back(label.name);
        names.push_back(kRaceClock);
        for (const char* name : names)
            for (GameObject* object : GameUtil::FindChildrenByName(&root, name, true))
                if (auto* label = object->GetComponent<engine::SpriteText>()) KeepBoxWidth(*label, fromRatio, toRatio);
    }
    if (combo) combo->FollowGroups();
    return now;
}
