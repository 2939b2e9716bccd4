#pragma once
// The running application: which platform it runs on, its product details, the system
// language and network state, opening web addresses, quitting, and the pause and focus
// events. Main thread only.
//
// Every value has a default and a setter, so tests and the headless driver can present
// the game with any platform or language without touching the machine.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    Android,
    IPhonePlayer,
    tvOS,
    WebGLPlayer,
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

/// The enumerator's name as text ("LinuxPlayer", "tvOS").
std::string_view PlatformName(RuntimePlatform platform);
/// The enumerator's name as text ("ChineseSimplified").
std::string_view SystemLanguageName(SystemLanguage language);

struct Application {
    /// Registers the engine's own start-up services (saving the preferences store when the
    /// application pauses and when it quits). Call once at start-up; later calls do nothing.
    static void Initialize();

    // ---- Platform ----
    /// LinuxPlayer unless DRIFT_PLATFORM names another platform (read on first use) or
    /// SetPlatform chose one. An unknown name in DRIFT_PLATFORM is a warning; the default stays.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    /// The platform with exactly this enumerator name, if any.
    static std::optional<RuntimePlatform> PlatformFromName(std::string_view name);
    /// Android and IPhonePlayer.
    static bool IsMobilePlatform();
    /// One of the editor platforms.
    static bool IsEditor();

    // ---- Product ----
    /// True while the runtime runs (default true).
    static bool IsPlaying();
    static void SetIsPlaying(bool playing);
    /// Default "Drift Racer".
    static const std::string& ProductName();
    static void SetProductName(std::string name);
    /// Reverse-domain application id; default "org.driftracer.game".
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);
    /// Default "0.1.0".
    static const std::string& Version();
    static void SetVersion(std::string version);
    /// Default "Drift Racer Project".
    static const std::string& CompanyName();
    static void SetCompanyName(std::string name);

    // ---- Folders (see Paths) ----
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();

    // ---- Web addresses ----
    /// Logs "Opening URL: <url>" and hands the address to the URL opener when its scheme is
    /// http, https or mailto (in any letter case); anything else, and text with control
    /// characters, is refused with a warning.
    static void OpenURL(std::string_view url);
    /// Replaces what receives accepted addresses; an empty function restores the default,
    /// which starts `xdg-open <url>` in the background. The default does nothing while the
    /// environment variable DRIFT_NO_URL_OPEN is set or after ResetForTesting().
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // ---- Lifetime ----
    /// Asks the runtime to stop; quit callbacks run at the end of the current frame
    /// (at once between frames).
    static void Quit();
    /// The application went to the background (true) or came back (false): every active
    /// behaviour's OnApplicationPause and every engine system hear of it. Called by the
    /// driver and by tests.
    static void RaisePause(bool paused);
    /// The application lost (false) or regained (true) the input focus.
    static void RaiseFocus(bool focused);

    // ---- Environment ----
    /// Default ReachableViaLocalAreaNetwork.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    /// Read once from LC_ALL, LC_MESSAGES or LANG (the first that is set and not empty);
    /// "C", "POSIX" and no setting at all give English.
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    /// The language of a POSIX locale name such as "de_DE.UTF-8", "zh_TW" or "pt_BR@euro".
    static SystemLanguage ParseSystemLanguage(std::string_view locale);

    /// Restores every default, forgets the platform and language read from the environment
    /// (they are read again on next use) and turns the default URL opener into a no-op.
    /// The services registered by Initialize() stay registered.
    static void ResetForTesting();
};

namespace testing {
/// Lets the default URL opener start xdg-open again after Application::ResetForTesting(),
/// for tests that put a stand-in xdg-open first on PATH. DRIFT_NO_URL_OPEN still wins.
void SetSystemUrlOpenerEnabled(bool enabled);
} // namespace testing

} // namespace engine
