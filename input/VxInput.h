#pragma once
// The input hub: the one component through which the game reads game controllers and
// device keys. It lives on the persistent core object that VxCore::Create makes, once for
// the whole process.

#include "engine/core/Component.h"

class VxInput : public engine::MonoBehaviour {
    ENGINE_CLASS(VxInput, engine::MonoBehaviour)
public:
    /// True while a game controller (not the touch screen) is the active input.
    static bool AnyActiveController();
};
