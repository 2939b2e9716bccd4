/*
 * Answers questions about the device by calling the Java plug-in's object on Android and giving
 * fixed or desktop-settings answers elsewhere. Ask, AskOrDesktop and Tell carry the plug-in calls,
 * and each first goes through DeviceInfoPlugin, which fetches the object on first use and keeps it
 * in the shared BridgeState. The machine queries bypass that path and read ThisMachine, which a
 * test can override. The Amazon checks are built on the model and maker texts that the plug-in
 * returns.
 */
#include "services/device/VxEtcetera.h"

#include "services/device/VxDesktopDeviceInfo.h"

#include "engine/bridge/AndroidJavaClass.h"
#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

namespace VxPlugin {

namespace {

// Shared by the functions below. isSetUp is kept apart from the object because a null object is
// also a valid finished state, off Android or after a failed fetch.
struct BridgeState {
    bool isSetUp = false;
    engine::AndroidJavaObject deviceInfoPlugin;
    std::optional<VxEtcetera::Machine> machineForTesting;
};

// A function-local static is built on the first call, so use during another file's static
// initialisation is still in order.
BridgeState& State() {
    static BridgeState state;
    return state;
}

bool IsAndroid() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }

// The set-up runs once on the first use of any operation, whatever the platform.
const engine::AndroidJavaObject& DeviceInfoPlugin() {
    // The reference returned below points into this shared state, so ResetForTesting replaces the
    // object behind it.
    BridgeState& state = State();
    if (!state.isSetUp) {
        // Marked first: a plug-in that fails to hand out its object is not asked again, and
        // later calls then fail on the null object as the set-up's caller did.
        state.isSetUp = true;
        engine::Log::Info("VxEtcetera Initialized!");
        if (IsAndroid()) {
            // The object comes from the Java class's static "instance" call. Off Android this
            // block is skipped, the object stays null, and the callers test the platform before
            // using it.
            const engine::AndroidJavaClass pluginClass{std::string(VxEtcetera::c_javaClassName)};
            state.deviceInfoPlugin = pluginClass.CallStatic<engine::AndroidJavaObject>("instance");
            if (state.deviceInfoPlugin) engine::Log::Info("VxEtcetera Created! ");
        }
    }
    return state.deviceInfoPlugin;
}

// R is deduced from offAndroid, which is why text queries pass std::string() and not a literal: R
// is also the type the Java result is read as.
template <class R, class... A>
R Ask(R offAndroid, std::string_view method, const A&... args) {
    // Fetched before the platform test so that the set-up and its log line happen on the first use
    // on every platform.
    const engine::AndroidJavaObject& plugin = DeviceInfoPlugin();
    if (!IsAndroid()) return offAndroid;
    return plugin.Call<R>(method, args...);
}

// Off Android the desktop settings answer; they are read only there, so a device never loads them.
template <class R>
R AskOrDesktop(R (*desktopValue)(const VxDesktopDeviceInfo&), std::string_view method) {
    // Same order as in Ask: set-up first, then the platform test. The desktop value comes through
    // a function pointer, so the settings are not touched until the call off Android.
    const engine::AndroidJavaObject& plugin = DeviceInfoPlugin();
    if (!IsAndroid()) return desktopValue(VxDesktopDeviceInfo::Get());
    return plugin.Call<R>(method);
}

// For calls without a result; off Android the arguments are dropped after the set-up.
template <class... A>
void Tell(std::string_view method, const A&... args) {
    const engine::AndroidJavaObject& plugin = DeviceInfoPlugin();
    if (!IsAndroid()) return;
    plugin.Call(method, args...);
}

VxEtcetera::Machine ThisMachine() {
    // A test machine replaces the whole record, so fields the test leaves alone show the defaults
    // of Machine and not this computer's values, the core count included.
    if (State().machineForTesting) return *State().machineForTesting;
    VxEtcetera::Machine machine;
    // The standard library answers 0 when it cannot tell; the machine runs at least one core.
    machine.processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return machine;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char holding a non-ASCII byte can have.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool VxEtcetera::isTablet() { return Ask(false, "isTabletDevice"); }
bool VxEtcetera::isLargeDevice() {
    // The explicit bool is required: a lambda converts to the function pointer parameter only when
    // R is already known, not while it is being deduced.
    return AskOrDesktop<bool>([](const VxDesktopDeviceInfo& d) { return d.largeScreen; }, "isLargeDevice");
}
bool VxEtcetera::IsGoogleTV() { return Ask(false, "IsGoogleTV"); }
std::string VxEtcetera::DeviceModel() { return Ask(std::string(), "DeviceModel"); }
std::string VxEtcetera::DeviceManufacturer() { return Ask(std::string(), "DeviceManufac"); }

int VxEtcetera::GetMemoryClass() {
    return AskOrDesktop<int>([](const VxDesktopDeviceInfo& d) { return d.memoryClass; }, "GetMemoryClass");
}

int VxEtcetera::GetGLVersion() {
    return AskOrDesktop<int>([](const VxDesktopDeviceInfo& d) { return d.PackedGLVersion(); }, "GetGLVersion");
}

int VxEtcetera::GetRenderTargetCount() {
    return AskOrDesktop<int>([](const VxDesktopDeviceInfo& d) { return d.renderTargetCount; },
                             "GetRenderTargetCount");
}

std::string VxEtcetera::GetGPUName() { return ThisMachine().gpuName; }
int VxEtcetera::GetShaderLevel() { return ThisMachine().shaderLevel; }
int VxEtcetera::GetSupportedRenderTargetCount() { return ThisMachine().supportedRenderTargetCount; }
int VxEtcetera::GetProcessorCount() { return ThisMachine().processorCount; }

void VxEtcetera::SetMachineForTesting(std::optional<Machine> machine) { State().machineForTesting = std::move(machine); }

// For example, model "AFTS" with maker "Amazon" gives "aft" and "amazon", so true; model "AF" is
// rejected by the length test before any comparison.
bool VxEtcetera::IsAmazonFireTV() {
    if (!IsAndroid()) return false;
    const std::string model = DeviceModel();
    const std::string maker = DeviceManufacturer();
    if (model.empty() || maker.empty() || model.size() < 3) return false;
    return Lower(model.substr(0, 3)) == "aft" && Lower(maker) == "amazon";
}

// Unlike IsAmazonFireTV, this catches standard exceptions from the plug-in calls as well as its
// own, so they end as a logged error and false.
bool VxEtcetera::IsAmazonFireTVLite() {
    if (!IsAndroid()) return false;
    try {
        const std::string model = DeviceModel();
        const std::string maker = DeviceManufacturer();
        engine::Log::Info("Model: " + model + " Manu: " + maker);
        if (model.empty() || maker.empty()) return false;
        // Thrown to reach the handler below, which logs it. An empty text has already returned
        // false without an error, so this concerns one to three characters, such as "AFT".
        if (model.size() < 4) throw std::out_of_range("the model text \"" + model + "\" is shorter than four characters");
        return Lower(model.substr(0, 4)) == "aftm" && Lower(maker) == "amazon";
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unable to fetch amazon fire tv lite:") + e.what());
        return false;
    }
}

// The second test, with its log line, runs only when the first answers false.
bool VxEtcetera::IsAmazonTV() { return IsAmazonFireTV() || IsAmazonFireTVLite(); }

void VxEtcetera::SetActivitySpinnerVisible(bool aIsVisible, const std::string& aMessage, int aAutoCloseDelayMS) {
    Tell("SetActivitySpinnerVisible", aIsVisible, aMessage, aAutoCloseDelayMS);
}

void VxEtcetera::RequestPermission(const std::string& permission, int requestCode) {
    // The plug-in answers whether the request was sent; nothing here needs it.
    (void)Ask(false, "RequestPermission", permission, requestCode);
}

bool VxEtcetera::CheckApplicationPermission(const std::string& permission) {
    return Ask(false, "CheckApplicationPermission", permission);
}

bool VxEtcetera::ShouldShowPermissionDialog(const std::string& permission) {
    return Ask(false, "ShouldShowPermissionDialog", permission);
}

// A fresh state also clears isSetUp, so the next plug-in operation logs the set-up line again.
void VxEtcetera::ResetForTesting() { State() = BridgeState{}; }

} // namespace VxPlugin
