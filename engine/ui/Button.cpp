#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointer(const PointerEvent& event) {
    switch (event.kind) {
    case PointerEventKind::Press:
    case PointerEventKind::MoveOver:
    case PointerEventKind::Drag:
        SetControlState(ControlState::Over);
        break;
    case PointerEventKind::Release:
    case PointerEventKind::Tap:
        SetControlState(ControlState::Normal);
        InvokeTarget();
        break;
    case PointerEventKind::MoveOff:
    case PointerEventKind::ReleaseOff:
        SetControlState(ControlState::Normal);
        break;
    case PointerEventKind::None:
        break;
    }
}

} // namespace engine
