#pragma once
// A button of the standard UI: a click (a press and a release over it) raises Clicked() and
// calls the target's method by name, while the button is interactable. A button that is not
// interactable still takes presses (nothing behind it gets them) but clicks do nothing.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiGraphic.h"

#include <string>

namespace engine {

class UiButton : public UiGraphic {
    ENGINE_CLASS(UiButton, UiGraphic)
public:
    UiButton() = default;
    static void Describe(ClassBuilder<UiButton>& c);

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    /// Called by name on a click; none or an empty name: nothing.
    MonoBehaviour* Target() const { return m_target.Get(); }
    void SetTarget(MonoBehaviour* target) { m_target = target; }
    const std::string& MethodName() const { return m_methodName; }
    void SetMethodName(std::string method) { m_methodName = std::move(method); }

    Event<>& Clicked() { return m_clicked; }

    void OnPointerClick(UiPointerEvent& event) override;

private:
    bool m_interactable = true;
    Handle<MonoBehaviour> m_target;
    std::string m_methodName;
    Event<> m_clicked;
};

} // namespace engine
