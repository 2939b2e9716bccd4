/*
 * Turns clicks that carry no position into one callback with an index, by binding a separate
 * member function for each position. The constructor records what it bound and the destructor
 * unbinds exactly that.
 */
#include "foundation/plugin/VxButtonArray.h"

#include "engine/ui/UiButton.h"

#include <array>
#include <cstddef>

namespace VxPlugin::VxPattern {

VxButtonArray::VxButtonArray(const std::vector<engine::UiButton*>& aButtons, bool aRemoveAllListeners) {
    // Entry i must be the handler that reports i, as the loop pairs buttons and handlers by
    // position.
    const std::array<Listener, 8> listeners = {&VxButtonArray::OnButton0, &VxButtonArray::OnButton1,
                                               &VxButtonArray::OnButton2, &VxButtonArray::OnButton3,
                                               &VxButtonArray::OnButton4, &VxButtonArray::OnButton5,
                                               &VxButtonArray::OnButton6, &VxButtonArray::OnButton7};
    for (std::size_t i = 0; i < aButtons.size(); ++i) {
        engine::UiButton* button = aButtons[i];
        if (!button) continue;
        // Clearing comes before Bind, otherwise it would drop the listener just added.
        if (aRemoveAllListeners) button->Clicked().Clear();
        if (i < listeners.size()) {
            button->Clicked().Bind(this, listeners[i]);
            m_wired.push_back({button, listeners[i]});
        }
    }
}

VxButtonArray::~VxButtonArray() {
    for (const Wiring& wiring : m_wired)
        if (engine::UiButton* button = wiring.button.Get()) button->Clicked().Unbind(this, wiring.listener);
}

void VxButtonArray::TryOnButton(int aIndex) {
    // Calling an empty std::function throws, so clicks before OnButton is set are ignored.
    if (OnButton) OnButton(aIndex);
}

} // namespace VxPlugin::VxPattern
