/*
 * Reads and writes the score records through keys built from a prefix, a track name and a suffix.
 * The per-track methods first ask a key builder for the entry; an empty result means that a
 * warning was logged and the caller falls back to its default or writes nothing. The career total
 * and the event count have fixed keys and skip that check.
 */
#include "vehicle/SCORE.h"

#include "foundation/PlayerPrefsExt.h"

#include "engine/core/Log.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kCareerTotal = "careertotal";
constexpr const char* kEventWon = "eventwon";
constexpr const char* kMedal = "medal";
constexpr const char* kUpgradeUnlock = "upgrade_unlock";

// Logs the rejected arguments as numbers, since they may have no name, and returns an empty
// optional so that a key builder can return the call directly.
std::optional<std::string> NoEntry(std::string_view operation, eTrack track, std::optional<eMedal> medal) {
    std::string arguments = "track " + std::to_string(static_cast<int>(track));
    if (medal) arguments += ", medal " + std::to_string(static_cast<int>(*medal));
    engine::Log::Warning("SCORE." + std::string(operation) + ": no such record (" + arguments + ").");
    return std::nullopt;
}

// Relies on the medals being declared in rising order from none to gold.
bool IsStoredMedal(eMedal medal) { return medal >= eMedal::none && medal <= eMedal::gold; }

std::optional<std::string> MedalKey(std::string_view operation, eTrack track) {
    const std::string_view trackName = TrackTypeName(track);
    if (trackName.empty()) return NoEntry(operation, track, std::nullopt);
    return std::string(SCORE::KEY) + std::string(trackName) + kMedal;
}

std::optional<std::string> UpgradeUnlockKey(std::string_view operation, eTrack track, eMedal medal) {
    const std::string_view trackName = TrackTypeName(track);
    if (trackName.empty() || !IsStoredMedal(medal)) return NoEntry(operation, track, medal);
    return std::string(SCORE::KEY) + std::string(trackName) + kUpgradeUnlock + std::string(MedalName(medal));
}

} // namespace

std::int64_t SCORE::CareerTotal() { return PlayerPrefsExt::GetLong(std::string(KEY) + kCareerTotal, 0); }

void SCORE::SetCareerTotal(std::int64_t value) { PlayerPrefsExt::SetLong(std::string(KEY) + kCareerTotal, value); }

int SCORE::EventWon() { return PlayerPrefsExt::GetInt(std::string(KEY) + kEventWon, 0); }

void SCORE::SetEventWon(int value) { PlayerPrefsExt::SetInt(std::string(KEY) + kEventWon, value); }

eMedal SCORE::GetMedalByTrack(eTrack track) {
    const std::optional<std::string> key = MedalKey("GetMedalByTrack", track);
    if (!key) return eMedal::none;
    const int stored = PlayerPrefsExt::GetInt(*key, 0);
    const auto medal = static_cast<eMedal>(stored);
    // The stored number is checked after the cast because the store may hold any int; a bad one is
    // reported but left in the store.
    if (IsStoredMedal(medal)) return medal;
    engine::Log::Warning("SCORE.GetMedalByTrack: stored medal " + std::to_string(stored) + " of " +
                         std::string(TrackTypeName(track)) + " is no medal; using none.");
    return eMedal::none;
}

void SCORE::SetMedalByTrack(eTrack track, eMedal medal) {
    const std::optional<std::string> key = MedalKey("SetMedalByTrack", track);
    if (!key) return;
    // MedalKey checks only the track, so the medal needs its own check before it is written.
    if (!IsStoredMedal(medal)) {
        NoEntry("SetMedalByTrack", track, medal);
        return;
    }
    // A stored number that is no medal reads as none here, so a real medal replaces it. Passing
    // none never writes, because nothing ranks below it.
    if (medal > GetMedalByTrack(track)) PlayerPrefsExt::SetInt(*key, static_cast<int>(medal));
}

int SCORE::GetUpgradeUnlockByTrack(eTrack track, eMedal medal) {
    const std::optional<std::string> key = UpgradeUnlockKey("GetUpgradeUnlockByTrack", track, medal);
    return key ? PlayerPrefsExt::GetInt(*key, 0) : 0;
}

void SCORE::SetUpgradeUnlockByTrack(eTrack track, eMedal medal) {
    const std::optional<std::string> key = UpgradeUnlockKey("SetUpgradeUnlockByTrack", track, medal);
    if (key) PlayerPrefsExt::SetInt(*key, 1);
}
