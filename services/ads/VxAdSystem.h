#pragma once
// Base of an advertising back-end behind the ads mediation controller; the controller adds
// the back-end as a second component of its own object.

#include "engine/core/Component.h"

namespace VxMediation {

class VxAdSystem : public engine::MonoBehaviour {
    ENGINE_CLASS(VxAdSystem, engine::MonoBehaviour)
protected:
    VxAdSystem() = default;
};

} // namespace VxMediation
