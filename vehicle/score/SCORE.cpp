/*
 * Turns the results of the last race into lasting records and into the request line for the score
 * server. The getters, setters and tables build a text key and go straight to PlayerPrefsExt, with
 * nothing cached between calls. SaveLocalScore, IsValidScore and FormatScore also read
 * SESSION::RECORD and SESSION::STAT, so the race must be compiled there first. A key helper that
 * cannot name an entry logs a warning and returns nothing, and its caller then falls back to a
 * default or skips the write.
 */
#include "vehicle/score/SCORE.h"

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/game/GameManager.h"
#include "foundation/game/KEYS.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerProfile.h"
#include "foundation/store/VxSystemInfo.h"
#include "services/device/VxTime.h"
#include "vehicle/score/RecordListSorter.h"
#include "vehicle/score/SESSION.h"
#include "vehicle/score/ScoreMath.h"
#include "vehicle/score/eScoreKey.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/text/DateFormat.h"
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using engine::Mathf;

// These texts are parts of stored keys, so changing one leaves the rows already saved under the
// old key unread. The time of row 2 of track 3 is found under "LOCAL_SCORE_TRACK_" + "3" + "_" +
// "2" + "TIME".
constexpr const char* kTrackTable = "LOCAL_SCORE_TRACK_";
constexpr const char* kComboTable = "LOCAL_SCORE_COMBO";
constexpr const char* kCareerTable = "LOCAL_SCORE_CAREER";
constexpr const char* kNameField = "NAME";
constexpr const char* kCarField = "CARMODEL";
constexpr const char* kScoreField = "SCORE";
constexpr const char* kTimeField = "TIME";
constexpr const char* kDateField = "DATE";
// Used only when reading a row whose field is absent; WriteRow stores whatever text the record
// holds.
constexpr const char* kEmptyText = "EMPTY";
constexpr const char* kEmptyDate = "00/00/00";
constexpr std::string_view kTableDatePattern = "yy/MM/dd";
constexpr std::string_view kLineDatePattern = "MM/dd/yyyy";
constexpr const char* kPlatform = "phone";

// ---- Keys ----

std::string Key(std::string_view middle, eScoreKey kind) {
    // Plain joining in a fixed order. An empty middle gives the device-wide entry, as in "SCORE_"
    // + "" + "careertotal".
    return std::string(SCORE::KEY) + std::string(middle) + std::string(ScoreKeyName(kind));
}

// The result is always empty, so a key helper can warn and give up in one return statement.
// SetMedalByTrack calls it for the warning alone. With a medal the text ends in, for example,
// "(track 3, medal 7)".
std::optional<std::string> NoEntry(std::string_view operation, eTrack track, std::optional<eMedal> medal) {
    std::string arguments = "track " + std::to_string(static_cast<int>(track));
    if (medal) arguments += ", medal " + std::to_string(static_cast<int>(*medal));
    engine::Log::Warning("SCORE." + std::string(operation) + ": no such record (" + arguments + ").");
    return std::nullopt;
}

// Relies on none being the lowest and gold the highest enumerator. The better-medal test in
// SetMedalByTrack depends on the same order.
bool IsStoredMedal(eMedal medal) { return medal >= eMedal::none && medal <= eMedal::gold; }

// The key of a per-track record (medal, highscore).
std::optional<std::string> TrackKey(std::string_view operation, eTrack track, eScoreKey kind) {
    // An empty name means that the track has no records. Without this check such tracks would all
    // share one key made of the prefix and the kind.
    const std::string_view trackName = TrackTypeName(track);
    if (trackName.empty()) return NoEntry(operation, track, std::nullopt);
    return Key(trackName, kind);
}

// Both parts must be valid before a key is built. The medal none passes the check, so it has a
// flag of its own.
std::optional<std::string> UpgradeUnlockKey(std::string_view operation, eTrack track, eMedal medal) {
    const std::string_view trackName = TrackTypeName(track);
    if (trackName.empty() || !IsStoredMedal(medal)) return NoEntry(operation, track, medal);
    return Key(trackName, eScoreKey::upgrade_unlock) + std::string(MedalName(medal));
}

// ---- What a row or a line is made of ----

std::string CurrentPlayerName() {
    // The pointer is only borrowed from GameManager for this call; the name is handed back as a
    // separate string.
    if (const PlayerProfile* profile = GameManager::Instance().m_PlayerProfile.get()) return profile->Name();
    // Before start-up made the profile: the name lives in the store all the same.
    return PlayerProfile().Name();
}

std::string CurrentCarName() { return CAR_SPECS::GetCarNameByIndex(CAR_SPECS::GetCurrentCar()); }

// "#" separates the fields of the score line, so no field may hold one.
std::string WithoutHash(std::string_view text) {
    // Works on a copy, so the caller's text keeps its "#". A name "A#1" goes out as "A1"; left as
    // it was, it would split into two fields and shift every later field by one.
    std::string out(text);
    std::erase(out, '#');
    return out;
}

std::chrono::year_month_day Today(std::string_view operation) {
    using namespace std::chrono;
    // A failing clock must not cost the player the save or the request, so the exception ends here
    // and a fixed date stands in. In a table row that date reads 01, 01, 01 between the culture's
    // separators.
    try {
        // floor rounds down to the start of the day, also for times before 1970, where a plain
        // cast would round towards zero and give the next day.
        return year_month_day{floor<days>(VxPlugin::VxTime::DeviceNow())};
    } catch (const std::exception& e) {
        engine::Log::Warning("SCORE." + std::string(operation) + ": the device clock gave no date (" + e.what() +
                             "); using 01/01/0001.");
        return year{1} / January / 1;
    }
}

// Adds in 64 bits and then limits the sum to the int range, because the entry is an int. A stored
// 2147483600 plus 100 seconds stays at 2147483647 instead of wrapping to a negative number.
int AddSeconds(int stored, float seconds) {
    const std::int64_t sum = AddClamped(stored, SESSION::WholeSeconds(seconds));
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ---- Tables ----

std::string RowPrefix(const std::string& table, int row) { return table + "_" + std::to_string(row); }

// One stored field of the five is enough, so a partly stored row still counts and ReadRow fills
// its gaps with defaults.
bool IsRowStored(const std::string& table, int row) {
    const std::string prefix = RowPrefix(table, row);
    for (const char* field : {kNameField, kCarField, kScoreField, kTimeField, kDateField})
        if (PlayerPrefsExt::HasKey(prefix + field)) return true;
    return false;
}

// The table's row count. A negative count (an edited store) counts the rows stored from row 0
// on, so an append never lands on a stored row.
int RowCount(const std::string& table, std::string_view operation) {
    const int count = PlayerPrefsExt::GetInt(table, 0);
    if (count >= 0) return count;
    // Counting ends at the first gap: with rows 0, 1, 2 and 4 stored the result is 3. The next
    // append then writes row 3 and stores 4, which replaces the negative count.
    int stored = 0;
    while (IsRowStored(table, stored)) ++stored;
    engine::Log::Warning("SCORE." + std::string(operation) + ": row count " + std::to_string(count) + " of " + table +
                         " is below 0; using the " + std::to_string(stored) + " stored rows.");
    return stored;
}

// Writes all five fields each time, so a row that is overwritten, such as the career row, keeps
// nothing of its former contents. The row count is left to the caller.
void WriteRow(const std::string& table, int row, const RecordTemplate& record) {
    const std::string prefix = RowPrefix(table, row);
    PlayerPrefsExt::SetString(prefix + kNameField, record.name);
    PlayerPrefsExt::SetString(prefix + kCarField, record.car_model);
    PlayerPrefsExt::SetLong(prefix + kScoreField, record.score);
    PlayerPrefsExt::SetInt(prefix + kTimeField, record.time);
    PlayerPrefsExt::SetString(prefix + kDateField, record.date);
}

// Appends the row and returns its number; none when the count cannot grow.
std::optional<int> AppendRow(const std::string& table, const RecordTemplate& record) {
    // Rows are numbered from 0, so the count is also the number of the next free row: a count of 4
    // means row 4 is written and 5 is stored.
    const int row = RowCount(table, "SaveLocalScore");
    // Must come before row + 1, which would overflow a signed int at this value.
    if (row == std::numeric_limits<int>::max()) {
        engine::Log::Warning("SCORE.SaveLocalScore: " + table + " holds " + std::to_string(row) +
                             " rows, the most a count can hold; the row is not saved.");
        return std::nullopt;
    }
    // The row goes in before the count grows, so the count does not cover a row that is yet to be
    // written.
    WriteRow(table, row, record);
    PlayerPrefsExt::SetInt(table, row + 1);
    return row;
}

// Does not check that the row exists. A row with nothing stored comes back as "EMPTY" texts, zeros
// and "00/00/00", which GetLocalTrackCareer relies on before the first save.
RecordTemplate ReadRow(const std::string& table, int row) {
    const std::string prefix = RowPrefix(table, row);
    RecordTemplate record;
    record.name = PlayerPrefsExt::GetString(prefix + kNameField, kEmptyText);
    record.car_model = PlayerPrefsExt::GetString(prefix + kCarField, kEmptyText);
    record.score = PlayerPrefsExt::GetLong(prefix + kScoreField, 0);
    record.time = PlayerPrefsExt::GetInt(prefix + kTimeField, 0);
    record.date = PlayerPrefsExt::GetString(prefix + kDateField, kEmptyDate);
    return record;
}

// Every row of the table, highest score first. A count beyond the stored rows (an edited
// store) stops at the first row of which nothing is stored.
std::vector<RecordTemplate> ReadTable(const std::string& table, std::string_view operation) {
    const int count = RowCount(table, operation);
    std::vector<RecordTemplate> rows;
    for (int row = 0; row < count; ++row) {
        // Without this stop a huge edited count would fill the list with that many default rows.
        // With a count of 10 and rows 0 to 3 stored, four rows are returned.
        if (!IsRowStored(table, row)) {
            engine::Log::Warning("SCORE." + std::string(operation) + ": " + table + " counts " + std::to_string(count) +
                                 " rows but row " + std::to_string(row) + " is not stored; reading " +
                                 std::to_string(row) + " rows.");
            break;
        }
        rows.push_back(ReadRow(table, row));
    }
    // The stable sort leaves equal scores in the order of their row numbers, so the earlier result
    // stays ahead.
    std::stable_sort(rows.begin(), rows.end(), RecordListSorter{});
    return rows;
}

// The index becomes part of the key, so it is checked against the number of tracks first. With 12
// tracks, index 11 is the last one accepted. The caller's `instead` text completes the warning
// with what happens now.
std::optional<std::string> TrackTable(std::string_view operation, int trackIndex, std::string_view instead) {
    const int tracks = TRACKS::GetNbTracks();
    if (trackIndex >= 0 && trackIndex < tracks) return kTrackTable + std::to_string(trackIndex);
    engine::Log::Warning("SCORE." + std::string(operation) + ": track " + std::to_string(trackIndex) +
                         " is out of range 0.." + std::to_string(tracks - 1) + "; " + std::string(instead) + ".");
    return std::nullopt;
}

} // namespace

// ---- Records ----

std::int64_t SCORE::CareerTotal() { return PlayerPrefsExt::GetLong(Key("", eScoreKey::careertotal), 0); }

// Replaces the total without comparing or adding. SESSION::CompileRecordsFromStats reads the old
// total and adds the race to it before calling this.
void SCORE::SetCareerTotal(std::int64_t value) { PlayerPrefsExt::SetLong(Key("", eScoreKey::careertotal), value); }

int SCORE::EventWon() { return PlayerPrefsExt::GetInt(Key("", eScoreKey::eventwon), 0); }

// Overwrites the count, so a caller that wants one more win must read EventWon first and pass the
// sum.
void SCORE::SetEventWon(int value) { PlayerPrefsExt::SetInt(Key("", eScoreKey::eventwon), value); }

// The key contains the current name, so switching to a name that has no entry yet starts again
// from 0.
std::int64_t SCORE::PlayerIndCareerTotal() {
    return PlayerPrefsExt::GetLong(Key(CurrentPlayerName(), eScoreKey::careertotal), 0);
}

void SCORE::SetPlayerIndCareerTotal(std::int64_t value) {
    PlayerPrefsExt::SetLong(Key(CurrentPlayerName(), eScoreKey::careertotal), value);
}

int SCORE::PlayerIndCareerTime() { return PlayerPrefsExt::GetInt(Key(CurrentPlayerName(), eScoreKey::careertime), 0); }

void SCORE::SetPlayerIndCareerTime(int seconds) {
    PlayerPrefsExt::SetInt(Key(CurrentPlayerName(), eScoreKey::careertime), seconds);
}

eMedal SCORE::GetMedalByTrack(eTrack track) {
    const std::optional<std::string> key = TrackKey("GetMedalByTrack", track, eScoreKey::medal);
    if (!key) return eMedal::none;
    // The number comes from the store and may be anything, so it is range-checked after the cast
    // and before it is used as a medal.
    const int stored = PlayerPrefsExt::GetInt(*key, 0);
    const auto medal = static_cast<eMedal>(stored);
    if (IsStoredMedal(medal)) return medal;
    engine::Log::Warning("SCORE.GetMedalByTrack: stored medal " + std::to_string(stored) + " of " +
                         std::string(TrackTypeName(track)) + " is no medal; using none.");
    return eMedal::none;
}

void SCORE::SetMedalByTrack(eTrack track, eMedal medal) {
    const std::optional<std::string> key = TrackKey("SetMedalByTrack", track, eScoreKey::medal);
    if (!key) return;
    if (!IsStoredMedal(medal)) {
        // Only the warning is wanted here; the empty result is dropped.
        NoEntry("SetMedalByTrack", track, medal);
        return;
    }
    // Compares with the checked getter, not the raw number, so an invalid stored medal counts as
    // none and can still be replaced. Gold over none is written; none, or gold a second time, is
    // not.
    if (medal > GetMedalByTrack(track)) PlayerPrefsExt::SetInt(*key, static_cast<int>(medal));
}

std::int64_t SCORE::GetBestScoreByTrack(eTrack track) {
    const std::optional<std::string> key = TrackKey("GetBestScoreByTrack", track, eScoreKey::highscore);
    return key ? PlayerPrefsExt::GetLong(*key, 0) : 0;
}

void SCORE::SetBestScoreByTrack(eTrack track, std::int64_t score) {
    const std::optional<std::string> key = TrackKey("SetBestScoreByTrack", track, eScoreKey::highscore);
    // An equal score writes nothing. A first score of 0 is not written either, and reads as 0 all
    // the same.
    if (key && score > PlayerPrefsExt::GetLong(*key, 0)) PlayerPrefsExt::SetLong(*key, score);
}

int SCORE::GetUpgradeUnlockByTrack(eTrack track, eMedal medal) {
    const std::optional<std::string> key = UpgradeUnlockKey("GetUpgradeUnlockByTrack", track, medal);
    return key ? PlayerPrefsExt::GetInt(*key, 0) : 0;
}

void SCORE::SetUpgradeUnlockByTrack(eTrack track, eMedal medal) {
    const std::optional<std::string> key = UpgradeUnlockKey("SetUpgradeUnlockByTrack", track, medal);
    // The flag is only ever set to 1 here, so repeating the call changes nothing.
    if (key) PlayerPrefsExt::SetInt(*key, 1);
}

bool SCORE::IsValidScore() {
    const float playTime = SESSION::STAT.PLAY_TIME;
    // A play time equal to the race length is accepted, which is what a time-up gives.
    if (playTime > CONST::RACE_TIME) return false;
    // No guard against zero is needed: a zero play time gives infinity, or NaN when the score is 0
    // too, and isfinite turns both down. For example, 12000 points in 100 seconds is 120 per
    // second.
    const float perSecond = static_cast<float>(SESSION::RECORD.TOTAL_SCORE) / playTime;
    return std::isfinite(perSecond) && Mathf::Round(perSecond) <= static_cast<float>(SESSION::MAX_SCORE_PER_SEC);
}

// ---- Local tables ----

void SCORE::SaveLocalScore(const std::string& name, int trackIndex, bool submitHighScore) {
    // 1. The player name's career.
    const std::int64_t careerTotal = AddClamped(PlayerIndCareerTotal(), SESSION::RECORD.TOTAL_SCORE);
    // Both sums are kept in locals because the career row in step 3 stores the same values. These
    // entries belong to the current profile's name, while the `name` argument goes only into the
    // table rows.
    const int careerTime = AddSeconds(PlayerIndCareerTime(), SESSION::STAT.PLAY_TIME);
    SetPlayerIndCareerTotal(careerTotal);
    SetPlayerIndCareerTime(careerTime);

    // One record serves all the rows of this save. Name, car and date are set once, and each step
    // replaces only score and time.
    RecordTemplate row;
    row.name = name;
    row.car_model = CurrentCarName();
    row.date = engine::FormatDate(Today("SaveLocalScore"), kTableDatePattern, Language::GetCurrentCulture());

    // 2. The race's rows in the track and combo tables.
    if (submitHighScore) {
        // A bad track index skips only this row; the combo and career rows below are still
        // written.
        if (const std::optional<std::string> table = TrackTable("SaveLocalScore", trackIndex, "no track row is saved")) {
            row.score = SESSION::RECORD.TOTAL_SCORE;
            row.time = SESSION::WholeSeconds(SESSION::STAT.PLAY_TIME);
            if (const std::optional<int> n = AppendRow(*table, row)) {
                engine::Log::Info("Index: " + std::to_string(*n) + " name: " + name + " level: " +
                                  std::to_string(trackIndex) + " score: " + std::to_string(row.score));
            }
        }
        // The combo table uses the same five fields with other contents: SCORE holds the best
        // combo and TIME the longest drift, not the play time.
        row.score = SESSION::STAT.BEST_COMBO;
        row.time = SESSION::STAT.LONGEST_DRIFT;
        AppendRow(kComboTable, row);
    }

    // 3. The career row: always the one at the stored count, whoever played.
    row.score = careerTotal;
    row.time = careerTime;
    // Read directly and not through AppendRow, since this row is meant to be overwritten. The
    // count is not raised afterwards, so with a count of 0 each save lands on row 0, the row
    // GetLocalTrackCareer reads.
    int careerRow = PlayerPrefsExt::GetInt(kCareerTable, 0);
    if (careerRow < 0) {
        engine::Log::Warning("SCORE.SaveLocalScore: row count " + std::to_string(careerRow) + " of " + kCareerTable +
                             " is below 0; using row 0.");
        careerRow = 0;
    }
    WriteRow(kCareerTable, careerRow, row);
}

std::vector<RecordTemplate> SCORE::GetLocalTrackScore(int trackIndex) {
    const std::optional<std::string> table = TrackTable("GetLocalTrackScore", trackIndex, "no rows are read");
    return table ? ReadTable(*table, "GetLocalTrackScore") : std::vector<RecordTemplate>{};
}

std::vector<RecordTemplate> SCORE::GetLocalTrackCombo() { return ReadTable(kComboTable, "GetLocalTrackCombo"); }

std::vector<RecordTemplate> SCORE::GetLocalTrackCareer() {
    // Row 0 whatever the count: the table shows the current player only.
    RecordTemplate row = ReadRow(kCareerTable, 0);
    // Name and score are replaced with current values after reading; car, time and date stay as
    // the last save left them.
    row.name = CurrentPlayerName();
    row.score = CareerTotal();
    return {row};
}

// ---- Score line ----

std::string SCORE::FormatScore(const std::string& name, int trackIndex, std::int64_t submitScore,
                               int submitHighScore, eServerResuestType type, eServerResuestFor reqfor) {
    // An unknown type or target gives an empty name, which would leave an empty field in the line.
    // Each falls back to a read request for scores, so the line still has its full set of fields.
    std::string_view typeName = ServerResuestTypeName(type);
    if (typeName.empty()) {
        engine::Log::Warning("SCORE.FormatScore: request type " + std::to_string(static_cast<int>(type)) +
                             " is out of range 0..1; using getdata.");
        typeName = ServerResuestTypeName(eServerResuestType::getdata);
    }
    std::string_view forName = ServerResuestForName(reqfor);
    if (forName.empty()) {
        engine::Log::Warning("SCORE.FormatScore: request for " + std::to_string(static_cast<int>(reqfor)) +
                             " is out of range 0..2; using score.");
        forName = ServerResuestForName(eServerResuestFor::score);
    }

    // The cleaned name is used both as a field and in the digest, so the digest matches the name
    // that is actually sent.
    const std::string player = WithoutHash(name);
    const std::string deviceId = VxPlugin::VxSystemInfo::deviceUniqueIdentifier();
    // submitScore works only as a switch and its value is never sent. The score comes from
    // SESSION::RECORD, which is why the post helpers simply pass 1.
    const bool withScore = submitScore != 0;
    // Fields are recognised by position alone, so adding, removing or moving one changes the
    // meaning of those after it. Longest drift and best combo are filled in even when play time
    // and score are zeroed.
    const std::string fields[] = {
        deviceId,
        WithoutHash(engine::Input::DeviceModel()),
        player,
        WithoutHash(CurrentCarName()),
        std::to_string(trackIndex),
        withScore ? engine::FormatFloat(SESSION::STAT.PLAY_TIME) : "0",
        std::to_string(withScore ? SESSION::RECORD.TOTAL_SCORE : 0),
        std::to_string(SESSION::STAT.LONGEST_DRIFT),
        std::to_string(SESSION::STAT.BEST_COMBO),
        std::string(forName),
        std::string(typeName),
        kPlatform,
        std::to_string(KEYS::FLASH_KEY),
        std::to_string(KEYS::RESET_DB),
        Encription::Md5Sum(player + deviceId + KEYS::SERVER_HASH_KEY()),
        std::to_string(submitHighScore),
        engine::FormatDate(Today("FormatScore"), kLineDatePattern, engine::Culture::Invariant()),
    };
    // Starting with the first field avoids a leading "#": 17 fields are joined by 16 separators.
    std::string line = fields[0];
    for (std::size_t i = 1; i < std::size(fields); ++i) line += '#' + fields[i];
    return line;
}

// The first 1 switches on the last race's time and score, and the second is sent as the high-score
// flag.
std::string SCORE::FormattedPostDataForTrack(const std::string& name, int trackIndex) {
    return FormatScore(name, trackIndex, 1, 1, eServerResuestType::postdata, eServerResuestFor::score);
}

// Track 0 fills the field, as a career request concerns no single track. The race's time and score
// are still included.
std::string SCORE::FormattedPostDataForCareer(const std::string& name) {
    return FormatScore(name, 0, 1, 0, eServerResuestType::postdata, eServerResuestFor::career);
}

// Passing 0 as the score zeroes the time and score fields, so a read request carries no result to
// record.
std::string SCORE::FormattedGetDataForTrack(const std::string& name, int trackIndex) {
    return FormatScore(name, trackIndex, 0, 0, eServerResuestType::getdata, eServerResuestFor::score);
}

std::string SCORE::FormattedGetDataForCareer(const std::string& name) {
    return FormatScore(name, 0, 0, 0, eServerResuestType::getdata, eServerResuestFor::career);
}

// Differs from the career read only in the requested table.
std::string SCORE::FormattedGetDataForCombo(const std::string& name) {
    return FormatScore(name, 0, 0, 0, eServerResuestType::getdata, eServerResuestFor::combo);
}
