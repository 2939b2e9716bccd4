#pragma once
// The product's keys and service addresses as shipped with the game: the record of the
// settings file "Settings/GameKeys" (Resources/Settings/GameKeys.json), read by KEYS.
// The construction defaults are the shipped values, so a game without the file still
// talks to the same servers and still opens the same backups.
//
// Secrets (the social network's app secret, the micro-blogging consumer key and secret) are
// empty here and in the shipped file; a local file beside it supplies them (see KEYS.h).

#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>

class GameKeys : public engine::Reflected {
    ENGINE_CLASS(GameKeys, engine::Reflected)
public:
    // ---- Request cipher (must match the score server) ----
    /// Triple-DES key of the score-server requests: 24 ASCII characters.
    std::string COMMON_KEY = "Bn93Lt7fKe2RvZx81qmPcoYw";
    /// Triple-DES initialisation vector of those requests: 8 ASCII characters.
    std::string COMMON_IV = "Kx7mR2qd";

    // ---- Digests ----
    /// Salt of the store's backup key: 32 hex digits. Changing it orphans every backup.
    std::string VX_MD5_KEY = "b7c1094ea53f28d6e0b4c9a7f1536d82";
    /// Score-signing key mixed into the score line's digest: 6 decimal digits. It must be
    /// the score server's own value; the shipped "000000" is a stand-in until it is known.
    std::string SERVER_HASH_KEY = "000000";

    // ---- Integrity guards of saved values (any text of these lengths; changing one makes
    // every stored guard read as tampered) ----
    /// Secret mixed into the cash guard digest: 20 characters.
    std::string CASH_SECRET_KEY = "Qz7rTm2xWc9vLp4nKd8s";
    /// Secret of the unlock guard digest: 22 characters.
    std::string UNLOCK_SECRET_KEY = "Hb3yNf6jRg1kVt8uMw5qZe";

    // ---- Hosts (scheme and host, no trailing "/"; the paths are fixed in KEYS) ----
    std::string SCORE_SERVER_HOST = "https://drift-scores.localhost";
    std::string BAND_SITE_HOST = "https://drift-bands.localhost";

    // ---- Carried entries (no other part of the game reads them) ----
    std::string PACKAGE_ID = "org.driftracer.game";
    /// Store pages: the phone app store, the desktop app store, the Android store, the
    /// second Android store and the Windows store.
    std::string STORE_URL_ITUNES = "https://apps.apple.com/app/id0000000000";
    std::string STORE_URL_MAC = "https://apps.apple.com/app/id0000000000?mt=12";
    std::string STORE_URL_GOOGLE_PLAY = "https://play.google.com/store/apps/details?id=org.driftracer.game";
    std::string STORE_URL_AMAZON = "https://www.amazon.com/gp/mas/dl/android?p=org.driftracer.game";
    std::string STORE_URL_WINDOWS = "https://apps.microsoft.com/detail/0000000000";
    /// Socket game server: extension, zone, address and port (the multiplayer service keeps
    /// its own copies of the last three).
    std::string SFS_EXTENSION_NAME = "DriftExtension";
    std::string SFS_EXTENSION_CLASS = "org.driftracer.multiplayer.DriftExtension";
    std::string SFS_ZONE = "Vuvidevovuzo";
    std::string SFS_SERVER_ADDRESS = "drift-multiplayer.localhost";
    std::int32_t SFS_SERVER_PORT = 9933;
    std::string VERSION_CHECK_URL = "https://drift-scores.localhost/tolmekstudio/version_check_univ/qvbr_versions.xml";
    /// The social network's application id and secret (the secret from the local file only).
    std::string FACEBOOK_APP_ID;
    std::string FACEBOOK_APP_SECRET;
    /// The micro-blogging service's consumer key and secret (from the local file only).
    std::string TWITTER_CONSUMER_KEY;
    std::string TWITTER_CONSUMER_SECRET;

    static void Describe(engine::ClassBuilder<GameKeys>& c);
};
