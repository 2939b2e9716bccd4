#include "engine/desktop/DesktopDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Application.h"
#include "engine/data/Screen.h"
#include "engine/data/Texture.h"
#include "engine/desktop/GlRenderBackend.h"
#include "engine/desktop/ImGuiBackend.h"
#include "engine/desktop/PngDecoder.h"
#include "engine/desktop/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GuiSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

namespace engine {

namespace {

/// Frames a second when nothing else paces them and the game set no target.
constexpr int kDefaultFrameRate = 60;

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

// What the display offers when asked for nothing in particular, for the message that says
// why the game cannot use it.
std::string OfferedContext(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    SDL_GLContext probe = SDL_GL_CreateContext(window);
    if (!probe) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    const std::string offer = "OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
    SDL_GL_DeleteContext(probe);
    return offer;
}

// Keeps the display's GL libraries (Mesa's GLX and its DRI driver) loaded until the process
// ends. SDL unloads them with the last window, and every later window would load and set them
// up again; and what they keep for the whole process stays attributable to them at exit,
// which the leak checker's suppressions of the tests rely on.
void KeepGlLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libGLX_") != std::string_view::npos || name.find("/dri/") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

DesktopDriver::Opening DesktopDriver::Open(const DesktopOptions& options) {
    Opening result;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.status = OpenStatus::NoDisplay;
        result.message = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return result;
    }
    // Without a display SDL falls back to drivers that draw nowhere; only a request makes them a choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool nowhere = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (nowhere && !(requested && ::strcasecmp(requested, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        result.status = OpenStatus::NoDisplay;
        result.message = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none)";
        return result;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        result.message = "cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                         " window: " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    std::string offered;
    if (context && epoxy_gl_version() < 33) {
        offered = "OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    } else if (!context) {
        offered = OfferedContext(window);
    }
    if (!context) {
        result.message = "the display gives no OpenGL 3.3 core context, which the game draws with; it offers " + offered;
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }

    KeepGlLibrariesLoaded();
    auto self = std::unique_ptr<DesktopDriver>(new DesktopDriver());
    self->m_window = window;
    self->m_context = context;
    self->m_visible = options.visible;
    self->m_glDescription = GlString(GL_VERSION) + ", " + GlString(GL_RENDERER);
    self->m_vsync = SDL_GL_SetSwapInterval(1) == 0;

    Texture::InstallPixelDecoder(&DecodePng);
    auto renderer = std::make_unique<GlRenderBackend>();
    self->m_renderer = renderer.get();
    RenderSystem::Get().SetBackend(std::move(renderer));
    self->m_gui = std::make_unique<ImGuiBackend>(window, context);
    GuiSystem::Get().SetBackend(self->m_gui.get());
    self->m_input = std::make_unique<SdlInput>();
    Input::SetBackend(self->m_input.get());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    Screen::SetResolution(w, h);

    result.status = OpenStatus::Opened;
    result.driver = std::move(self);
    return result;
}

DesktopDriver::~DesktopDriver() {
    if (&Input::Backend() == m_input.get()) Input::SetBackend(nullptr);
    m_input.reset();
    if (&GuiSystem::Get().Backend() == m_gui.get()) GuiSystem::Get().SetBackend(nullptr);
    // The back-end frees its GPU objects, so it goes while the context is still current.
    if (Renderer()) RenderSystem::Get().SetBackend(nullptr);
    m_gui.reset();
    Texture::InstallPixelDecoder(nullptr);
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GlRenderBackend* DesktopDriver::Renderer() const {
    return &RenderSystem::Get().Backend() == m_renderer ? m_renderer : nullptr;
}

void DesktopDriver::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void DesktopDriver::Handle(const SDL_Event& event) {
    const bool guiWantsIt = &GuiSystem::Get().Backend() == m_gui.get() && m_gui->ProcessEvent(event);
    // A release always goes through, so that no key stays held for the game.
    const bool press = event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || event.type == SDL_MOUSEBUTTONDOWN;
    if (!(guiWantsIt && press)) m_input->Handle(event);
    if (m_escapeQuits && !guiWantsIt && SdlInput::IsEscapePress(event)) Application::Quit();
    switch (event.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != SDL_GetWindowID(m_window)) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        // Without high-DPI scaling the window's size is its drawable size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetResolution(event.window.data1, event.window.data2); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::RaiseFocus(false);
            Application::RaisePause(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::RaisePause(false);
            Application::RaiseFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: m_minimised = false; break;
        default: break;
        }
        break;
    default: break;
    }
}

bool DesktopDriver::Frame(double realSeconds) {
    Runtime& runtime = Runtime::Get();
    PollEvents();
    if (runtime.QuitRequested()) return false;
    // A minimised window shows nothing: the game goes on, the GPU rests.
    if (GlRenderBackend* renderer = Renderer()) renderer->SetDrawing(!m_minimised);
    runtime.Tick(realSeconds);
    if (!m_minimised) Present();
    return !runtime.QuitRequested();
}

void DesktopDriver::Present() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    if (GlRenderBackend* renderer = Renderer()) renderer->PresentTo(w, h);
    glViewport(0, 0, w, h);
    if (&GuiSystem::Get().Backend() == m_gui.get()) m_gui->Render();
    SDL_GL_SwapWindow(m_window);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !m_reportedSwapError) {
        m_reportedSwapError = true;
        Log::Error("OpenGL: drawing or presenting the frame raised OpenGL error " + std::to_string(error) +
                   "; the game goes on and reports no further presenting errors.");
    }
    if (!m_shown && m_visible) {
        SDL_ShowWindow(m_window);
        m_shown = true;
    }
}

void DesktopDriver::Run() {
    while (Step()) {
    }
}

std::optional<double> DesktopDriver::Step() {
    using Clock = std::chrono::steady_clock;
    if (Runtime::Get().QuitRequested()) return std::nullopt;
    const Clock::time_point start = Clock::now();
    const double now = std::chrono::duration<double>(start.time_since_epoch()).count();
    const double seconds = m_lastStep ? now - *m_lastStep : 0.0;
    m_lastStep = now;
    if (!Frame(seconds)) return std::nullopt;
    if (const double least = MinimumFrameSeconds(m_vsync, m_minimised, Time::TargetFrameRate()); least > 0.0)
        std::this_thread::sleep_until(start + std::chrono::duration<double>(least));
    return seconds;
}

double DesktopDriver::MinimumFrameSeconds(bool vsync, bool minimised, int targetFrameRate) {
    // The swap waits for the display's refresh, whatever it is (60, 120, 144 Hz): sleeping to
    // a target on top of it would only drop frames out of step with the display.
    if (vsync && !minimised) return 0.0;
    return 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate);
}

} // namespace engine
