/*
 * Turns a frame name into texture coordinates and puts them, with the atlas material, on a sprite.
 * HudImage::Awake calls Dress, which asks FrameUv first and changes the sprite only once both the
 * frame and the material are found. The frames table is loaded and parsed for each lookup, and no
 * result is kept here between calls.
 */
#include "ui/HudArt.h"

#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"

#include <string>

// The table counts y from the image's top, the result from its bottom. In a 100 x 200 atlas the
// entry [10, 20, 30, 40] gives x 10.5 / 100 = 0.105, y (200 - 20 - 40 + 0.5) / 200 = 0.7025, width
// 29 / 100 = 0.29 and height 39 / 200 = 0.195.
bool HudArt::FrameUv(std::string_view frame, engine::Rect& uv) {
    const engine::TextAsset* table = engine::Resources::Load<engine::TextAsset>(kFrames);
    // Logs the reason and returns false, so each check can leave in one statement; `uv` is not
    // written on those paths.
    const auto fail = [&](const std::string& why) {
        engine::Log::Warning("HudArt: no image for \"" + std::string(frame) + "\" (" + why + "); it draws plain.");
        return false;
    };
    if (!table) return fail(std::string("no frames table \"") + kFrames + "\"");
    const engine::JsonParseResult parsed = engine::ParseJson(table->Text());
    if (!parsed) return fail(parsed.error);
    const engine::Json& json = parsed.value;
    const auto number = [](const engine::Json& value) { return value.is_number() ? value.get<double>() : 0.0; };
    const double width = json.is_object() && json.contains("width") ? number(json["width"]) : 0.0;
    const double height = json.is_object() && json.contains("height") ? number(json["height"]) : 0.0;
    // A table that is not an object has size 0 from above, so the test stops there and the member
    // lookups run on objects only.
    if (width <= 0.0 || height <= 0.0 || !json.contains("frames") || !json["frames"].is_object())
        return fail("the frames table has no size or no frames");
    const auto it = json["frames"].find(std::string(frame));
    if (it == json["frames"].end()) return fail("not in the frames table");
    const engine::Json& rect = *it;
    if (!rect.is_array() || rect.size() != 4) return fail("its entry is not [x, y, width, height]");
    const double x = number(rect[0]), y = number(rect[1]), w = number(rect[2]), h = number(rect[3]);
    // At least one texel each way, because the half-texel inset takes a whole texel off the width
    // and height, which would otherwise turn negative.
    if (w < 1.0 || h < 1.0 || x < 0.0 || y < 0.0 || x + w > width || y + h > height)
        return fail("its rectangle is outside the atlas");
    // Half a texel in, so that filtering at the edges takes nothing from outside the frame.
    uv = engine::Rect(static_cast<float>((x + 0.5) / width), static_cast<float>((height - y - h + 0.5) / height),
                      static_cast<float>((w - 1.0) / width), static_cast<float>((h - 1.0) / height));
    return true;
}

bool HudArt::Dress(engine::Sprite& sprite, std::string_view frame) {
    engine::Rect uv;
    if (!FrameUv(frame, uv)) return false;
    engine::Material* material = engine::Resources::Load<engine::Material>(kAtlasMaterial);
    if (!material || !material->GetMainTexture()) {
        engine::Log::Warning(std::string("HudArt: the atlas material \"") + kAtlasMaterial + "\" or its image is missing; \"" +
                             std::string(frame) + "\" draws plain.");
        return false;
    }
    engine::GameObject& object = *sprite.GetGameObject();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<engine::MeshRenderer>();
    // The material is the same for every frame; the sprite's texture rectangle alone selects the
    // image.
    renderer->SetSharedMaterial(material);
    sprite.SetUvRect(uv);
    return true;
}

void HudImage::Describe(engine::ClassBuilder<HudImage>& c) { c.Field("frame", &HudImage::frame); }

void HudImage::Awake() {
    // The result can be dropped, since Dress logs its own failures. `frame` has to be set before
    // the object wakes.
    if (auto* sprite = GetComponent<engine::Sprite>()) HudArt::Dress(*sprite, frame);
    else engine::Log::Warning("HudImage: no sprite on this object shows \"" + frame + "\".", this);
}
