// The window's events reach the engine: size, quit, focus, the input devices; and the context
// it opened.

#include "engine/desktop/tests/DisplayTest.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/desktop/SdlInput.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <optional>

namespace engine::testing {

/// Writes down the application events it hears, in order.
class DriverEventProbe final : public MonoBehaviour {
    ENGINE_CLASS(DriverEventProbe, MonoBehaviour)
public:
    void OnApplicationQuit() override { heard += "quit;"; }
    void OnApplicationFocus(bool focused) override { heard += focused ? "focus;" : "blur;"; }
    void OnApplicationPause(bool paused) override { heard += paused ? "pause;" : "resume;"; }
    // Each call adds one word with a ';', so a single comparison checks which events came, how
    // often and in what order.
    std::string heard;
};

namespace {

// Plays the part of the window system: its helpers queue SDL events by hand, and nothing happens
// until the driver's next frame takes them from the queue.
class DesktopDriverTest : public DisplayTest {
protected:
    // ASSERT_EQ in a helper ends the helper only: the test marks a failure but runs on after the
    // call.
    void Push(Uint8 windowEvent, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // Addresses the event to the driver's own window, as SDL does for real ones.
        event.window.windowID = SDL_GetWindowID(driver->Window());
        event.window.event = windowEvent;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Sets the key code but no scancode, which stays 0, so the driver has to know the key by its
    // sym.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(driver->Window());
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

// A plain function is bound to the notice, so its count lives outside the fixture and carries over
// between tests; a test sets it to 0 before use.
int sizeNotices = 0;
void CountSizeNotice() { ++sizeNotices; }

TEST_F(DesktopDriverTest, OpensAnOpenGlCoreContextOfAtLeast33) {
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33.
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0) << driver->GlDescription();
    EXPECT_TRUE(Gl().Shaders().AllLinked());
    EXPECT_EQ(Screen::Width(), kSize);
    EXPECT_EQ(Screen::Height(), kSize);
}

TEST_F(DesktopDriverTest, ResizeSetsTheScreenRaisesTheSizeNoticeAndCamerasFollow) {
    Camera* camera = MakeCamera(Vector3(0, 0, -5));
    sizeNotices = 0;
    Screen::SizeChanged().Bind(&CountSizeNotice);
    Push(SDL_WINDOWEVENT_SIZE_CHANGED, 96, 48);
    Draw();
    EXPECT_EQ(Screen::Width(), 96);
    EXPECT_EQ(Screen::Height(), 48);
    EXPECT_EQ(sizeNotices, 1);
    // 96 / 48 is 2; the camera was made before the resize, so its aspect must have followed the
    // window.
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // The screen image follows the new size.
    EXPECT_EQ(RenderSystem::Get().Backend().ReadScreenPixels(96, 48).size(), 96u * 48u * 4u);
    Push(SDL_WINDOWEVENT_SIZE_CHANGED, 96, 48);
    Draw();
    EXPECT_EQ(sizeNotices, 1); // the same size again is no change
}

TEST_F(DesktopDriverTest, ClosingTheWindowIsAnApplicationQuit) {
    auto* probe = GameObject::Create("Probe")->AddComponent<DriverEventProbe>();
    // A frame before the close shows that the driver goes on by itself, so the false below comes
    // from the event.
    EXPECT_TRUE(driver->Frame(1.0 / 60.0));
    Push(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(driver->Frame(1.0 / 60.0));
    EXPECT_TRUE(Runtime::Get().QuitRequested());
    EXPECT_EQ(probe->heard, "quit;");
}

TEST_F(DesktopDriverTest, LosingAndRegainingFocusRaiseFocusAndPause) {
    auto* probe = GameObject::Create("Probe")->AddComponent<DriverEventProbe>();
    Draw();
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    // Both events wait in the queue for one Draw, so the test also fixes their order within a
    // frame: pause and resume are nested inside blur and focus.
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Draw();
    EXPECT_EQ(probe->heard, "blur;pause;resume;focus;");
}

TEST_F(DesktopDriverTest, InputEventsReachTheGameAndEscapeQuitsOnlyWhileTheGameLetsIt) {
    // Compares addresses: the game must read the driver's own devices, not a copy or the headless
    // ones.
    ASSERT_EQ(&Input::Backend(), &driver->InputDevices());
    driver->SetEscapeQuits(false); // a race: Escape pauses it
    Key(SDLK_ESCAPE, true);
    EXPECT_TRUE(driver->Frame(1.0 / 60.0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Escape is released while it still cannot quit, so the quit further down can come only from
    // the pad's button.
    Key(SDLK_ESCAPE, false);
    Draw();

    // SDL drops a pad's input while no window of the program has the focus, as the test's
    // hidden window has not.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A pad made in software, so the test needs no hardware. The index names the device for
    // opening it here and for detaching it at the end.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // The driver learns of the new pad from SDL's events, so a frame must pass before its name is
    // listed.
    Draw();
    EXPECT_EQ(Input::GetJoystickNames().size(), 1u);
    driver->SetEscapeQuits(true);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1); // reported as Escape
    EXPECT_FALSE(driver->Frame(1.0 / 60.0));
    EXPECT_TRUE(Runtime::Get().QuitRequested());
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    // Hints hold for the whole process, so this one is put back for the tests that follow.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);

    // Destroying the driver must put the headless input back, or Input would go on pointing at
    // devices that are gone.
    driver.reset();
    EXPECT_EQ(&Input::Backend(), &HeadlessInput::Instance());
}

TEST_F(DesktopDriverTest, AMinimisedWindowDrawsNothingUntilItIsRestored) {
    MakeCamera(Vector3(0, 0, -5));
    MeshRenderer* quad = MakeQuad(Vector3::zero, 2.0f, 2.0f, "Unlit/Color", Color(1, 0, 0, 1));
    Draw();
    ASSERT_TRUE(NearColor(At(32, 32), 255, 0, 0));
    Push(SDL_WINDOWEVENT_MINIMIZED);
    // The colour changes while the window is minimised, so the pixel tells the cases apart: red is
    // the old image, blue a new one.
    quad->SharedMaterial()->SetColor("_Color", Color(0, 0, 1, 1));
    // Taken before the two minimised frames, to show that game time advances although nothing is
    // drawn.
    const std::int64_t ticked = Time::FrameCount();
    Draw(2);
    EXPECT_TRUE(driver->Minimised());
    EXPECT_EQ(Time::FrameCount(), ticked + 2) << "the game goes on";
    EXPECT_TRUE(NearColor(At(32, 32), 255, 0, 0)) << "the image of before, not redrawn";
    Push(SDL_WINDOWEVENT_RESTORED);
    Draw();
    EXPECT_FALSE(driver->Minimised());
    EXPECT_TRUE(NearColor(At(32, 32), 0, 0, 255));
}

TEST(DesktopDriverPacingTest, VsyncAlonePacesAShownWindowAndTheTargetRateEverythingElse) {
    struct Case {
        const char* name;
        bool vsync, minimised;
        // Frames per second; 0 and -1 both stand for no target and lead to 60.
        int target;
        // The least time a frame should take. 0 means no wait of the driver's own, because
        // presenting with vsync already paces the loop; a minimised window does not get that, so
        // its rows wait by the target.
        double seconds;
    };
    const Case cases[] = {
        {"vsync, the game's 60: the display's rate", true, false, 60, 0.0},
        {"vsync, no target", true, false, -1, 0.0},
        {"no vsync, the game's 30", false, false, 30, 1.0 / 30.0},
        {"no vsync, no target: 60", false, false, -1, 1.0 / 60.0},
        {"minimised with vsync: nothing presents to wait for", true, true, 60, 1.0 / 60.0},
        {"minimised, no target", true, true, 0, 1.0 / 60.0},
        {"minimised without vsync, the game's 144", false, true, 144, 1.0 / 144.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DesktopDriver::MinimumFrameSeconds(c.vsync, c.minimised, c.target), c.seconds) << c.name;
}

TEST(DesktopDriverWithoutDisplayTest, SaysThereIsNoDisplayAndChangesNothing) {
    // Copied into a string, because the pointer from getenv may not outlive the unsetenv below.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    DesktopDriver::Opening opening = DesktopDriver::Open(DesktopOptions{});
    // Restored before the expectations, so later tests find the display again even when one of
    // these fails.
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(opening.status, DesktopDriver::OpenStatus::NoDisplay);
    EXPECT_EQ(opening.driver, nullptr);
    EXPECT_NE(opening.message.find("no display"), std::string::npos) << opening.message;
    EXPECT_EQ(opening.message.find('\n'), std::string::npos);
    // A failed opening must leave no trace in the engine: the pixel decoder is still not
    // installed.
    EXPECT_EQ(Texture::InstalledPixelDecoder(), nullptr);
}

TEST(DesktopDriverWithOldOpenGlTest, EndsWithAMessageNamingWhatTheDisplayOffers) {
    // Mesa then offers OpenGL 3.1 and no 3.3 core context; it reads the setting once a process.
    if (ContextMadeInThisProcess()) GTEST_SKIP() << "needs a process of its own, as ctest runs each test";
    ::setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
    DesktopOptions options;
    options.width = options.height = 64;
    options.visible = false;
    DesktopDriver::Opening opening = DesktopDriver::Open(options);
    ::unsetenv("MESA_GL_VERSION_OVERRIDE");
    EXPECT_EQ(opening.status, DesktopDriver::OpenStatus::Failed);
    EXPECT_EQ(opening.driver, nullptr);
    EXPECT_NE(opening.message.find("no OpenGL 3.3 core context"), std::string::npos) << opening.message;
    // The message has to name the version found as well as the one needed, so that the user can
    // see the gap.
    EXPECT_NE(opening.message.find("it offers OpenGL 3.1"), std::string::npos) << opening.message;
    EXPECT_EQ(Texture::InstalledPixelDecoder(), nullptr);
}

} // namespace
} // namespace engine::testing
