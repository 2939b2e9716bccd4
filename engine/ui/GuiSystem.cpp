/*
 * Keeps the stack of open containers and the flag that allows GUI calls, and passes containers on
 * to the back-end. BeginGuiPass restarts the numbering and EndGuiPass closes whatever is still
 * open; in between, Make derives index, parent and depth from the counter and the stack. A window
 * sets the outer stack aside and Restore puts it back.
 */
#include "engine/ui/GuiSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/GuiRecorder.h"

#include <string>

namespace engine {

namespace {
// The pass of the first frame must already be known when the first OnGUI runs, so the
// system cannot wait for a first use to register.
[[maybe_unused]] const bool kRegistered = (GuiSystem::Get(), true);
} // namespace

GuiSystem& GuiSystem::Get() {
    // Never freed, like the runtime it is registered with.
    static GuiSystem* system = [] {
        auto* s = new GuiSystem();
        Runtime::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

GuiSystem::GuiSystem() : m_backend(&GuiRecorder::Instance()) {}

void GuiSystem::SetBackend(GuiBackend* backend) {
    // Together with the constructor this keeps m_backend from ever being null, so Backend() can
    // return a reference.
    m_backend = backend ? backend : &GuiRecorder::Instance();
}

bool GuiSystem::InPass(std::string_view call) {
    if (m_inPass) return true;
    if (!m_reportedOutside) {
        m_reportedOutside = true;
        Log::Error(std::string(call) +
                   " was called outside OnGUI; GUI calls work only in the GUI pass and are ignored elsewhere.");
    }
    return false;
}

GuiElement GuiSystem::Make(GuiElementKind kind) {
    GuiElement e;
    e.kind = kind;
    // Hand elements to the back-end in the order they are made: the recorder renumbers by
    // position, and parent indices taken from m_open must agree with that.
    e.index = m_nextIndex++;
    e.parent = m_open.empty() ? -1 : m_open.back().index;
    e.depth = static_cast<int>(m_open.size());
    return e;
}

Vector2 GuiSystem::Open(const GuiElement& container) {
    // Begin comes before the push, so if it throws, the stack does not keep a container that was
    // never begun.
    const Vector2 scroll = m_backend->Begin(container);
    m_open.push_back(container);
    return scroll;
}

void GuiSystem::Close(GuiElementKind kind, std::string_view call) {
    if (m_open.empty() || m_open.back().kind != kind) {
        Log::Error(std::string(call) + " has no matching Begin call open; ignored.");
        return;
    }
    m_backend->End(m_open.back());
    m_open.pop_back();
}

void GuiSystem::CloseDownTo(std::size_t keep) {
    while (m_open.size() > keep) {
        m_backend->End(m_open.back());
        m_open.pop_back();
    }
}

// With the stack emptied, an End call inside the window cannot close a container outside it.
std::vector<GuiElement> GuiSystem::SetAside() {
    std::vector<GuiElement> outer;
    outer.swap(m_open);
    return outer;
}

void GuiSystem::Restore(std::vector<GuiElement> outer, std::string_view title) {
    // m_open[0] is the window itself.
    if (m_open.size() > 1)
        Log::Error("Gui.Window \"" + std::string(title) + "\": " + std::to_string(m_open.size() - 1) +
                   " group(s) left open inside the window; closed.");
    // This also ends the window itself, and must precede the assignment, which would discard open
    // containers without their End.
    CloseDownTo(0);
    m_open = std::move(outer);
}

void GuiSystem::BeginGuiPass() {
    m_inPass = true;
    m_nextIndex = 0;
    m_backend->BeginPass();
}

void GuiSystem::EndGuiPass() {
    if (!m_open.empty()) {
        Log::Error("Gui: " + std::to_string(m_open.size()) + " group(s) left open in the GUI pass; closed.");
        CloseDownTo(0);
    }
    m_inPass = false;
}

void GuiSystem::OnRuntimeReset() {
    // Unlike EndGuiPass, this drops open containers without telling the back-end. The chosen
    // back-end stays, and the recorder is reset even if another one is in use.
    m_open.clear();
    m_inPass = false;
    m_nextIndex = 0;
    m_reportedOutside = false;
    GuiRecorder::Instance().Reset();
}

} // namespace engine
