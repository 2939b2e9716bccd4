// SDL's events reach the engine's input: pushed into SDL's queue (under SDL's "dummy" video
// driver, no window) and game controllers plugged in as SDL's virtual controllers, which get
// SDL's own game-controller mapping and its added and removed events.

#include "engine/desktop/SdlInput.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScreenKeyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

namespace {

// The tests put SDL events into its queue, or change a virtual controller, and then ask the static
// Input class what the engine made of them. Nothing is visible until Step, which lets SdlInput
// take the queue and then runs a frame that delivers it. The fixture owns the back-end and
// registers it with Input, and it keeps a list of plugged pads so that it can detach them before
// the back-end goes. The screen size here is what mouse and finger positions are converted with;
// width and height differ so that mixing them up shows.
constexpr int kWidth = 200, kHeight = 100;

/// A game controller on SDL's virtual joystick driver.
struct VirtualPad {
    // Opened by Plug and closed by Unplug. Copies of the struct share the handle, so a copy kept
    // by a test is dead once its pad is unplugged.
    SDL_Joystick* joystick = nullptr;

    // The controller button number serves directly as the joystick button number, which works
    // because SDL maps a virtual pad of the controller type in its own order. The change becomes
    // an event when SDL next updates its joysticks, so a Step has to follow.
    void Button(SDL_GameControllerButton button, bool down) const {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) const { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
    // The instance id stays with the device while it is connected, unlike the device index, which
    // shifts when another one goes.
    SDL_JoystickID Id() const { return SDL_JoystickInstanceID(joystick); }
};

class SdlInputTest : public EngineTest {
protected:
    // The hint has to come before the video start, because the driver is chosen there. The flush
    // drops events left over or made by starting up, so the tests see their own. The closing Step
    // gives the new back-end one quiet frame before a test begins.
    void SetUp() override {
        EngineTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Screen::SetResolution(kWidth, kHeight);
        input = std::make_unique<SdlInput>();
        Input::SetBackend(input.get());
        Step();
    }
    // The pads go first, while the back-end can still handle them; then Input lets go of its plain
    // pointer before the object behind it is destroyed, and SDL's video stops last. The loop ends
    // because Unplug removes the pad from the list.
    void TearDown() override {
        while (!pads.empty()) Unplug(pads.back());
        Input::SetBackend(nullptr);
        input.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Screen::ResetForTesting();
        EngineTest::TearDown();
    }

    /// The events waiting in SDL's queue, then a frame.
    void Step() {
        // Pumping first makes the events count in this very frame; after the frame they would be
        // seen one Step later.
        input->PumpEvents();
        Frame();
    }
    // SDL copies the event, so a caller may change its struct and push it again. A result of 1
    // means queued, 0 filtered out, below 0 an error. The assertion leaves this helper but not the
    // test that called it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // A held key on a real keyboard sends further press events with the repeat flag set, which is
    // what the last parameter imitates.
    static void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(event);
    }
    static void Type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event has a fixed buffer, so longer text would be cut; the tests pass a few bytes of
        // UTF-8.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        Push(event);
    }
    // Coordinates are fractions of the window from the top left, as SDL sends them. The default
    // device is an ordinary touch device; passing SDL_MOUSE_TOUCHID marks a finger that SDL made
    // from the mouse.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }

    // The type decides whether SDL supplies a controller mapping: the default gets one, a wheel
    // does not. The function returns a value, so its checks are EXPECT and not ASSERT. The
    // back-end learns of the pad from SDL's added event at the next Step.
    VirtualPad Plug(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, const char* name = "Test Pad") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // SDL counts the openings of a joystick, so this handle and one opened by the back-end do
        // not disturb each other.
        VirtualPad pad{SDL_JoystickOpen(index)};
        EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
        pads.push_back(pad);
        return pad;
    }
    // Taken by value because TearDown passes an element of the very list that is shortened here; a
    // reference would change under the comparison in the last line.
    void Unplug(VirtualPad pad) {
        // Read before the close, which makes the handle invalid. The loop then looks for the
        // device index that has this id now, since detaching needs the index.
        const SDL_JoystickID id = pad.Id();
        SDL_JoystickClose(pad.joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        std::erase_if(pads, [&](const VirtualPad& p) { return p.joystick == pad.joystick; });
    }

    std::unique_ptr<SdlInput> input;
    std::vector<VirtualPad> pads;
};

struct KeyCase {
    SDL_Keycode sdl;
    KeyCode key;
};

// A press is reported as new in one frame, as held until the release, and as released in one
// frame. Each case lets its key go, so the next one starts with nothing held, which AnyKey
// confirms.
TEST_F(SdlInputTest, EachKeyGoesDownAndUpWithItsEventsAndARepeatIsNoNewPress) {
    // Both Return and the keypad's Enter arrive as the same engine key; the cases run one after
    // the other, so the two do not overlap.
    const KeyCase cases[] = {
        {SDLK_UP, KeyCode::UpArrow},       {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_SPACE, KeyCode::Space},    {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},    {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_PAUSE, KeyCode::Pause},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_a, KeyCode::A},         {SDLK_c, KeyCode::C},
        {SDLK_z, KeyCode::Z},              {SDLK_0, KeyCode::Alpha0},       {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},            {SDLK_F12, KeyCode::F12},        {SDLK_F15, KeyCode::F15},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_SLASH, KeyCode::Slash},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        Key(c.sdl, true);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        // Neither event may restart the press: one has the repeat flag, the other looks like a
        // genuine press and can be told only from the key being held already.
        Key(c.sdl, true, true); // auto-repeat
        Key(c.sdl, true);       // a second press event while held
        Step();
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        Key(c.sdl, false);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::AnyKey());
    }
}

TEST_F(SdlInputTest, AKeyPressedAndReleasedInOneFrameIsSeenDownAndUpAndOtherKeysChangeNothing) {
    // Both events fall into one frame, so a back-end that passed on just the final state would
    // lose the key altogether. Down and up are both reported, while GetKey shows the state at the
    // end.
    Key(SDLK_c, true);
    Key(SDLK_c, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
    EXPECT_FALSE(Input::GetKey(KeyCode::C));

    // Neither event may cause a warning or a report: unknown keys are dropped quietly, and a
    // release counts only for a key that was down.
    Key(SDLK_KP_5, true); // no key code of the engine
    Key(SDLK_x, false);   // a release without a press
    Step();
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::X));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SdlInputTest, TypedTextCarriesBackspaceAndReturnAsCharactersAlsoWhileTheyRepeat) {
    Type("ab");
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_BACKSPACE, true, true);
    Type("\xC3\xA9"); // é
    Key(SDLK_RETURN, true);
    Step();
    // Characters keep the order of their events. The press and its repeat each give a backspace,
    // the é passes through as its two UTF-8 bytes, and Return becomes a newline.
    EXPECT_EQ(Input::InputString(), "ab\b\b\xC3\xA9\n");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));

    // Backspace and Return are still held, as no release was pushed, yet the string is empty:
    // characters come from events and not from the held state.
    Step();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(SdlInputTest, MouseButtonsAndPositionRunUpFromTheBottomRow) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 0; // SDL's top row
    Push(move);
    Step();
    // The row is turned over as height - 1 - y, so SDL's 0 becomes 99, and 99 becomes 0 in the
    // clicks below.
    EXPECT_EQ(Input::MousePosition(), Vector3(10, kHeight - 1, 0));

    // SDL numbers the middle button before the right one and the engine the other way round, so
    // the numbers cannot be passed on with a plain shift.
    const struct {
        Uint8 sdl;
        int engine;
    } buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.engine);
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = b.sdl;
        // The click carries its own position, and no motion event comes before it; the pointer has
        // to follow the click alone.
        click.button.x = 30;
        click.button.y = kHeight - 1; // the bottom row
        Push(click);
        Step();
        EXPECT_TRUE(Input::GetMouseButtonDown(b.engine));
        EXPECT_EQ(Input::MousePosition(), Vector3(30, 0, 0));
        click.type = SDL_MOUSEBUTTONUP;
        Push(click);
        Step();
        EXPECT_TRUE(Input::GetMouseButtonUp(b.engine));
        EXPECT_FALSE(Input::GetMouseButton(b.engine));
    }

    // What SDL makes up from a finger is reported as the finger, not again as the mouse.
    SDL_Event fromFinger{};
    fromFinger.type = SDL_MOUSEBUTTONDOWN;
    // This mark is what sets the event apart from a real click. No finger event goes with it, so
    // if the mark were ignored the left button would read as held.
    fromFinger.button.which = SDL_TOUCH_MOUSEID;
    fromFinger.button.button = SDL_BUTTON_LEFT;
    Push(fromFinger);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithTheirPhasesAndScreenPixelsFromTheBottom) {
    // SDL's finger ids can be large, so the engine hands out its own small ones: 9001 becomes 0
    // and 42 becomes 1. The position is 0.25 x 200 = 50 across and 100 - 0.25 x 100 = 75 up.
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(50, 75));

    // The bottom right corner becomes (200, 0). A finger's height is the screen height less y,
    // without the extra 1 that the mouse's pixel rows need.
    Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f); // a second finger, at the bottom right corner
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(50, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(kWidth, 0));

    // A finger without an event in this frame is still listed, as Stationary.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The release carries a new position, which must be taken over. An ended touch stays for its
    // one frame; after that the other finger moves to index 0 but keeps its id 1, so the index is
    // no identity.
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50)) << "where it left the screen";
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // A tap shorter than a frame, and a finger right after it: each is seen, none is refused.
    Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    // Down and up arrive together, but a touch has one phase a frame, so Began is given now and
    // Ended waits for the next frame. There it meets the new finger: the list reads Stationary for
    // 42, Ended for 5 and Began for 6.
    Finger(SDL_FINGERUP, 5, 0.1f, 0.1f);
    Step();
    Finger(SDL_FINGERDOWN, 6, 0.9f, 0.1f);
    Step();
    std::vector<TouchPhase> phases;
    for (int i = 0; i < Input::TouchCount(); ++i) phases.push_back(Input::GetTouch(i).phase);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Began}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // What SDL makes up from the mouse is reported as the mouse, not again as a finger.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    Step();
    Step();
    // Fingers 42 and 6 remain, since 5 ended a frame earlier; a third would be the one made from
    // the mouse.
    EXPECT_EQ(Input::TouchCount(), 2);
}

// The SDL button to press, and the engine name under which it has to arrive.
struct PadButtonCase {
    SDL_GameControllerButton sdl;
    const char* name;
    /// A key the engine also reports, or None.
    KeyCode alsoAs;
};

TEST_F(SdlInputTest, APadsButtonsArriveUnderTheEnginesNamesWithStartAsPauseAndBackAsEscape) {
    const VirtualPad pad = Plug();
    Step();
    // The numbers follow the engine's order and not SDL's, where Back, Guide and Start come before
    // the sticks and shoulders, so each row needs its own translation.
    const PadButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "joystick button 0", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_B, "joystick button 1", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_X, "joystick button 2", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_Y, "joystick button 3", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "joystick button 4", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "joystick button 5", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_BACK, "joystick button 6", KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_START, "joystick button 7", KeyCode::Pause},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "joystick button 8", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "joystick button 9", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_MISC1, "joystick button 11", KeyCode::None},
        {SDL_CONTROLLER_BUTTON_PADDLE4, "joystick button 15", KeyCode::None},
    };
    for (const PadButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        pad.Button(c.sdl, true);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(c.name));
        // One line covers both kinds of row: with an alias the key must go down together with the
        // button, and without one the query for None must be false.
        EXPECT_EQ(Input::GetKeyDown(c.alsoAs), c.alsoAs != KeyCode::None);
        Step();
        EXPECT_TRUE(Input::GetButton(c.name));
        pad.Button(c.sdl, false);
        Step();
        EXPECT_TRUE(Input::GetButtonUp(c.name));
        EXPECT_EQ(Input::GetKeyUp(c.alsoAs), c.alsoAs != KeyCode::None);
        EXPECT_FALSE(Input::AnyKey());
    }
}

// One reading of an axis: the raw value, the engine axis that shows it, and the raw value that
// brings it back to rest.
struct PadAxisCase {
    const char* what;
    SDL_GameControllerAxis sdl;
    Sint16 value;
    const char* axis;
    float expected;
    /// A virtual pad's triggers rest at the bottom of the axis's range.
    Sint16 rest = 0;
};

TEST_F(SdlInputTest, APadsSticksTriggersAndDpadArriveAsNamedAxesWithUpPositive) {
    const VirtualPad pad = Plug();
    Step();
    // SDL counts down as positive, so the vertical sticks change sign. The raw range is uneven,
    // and -32768 has to give exactly 1 in size and not 32768 / 32767. SDL squeezes a trigger's
    // full range into 0 to 32767, so the raw middle 0 arrives as 16383. The dead zone ends near
    // 3277: 3200 reads as 0, while 3400 gives its plain 0.104, not a value stretched to start from
    // 0.
    const PadAxisCase cases[] = {
        {"left stick up", SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1.0f},
        {"left stick down", SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1.0f},
        {"left stick half right", SDL_CONTROLLER_AXIS_LEFTX, 16384, "Horizontal", 16384.0f / 32767.0f},
        {"left stick left", SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1.0f},
        {"right stick up", SDL_CONTROLLER_AXIS_RIGHTY, -32768, "Vertical2", 1.0f},
        {"right stick right", SDL_CONTROLLER_AXIS_RIGHTX, 32767, "Horizontal2", 1.0f},
        {"left trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Horizontal3", 1.0f, -32768},
        {"right trigger half", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, "Vertical3", 16383.0f / 32767.0f, -32768},
        // A worn pad: within 0.1 of rest an axis reads 0; just beyond it its value as it is.
        {"left stick worn, resting a little right", SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0.0f},
        {"left stick worn, resting a little up", SDL_CONTROLLER_AXIS_LEFTY, -3200, "Vertical", 0.0f},
        {"right stick worn, resting a little left", SDL_CONTROLLER_AXIS_RIGHTX, -3200, "Horizontal2", 0.0f},
        {"left trigger worn, resting a little pressed", SDL_CONTROLLER_AXIS_TRIGGERLEFT, -29000, "Horizontal3", 0.0f,
         -32768},
        {"left stick just past the dead zone", SDL_CONTROLLER_AXIS_LEFTX, -3400, "Horizontal", -3400.0f / 32767.0f},
    };
    for (const PadAxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        pad.Axis(c.sdl, c.value);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.expected);
        // Returning to rest checks the way back to 0 and leaves the axis clear for a later case
        // that uses it again.
        pad.Axis(c.sdl, c.rest);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), 0.0f);
    }

    // The d-pad's vertical axis counts down as positive, the opposite of the stick axes above.
    const struct {
        SDL_GameControllerButton sdl;
        const char* axis;
        float expected;
    } dpad[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "5th_Axis", -1.0f},
                {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "5th_Axis", 1.0f},
                {SDL_CONTROLLER_BUTTON_DPAD_UP, "6th_Axis", -1.0f},
                {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "6th_Axis", 1.0f}};
    for (const auto& d : dpad) {
        SCOPED_TRACE(d.expected > 0 ? "d-pad right or down" : "d-pad left or up");
        pad.Button(d.sdl, true);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis(d.axis), d.expected);
        EXPECT_FALSE(Input::AnyKey()) << "the d-pad is axes, not buttons";
        pad.Button(d.sdl, false);
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis(d.axis), 0.0f);
    }
}

TEST_F(SdlInputTest, APadPluggedInIsListedAtOnceAndUnpluggedLetsGoOfWhatItHeld) {
    // Input lists the names that were reported to it, while PadCount asks the back-end what it
    // holds open; the two have to agree before and after the unplugging.
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    const VirtualPad pad = Plug();
    Step();
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Test Pad"});
    EXPECT_EQ(input->PadCount(), 1u);

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Step();
    // Both must be held first, or the release checked below would prove nothing.
    ASSERT_TRUE(Input::GetButton("joystick button 0"));
    ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);

    // No release or centring is sent before the pad goes, so the back-end itself has to let go of
    // the button and bring the axis to 0.
    Unplug(pad);
    Step();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    EXPECT_TRUE(Input::GetButtonUp("joystick button 0"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input->PadCount(), 0u);
}

TEST_F(SdlInputTest, WithTwoPadsAButtonIsHeldWhileEitherHoldsItAndAnAxisReadsThePadPushedFurthest) {
    const VirtualPad first = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "First");
    const VirtualPad second = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Second");
    Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"First", "Second"}));

    // Both pads hold the same button and push the same axis in opposite directions: 8000 is 0.24
    // in size and -32768 is 1, so the second wins by size and not by sign.
    first.Button(SDL_CONTROLLER_BUTTON_Y, true);
    second.Button(SDL_CONTROLLER_BUTTON_Y, true);
    first.Axis(SDL_CONTROLLER_AXIS_LEFTX, 8000);
    second.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // Each pad now lets go of one thing. The button stays down through the second pad, without an
    // up in between, and the axis falls back to the first pad's value.
    first.Button(SDL_CONTROLLER_BUTTON_Y, false);
    second.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Step();
    EXPECT_TRUE(Input::GetButton("joystick button 3"));
    EXPECT_FALSE(Input::GetButtonUp("joystick button 3"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 8000.0f / 32767.0f) << "the resting pad masks nothing";

    // The second pad was the last to hold the button, so its removal is what releases it.
    Unplug(second);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("joystick button 3"));
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"First"});
}

TEST_F(SdlInputTest, AJoystickWithoutAControllerMappingIsNamedInOneWarningAndNotRead) {
    Plug(SDL_JOYSTICK_TYPE_WHEEL, "Test Wheel");
    Step();
    // A second device of the same name, while the first is still connected, adds no second
    // warning.
    Plug(SDL_JOYSTICK_TYPE_WHEEL, "Test Wheel");
    Step();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "\"Test Wheel\" has no game-controller mapping"));
}

TEST_F(SdlInputTest, APadsAccelerometerReadsInGPointingDown) {
    const VirtualPad pad = Plug();
    Step();
    SDL_Event reading{};
    reading.type = SDL_CONTROLLERSENSORUPDATE;
    reading.csensor.which = pad.Id();
    reading.csensor.sensor = SDL_SENSOR_ACCEL;
    // SDL gives metres per second squared and the engine wants multiples of gravity in the
    // opposite direction: 1 g upwards becomes -1 in y, and -0.5 g becomes 0.5 in z.
    reading.csensor.data[1] = SDL_STANDARD_GRAVITY; // SDL: at rest, up
    reading.csensor.data[2] = -0.5f * SDL_STANDARD_GRAVITY;
    Push(reading);
    Step();
    EXPECT_EQ(Input::Acceleration(), Vector3(0.0f, -1.0f, 0.5f));
    EXPECT_FALSE(Input::SupportsGyroscope()) << "a pad without a gyroscope";

    reading.csensor.which = pad.Id() + 100; // a pad that is not open
    Push(reading);
    Step();
    EXPECT_EQ(Input::Acceleration(), Vector3(0.0f, -1.0f, 0.5f));
}

TEST_F(SdlInputTest, TheOnScreenKeyboardIsEditedByTypingAndClosedByReturnOrEscape) {
    // Opening acts at once: the back-end shows the keyboard and SDL's text input is on before any
    // frame has run.
    std::shared_ptr<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::Open("ab");
    EXPECT_TRUE(input->KeyboardShown());
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The edits apply in order to the opening text: "abc", "ab", "abdé", then "abd". The last
    // backspace has to remove both bytes of the é, or half a character would remain.
    Type("c");
    Key(SDLK_BACKSPACE, true);
    Type("d\xC3\xA9");
    Key(SDLK_BACKSPACE, true); // the whole é
    Step();
    EXPECT_EQ(keyboard->Text(), "abd");
    EXPECT_TRUE(keyboard->Active());

    // Text set by the game replaces what was typed. On a single line Return closes the keyboard
    // and adds no newline.
    keyboard->SetText("typed by the game");
    Key(SDLK_RETURN, true);
    Step();
    EXPECT_EQ(keyboard->Status(), TouchScreenKeyboardStatus::Done);
    EXPECT_EQ(keyboard->Text(), "typed by the game");
    EXPECT_FALSE(input->KeyboardShown());
    Type("x");
    Step();
    EXPECT_EQ(keyboard->Text(), "typed by the game") << "a closed keyboard takes no more text";
    EXPECT_EQ(Input::InputString(), "x") << "typing still reaches the game";

    // With several lines allowed, Return adds a newline and leaves the keyboard open; Escape
    // closes it as cancelled but keeps the text typed so far.
    TouchScreenKeyboardOptions multiline;
    multiline.multiline = true;
    keyboard = TouchScreenKeyboard::Open("one", multiline);
    Key(SDLK_RETURN, true);
    Type("two");
    Key(SDLK_ESCAPE, true);
    Step();
    EXPECT_TRUE(keyboard->WasCanceled());
    EXPECT_EQ(keyboard->Text(), "one\ntwo");

    keyboard = TouchScreenKeyboard::Open("kept");
    // Hiding ends the editing too, so the letter typed next must not reach the text.
    keyboard->SetActive(false); // hidden by the game
    EXPECT_FALSE(input->KeyboardShown());
    Type("z");
    Step();
    EXPECT_EQ(keyboard->Text(), "kept");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SdlInputTest, AfterAResetThePadsAndTheirSticksAreReportedAgain) {
    // The stick and the button are moved before the back-end has opened the pad, and the first
    // Step still has to report the stick.
    const VirtualPad pad = Plug();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Step();
    ASSERT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Key(SDLK_UP, true);
    input->PumpEvents(); // taken from SDL's queue, not yet delivered

    Runtime::Get().Reset();
    // A plain frame without pumping: SDL delivers nothing new here, so the pad's name and its
    // stick can come back only if the back-end reports them again from what it knows.
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Test Pad"});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow)) << "the undelivered press was dropped";
    EXPECT_FALSE(Input::GetButton("joystick button 0"));

    // The engine forgot the press in the reset, so this release has no press to end and must not
    // be reported; the button counts again from its next press.
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Step();
    EXPECT_FALSE(Input::GetButtonUp("joystick button 0"));
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("joystick button 0")) << "a button held through the reset counts again";
}

} // namespace

} // namespace engine::testing
