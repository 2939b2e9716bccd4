/*
 * Holds one table of store links per store and looks links up by a game's enumerator value. Both
 * lookup functions read the Google Play table, whatever the device; only the panel link depends on
 * the device. The tables view string literals, which live as long as the process, so handing out
 * references or views to them needs no copy.
 */
#include "foundation/plugin/VxCONST.h"

#include "services/device/VxEtcetera.h"

#include "engine/core/Log.h"

// constinit: the lists are fixed at compile time, so no other static's initialisation can
// see them half made.
constinit const VxCONST::URLList VxCONST::m_arIOSURLs = {
    "https://apps.apple.com/app/drift-racer-nights/id1610000001",
    "https://apps.apple.com/app/rally-trails/id1610000002",
    "https://apps.apple.com/app/hill-climb-trucks/id1610000003",
    "https://apps.apple.com/app/kart-sprint/id1610000004",
    "https://apps.apple.com/app/stunt-bikes/id1610000005",
    "https://apps.apple.com/app/speedboat-rush/id1610000006",
    "https://apps.apple.com/app/air-race-cup/id1610000007",
    "https://apps.apple.com/app/parking-pro/id1610000008",
    "https://apps.apple.com/app/monster-wheels/id1610000009",
    "https://apps.apple.com/app/city-taxi/id1610000010",
    "https://apps.apple.com/app/snow-rally/id1610000011",
};

// Position is the key: KART_SPRINT is 3 and so takes the fourth entry. All the tables must keep
// the enumeration's order. An entry too many fails to compile, but one too few compiles and leaves
// an empty view at the end.
constinit const VxCONST::URLList VxCONST::m_arGooglePlayURLs = {
    "https://play.google.com/store/apps/details?id=com.tolmek.driftracernights",
    "https://play.google.com/store/apps/details?id=com.tolmek.rallytrails",
    "https://play.google.com/store/apps/details?id=com.tolmek.hillclimbtrucks",
    "https://play.google.com/store/apps/details?id=com.tolmek.kartsprint",
    "https://play.google.com/store/apps/details?id=com.tolmek.stuntbikes",
    "https://play.google.com/store/apps/details?id=com.tolmek.speedboatrush",
    "https://play.google.com/store/apps/details?id=com.tolmek.airracecup",
    "https://play.google.com/store/apps/details?id=com.tolmek.parkingpro",
    "https://play.google.com/store/apps/details?id=com.tolmek.monsterwheels",
    "https://play.google.com/store/apps/details?id=com.tolmek.citytaxi",
    "https://play.google.com/store/apps/details?id=com.tolmek.snowrally",
};

// The first game was never published on the Amazon Appstore.
constinit const VxCONST::URLList VxCONST::m_arAmazonURLs = {
    "",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.rallytrails",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.hillclimbtrucks",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.kartsprint",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.stuntbikes",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.speedboatrush",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.airracecup",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.parkingpro",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.monsterwheels",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.citytaxi",
    "https://www.amazon.com/gp/mas/dl/android?p=com.tolmek.snowrally",
};

// GetPromoURL reads the same table directly instead of through this function, so switching to
// another store means changing both.
const VxCONST::URLList& VxCONST::GetCurrentPromoURLArray() { return m_arGooglePlayURLs; }

std::string VxCONST::GetPromoURL(eVxGame game) {
    const auto index = static_cast<int>(game);
    // Compared as int so that a negative value is caught before the cast to size_t would turn it
    // into a huge index. UNKNOWN is 11 and fails 11 < 11, while SNOW_RALLY at 10 is the last to
    // pass.
    if (index < 0 || index >= static_cast<int>(kGameCount)) {
        engine::Log::Warning("VxCONST.GetPromoURL: game " + std::to_string(index) +
                             " has no store link; returning an empty link.");
        return {};
    }
    return std::string(m_arGooglePlayURLs[static_cast<std::size_t>(index)]);
}

// The device is asked on every call and nothing is cached here.
std::string VxCONST::VxPanelURL() {
    return std::string(VxPlugin::VxEtcetera::IsGoogleTV() ? c_googleTVSearchURL : c_developerPageURL);
}
