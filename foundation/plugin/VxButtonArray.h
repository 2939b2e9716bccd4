#pragma once
// Up to eight standard UI buttons that report their clicks by position to one callback.
//
//   VxPlugin::VxPattern::VxButtonArray tabs(tabButtons);
//   tabs.OnButton = [this](int index) { ShowTab(index); };
//
// Buttons from position 8 on get no listener. The array's listeners are removed from the
// buttons that are still alive when the array is destroyed, so a click never reaches a
// freed array. Main thread only.

#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace engine {
class UiButton;
}

namespace VxPlugin::VxPattern {

class VxButtonArray {
public:
    /// Wires the buttons in array order, position 0 first. With `aRemoveAllListeners` every
    /// button (also those from position 8 on) first loses the listeners added to its click
    /// event at run time; the target method set on the button stays. Null entries are skipped.
    explicit VxButtonArray(const std::vector<engine::UiButton*>& aButtons, bool aRemoveAllListeners = true);
    ~VxButtonArray();
    VxButtonArray(const VxButtonArray&) = delete;
    VxButtonArray& operator=(const VxButtonArray&) = delete;

    /// Receives the position of the clicked button; may be set or replaced at any time.
    std::function<void(int)> OnButton;

private:
    void TryOnButton(int aIndex);
    void OnButton0() { TryOnButton(0); }
    void OnButton1() { TryOnButton(1); }
    void OnButton2() { TryOnButton(2); }
    void OnButton3() { TryOnButton(3); }
    void OnButton4() { TryOnButton(4); }
    void OnButton5() { TryOnButton(5); }
    void OnButton6() { TryOnButton(6); }
    void OnButton7() { TryOnButton(7); }

    using Listener = void (VxButtonArray::*)();
    struct Wiring {
        engine::Handle<engine::UiButton> button;
        Listener listener;
    };
    /// The listeners this array added, for the clean-up.
    std::vector<Wiring> m_wired;
};

} // namespace VxPlugin::VxPattern
