/*
 * Fallback permission service: asking does nothing beyond EmptyMethod, and both queries answer
 * false.
 */
#include "services/device/VxAppPermission.h"

namespace VxPlugin {

// One event for the whole process, created on first use, so listeners are shared by all instances.
engine::Event<>& VxAppPermission::OnPermissionGranted() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& VxAppPermission::OnPermissionDenied() {
    static engine::Event<> event;
    return event;
}

void VxAppPermission::AskPermission(VxAppPermissionType /*type*/) { EmptyMethod(); }

bool VxAppPermission::IsPermitted(VxAppPermissionType /*type*/) {
    EmptyMethod();
    return false;
}

bool VxAppPermission::ShouldShowPermissionDialog(VxAppPermissionType /*type*/) {
    EmptyMethod();
    return false;
}

} // namespace VxPlugin
