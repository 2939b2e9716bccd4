/*
 * Picks, reads and names replay records. ReadReplay lists the folder for a track and type, sorts
 * the records by name, lets ChooseIndex pick one by difficulty and hands its bytes to Deserialize;
 * the tutorial replay takes the same last step from a fixed path. Deserialize parses into a
 * ReplayXML, and CopyToReplay moves that into the caller's fixed-size Replay. A failed read
 * returns false before the caller's replay is touched.
 */
#include "race/replay/REPLAYS.h"

#include "race/replay/ReplayXML.h"

#include "content/tracks/TRACKS.h"
#include "devtools/CHEATS.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Application.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "engine/math/Random.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringFormat.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kRecordsRoot = "_SHARED/Replays/";
constexpr const char* kTutorialRecord = "_SHARED/Replays/tutorial/tutorial";

// An unknown type falls back to the first suffix with a warning, so a path is still built;
// `operation` names the caller in that warning.
const char* Suffix(eReplayType type, const char* operation) {
    const int index = static_cast<int>(type);
    const int count = static_cast<int>(REPLAYS::c_arReplayType.size());
    if (index < 0 || index >= count) {
        engine::Log::Warning(std::string("REPLAYS.") + operation + ": replay type " + std::to_string(index) +
                             " is out of range 0.." + std::to_string(count - 1) + "; using 0 (Leader).");
        return REPLAYS::c_arReplayType[0];
    }
    return REPLAYS::c_arReplayType[static_cast<std::size_t>(index)];
}

// The result is multiplied by the size of a third in ChooseIndex, so an out-of-range value becomes
// 0 instead of shifting the pick outside the list.
int DifficultyIndex(eGameDifficulty diff) {
    const int index = static_cast<int>(diff);
    const int count = static_cast<int>(eGameDifficulty::qty);
    if (index >= 0 && index < count) return index;
    engine::Log::Warning("REPLAYS.ReadReplay: difficulty " + std::to_string(index) + " is out of range 0.." +
                         std::to_string(count - 1) + "; using 0 (easy).");
    return 0;
}

// Records are sorted by their ten-digit score names: easy draws from the lowest third,
// medium from the middle and hard from the top, the best record standing in where a third
// runs past the end.
std::size_t ChooseIndex(const std::vector<engine::Object*>& records, eGameDifficulty diff) {
    const int n = static_cast<int>(records.size());
    // -1 means no forced score. Otherwise the record whose name parses to that number is taken;
    // names that are not numbers are passed over, and without a match the first record, the lowest
    // score, is used.
    const int forced = CHEATS::s_forceReplayScore;
    if (forced != -1) {
        for (int i = 0; i < n; ++i) {
            long long score = 0;
            if (engine::TryParseInt64(records[static_cast<std::size_t>(i)]->GetName(), score) && score == forced)
                return static_cast<std::size_t>(i);
        }
        return 0;
    }
    // Rounded up, so even one record gives a third of 1. With 7 records a third is 3, and r = 1
    // picks index 1 for easy, 4 for medium and min(7, 6) = 6 for hard. The list must not be empty,
    // or n - 1 would be -1; ReadReplay returns earlier in that case.
    const int third = (n + 2) / 3;
    const int r = engine::Random::Range(0, third);
    return static_cast<std::size_t>(std::min(r + DifficultyIndex(diff) * third, n - 1));
}

// Returns false so that callers can log and fail in one statement: the warning carries the cause,
// the error is a fixed text.
bool DeserializationFailed(const char* operation, const std::string& cause) {
    engine::Log::Warning(std::string("REPLAYS.") + operation + ": " + cause + "; no replay is read.");
    engine::Log::Error("Replay deserialization failed!");
    return false;
}

// Reads the record's bytes into outReplay; false (logged) when they are not a record.
bool Deserialize(std::string_view bytes, const std::string& path, const char* operation, Replay& outReplay) {
    std::string why;
    std::optional<ReplayXML> record = ReplayXML::Read(bytes, &why);
    if (!record) return DeserializationFailed(operation, "\"" + path + "\" is not a replay record (" + why + ")");
    engine::Log::Info("NBSNAPS=" + std::to_string(record->m_arSnapshots.size()));
    // Reached only with a parsed record, so bad bytes leave outReplay as it was.
    REPLAYS::CopyToReplay(*record, outReplay);
    return true;
}

} // namespace

std::string REPLAYS::ReplayFolder(eTrack track, eReplayType type) {
    // Nothing is put between scene name and suffix; GetWriteReplayName joins them in the same way.
    return kRecordsRoot + TRACKS::GetSceneNameFromTrack(track) + Suffix(type, "ReplayFolder");
}

std::string REPLAYS::ReplayName(std::int64_t score) { return engine::Format(REPLAY_FORMAT, score); }

bool REPLAYS::ReadReplay(Replay& outReplay, eGameDifficulty diff, eReplayType type, eTrack track) {
    const std::string folder = ReplayFolder(track, type);
    engine::Log::Info("resPath=" + folder);
    std::vector<engine::Object*> records = engine::Resources::LoadAll<engine::Object>(folder);
    if (records.empty()) {
        engine::Log::Error("No replays found in resources loadall");
        return false;
    }
    // Names compare as text, which matches the order of the scores only while they have equal
    // length: "0000000950" sorts before "0000001200", but "950" would sort after "1200".
    std::sort(records.begin(), records.end(),
              [](const engine::Object* a, const engine::Object* b) { return a->GetName() < b->GetName(); });
    engine::Object* chosen = records[ChooseIndex(records, diff)];
    engine::Log::Info("Reading replay : " + chosen->GetName());
    // LoadAll asks for plain objects, so the chosen one may be of another type; the cast finds
    // that out before the bytes are read.
    const auto* text = dynamic_cast<const engine::TextAsset*>(chosen);
    if (!text) {
        engine::Log::Error("Cannot cast replay file as text asset!", chosen);
        return false;
    }
    return Deserialize(text->Bytes(), folder + "/" + chosen->GetName(), "ReadReplay", outReplay);
}

bool REPLAYS::ReplayTutorialReplay(Replay& outReplay) {
    const engine::TextAsset* text = engine::Resources::Load<engine::TextAsset>(kTutorialRecord);
    if (!text)
        return DeserializationFailed("ReplayTutorialReplay",
                                     std::string("there is no text asset at \"") + kTutorialRecord + "\"");
    return Deserialize(text->Bytes(), kTutorialRecord, "ReplayTutorialReplay", outReplay);
}

std::string REPLAYS::GetDataRoot() {
    const engine::RuntimePlatform platform = engine::Application::Platform();
    const bool apple = platform == engine::RuntimePlatform::IPhonePlayer || platform == engine::RuntimePlatform::OSXPlayer;
    return engine::Resources::Root() + (apple ? REPLAY_ROOT_IOS : REPLAY_ROOT_DEFAULT);
}

// Uses the active scene's name, where ReplayFolder asks TRACKS for a track's. Without an active
// scene that part is empty and a path still comes back.
std::string REPLAYS::GetWriteReplayName(eReplayType type, std::int64_t score) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return GetDataRoot() + (scene ? scene->GetName() : std::string()) + Suffix(type, "GetWriteReplayName") + "/" +
           ReplayName(score) + REPLAY_EXTENSION;
}

void REPLAYS::CopyToReplay(const ReplayXML& record, Replay& outReplay) {
    outReplay.Clear();
    const std::size_t total = record.m_arSnapshots.size();
    const std::size_t capacity = outReplay.m_arSnapshots.size();
    const std::size_t kept = std::min(total, capacity);
    // A record of 5 snapshots for a replay of 3 keeps the first 3 and sets m_nbSnaps to 3.
    if (total > kept)
        engine::Log::Warning("REPLAYS.CopyToReplay: the record holds " + std::to_string(total) +
                             " snapshots, more than the " + std::to_string(capacity) +
                             " a replay holds; keeping the first " + std::to_string(kept) + ".");
    for (std::size_t i = 0; i < kept; ++i) {
        const std::unique_ptr<snapShot>& source = record.m_arSnapshots[i];
        // Snapshots are copied because the record keeps its own. An empty entry becomes a default
        // snapshot, so each slot below m_nbSnaps holds an object.
        outReplay.m_arSnapshots[i] = source ? std::make_unique<snapShot>(*source) : std::make_unique<snapShot>();
    }
    outReplay.m_nbSnaps = static_cast<int>(kept);
}
