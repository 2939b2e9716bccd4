#pragma once
// Base of the records that convert themselves to and from JSON text: one object with one
// member per registered field (bases first, in declaration order; see engine/data/FieldJson.h
// for the value forms), written without white space between tokens.
//
// Failures give "" or nullptr and, unless aIgnoreExceptions is true, the failure report of
// VxSerializableBase; nothing else is logged. Reading fails on text that is not a JSON
// object and on a value that does not fit its field; members the class lacks are ignored.

#include "foundation/serialization/VxSerializableBase.h"

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace VxPlugin {

class VxSerializableJson : public VxSerializableBase {
    ENGINE_CLASS(VxSerializableJson, VxSerializableBase)
public:
    /// The record as JSON for its run-time class; "" on failure.
    std::string ToJson(bool aIgnoreExceptions = false) const;

    /// Any registered record as JSON; "" on failure.
    template <class T>
        requires std::derived_from<T, engine::Reflected>
    static std::string ToJson(const T& aValue, bool aIgnoreExceptions = false) {
        return WriteRecord(aValue, aIgnoreExceptions);
    }

    /// A new T with its constructor's defaults, overwritten by the fields the text names;
    /// nullptr on failure.
    template <class T>
        requires std::derived_from<T, engine::Reflected>
    static std::unique_ptr<T> FromJson(std::string_view aJson, bool aIgnoreExceptions = false) {
        try {
            auto record = std::make_unique<T>();
            ReadRecord(*record, aJson);
            return record;
        } catch (const std::exception& e) {
            if (!aIgnoreExceptions) DumpException(e);
            return nullptr;
        }
    }

protected:
    VxSerializableJson() = default;

private:
    static std::string WriteRecord(const engine::Reflected& record, bool ignoreExceptions);
    /// Throws VxSerializationException when the text does not fill the record.
    static void ReadRecord(engine::Reflected& record, std::string_view json);
};

} // namespace VxPlugin
