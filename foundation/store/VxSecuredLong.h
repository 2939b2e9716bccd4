#pragma once
// A signed 64-bit value kept in masked form, so that the plain number never sits in memory:
// each instance masks its value with a key of its own, drawn at random (1 .. 2^31 - 1) the
// first time a value is stored. Its XML form is the element text "<key>,<masked value>",
// both in decimal; VxXMLSerialization writes a member of this type that way.

#include "foundation/serialization/VxXMLSerialization.h"

#include "engine/core/Reflection.h"

#include <pugixml.hpp>

#include <cstdint>

namespace VxGameplay::Support {

class VxSecuredLong : public engine::Reflected {
    ENGINE_CLASS(VxSecuredLong, engine::Reflected)
public:
    static void Describe(engine::ClassBuilder<VxSecuredLong>& c) { VxXMLSerialization::CustomForm(c); }

    /// No key yet; reads 0.
    VxSecuredLong() = default;
    /// Keeps aKey, or draws a key when it is 0, and stores aValue masked with it.
    VxSecuredLong(std::int64_t aValue, std::int64_t aKey);

    /// The unmasked value.
    std::int64_t Data() const;
    /// Draws a key first when the instance has none, then stores the value masked.
    void SetData(std::int64_t aValue);
    operator std::int64_t() const { return Data(); }

    /// A new instance with a key of its own holding the sum (wrapping on overflow).
    friend VxSecuredLong operator+(const VxSecuredLong& a, const VxSecuredLong& b);

    /// The masking key; 0 before a value was stored.
    std::int64_t Key() const { return _key; }
    /// The value as stored, masked.
    std::int64_t MaskedData() const { return _data; }

    /// Sets the element's text to the key, a comma and the masked value, in decimal.
    void WriteXml(pugi::xml_node aElement) const;
    /// Takes key and masked value from the element's text; throws
    /// VxPlugin::VxSerializationException (changing nothing) unless the text is two 64-bit
    /// decimals separated by a comma.
    void ReadXml(pugi::xml_node aElement);
    /// There is no schema.
    const pugi::xml_document* GetSchema() const { return nullptr; }

private:
    std::int64_t _data = 0;
    std::int64_t _key = 0;
};

} // namespace VxGameplay::Support
