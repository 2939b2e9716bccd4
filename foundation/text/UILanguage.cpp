/*
 * Checks the requested language, switches the text table and then notifies the bound handlers.
 */
#include "foundation/text/UILanguage.h"

#include "foundation/text/Language.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Tz::UI {

engine::Event<>& UILanguage::OnLanguageChange() {
    // Created on the first call and shared by all callers, so binding does not depend on the
    // initialisation order of other statics.
    static engine::Event<> event;
    return event;
}

bool UILanguage::IsSupportedLanguage(LanguageCode code) {
    return std::find(SUPPORTED_LANGUAGES.begin(), SUPPORTED_LANGUAGES.end(), code) != SUPPORTED_LANGUAGES.end();
}

void UILanguage::SetLanguage(LanguageCode code) {
    if (!IsSupportedLanguage(code)) {
        engine::Log::Error("Invalid language:" + std::string(LanguageCodeName(code)));
        return;
    }
    // The switch comes first so that handlers already read the new texts. Its result is not used:
    // the event is raised even if Language fell back to English.
    Language::SwitchLanguage(code);
    try {
        OnLanguageChange().Raise();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Language change error:") + e.what());
    } catch (...) {
        engine::Log::Error("Language change error:unknown exception");
    }
}

void UILanguage::ResetForTesting() { OnLanguageChange().Clear(); }

} // namespace Tz::UI
