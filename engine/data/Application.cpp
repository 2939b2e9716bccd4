/*
 * Keeps the process-wide facts about the game and carries out application-level requests such as
 * opening an address. The settings live in one state object created on first use. Platform and
 * language are worked out from environment variables when first asked for, then kept until they
 * are set or the state is reset. An address passes a scheme check and a character check before it
 * goes to the installed opener or, without one, to a child process running xdg-open. A small
 * runtime system, registered by Initialize, saves the preferences on pause and quit.
 */
#include "engine/data/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this. It is handed to posix_spawnp so that the helper
// runs with the game's own environment.
extern char** environ;

namespace engine {

namespace {

// Serves both directions, value to name and name to value. The size is written out, so it must be
// raised with each new entry; were it too large, the spare entries would have empty names.
constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 10> kPlatformNames{{
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::tvOS, "tvOS"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
}};

constexpr std::array<std::pair<SystemLanguage, std::string_view>, 43> kLanguageNames{{
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Unknown, "Unknown"},
}};

// ISO 639-1 codes (plus the few three-letter ones glibc uses) of the languages above.
// Chinese is decided by region before this table is consulted.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 45> kLanguageCodes{{
    {"af", SystemLanguage::Afrikaans},   {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},      {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},   {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},       {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},       {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},      {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},       {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},      {"hi", SystemLanguage::Hindi},
    {"hu", SystemLanguage::Hungarian},   {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},  {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},     {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},      {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},  {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},   {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},      {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},    {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},      {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},     {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},        {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
}};

// The settings behind Application's static functions. The initial values here are also what
// ResetForTesting goes back to.
struct ApplicationState {
    std::optional<RuntimePlatform> platform; // unset: read DRIFT_PLATFORM on next use
    bool playing = true;
    std::string productName = "Drift Racer";
    std::string identifier = "org.driftracer.game";
    std::string version = "0.1.0";
    std::string companyName = "Drift Racer Project";
    // An assumed value: the code here does not probe the network, and the value changes only
    // through the setter or a reset.
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<SystemLanguage> language; // unset: read the locale on next use
    // Empty means that DefaultUrlOpener is used.
    std::function<void(const std::string&)> urlOpener;
    // Checked only by the default opener; an installed urlOpener is called regardless.
    bool urlOpenDisabled = false;
};

// A function-local static is built on the first call, so code that runs during static
// initialisation can use it too. The object stays in place for the whole process; a reset assigns
// new contents to it.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// Saves the preferences store whenever the process may end without warning: mobile
// systems kill paused applications, and quitting is the last chance anyway.
class PrefsSaver : public EngineSystem {
public:
    // Coming back from a pause saves nothing.
    void OnApplicationPause(bool paused) override {
        if (paused) PlayerPrefs::Save();
    }
    void OnApplicationQuit() override { PlayerPrefs::Save(); }
};

// Handles ASCII only and ignores the C locale, so schemes and language codes compare the same
// everywhere. Bytes of UTF-8 text pass through unchanged.
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ToLower);
    return out;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The scheme of an absolute URL (RFC 3986: a letter, then letters, digits, '+', '-' or
// '.', then ':'), lowered; empty when the text does not start with one.
std::string SchemeOf(std::string_view url) {
    if (url.empty() || !IsAlpha(url.front())) return {};
    // Starts at 1 because the first character has its own, stricter rule. "MailTo:x" gives
    // "mailto", while "a/b:c" gives nothing because the slash comes before the colon.
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return Lowered(url.substr(0, i));
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    }
    // The text ended without a colon, so it has no scheme.
    return {};
}

bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed. Without the cast, UTF-8 bytes from 0x80 up would be negative,
        // count as below 0x20 and be taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Starts xdg-open for the address and returns without waiting for it. A failure ends in a warning
// in the log and is not reported to the caller.
void SpawnUrlHandler(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Points the helper's standard streams at /dev/null, so it neither reads the game's input nor
    // writes into its terminal output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The game may block or ignore signals (SIGPIPE for sockets); the helper gets the usual ones.
    sigset_t noSignals;
    sigset_t pipeSignal;
    sigemptyset(&noSignals);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // A child inherits the blocked signals, so it gets an empty mask. Ignored signals stay ignored
    // across exec as well, which is why SIGPIPE is put back to its default below.
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    // Without these flags the mask and the default set above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The address is one argument of its own; no shell ever sees it.
    std::string program = "xdg-open";
    // The argument array needs writable, NUL-terminated strings, so both are local copies that
    // live until the spawn call is over.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The p variant looks the program up on PATH. The error number is the return value; errno is
    // not used for it.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    // Released before the result is looked at, so the failure path frees them too.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("Could not start xdg-open for " + url + ": " +
                     std::error_code(error, std::generic_category()).message() + ".");
        return;
    }
    // Reaped on a thread of its own so the game never waits for the browser and no zombie
    // is left; a SIGCHLD handler would steal the exit status of children others wait for.
    try {
        // The pid is captured by value because this function may have returned before the thread
        // runs.
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait without the child having ended, so EINTR tries
            // again; success or another error ends the loop.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::exception& e) {
        // Starting a thread can fail when resources run out. The helper is already running by
        // then, so a warning is enough and the exception goes no further.
        Log::Warning(std::string("Could not watch the xdg-open process: ") + e.what());
    }
}

void DefaultUrlOpener(const std::string& url) {
    // The variable counts as soon as it exists, even with an empty value, and is looked up again
    // on each call.
    if (State().urlOpenDisabled || std::getenv("DRIFT_NO_URL_OPEN") != nullptr) return;
    SpawnUrlHandler(url);
}

RuntimePlatform ReadPlatformFromEnvironment() {
    const char* value = std::getenv("DRIFT_PLATFORM");
    // An empty value is treated like an unset one and causes no warning.
    if (value == nullptr || *value == '\0') return RuntimePlatform::LinuxPlayer;
    if (auto platform = Application::PlatformFromName(value)) return *platform;
    Log::Warning(std::string("DRIFT_PLATFORM \"") + value + "\" is not a known platform; using LinuxPlayer.");
    return RuntimePlatform::LinuxPlayer;
}

SystemLanguage ReadLanguageFromEnvironment() {
    // The usual POSIX order of precedence: LC_ALL overrides the message category, and LANG is the
    // fallback. The first non-empty variable decides, even if its language turns out to be
    // unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return Application::ParseSystemLanguage(value);
    }
    return SystemLanguage::English;
}

} // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    for (const auto& [value, name] : kPlatformNames)
        if (value == platform) return name;
    // Reached for a value that has no entry in the table.
    return "Unknown";
}

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : kLanguageNames)
        if (value == language) return name;
    return "Unknown";
}

void Application::Initialize() {
    // Never freed: the runtime keeps the pointer for the rest of the process.
    static PrefsSaver* saver = new PrefsSaver();
    Runtime::Get().AddSystem(saver); // ignores a system it already has
}

RuntimePlatform Application::Platform() {
    ApplicationState& state = State();
    // The environment is read once; later changes to the variable are not noticed while a value is
    // kept. A warning about a bad name is therefore not repeated on each call either.
    if (!state.platform) state.platform = ReadPlatformFromEnvironment();
    return *state.platform;
}

void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

// The match is exact and case-sensitive: "Android" is found, "android" is not.
std::optional<RuntimePlatform> Application::PlatformFromName(std::string_view name) {
    for (const auto& [value, text] : kPlatformNames)
        if (text == name) return value;
    return std::nullopt;
}

bool Application::IsMobilePlatform() {
    const RuntimePlatform platform = Platform();
    // Only these two count as mobile; tvOS does not.
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

bool Application::IsEditor() {
    const RuntimePlatform platform = Platform();
    return platform == RuntimePlatform::LinuxEditor || platform == RuntimePlatform::WindowsEditor ||
           platform == RuntimePlatform::OSXEditor;
}

bool Application::IsPlaying() { return State().playing; }
// Only stores the flag; it does not start or stop the runtime.
void Application::SetIsPlaying(bool playing) { State().playing = playing; }
// Returns a reference into the shared state, so a later SetProductName or reset changes what the
// caller sees. Copy the string to keep the old value; the getters below work the same way.
const std::string& Application::ProductName() { return State().productName; }
void Application::SetProductName(std::string name) { State().productName = std::move(name); }
const std::string& Application::Identifier() { return State().identifier; }
void Application::SetIdentifier(std::string identifier) { State().identifier = std::move(identifier); }
const std::string& Application::Version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
const std::string& Application::CompanyName() { return State().companyName; }
void Application::SetCompanyName(std::string name) { State().companyName = std::move(name); }

std::string Application::PersistentDataPath() { return Paths::PersistentDataPath(); }
std::string Application::StreamingAssetsPath() { return Paths::StreamingAssetsPath(); }

void Application::OpenURL(std::string_view url) {
    Log::Info("Opening URL: " + std::string(url));
    const std::string scheme = SchemeOf(url);
    // The scheme arrives in lower case, so "HTTPS" passes as well. Text without a scheme gives an
    // empty string and is refused here, as are file paths and custom schemes.
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Warning("OpenURL refused \"" + std::string(url) + "\": only http, https and mailto addresses are opened.");
        return;
    }
    // A NUL would cut the address short on its way out; other control characters have no
    // place in an address and could confuse whatever receives it.
    if (HasControlCharacters(url)) {
        // Leaves the address out of the message, unlike the refusal above, because it holds the
        // very characters being refused.
        Log::Warning("OpenURL refused an address with control characters.");
        return;
    }
    // A string_view need not end in a NUL, and the openers take a std::string, so the address is
    // copied once here.
    const std::string address(url);
    if (State().urlOpener)
        State().urlOpener(address);
    else
        DefaultUrlOpener(address);
}

// Passing an empty function brings the default opener back.
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

void Application::Quit() { Runtime::Get().RequestQuit(); }
void Application::RaisePause(bool paused) { Runtime::Get().RaiseApplicationPause(paused); }
void Application::RaiseFocus(bool focused) { Runtime::Get().RaiseApplicationFocus(focused); }

NetworkReachability Application::InternetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

SystemLanguage Application::GetSystemLanguage() {
    ApplicationState& state = State();
    // Kept after the first read, as with the platform.
    if (!state.language) state.language = ReadLanguageFromEnvironment();
    return *state.language;
}

void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }

SystemLanguage Application::ParseSystemLanguage(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t languageEnd = locale.find_first_of("_.@");
    const std::string language = Lowered(locale.substr(0, languageEnd));
    // "C" and "POSIX" name the neutral locale and not a language, so "C.UTF-8" also ends up as
    // English.
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::English;

    if (language == "zh") {
        std::string region;
        // The npos test must come first, since it guards the index. Only an underscore introduces
        // a region; after a dot or an at sign, as in "zh.UTF-8", the region stays empty.
        if (languageEnd != std::string_view::npos && locale[languageEnd] == '_') {
            const std::string_view rest = locale.substr(languageEnd + 1);
            region = Lowered(rest.substr(0, rest.find_first_of(".@")));
        }
        // The region stands for the script: "zh_TW.UTF-8" gives "tw" and so Traditional, "zh_SG"
        // gives Simplified. Any other or no region gives plain Chinese.
        if (region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    // Several codes may lead to one language: "nb", "nn" and "no" are all Norwegian, and the older
    // "iw" means Hebrew just as "he" does.
    for (const auto& [code, value] : kLanguageCodes)
        if (code == language) return value;
    return SystemLanguage::Unknown;
}

void Application::ResetForTesting() {
    // Also clears the kept platform and language, so the next use reads the environment again, and
    // removes an installed opener.
    State() = ApplicationState{};
    // Has to follow the assignment, which sets the flag back to false. It keeps tests from
    // starting a real browser.
    State().urlOpenDisabled = true;
}

namespace testing {
// Lets a test exercise the real launch after a reset has turned it off. DRIFT_NO_URL_OPEN still
// prevents it when set.
void SetSystemUrlOpenerEnabled(bool enabled) { State().urlOpenDisabled = !enabled; }
} // namespace testing

} // namespace engine
