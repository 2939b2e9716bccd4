#pragma once
// Settings records shipped with the game keep their secrets out of version control: a local
// file beside the shipped one (same record format, ignored by git) overrides the fields it
// names. Nothing of its content is ever logged.

#include "engine/core/Reflection.h"

#include <string_view>

/// Overlays "<resources folder>/<relativePath>" onto `record` when that file exists. `owner`
/// names the settings in log lines ("Plug-in settings"). Fields that do not read keep their
/// values and are reported by count only.
void ApplyLocalSettingsOverride(engine::Reflected& record, std::string_view relativePath, std::string_view owner);
