#pragma once
// The game in a window: an SDL2 window with an OpenGL 3.3 core context (a newer core
// context is taken as it comes), the OpenGL render back-end, the Dear ImGui GUI back-end and
// PNG decoding installed while it lives, and the frame loop on the real clock.
//
// Each frame: window events, Runtime::Tick with the real time since the last frame (the
// engine caps the game time of a long stall), then the GUI pass drawn over the image and the
// frame presented. Presenting waits for the display where the driver can (swap interval 1),
// and then that alone paces the frames, at the display's own rate; where it cannot, frames
// are paced to Time::TargetFrameRate() (60 when none is set). While the window is minimised
// the game goes on but nothing is drawn or presented, and frames are paced as without vsync.
// Events: a resize sets Screen (which raises Screen::SizeChanged; cameras follow their
// target's aspect), closing the window is an application quit, and so is Escape (the key or a
// pad's Back) while SetEscapeQuits holds; losing focus raises focus(false) then pause(true),
// regaining it pause(false) then focus(true). The input events go to the SDL input back-end,
// installed while the driver lives; presses the debug GUI takes (a click on one of its windows,
// typing into its text field) do not reach the game.
// One driver at a time; main thread only.

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderBackend;
class ImGuiBackend;
class SdlInput;

struct DesktopOptions {
    /// Window size in pixels (the whole screen's with fullscreen).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Drift Racer";
    /// Shown once the first frame is drawn; tests keep their windows hidden.
    bool visible = true;
};

class DesktopDriver {
public:
    enum class OpenStatus {
        Opened,
        /// No display to open a window on; run headless.
        NoDisplay,
        /// A display, but no window or OpenGL 3.3 core context on it.
        Failed,
    };
    struct Opening {
        OpenStatus status = OpenStatus::Failed;
        /// One line: why there is no window (empty when opened).
        std::string message;
        std::unique_ptr<DesktopDriver> driver;
    };
    /// Opens the window. With no display (also SDL's "offscreen" and "dummy" video drivers,
    /// unless SDL_VIDEODRIVER asked for them) the status says so and nothing is changed.
    static Opening Open(const DesktopOptions& options);
    /// Puts the headless back-ends back, then closes the window.
    ~DesktopDriver();
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    /// Runs frames on the real clock until the application quits (window closed, Escape while
    /// it quits, Application::Quit).
    void Run();
    /// One frame of Run: the real seconds since the previous one (0 for the first), then paced
    /// to the display or the target frame rate. The seconds it ran, or nothing once a quit was
    /// requested.
    std::optional<double> Step();
    /// One frame of `realSeconds` (tests drive the virtual clock through it): events, tick,
    /// GUI, present. False once a quit was requested.
    bool Frame(double realSeconds);
    /// Handles the window events waiting, without a frame.
    void PollEvents();
    /// Whether Escape (the key or a pad's Back) quits the application; true from the start. A
    /// game that reads Escape itself (to pause a race) turns it off.
    void SetEscapeQuits(bool quits) { m_escapeQuits = quits; }
    bool EscapeQuits() const { return m_escapeQuits; }

    /// The render back-end while it is installed; nullptr after the runtime's reset replaced it.
    GlRenderBackend* Renderer() const;
    /// The input back-end fed by the window's events.
    SdlInput& InputDevices() const { return *m_input; }
    SDL_Window* Window() const { return m_window; }
    /// "4.5 (Core Profile) Mesa ..." and the renderer's name.
    const std::string& GlDescription() const { return m_glDescription; }
    /// True when presenting waits for the display (swap interval 1 was accepted).
    bool Vsync() const { return m_vsync; }
    /// True between the window's minimise and restore events.
    bool Minimised() const { return m_minimised; }

    /// The real seconds a frame lasts at least, given whether presenting waits for the display,
    /// whether the window is minimised (nothing presents then) and the game's target frame
    /// rate (0 or less: none). 0: no waiting of the driver's own.
    static double MinimumFrameSeconds(bool vsync, bool minimised, int targetFrameRate);

private:
    DesktopDriver() = default;
    void Handle(const SDL_Event& event);
    void Present();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    GlRenderBackend* m_renderer = nullptr; // owned by the render system
    std::unique_ptr<ImGuiBackend> m_gui;
    std::unique_ptr<SdlInput> m_input;
    std::optional<double> m_lastStep; // seconds on the steady clock
    std::string m_glDescription;
    bool m_vsync = false;
    bool m_minimised = false;
    bool m_shown = false;
    bool m_visible = true;
    bool m_reportedSwapError = false;
    bool m_escapeQuits = true;
};

} // namespace engine
