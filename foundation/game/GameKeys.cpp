/*
 * Registers the fields of the key record with the engine's reflection, pairing a text name with a
 * member pointer so that code knowing only the name can reach the value. It holds no values
 * itself; the defaults come from the member initialisers in the class.
 */
#include "foundation/game/GameKeys.h"

void GameKeys::Describe(engine::ClassBuilder<GameKeys>& c) {
    // The text is separate from the member pointer, so renaming a member does not change it; keep
    // the two equal.
    c.Field("COMMON_KEY", &GameKeys::COMMON_KEY);
    c.Field("COMMON_IV", &GameKeys::COMMON_IV);
    c.Field("VX_MD5_KEY", &GameKeys::VX_MD5_KEY);
    c.Field("SERVER_HASH_KEY", &GameKeys::SERVER_HASH_KEY);
    c.Field("CASH_SECRET_KEY", &GameKeys::CASH_SECRET_KEY);
    c.Field("UNLOCK_SECRET_KEY", &GameKeys::UNLOCK_SECRET_KEY);
    c.Field("SCORE_SERVER_HOST", &GameKeys::SCORE_SERVER_HOST);
    c.Field("BAND_SITE_HOST", &GameKeys::BAND_SITE_HOST);
    c.Field("PACKAGE_ID", &GameKeys::PACKAGE_ID);
    c.Field("STORE_URL_ITUNES", &GameKeys::STORE_URL_ITUNES);
    c.Field("STORE_URL_MAC", &GameKeys::STORE_URL_MAC);
    c.Field("STORE_URL_GOOGLE_PLAY", &GameKeys::STORE_URL_GOOGLE_PLAY);
    c.Field("STORE_URL_AMAZON", &GameKeys::STORE_URL_AMAZON);
    c.Field("STORE_URL_WINDOWS", &GameKeys::STORE_URL_WINDOWS);
    c.Field("SFS_EXTENSION_NAME", &GameKeys::SFS_EXTENSION_NAME);
    c.Field("SFS_EXTENSION_CLASS", &GameKeys::SFS_EXTENSION_CLASS);
    c.Field("SFS_ZONE", &GameKeys::SFS_ZONE);
    c.Field("SFS_SERVER_ADDRESS", &GameKeys::SFS_SERVER_ADDRESS);
    // The one number among these fields; the others are strings.
    c.Field("SFS_SERVER_PORT", &GameKeys::SFS_SERVER_PORT);
    c.Field("VERSION_CHECK_URL", &GameKeys::VERSION_CHECK_URL);
    c.Field("FACEBOOK_APP_ID", &GameKeys::FACEBOOK_APP_ID);
    c.Field("FACEBOOK_APP_SECRET", &GameKeys::FACEBOOK_APP_SECRET);
    c.Field("TWITTER_CONSUMER_KEY", &GameKeys::TWITTER_CONSUMER_KEY);
    c.Field("TWITTER_CONSUMER_SECRET", &GameKeys::TWITTER_CONSUMER_SECRET);
}
