#pragma once
// Keeps the standard UI text of its object showing the text of a key in the current
// language: set when enabled, and again whenever UILanguage::SetLanguage switches while it
// is enabled. A disabled component is not updated until it is enabled again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"

#include <string>

namespace Tz::UI::Utils {

class UIAutoLocalize : public engine::MonoBehaviour {
    ENGINE_CLASS(UIAutoLocalize, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<UIAutoLocalize>& c);

    /// The text key.
    const std::string& Key() const { return m_key; }
    /// Stores the key and updates the text at once.
    void SetKey(std::string key);
    /// Sets the UI text to Language::Get(key); does nothing without a UI text on the object.
    void UpdateText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    std::string m_key;
    bool m_isAppQuitting = false;
    engine::Handle<engine::UiText> m_text;
};

} // namespace Tz::UI::Utils
