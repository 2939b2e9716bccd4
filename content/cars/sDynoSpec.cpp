/*
 * Builds the localised lines of a car's data sheet. Each property passes its own key format and
 * the record's id to Lookup, which makes the key and asks Language for the text; nothing is kept
 * between reads.
 */
#include "content/cars/sDynoSpec.h"

#include "foundation/text/Language.h"

#include <string_view>

namespace {

// Replaces the first "{0}" with the id: for "car{0}_name" and 12 the placeholder is found at 3 and
// its three characters become "12", giving "car12_name". A format without it is looked up
// unchanged.
std::string Lookup(std::string_view format, int carID) {
    std::string key(format);
    constexpr std::string_view kPlaceholder = "{0}";
    if (const std::size_t at = key.find(kPlaceholder); at != std::string::npos)
        key.replace(at, kPlaceholder.size(), std::to_string(carID));
    return Language::Get(key);
}

} // namespace

std::string sDynoSpec::Name() const { return Lookup(DYNOSPEC_NAME, m_carID); }
std::string sDynoSpec::BodyStyle() const { return Lookup(DYNOSPEC_BODY_STYLE, m_carID); }
std::string sDynoSpec::Layout() const { return Lookup(DYNOSPEC_LAYOUT, m_carID); }
std::string sDynoSpec::Engine() const { return Lookup(DYNOSPEC_ENGINE, m_carID); }
std::string sDynoSpec::Transmission() const { return Lookup(DYNOSPEC_TRANSMISSION, m_carID); }
std::string sDynoSpec::WheelBase() const { return Lookup(DYNOSPEC_WHEEL_BASE, m_carID); }
std::string sDynoSpec::Length() const { return Lookup(DYNOSPEC_LENGTH, m_carID); }
std::string sDynoSpec::Width() const { return Lookup(DYNOSPEC_WIDTH, m_carID); }
std::string sDynoSpec::Heigth() const { return Lookup(DYNOSPEC_HEIGHT, m_carID); }
std::string sDynoSpec::CurbWeight() const { return Lookup(DYNOSPEC_CURB_WEIGTH, m_carID); }
std::string sDynoSpec::EngineSpec() const { return Lookup(DYNOSPEC_ENGINE_SPEC, m_carID); }
