#pragma once
// Cross-promotion links: the store pages of the makers' other games on each store, and the
// makers' own page in the store. Fixed for the life of the process.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class VxCONST {
public:
    VxCONST() = delete;

    /// The makers' other games; the index of each game's link in every list below.
    enum class eVxGame {
        DRIFT_RACER_NIGHTS = 0,
        RALLY_TRAILS = 1,
        HILL_CLIMB_TRUCKS = 2,
        KART_SPRINT = 3,
        STUNT_BIKES = 4,
        SPEEDBOAT_RUSH = 5,
        AIR_RACE_CUP = 6,
        PARKING_PRO = 7,
        MONSTER_WHEELS = 8,
        CITY_TAXI = 9,
        SNOW_RALLY = 10,
        /// No game; has no link.
        UNKNOWN = 11,
    };
    static constexpr std::size_t kGameCount = 11;
    using URLList = std::array<std::string_view, kGameCount>;

    /// App Store links, by eVxGame.
    static const URLList m_arIOSURLs;
    /// Google Play links, by eVxGame.
    static const URLList m_arGooglePlayURLs;
    /// Amazon Appstore links, by eVxGame; the first game has none (empty text).
    static const URLList m_arAmazonURLs;

    /// The links of this build's store (Google Play).
    static const URLList& GetCurrentPromoURLArray();
    /// The Google Play link of `game`; UNKNOWN and values outside the enumeration give the
    /// empty text with a logged warning.
    static std::string GetPromoURL(eVxGame game);

    /// The makers' page in the store: a store search for their games on a Google TV device,
    /// their developer page on any other device.
    static std::string VxPanelURL();
    /// The two addresses VxPanelURL chooses from.
    static constexpr std::string_view c_googleTVSearchURL = "https://play.google.com/store/search?q=pub%3ATolmek&c=apps";
    static constexpr std::string_view c_developerPageURL = "https://play.google.com/store/apps/developer?id=Tolmek";
};
