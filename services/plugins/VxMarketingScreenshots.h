#pragma once
// A marker component that scenes may carry; no code looks for it.

#include "engine/core/Component.h"

namespace VxPlugin {

class VxMarketingScreenshots : public engine::MonoBehaviour {
    ENGINE_CLASS(VxMarketingScreenshots, engine::MonoBehaviour)
};

} // namespace VxPlugin
