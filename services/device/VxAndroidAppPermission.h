#pragma once
// Runtime permissions of Android. Checks go to the device-information plug-in (VxEtcetera);
// asking goes to the makers' Java permission requester, which StartPermissionCheck creates
// on the Android UI thread. Until StartPermissionCheck has run no permission name is known:
// checks then answer false with a logged warning (READ_PHONE_STATE is always permitted).

#include "services/device/VxAppPermission.h"

#include "engine/bridge/AndroidJavaObject.h"
#include "engine/bridge/AndroidJavaProxy.h"

#include <string_view>

namespace VxPlugin {

class VxAndroidAppPermission : public VxAppPermission {
    ENGINE_CLASS(VxAndroidAppPermission, VxAppPermission)
public:
    /// The Java permission requester, constructed with (activity, listener).
    static constexpr std::string_view c_requesterClassName = "org.driftracer.plugins.VxPermissionRequester";
    /// The Java interface of the requester's listener.
    static constexpr std::string_view c_listenerInterfaceName =
        "org.driftracer.plugins.VxPermissionRequester$Listener";

    /// The requester's listener: logs the permission status it reports through onComplete(bool).
    class VxPermissionListenerProxy : public engine::AndroidJavaProxy {
    public:
        VxPermissionListenerProxy();
    };

    /// Announces the service on its first frame.
    void Start() override;

    /// Fills the permission names, then (once per process) posts the requester's creation to
    /// the Android UI thread; the flags turn off the requester's storage and phone-state checks.
    static void StartPermissionCheck(bool aRequireExternalStoragePermission, bool aRequirePhoneStatePermission);
    /// The requester, or the null object until the UI thread has created it.
    static const engine::AndroidJavaObject& PermissionRequester();

    /// CONTACT and LOCATION go to the requester; any other type is a logged error and does nothing.
    void AskPermission(VxAppPermissionType type) override;
    /// READ_PHONE_STATE: always true, no Java call; others: the plug-in's check of the Android permission.
    bool IsPermitted(VxAppPermissionType type) override;
    /// The plug-in's advice for the Android permission, logged.
    bool ShouldShowPermissionDialog(VxAppPermissionType type) override;

    /// Forgets the requester and the permission names.
    static void ResetForTesting();
};

} // namespace VxPlugin
