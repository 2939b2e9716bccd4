#pragma once
// Runtime-permission service. The base has no permissions to ask about: every operation
// logs that the platform lacks the feature and answers false.

#include "services/device/VxAppPermissionType.h"
#include "services/plugins/VxPluginBase.h"

#include "engine/core/Event.h"

namespace VxPlugin {

class VxAppPermission : public VxPluginBase {
    ENGINE_CLASS(VxAppPermission, VxPluginBase)
public:
    /// Raised when the player grants a permission (no back-end of this build raises it).
    static engine::Event<>& OnPermissionGranted();
    /// Raised when the player denies a permission (no back-end of this build raises it).
    static engine::Event<>& OnPermissionDenied();

    /// Asks the system for the permission; the answer is not reported back.
    virtual void AskPermission(VxAppPermissionType type);
    /// True when the application holds the permission.
    virtual bool IsPermitted(VxAppPermissionType type);
    /// True when the system advises explaining the permission before asking again.
    virtual bool ShouldShowPermissionDialog(VxAppPermissionType type);
};

} // namespace VxPlugin
