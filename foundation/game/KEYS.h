#pragma once
// The product constants: service endpoints, the salt of the store's backup key, the
// score-signing key and the soundtrack bands' web pages. Main thread only.
//
// The configurable values come from the settings file "Settings/GameKeys" (see GameKeys.h),
// read on first use and kept for the run. Secrets are not committed: a local file
// "Settings/GameKeys.local.json" beside it (ignored by version control), in the same
// format, overrides any field it names. A missing settings file is a logged error and the
// built-in values (the shipped ones) answer. A field of the wrong form (a key that is not
// 24 characters, a salt that is not 32 hex digits, ...) is a logged error naming the field
// and keeps its built-in value. No key or secret value is ever logged.
//
// The texts returned by reference stay valid until ResetForTesting() or SetSettingsForTesting().

#include "foundation/game/GameKeys.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class KEYS final {
public:
    KEYS() = delete;

    static constexpr const char* RESOURCE_PATH = "Settings/GameKeys";
    /// Relative to the resources folder.
    static constexpr const char* LOCAL_OVERRIDE_PATH = "Settings/GameKeys.local.json";
    static constexpr std::size_t BAND_COUNT = 4;

    /// Fields of the score line.
    static constexpr std::int32_t FLASH_KEY = 0;
    static constexpr std::int32_t RESET_DB = 0;

    /// Salt of the store's backup key: 32 hex digits.
    static const std::string& VX_MD5_KEY();
    /// Score-signing key of the score line and e-mail update digests: 6 decimal digits.
    static const std::string& SERVER_HASH_KEY();

    /// Leaderboard requests and race-result submissions.
    static const std::string& SCORE_URL_LIVE();
    /// The settings screen's e-mail update.
    static const std::string& EMAIL_URL_LIVE();
    /// The development twins of the two endpoints above.
    static const std::string& SCORE_URL_DEV();
    static const std::string& EMAIL_URL_DEV();

    /// Band pages 1 to 4 on the Windows desktop and iPhone players.
    static const std::array<std::string, BAND_COUNT>& BAND_URLS_ITUNES();
    /// Band pages 1 to 4 on every other platform.
    static const std::array<std::string, BAND_COUNT>& BAND_URLS_SOCIAL();
    /// The page of band `bandIndex` (0..3) for the running platform; another index is a
    /// logged warning and gives band 0's page.
    static const std::string& GetBandURL(int bandIndex);

    /// Every configured value, the carried entries included (package id, store pages,
    /// socket server, version-check address, social network and micro-blogging ids).
    static const GameKeys& Settings();

    /// Uses these settings as they stand (no file, no override, no form checks) until the
    /// next reset (tests).
    static void SetSettingsForTesting(const GameKeys& settings);
    /// Forgets the loaded settings; the next access reads the files again (tests).
    static void ResetForTesting();
};
