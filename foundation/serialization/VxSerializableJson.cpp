/*
 * Converts records to and from JSON through the engine's field tables. Writing is one call whose
 * exceptions end in an empty string. Reading parses the text, insists on an object, removes
 * members the class does not know, and only then fills the record, throwing when a step fails so
 * that FromJson can report it.
 */
#include "foundation/serialization/VxSerializableJson.h"

#include "foundation/serialization/VxSerializationException.h"

#include "engine/codec/Json.h"
#include "engine/data/FieldJson.h"

#include <vector>

namespace VxPlugin {

namespace {

constexpr const char* kSource = "VxPlugin.VxSerializableJson";

// Declared ahead because the two functions call each other: a record's members may hold records or
// lists, whose own members need the same pruning.
void DropUnknownIn(const engine::FieldType& type, engine::Json& value);

// Members the class lacks are ignored, so they are taken out before the engine's reader,
// which reports them.
void DropUnknownMembers(engine::Json& object, const engine::ClassInfo& cls) {
    for (auto it = object.begin(); it != object.end();) {
        const engine::FieldInfo* field = cls.FindField(it.key());
        if (!field) {
            // Erasing invalidates the iterator, so the loop continues from the one erase returns
            // and must not advance again.
            it = object.erase(it);
            continue;
        }
        DropUnknownIn(*field->type, it.value());
        ++it;
    }
}

void DropUnknownIn(const engine::FieldType& type, engine::Json& value) {
    if (type.kind == engine::FieldKind::Record && value.is_object()) {
        DropUnknownMembers(value, type.targetClass());
    } else if (type.kind == engine::FieldKind::List && value.is_array()) {
        for (engine::Json& element : value) DropUnknownIn(*type.element(), element);
    }
}

} // namespace

std::string VxSerializableJson::ToJson(bool aIgnoreExceptions) const {
    return WriteRecord(*this, aIgnoreExceptions);
}

std::string VxSerializableJson::WriteRecord(const engine::Reflected& record, bool ignoreExceptions) {
    try {
        return engine::WriteJson(engine::RecordToJson(record));
    } catch (const std::exception& e) {
        if (!ignoreExceptions) DumpException(e);
        return {};
    }
}

void VxSerializableJson::ReadRecord(engine::Reflected& record, std::string_view json) {
    engine::JsonParseResult parsed = engine::ParseJson(json);
    if (!parsed) throw VxSerializationException(parsed.error, kSource, "FromJson");
    // DropUnknownMembers walks keys, which only an object has, so other values stop here.
    if (!parsed.value.is_object())
        throw VxSerializationException("expected a JSON object of fields, got " + std::string(parsed.value.type_name()),
                                       kSource, "FromJson");
    DropUnknownMembers(parsed.value, record.GetClass());
    std::string problems;
    engine::FieldReadContext context;
    // Collects the reader's messages into one text joined by "; ", which becomes the exception's
    // message if the read fails.
    context.error = [&](std::string message) { problems += (problems.empty() ? "" : "; ") + message; };
    if (!engine::RecordFromJson(record, parsed.value, context)) throw VxSerializationException(problems, kSource, "FromJson");
}

} // namespace VxPlugin
