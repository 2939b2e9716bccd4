#pragma once
// The shared UI layer's language switch: switches the text table and tells the standard UI
// texts (UIAutoLocalize) to read their texts again. Main thread only.

#include "foundation/text/LanguageCode.h"

#include "engine/core/Event.h"

#include <array>

namespace Tz::UI {

class UILanguage final {
public:
    UILanguage() = delete;

    /// The languages SetLanguage accepts.
    static constexpr std::array<LanguageCode, 10> SUPPORTED_LANGUAGES = {
        LanguageCode::EN, LanguageCode::FR, LanguageCode::DE, LanguageCode::ES, LanguageCode::IT,
        LanguageCode::RU, LanguageCode::PT, LanguageCode::KO, LanguageCode::ZH, LanguageCode::JA,
    };

    /// Raised by SetLanguage after a switch, handlers in the order they were bound.
    static engine::Event<>& OnLanguageChange();

    /// Whether `code` is in SUPPORTED_LANGUAGES.
    static bool IsSupportedLanguage(LanguageCode code);
    /// Switches Language to `code` and raises OnLanguageChange. An unsupported code logs the
    /// error "Invalid language:" + its name and changes nothing. A handler that throws ends the
    /// notification (later handlers are not called); it is logged as "Language change error:"
    /// + the exception's message and does not leave this call.
    static void SetLanguage(LanguageCode code);

    /// Unbinds every handler (tests).
    static void ResetForTesting();
};

} // namespace Tz::UI
