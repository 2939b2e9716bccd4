/*
 * Answers permission questions through VxEtcetera and sends permission requests to a Java
 * requester object. StartPermissionCheck has to come first: it fills the table of Android
 * permission names that the checks read, then has the requester built on the UI thread. Both live
 * in one process-wide state, shared by all instances of the service. Until they exist, lookups and
 * requests log a warning instead of failing.
 */
#include "services/device/VxAndroidAppPermission.h"

#include "services/device/VxEtcetera.h"

#include "engine/bridge/AndroidJavaClass.h"
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace VxPlugin {

namespace {

// Java class whose static field currentActivity supplies the activity for the requester.
constexpr const char* kPlayerClassName = "org.driftracer.engine.Player";

struct PermissionState {
    engine::AndroidJavaObject requester;
    std::map<VxAppPermissionType, std::string> typeMap;
};

// Function-local static, so the state is built on first use and does not depend on the
// initialisation order of other globals.
PermissionState& State() {
    static PermissionState state;
    return state;
}

// A java.lang.Runnable for the activity's runOnUiThread.
class UiThreadRunnable : public engine::AndroidJavaProxy {
public:
    // The work is moved into the handler, so the proxy owns everything the work captured for as
    // long as the handler exists.
    explicit UiThreadRunnable(std::function<void()> work) : engine::AndroidJavaProxy("java.lang.Runnable") {
        AddMethod("run", [work = std::move(work)](const engine::JavaArgs&) { work(); });
    }
};

// Gives nullopt for a type missing from the table, which includes every type before
// StartPermissionCheck has run; callers turn that into false.
std::optional<std::string> AndroidPermissionName(VxAppPermissionType type) {
    const auto& typeMap = State().typeMap;
    const auto it = typeMap.find(type);
    if (it != typeMap.end()) return it->second;
    engine::Log::Warning("VxAndroidAppPermission: no Android permission is mapped for " +
                         VxAppPermissionTypeName(type) + " (StartPermissionCheck has not run).");
    return std::nullopt;
}

// Calls a requester method that takes no arguments; while the requester is still null the request
// is dropped with a warning, not queued for later.
void CallRequester(std::string_view method) {
    const engine::AndroidJavaObject& requester = State().requester;
    if (!requester) {
        engine::Log::Warning("VxAndroidAppPermission: the permission requester has not been created; " +
                             std::string(method) + " was not called.");
        return;
    }
    requester.Call(method);
}

} // namespace

VxAndroidAppPermission::VxPermissionListenerProxy::VxPermissionListenerProxy()
    : engine::AndroidJavaProxy(std::string(c_listenerInterfaceName)) {
    // The Java side calls this by name with one boolean. The status is only logged; neither
    // OnPermissionGranted nor OnPermissionDenied is raised from here.
    AddMethod("onComplete", [](const engine::JavaArgs& args) {
        engine::Log::Info("Permission status :" + engine::FormatBool(engine::JavaValue::At(args, 0).AsBool()));
    });
}

void VxAndroidAppPermission::Start() {
    engine::Log::Info("<color=green>" + std::string(GetClass().ShortName()) + " Module Initialized!</color>");
}

void VxAndroidAppPermission::StartPermissionCheck(bool aRequireExternalStoragePermission,
                                                  bool aRequirePhoneStatePermission) {
    // Assigned before the requester test below, so every call refills the names, even when the
    // requester already exists.
    State().typeMap = {
        {VxAppPermissionType::CONTACT, "android.permission.GET_ACCOUNTS"},
        {VxAppPermissionType::STORAGE, "android.permission.WRITE_EXTERNAL_STORAGE"},
        {VxAppPermissionType::LOCATION, "android.permission.ACCESS_COARSE_LOCATION"},
        {VxAppPermissionType::READ_PHONE_STATE, "android.permission.READ_PHONE_STATE"},
    };
    const engine::AndroidJavaObject activity =
        engine::AndroidJavaClass(kPlayerClassName).GetStatic<engine::AndroidJavaObject>("currentActivity");
    // An existing requester is kept, so the flags of a later call have no effect on it.
    if (State().requester) return;

    // The requester touches views, so Java wants it built on the UI thread.
    auto createRequester = [activity, aRequireExternalStoragePermission, aRequirePhoneStatePermission] {
        // Runs on the UI thread, possibly after StartPermissionCheck has returned, which is why
        // the activity and both flags are captured by value.
        engine::Log::Info("Creating VxPermissionRequester!");
        engine::AndroidJavaObject requester(std::string(c_requesterClassName), activity,
                                            std::make_shared<VxPermissionListenerProxy>());
        // Stored before the calls below; from here on AskPermission can reach the requester.
        State().requester = requester;
        engine::Log::Info("VxPermissionRequester created!");
        // Both opt-outs go out before OnEngineReady, so the requester already knows them when it
        // hears that the engine is ready.
        if (!aRequireExternalStoragePermission) requester.Call("DisableExternalStorageRequirement");
        if (!aRequirePhoneStatePermission) requester.Call("DisablePhoneStateRequirement");
        requester.Call("OnEngineReady");
        engine::Log::Info("VxPermissionRequester told OnEngineReady!");
    };
    activity.Call("runOnUiThread", std::make_shared<UiThreadRunnable>(std::move(createRequester)));
}

const engine::AndroidJavaObject& VxAndroidAppPermission::PermissionRequester() { return State().requester; }

// Only starts the request; the result does not come back to the caller, who can ask IsPermitted
// later.
void VxAndroidAppPermission::AskPermission(VxAppPermissionType type) {
    switch (type) {
    case VxAppPermissionType::CONTACT: CallRequester("AskAccountsPermission"); break;
    case VxAppPermissionType::LOCATION: CallRequester("AskLocationPermission"); break;
    default:
        engine::Log::Error("Ask permission type has not been implemented in VxEtcetera:" +
                           VxAppPermissionTypeName(type));
        break;
    }
}

bool VxAndroidAppPermission::IsPermitted(VxAppPermissionType type) {
    // Answered before the table lookup, so it holds even before StartPermissionCheck and logs no
    // warning.
    if (type == VxAppPermissionType::READ_PHONE_STATE) return true;
    const std::optional<std::string> permission = AndroidPermissionName(type);
    // An unmapped type stops at the first operand: the answer is false and the plug-in is not
    // asked.
    return permission && VxEtcetera::CheckApplicationPermission(*permission);
}

// READ_PHONE_STATE has no shortcut here, unlike in IsPermitted: it is looked up and passed to the
// plug-in like the others.
bool VxAndroidAppPermission::ShouldShowPermissionDialog(VxAppPermissionType type) {
    const std::optional<std::string> permission = AndroidPermissionName(type);
    const bool answer = permission && VxEtcetera::ShouldShowPermissionDialog(*permission);
    engine::Log::Info("ShouldShowPermissionDialog: " + engine::FormatBool(answer));
    return answer;
}

void VxAndroidAppPermission::ResetForTesting() { State() = PermissionState{}; }

} // namespace VxPlugin
