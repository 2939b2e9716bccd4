/*
 * Finds the material behind the target, reads the name of its main texture and asks Language for
 * the current language's asset of that name. Creation and the parameterless call both pass the
 * stored target to the overload that does the work.
 */
#include "foundation/text/LocalizedAsset.h"

#include "foundation/text/Language.h"

#include "engine/core/Log.h"
#include "engine/data/Material.h"
#include "engine/data/Texture.h"
#include "engine/render/MeshRenderer.h"

void LocalizedAsset::Describe(engine::ClassBuilder<LocalizedAsset>& c) {
    c.Field("localizeTarget", &LocalizedAsset::localizeTarget);
    // The casts choose between the two overloads, which are registered under the same name.
    c.Method("LocalizeAsset", static_cast<void (LocalizedAsset::*)()>(&LocalizedAsset::LocalizeAsset));
    c.Method("LocalizeAsset", static_cast<void (LocalizedAsset::*)(engine::Object*)>(&LocalizedAsset::LocalizeAsset));
}

void LocalizedAsset::Awake() { LocalizeAsset(); }

void LocalizedAsset::LocalizeAsset() { LocalizeAsset(localizeTarget.Get()); }

void LocalizedAsset::LocalizeAsset(engine::Object* target) {
    if (target == nullptr) {
        engine::Log::Warning("LocalizedAsset target is null", this);
        return;
    }
    // Only these exact types are localised; anything else, derived types included, is reported.
    engine::Material* material = nullptr;
    // Comparing the addresses of the class records matches the exact class only, which a
    // dynamic_cast would not do.
    const engine::ClassInfo& type = target->GetClass();
    if (&type == &engine::Material::StaticClass()) {
        material = static_cast<engine::Material*>(target);
    } else if (&type == &engine::MeshRenderer::StaticClass()) {
        material = static_cast<engine::MeshRenderer*>(target)->GetMaterial();
    } else {
        engine::Log::Warning("Could not localize this object type: " + type.Name(), this);
        return;
    }
    if (material == nullptr) return;
    engine::Texture* current = material->GetMainTexture();
    if (current == nullptr) return;
    // The lookup uses the name of the texture now set, so after a swap the next switch searches by
    // the localised texture's name. A null result or an asset that is not a texture fails the cast
    // and changes nothing.
    if (auto* localized = dynamic_cast<engine::Texture*>(Language::GetAsset(current->GetName())))
        material->SetMainTexture(localized);
}
