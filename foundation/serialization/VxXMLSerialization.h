#pragma once
// XML form of registered records (any engine::Reflected), built on the class registry's
// field tables:
//
//   <?xml version="1.0" encoding="utf-16"?>
//   <VxCloudSave xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
//     <GUIDHistory>
//       <guid>3f2504e0-4f89-41d3-9a0c-0305e82c3301</guid>
//     </GUIDHistory>
//     <PlayerName>PLAYER</PlayerName>
//     <SomeDate>2024-05-01 18:30:00</SomeDate>
//   </VxCloudSave>
//
// The root is named after the record's class without namespace. Each class of the record,
// bases first, contributes one element per registered field, then one per property
// (registered with Property below), named after the member, in registration order;
// indentation is two blanks a level, lines end in "\n", no line break after the root. The
// declaration names UTF-16, as the game's saves always have; the text itself is UTF-8 and
// the reader ignores the declared encoding.
//
// Values: integers and enumerations in decimal; floats in their shortest round-trip form
// ("0.1", "1E+20", "INF", "-INF", "NaN"); booleans "true" / "false" ("1" / "0" are read
// too); texts as escaped content, an empty text as an empty element; Vector2/3/4 and
// Quaternion as <x>, <y>, <z>, <w> children, Color and Color32 as <r>, <g>, <b>, <a>, Rect as
// <x>, <y>, <width>, <height>; nested records as elements of their members; lists as one
// element per item, named after the item type ("int", "long", "float", "double", "boolean",
// "string", "Vector3", a record's class name, "ArrayOf..." for a nested list) unless the
// list was registered with ListField; object references as their resource path, a null
// reference left out.
//
// Reading: members missing from the text keep the values the constructor gave them, unknown
// elements are ignored, a later duplicate wins, a list is replaced by the items in the text.
// Like every XML reader, a text holding only white space reads back as "", and a carriage
// return as a line feed. A text holding a control character that the writer refuses (raw or
// as a character reference such as "&#x10;") is an error, as in writing.
//
// Errors are thrown as VxPlugin::VxSerializationException, never logged here (that is
// VxPlugin::VxSerializable's job): "There is an error in XML document (line, column)." or
// "There was an error generating the XML document.", with the cause as its inner exception.

#include "engine/core/Reflection.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace VxGameplay::Support {

namespace detail {

/// A property kept by accessor functions instead of a field of its own.
struct XmlAccessor {
    const engine::FieldType* type = nullptr;
    /// Calls `use` with the address of the current value.
    std::function<void(const engine::Reflected&, const std::function<void(const void*)>&)> get;
    /// Calls `fill` with the address of a copy of the current value, then stores the copy;
    /// nothing is stored when `fill` throws.
    std::function<void(engine::Reflected&, const std::function<void(void*)>&)> set;
};

/// A class that writes and reads its own element content.
struct XmlCustomForm {
    std::function<void(const engine::Reflected&, pugi::xml_node)> write;
    std::function<void(engine::Reflected&, pugi::xml_node)> read;
};

} // namespace detail

class VxXMLSerialization {
public:
    VxXMLSerialization() = delete;

    /// The record as XML text for its run-time class. Throws when a text member holds a
    /// control character that XML cannot carry (all below U+0020 but tab, LF and CR).
    static std::string ToXML(const engine::Reflected& aObject);

    /// A new T read from the text. Throws when the text is not well-formed XML, its root is
    /// not named after T, or a value does not fit its member (a text member holding a
    /// control character ToXML refuses included).
    template <class T>
    static std::unique_ptr<T> FromXML(std::string_view aXMLString) {
        static_assert(std::is_base_of_v<engine::Reflected, T>, "FromXML reads registered records");
        auto record = std::make_unique<T>();
        ReadInto(*record, aXMLString);
        return record;
    }

    // ---- Registration: call these from a record's Describe ----

    /// Registers `member` as a field (so the field table and the JSON form hold it) that the
    /// XML form writes as a property, after the class's other fields.
    template <class T, class C, class M>
    static void Property(engine::ClassBuilder<T>& c, std::string name, M C::*member) {
        c.Field(name, member);
        MarkProperty(c.Info(), std::move(name));
    }

    /// Registers an XML-only property read through `getter` (const, returning a value of a
    /// field type) and written through `setter` (taking that value); the field table and the
    /// JSON form do not hold it.
    template <class T, class Getter, class Setter>
    static void Property(engine::ClassBuilder<T>& c, std::string name, Getter getter, Setter setter) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        detail::XmlAccessor accessor;
        accessor.type = &engine::FieldTypeOf<M>();
        accessor.get = [getter](const engine::Reflected& self, const std::function<void(const void*)>& use) {
            const M value = std::invoke(getter, static_cast<const T&>(self));
            use(&value);
        };
        accessor.set = [getter, setter](engine::Reflected& self, const std::function<void(void*)>& fill) {
            T& record = static_cast<T&>(self);
            M value = std::invoke(getter, std::as_const(record));
            fill(&value);
            std::invoke(setter, record, value);
        };
        AddAccessor(c.Info(), std::move(name), std::move(accessor));
    }

    /// Registers a list field whose XML items are named `itemName` ("guid").
    template <class T, class C, class E>
    static void ListField(engine::ClassBuilder<T>& c, std::string name, std::vector<E> C::*member,
                          std::string itemName) {
        c.Field(name, member);
        SetItemName(c.Info(), std::move(name), std::move(itemName));
    }

    /// The class writes and reads its element content itself, through
    /// `void WriteXml(pugi::xml_node) const` and `void ReadXml(pugi::xml_node)` (which throws
    /// on content it cannot read). Applies to derived classes too.
    template <class T>
    static void CustomForm(engine::ClassBuilder<T>& c) {
        detail::XmlCustomForm form;
        form.write = [](const engine::Reflected& self, pugi::xml_node element) {
            static_cast<const T&>(self).WriteXml(element);
        };
        form.read = [](engine::Reflected& self, pugi::xml_node element) { static_cast<T&>(self).ReadXml(element); };
        SetCustomForm(c.Info(), std::move(form));
    }

private:
    static void ReadInto(engine::Reflected& aRecord, std::string_view aXMLString);

    static void MarkProperty(const engine::ClassInfo& owner, std::string name);
    static void AddAccessor(const engine::ClassInfo& owner, std::string name, detail::XmlAccessor accessor);
    static void SetItemName(const engine::ClassInfo& owner, std::string member, std::string itemName);
    static void SetCustomForm(const engine::ClassInfo& owner, detail::XmlCustomForm form);
};

} // namespace VxGameplay::Support
