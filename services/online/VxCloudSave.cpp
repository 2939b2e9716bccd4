/*
 * Builds, stamps and prints a save record and maintains its id history. A new record takes the
 * wall clock and device model first, then the caller's values. Its date is held as a local time
 * point but leaves as fixed-width text, so the formatter and the parser here must agree on each
 * character position. The history runs from the oldest id at the front to the current one at the
 * back, an order that trimming, appending and reading the current id rely on.
 */
#include "services/online/VxCloudSave.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Guid.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace VxPlugin {

namespace {

// localtime_r fills this function's own struct instead of the C library's shared one, so another
// thread's call cannot overwrite it.
std::chrono::local_seconds LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 1 is February 2024.
    const local_days date{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                          day{static_cast<unsigned>(local.tm_mday)}};
    return date + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

// Shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Does not check the length, so the caller must first make sure that text reaches at + count. "27"
// gives 2, then 2 * 10 + 7 = 27.
bool ReadDigits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

const char* ToString(eVxCloudSaveState state) {
    switch (state) {
    case eVxCloudSaveState::NoLocalSave: return "NoLocalSave";
    case eVxCloudSaveState::NoCloudSave: return "NoCloudSave";
    case eVxCloudSaveState::Synchronized: return "Synchronized";
    case eVxCloudSaveState::LocalSaveContainsCloudSave: return "LocalSaveContainsCloudSave";
    case eVxCloudSaveState::CloudSaveContainsLocalSave: return "CloudSaveContainsLocalSave";
    case eVxCloudSaveState::Conflicted: return "Conflicted";
    case eVxCloudSaveState::Error: return "Error";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "?";
}

VxCloudSave::VxCloudSave() : SomeDate(LocalNow()), DeviceName(engine::Input::DeviceModel()) {
    GUIDHistory.reserve(MAX_GUID_HISTORY);
}

VxCloudSave::VxCloudSave(std::string aPlayerName, std::string aGameDataXML, float aTotalSecondsPlayed,
                         float aGameProgress, const std::vector<std::string>& aGUIDHistory)
    : VxCloudSave() {
    PlayerName = std::move(aPlayerName);
    GameDataXML = std::move(aGameDataXML);
    TotalSecondsPlayed = aTotalSecondsPlayed;
    GameProgress = aGameProgress;
    // No limit is applied here: a list longer than MAX_GUID_HISTORY stays whole until the next
    // AddGUIDToHistory trims it.
    GUIDHistory.assign(aGUIDHistory.begin(), aGUIDHistory.end());
}

std::string VxCloudSave::SomeDateString() const {
    using namespace std::chrono;
    // floor rounds towards the past, so one second before 1970 gives 1969-12-31 and 23:59:59, not
    // a negative time.
    const local_days midnight = floor<days>(SomeDate);
    const year_month_day date{midnight};
    const hh_mm_ss<seconds> time{SomeDate - midnight};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

void VxCloudSave::SetSomeDateString(const std::string& aText) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The size test must come first: && stops there on short text, before any character is
    // indexed.
    bool ok = aText.size() == 19 && aText[4] == '-' && aText[7] == '-' && aText[10] == ' ' && aText[13] == ':' &&
              aText[16] == ':' && ReadDigits(aText, 0, 4, y) && ReadDigits(aText, 5, 2, mo) &&
              ReadDigits(aText, 8, 2, d) && ReadDigits(aText, 11, 2, h) && ReadDigits(aText, 14, 2, mi) &&
              ReadDigits(aText, 17, 2, s);
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // date.ok() knows month lengths and leap years: 2023-02-29 fails, 2024-02-29 passes.
    ok = ok && y >= 1 && date.ok() && h < 24 && mi < 60 && s < 60;
    if (!ok) {
        engine::Log::Error("VxCloudSave can't parse DateTime value:String '" + aText +
                           "' was not recognized as a valid DateTime.");
        return;
    }
    SomeDate = local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

void VxCloudSave::AddGUIDToHistory(const std::string& aGUID) {
    if (GUIDHistory.size() >= MAX_GUID_HISTORY) {
        // Makes room for one more: 1000 ids lose one and 1003 lose four, leaving 999 before the
        // push below.
        GUIDHistory.erase(GUIDHistory.begin(),
                          GUIDHistory.begin() + static_cast<std::ptrdiff_t>(GUIDHistory.size() - MAX_GUID_HISTORY + 1));
    }
    GUIDHistory.push_back(aGUID);
}

const std::string& VxCloudSave::GetCurrentGUID() {
    // The new id is stored, so later calls return the same one. The returned reference points into
    // the list; copy it before changing the history.
    if (GUIDHistory.empty()) GUIDHistory.push_back(engine::NewGuid());
    return GUIDHistory.back();
}

bool VxCloudSave::HistoryContainsGUID(const std::string& aGUID) const {
    return std::find(GUIDHistory.begin(), GUIDHistory.end(), aGUID) != GUIDHistory.end();
}

std::string VxCloudSave::ToString() const {
    return "SomeDateString={" + SomeDateString() + "}DeviceName={" + DeviceName + "}PlayerName={" + PlayerName +
           "}GameDataXML={\n" + GameDataXML + "...\n}TotalSecondsPlayed={" + FloatText(TotalSecondsPlayed) +
           "}GameProgress={" + FloatText(GameProgress) + "}";
}

} // namespace VxPlugin
