/*
 * Lays the fields of an optional JSON file over a record the caller has already filled. An absent
 * or unreadable file, or one whose top level is not an object, returns before the record is
 * touched. Past those checks, a field that fails to read is counted and does not end the call.
 */
#include "foundation/settings/LocalSettingsOverride.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <optional>
#include <string>

void ApplyLocalSettingsOverride(engine::Reflected& record, std::string_view relativePath, std::string_view owner) {
    const std::string path = engine::Resources::Folder() + "/" + std::string(relativePath);
    if (!engine::File::Exists(path)) return;
    const std::string who(owner);
    const std::optional<std::string> text = engine::File::ReadAllText(path);
    if (!text) {
        engine::Log::Error(who + ": the local settings file could not be read; it is ignored.");
        return;
    }
    // The parser's message may quote the text around the fault, so it is not passed on.
    engine::JsonParseResult parsed = engine::ParseJson(*text);
    if (!parsed || !parsed.value.is_object()) {
        engine::Log::Error(who + ": the local settings file is not a JSON object; it is ignored.");
        return;
    }
    int problems = 0;
    engine::FieldReadContext context;
    // The message is dropped unread, which keeps file content out of the log; only the tally
    // survives. The lambda holds a reference to the local counter, so the context must not outlive
    // this call.
    context.error = [&problems](std::string) { ++problems; };
    engine::RecordFromJson(record, parsed.value, context);
    if (problems > 0)
        engine::Log::Warning(who + ": " + std::to_string(problems) +
                             " field(s) of the local settings file could not be read and keep their values.");
}
