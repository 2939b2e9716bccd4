#pragma once
// Lookups of the named parts of a car template.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string_view>

/// The direct child of that name, active or not (the template contract names direct
/// children); nullptr when there is none.
inline engine::GameObject* DirectChild(const engine::GameObject& parent, std::string_view name) {
    for (engine::Transform* child : parent.GetTransform()->Children())
        if (child->GetGameObject()->GetName() == name) return child->GetGameObject();
    return nullptr;
}
