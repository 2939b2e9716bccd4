#pragma once
// The cloud-save record: the game's whole local save as XML text with a history of save ids.
// Two saves are compared by history alone: a record whose history holds the other save's
// current id is the newer one. Ids are the 36-character lower-case text of engine::NewGuid.

#include "foundation/serialization/VxSerializable.h"
#include "foundation/serialization/VxXMLSerialization.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace VxPlugin {

/// Outcome of comparing a downloaded record with the local save.
enum class eVxCloudSaveState : int {
    NoLocalSave = 0,
    NoCloudSave = 1,
    Synchronized = 2,
    LocalSaveContainsCloudSave = 3,
    CloudSaveContainsLocalSave = 4,
    Conflicted = 5,
    /// Never raised by the service; there for listeners.
    Error = 6,
};

/// The enumerator's name ("CloudSaveContainsLocalSave").
const char* ToString(eVxCloudSaveState state);

class VxCloudSave : public VxSerializable {
    ENGINE_CLASS(VxCloudSave, VxSerializable)
public:
    /// Format of SomeDateString (invariant culture).
    static constexpr const char* DATE_FORMAT = "yyyy-MM-dd HH:mm:ss";
    /// Most ids the history keeps; older ones are dropped first.
    static constexpr std::size_t MAX_GUID_HISTORY = 1000;

    /// Ids of the saves this record descends from, oldest first; the last is the current id.
    std::vector<std::string> GUIDHistory;
    /// When the record was made, local wall-clock time.
    std::chrono::local_seconds SomeDate;
    /// The game's whole local save as XML.
    std::string GameDataXML;
    /// Play time, seconds.
    float TotalSecondsPlayed = 0.0f;
    /// The engine's device model text.
    std::string DeviceName;
    std::string PlayerName = "PLAYER";
    /// Progress as the game states it (0 to 1 in practice).
    float GameProgress = 0.0f;

    /// An empty record made now on this device.
    VxCloudSave();
    /// A record made now on this device; the history is copied into a list of its own.
    VxCloudSave(std::string aPlayerName, std::string aGameDataXML, float aTotalSecondsPlayed,
                float aGameProgress, const std::vector<std::string>& aGUIDHistory);

    /// SomeDate as "yyyy-MM-dd HH:mm:ss".
    std::string SomeDateString() const;
    /// Sets SomeDate from exactly that format; other text logs an error and changes nothing.
    void SetSomeDateString(const std::string& aText);

    /// Appends an id, first dropping the oldest ones while the history holds MAX_GUID_HISTORY.
    void AddGUIDToHistory(const std::string& aGUID);
    /// The current (last) id; an empty history first gets a new id.
    const std::string& GetCurrentGUID();
    bool HistoryContainsGUID(const std::string& aGUID) const;

    /// The record's values as "Name={value}" pairs, for logs (the history is left out).
    std::string ToString() const;

    /// The record read back from ToXML's text; nullptr (logged) when the text is not such a record.
    static std::unique_ptr<VxCloudSave> FromXML(const std::string& aText) {
        return VxSerializable::FromXML<VxCloudSave>(aText);
    }

    /// The XML form: the history as "guid" items, then the fields, then SomeDate (a property,
    /// written as its text form).
    static void Describe(engine::ClassBuilder<VxCloudSave>& c) {
        using VxGameplay::Support::VxXMLSerialization;
        VxXMLSerialization::ListField(c, "GUIDHistory", &VxCloudSave::GUIDHistory, "guid");
        c.Field("GameDataXML", &VxCloudSave::GameDataXML);
        c.Field("TotalSecondsPlayed", &VxCloudSave::TotalSecondsPlayed);
        c.Field("DeviceName", &VxCloudSave::DeviceName);
        c.Field("PlayerName", &VxCloudSave::PlayerName);
        c.Field("GameProgress", &VxCloudSave::GameProgress);
        VxXMLSerialization::Property(c, "SomeDate", &VxCloudSave::SomeDateString, &VxCloudSave::SetSomeDateString);
    }
};

} // namespace VxPlugin
