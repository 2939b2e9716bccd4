#include "engine/data/Application.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Records the application events it receives; declared at namespace scope for ENGINE_CLASS.
class AppEventProbe : public engine::MonoBehaviour {
    ENGINE_CLASS(AppEventProbe, engine::MonoBehaviour)
public:
    std::vector<std::string> events;
    bool quitInUpdate = false;
    std::string prefOnPause; // stored in the preferences when the application pauses

    void Update() override {
        // Lets a test call Quit from inside a running frame; the other tests call it between
        // frames.
        if (quitInUpdate) engine::Application::Quit();
    }
    void OnApplicationPause(bool paused) override {
        events.push_back(paused ? "Pause(true)" : "Pause(false)");
        // Writes the preference while the pause event is being delivered, so a test can tell
        // whether the store is saved after the behaviours have run.
        if (paused && !prefOnPause.empty()) engine::PlayerPrefs::SetInt(prefOnPause, 1);
    }
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { events.push_back("Quit"); }
};

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::LogLevel;
using engine::NetworkReachability;
using engine::PlayerPrefs;
using engine::Runtime;
using engine::RuntimePlatform;
using engine::SystemLanguage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // An empty optional means the variable did not exist before, so it is removed again; setting
    // it to an empty string would leave it defined.
    ~ScopedEnv() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set of a name records the old value. A test that sets DRIFT_PLATFORM to
        // IPhonePlayer and then to Android must get back what was there before both, not
        // IPhonePlayer.
        if (!m_saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied because the pointer from getenv may stop being valid once setenv
            // or unsetenv changes the variable.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

class ApplicationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reset comes before Initialize, so each test starts from default values and not from
        // what an earlier test set.
        Application::ResetForTesting();
        Application::Initialize();
        std::string pattern = (fs::temp_directory_path() / "drift-app-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's writable
        // buffer, and the string holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        PlayerPrefs::SetFilePathForTesting(m_dir + "/prefs.json");
    }
    void TearDown() override {
        PlayerPrefs::SetFilePathForTesting(m_dir + "/unused.json"); // keep the store off the real folder
        Application::ResetForTesting();
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a failed cleanup
        // cannot break the teardown.
        fs::remove_all(m_dir, ec);
        EngineTest::TearDown();
    }

    AppEventProbe* AddProbe() { return engine::GameObject::Create("probe")->AddComponent<AppEventProbe>(); }

    std::string m_dir;
};

// ---- Platform -------------------------------------------------------------------------

struct PlatformCase {
    RuntimePlatform platform;
    const char* name;
    bool mobile;
    bool editor;
};

// Neither flag follows from the other: tvOS and WebGLPlayer are neither mobile nor editor. A new
// platform needs a row here to be covered by the test below.
const std::vector<PlatformCase> kPlatforms = {
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer", false, false},
    {RuntimePlatform::LinuxEditor, "LinuxEditor", false, true},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer", false, false},
    {RuntimePlatform::WindowsEditor, "WindowsEditor", false, true},
    {RuntimePlatform::OSXPlayer, "OSXPlayer", false, false},
    {RuntimePlatform::OSXEditor, "OSXEditor", false, true},
    {RuntimePlatform::Android, "Android", true, false},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer", true, false},
    {RuntimePlatform::tvOS, "tvOS", false, false},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer", false, false},
};

// Checks each platform in both directions, from value to name and from name to value, and then the
// two kind flags after it was set as the current one.
TEST_F(ApplicationTest, EveryPlatformHasItsNameAndKind) {
    for (const PlatformCase& c : kPlatforms) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::PlatformName(c.platform), c.name);
        EXPECT_EQ(Application::PlatformFromName(c.name), c.platform);
        Application::SetPlatform(c.platform);
        EXPECT_EQ(Application::Platform(), c.platform);
        EXPECT_EQ(Application::IsMobilePlatform(), c.mobile);
        EXPECT_EQ(Application::IsEditor(), c.editor);
    }
    // Names must match exactly: lower case, a shortened name and a trailing space are refused, as
    // is a name that is not in the list.
    for (const char* bad : {"", "android", "Linux", "LinuxPlayer ", "PS5"}) {
        EXPECT_EQ(Application::PlatformFromName(bad), std::nullopt) << '"' << bad << '"';
    }
}

struct PlatformEnvCase {
    std::optional<std::string> value;
    RuntimePlatform expected;
    bool warns;
};

// An unset or empty variable gives LinuxPlayer silently, while an unknown name gives LinuxPlayer
// with one warning. The comparison is exact, so "android" counts as unknown.
TEST_F(ApplicationTest, PlatformComesFromTheEnvironmentOnFirstUse) {
    const std::vector<PlatformEnvCase> cases = {
        {std::nullopt, RuntimePlatform::LinuxPlayer, false},
        {"", RuntimePlatform::LinuxPlayer, false},
        {"Android", RuntimePlatform::Android, false},
        {"tvOS", RuntimePlatform::tvOS, false},
        {"PlayStation", RuntimePlatform::LinuxPlayer, true},
        {"android", RuntimePlatform::LinuxPlayer, true},
    };
    for (const PlatformEnvCase& c : cases) {
        SCOPED_TRACE(c.value.value_or("<unset>"));
        ScopedEnv env;
        env.Set("DRIFT_PLATFORM", c.value);
        // Drops the platform cached by the previous case; without this the new value of the
        // variable would not be read.
        Application::ResetForTesting();
        log.Clear();
        EXPECT_EQ(Application::Platform(), c.expected);
        // Compared with c.warns instead of expected to be true, so cases without a warning also
        // prove that the message is absent.
        EXPECT_EQ(log.Has(LogLevel::Warning, "DRIFT_PLATFORM \"" + c.value.value_or("") +
                                                 "\" is not a known platform; using LinuxPlayer."),
                  c.warns);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u);
    }
}

// The second change of the variable has no effect until the reset. The reset drops both the cached
// value and the one from SetPlatform, so the last check finds Android, the variable's current
// value.
TEST_F(ApplicationTest, PlatformIsReadOnceAndSetPlatformWins) {
    ScopedEnv env;
    env.Set("DRIFT_PLATFORM", "IPhonePlayer");
    Application::ResetForTesting();
    EXPECT_EQ(Application::Platform(), RuntimePlatform::IPhonePlayer);
    env.Set("DRIFT_PLATFORM", "Android");
    EXPECT_EQ(Application::Platform(), RuntimePlatform::IPhonePlayer);
    Application::SetPlatform(RuntimePlatform::WebGLPlayer);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::WebGLPlayer);
    Application::ResetForTesting();
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
}

// ---- Product details and settable state -------------------------------------------------

TEST_F(ApplicationTest, ProductDetailsHaveDefaultsUntilSetAndResetRestoresThem) {
    EXPECT_TRUE(Application::IsPlaying());
    EXPECT_EQ(Application::ProductName(), "Drift Racer");
    EXPECT_EQ(Application::Identifier(), "org.driftracer.game");
    EXPECT_EQ(Application::Version(), "0.1.0");
    EXPECT_EQ(Application::CompanyName(), "Drift Racer Project");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    // Each setting gets a value different from its default, so the checks after the reset cannot
    // pass merely because a setter did nothing.
    Application::SetIsPlaying(false);
    Application::SetProductName("Other");
    Application::SetIdentifier("com.example.other");
    Application::SetVersion("2.3.4");
    Application::SetCompanyName("Example");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Application::IsPlaying());
    EXPECT_EQ(Application::ProductName(), "Other");
    EXPECT_EQ(Application::Identifier(), "com.example.other");
    EXPECT_EQ(Application::Version(), "2.3.4");
    EXPECT_EQ(Application::CompanyName(), "Example");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);

    Application::ResetForTesting();
    EXPECT_TRUE(Application::IsPlaying());
    EXPECT_EQ(Application::ProductName(), "Drift Racer");
    EXPECT_EQ(Application::Version(), "0.1.0");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ApplicationTest, FoldersAreThoseOfPaths) {
    // The trailing slash is dropped: "/data/" is read back as "/data".
    engine::Paths::SetPersistentDataPath(m_dir + "/data/");
    engine::Paths::SetStreamingAssetsPath(m_dir + "/assets");
    EXPECT_EQ(Application::PersistentDataPath(), m_dir + "/data");
    EXPECT_EQ(Application::StreamingAssetsPath(), m_dir + "/assets");
    engine::Paths::SetPersistentDataPath("");
    engine::Paths::SetStreamingAssetsPath("");
}

// ---- Opening web addresses ---------------------------------------------------------------

class OpenUrlTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        // Records the address instead of starting a program. The function captures this, so
        // TearDown has to remove it before the fixture is destroyed.
        Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        Application::SetUrlOpener({});
        ApplicationTest::TearDown();
    }
    std::vector<std::string> opened;
};

// The scheme is matched without regard to case, and the address reaches the opener unchanged.
// Spaces, quotes and shell characters after an accepted scheme are no reason to refuse it, since
// they are passed on as plain text.
TEST_F(OpenUrlTest, WebAndMailAddressesAreHandedOnWhole) {
    const std::vector<std::string> accepted = {
        "https://example.com/race?track=2&car=5#top",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/",
        "mailto:team@example.com?subject=Drift%20Racer",
        "MailTo:team@example.com",
        "http://x; rm -rf /",
        "https://example.com/$(touch pwned)`id`|cat&&echo 'quoted' \"double\"",
    };
    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        opened.clear();
        log.Clear();
        Application::OpenURL(url);
        EXPECT_THAT(opened, ElementsAre(url));
        EXPECT_TRUE(log.Has(LogLevel::Info, "Opening URL: " + url));
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
}

TEST_F(OpenUrlTest, OtherSchemesAndBrokenAddressesAreRefused) {
    // Covers other schemes, no scheme, a scheme without its colon, a leading space or dash, and
    // control characters inside an otherwise valid address. The explicit length 25 is 20
    // characters up to the slash, the zero byte and 4 for ".exe"; without it the string would end
    // at the zero byte.
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "ftp://example.com/file",
        "httpx://example.com",
        "example.com",
        " https://example.com",
        "-https://example.com",
        "--help",
        "",
        "http",
        std::string("https://example.com/\0.exe", 25),
        "https://example.com/\nsecond line",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        log.Clear();
        Application::OpenURL(url);
        // The address is logged before the decision shows, so refused ones have this line as well
        // as the warning.
        EXPECT_TRUE(log.Has(LogLevel::Info, "Opening URL: " + url));
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "OpenURL refused"));
    }
    // The list is not cleared inside the loop, so this one check covers all the refused addresses.
    EXPECT_THAT(opened, IsEmpty());
    log.Clear();
    Application::OpenURL("file:///etc/passwd");
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "OpenURL refused \"file:///etc/passwd\": only http, https and mailto addresses are opened."));
}

// The stand-in xdg-open writes its argument count and first argument to a file.
TEST_F(ApplicationTest, DefaultOpenerStartsXdgOpenWithTheAddressAsOneArgument) {
    const std::string bin = m_dir + "/bin";
    const std::string record = m_dir + "/args.txt";
    const std::string pwned = m_dir + "/pwned";
    ASSERT_TRUE(engine::File::CreateDirectory(bin));
    // The script writes to a temporary name and then renames it, so the polling loop below finds
    // either no record or a complete one, never half of it.
    ASSERT_TRUE(engine::File::WriteAllText(bin + "/xdg-open", "#!/bin/sh\n"
                                                              "printf '%s\\n%s' \"$#\" \"$1\" > '" +
                                                                  record + ".tmp'\n"
                                                                           "mv '" +
                                                                  record + ".tmp' '" + record + "'\n"));
    // The file must be executable, or the search through PATH would not run it.
    ASSERT_EQ(::chmod((bin + "/xdg-open").c_str(), 0755), 0);

    ScopedEnv env;
    env.Set("PATH", bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
    env.Set("DRIFT_NO_URL_OPEN", std::nullopt);
    engine::testing::SetSystemUrlOpenerEnabled(true);

    // Three ways to run touch if a shell ever read the address: after a semicolon, in $( ) and in
    // backticks. Each would create the file that is checked for at the end.
    const std::string url = "http://x; touch " + pwned + " $(touch " + pwned + ") `touch " + pwned + "`";
    Application::OpenURL(url);

    // The helper runs in the background; wait for its record (bounded, not a speed check).
    std::optional<std::string> text;
    // At most 1000 waits of 10 ms, so about ten seconds before the test gives up; it goes on as
    // soon as the record appears.
    for (int i = 0; i < 1000 && !text; ++i) {
        text = engine::File::ReadAllText(record);
        if (!text) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(text.has_value()) << "xdg-open stand-in never ran";
    // The count 1 shows that the spaces did not split the address into several arguments. The
    // script prints no final newline, so the whole text can be compared.
    EXPECT_EQ(*text, "1\n" + url);
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// ---- Quit, pause and focus ---------------------------------------------------------------

TEST_F(ApplicationTest, QuitBetweenFramesCallsQuitAtOnce) {
    AppEventProbe* probe = AddProbe();
    Frame();
    Application::Quit();
    EXPECT_TRUE(Runtime::Get().QuitRequested());
    EXPECT_THAT(probe->events, ElementsAre("Quit"));
}

// Here Update makes the request while the frame is running. The behaviour must still get the quit
// event, exactly once, before Frame returns.
TEST_F(ApplicationTest, QuitInsideAFrameCallsQuitAtTheEndOfIt) {
    AppEventProbe* probe = AddProbe();
    probe->quitInUpdate = true;
    Frame();
    EXPECT_TRUE(Runtime::Get().QuitRequested());
    EXPECT_THAT(probe->events, ElementsAre("Quit"));
}

// Each call reaches the probe once and in the order of the calls, with no extra event: losing
// focus does not imply a pause, nor does resuming imply focus.
TEST_F(ApplicationTest, PauseAndFocusEventsReachBehaviours) {
    AppEventProbe* probe = AddProbe();
    Frame();
    Application::RaiseFocus(false);
    Application::RaisePause(true);
    Application::RaisePause(false);
    Application::RaiseFocus(true);
    EXPECT_THAT(probe->events, ElementsAre("Focus(false)", "Pause(true)", "Pause(false)", "Focus(true)"));
}

// ---- Saving the preferences store ----------------------------------------------------------

struct SaveCase {
    // Also used as the file name of the case, so the cases cannot see each other's saved values.
    const char* event;
    std::function<void()> raise;
    bool saves;
};

// Only pausing and quitting write the store. For resume and lost focus the values must stay in
// memory, and the file must not even be created.
TEST_F(ApplicationTest, PreferencesAreSavedWhenTheApplicationPausesOrQuits) {
    const std::vector<SaveCase> cases = {
        {"pause", [] { Application::RaisePause(true); }, true},
        {"quit", [] { Application::Quit(); }, true},
        {"resume", [] { Application::RaisePause(false); }, false},
        {"focus lost", [] { Application::RaiseFocus(false); }, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.event);
        Runtime::Get().Reset(); // registration outlives resets; also clears the quit flag
        PlayerPrefs::SetFilePathForTesting(m_dir + "/" + c.event + ".json");
        PlayerPrefs::SetInt("bestLapMs", 61234);
        PlayerPrefs::SetString("car", "Skyline");
        c.raise();
        // Drops the values held in memory, so the reads below find only what reached the file.
        // Without it the cases that do not save would still read 61234.
        PlayerPrefs::ReloadForTesting();
        // The fallback -1 differs from the stored number, so a missing entry cannot be mistaken
        // for a saved one.
        EXPECT_EQ(PlayerPrefs::GetInt("bestLapMs", -1), c.saves ? 61234 : -1);
        EXPECT_EQ(PlayerPrefs::GetString("car"), c.saves ? "Skyline" : "");
        EXPECT_EQ(engine::File::Exists(m_dir + "/" + c.event + ".json"), c.saves);
    }
}

// The order matters: behaviours get the pause event first and the store is saved afterwards. Saved
// the other way round, a value written in OnApplicationPause would be lost by the reload.
TEST_F(ApplicationTest, PauseSavesWhatBehavioursStoredOnPause) {
    AppEventProbe* probe = AddProbe();
    probe->prefOnPause = "pausedAtLap";
    Frame();
    // SetUp has already made the first call. The single "Pause(true)" below shows that the event
    // is not delivered twice.
    Application::Initialize(); // a second call changes nothing
    Application::RaisePause(true);
    EXPECT_THAT(probe->events, ElementsAre("Pause(true)"));
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetInt("pausedAtLap"), 1);
}

// ---- System language -----------------------------------------------------------------------

struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

// The language part decides, in either case, and the encoding after the dot or the modifier after
// the @ is ignored. Chinese alone also depends on the region: CN and SG give simplified, TW and HK
// traditional, and a bare "zh" plain Chinese. "C", "POSIX" and an empty name count as English,
// while a three-letter code such as "eng" is Unknown.
TEST_F(ApplicationTest, LocaleNamesMapToLanguages) {
    const std::vector<LocaleCase> cases = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"de", SystemLanguage::German},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
        {"zh_SG.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"fr_CA@euro", SystemLanguage::French},
        {"es_ES", SystemLanguage::Spanish},
        {"it_IT.UTF-8", SystemLanguage::Italian},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"tr_TR", SystemLanguage::Turkish},
        {"pl_PL.UTF-8", SystemLanguage::Polish},
        {"nl_NL", SystemLanguage::Dutch},
        {"sv_SE.UTF-8", SystemLanguage::Swedish},
        {"ar_EG.UTF-8", SystemLanguage::Arabic},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"DE_de", SystemLanguage::German},
        {"xx_YY.UTF-8", SystemLanguage::Unknown},
        {"eng", SystemLanguage::Unknown},
    };
    for (const LocaleCase& c : cases) {
        // The message adds the language that came out by name, since the case itself shows only
        // the locale.
        EXPECT_EQ(Application::ParseSystemLanguage(c.locale), c.expected)
            << '"' << c.locale << "\" gave " << engine::SystemLanguageName(Application::ParseSystemLanguage(c.locale));
    }
}

TEST_F(ApplicationTest, LanguageNamesAreTheEnumeratorNames) {
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

// The variables are listed in the order in which they are consulted.
struct LanguageEnvCase {
    std::optional<std::string> lcAll, lcMessages, lang;
    SystemLanguage expected;
};

// LC_ALL goes before LC_MESSAGES, and that before LANG. An empty variable is passed over like an
// unset one, so "", "" and "fr_FR" give French. "C" does count as set: it gives English even
// though LANG names German.
TEST_F(ApplicationTest, LanguageComesFromTheFirstLocaleVariableThatIsSet) {
    const std::vector<LanguageEnvCase> cases = {
        {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
        {std::nullopt, std::nullopt, "de_DE.UTF-8", SystemLanguage::German},
        {std::nullopt, "ja_JP.UTF-8", "de_DE.UTF-8", SystemLanguage::Japanese},
        {"ko_KR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", SystemLanguage::Korean},
        {"", "", "fr_FR", SystemLanguage::French},
        {"C", std::nullopt, "de_DE.UTF-8", SystemLanguage::English},
    };
    for (const LanguageEnvCase& c : cases) {
        SCOPED_TRACE(c.lcAll.value_or("-") + " / " + c.lcMessages.value_or("-") + " / " + c.lang.value_or("-"));
        ScopedEnv env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        // The reset has to follow the three Set calls and precede the query, because the language
        // is read once and then kept.
        Application::ResetForTesting();
        EXPECT_EQ(Application::GetSystemLanguage(), c.expected);
    }
}

// Follows the same rule as the platform: Polish is ignored while Italian is cached, Turkish
// overrides it, and after the reset the variable is read again and gives Polish.
TEST_F(ApplicationTest, LanguageIsReadOnceAndSetSystemLanguageWins) {
    ScopedEnv env;
    env.Set("LC_ALL", "it_IT.UTF-8");
    Application::ResetForTesting();
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::Italian);
    env.Set("LC_ALL", "pl_PL.UTF-8");
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::Italian);
    Application::SetSystemLanguage(SystemLanguage::Turkish);
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::Turkish);
    Application::ResetForTesting();
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::Polish);
}

} // namespace
