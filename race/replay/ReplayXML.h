#pragma once
// A ghost record: the snapshots of one run in time order, as XML
//   <ReplayXML><snapShotXMLs><snapShot><px>12.5</px>...<gear>3</gear></snapShot>...
// Reading takes the fields in any order, ignores attributes and leaves a missing field 0;
// a value that is not a finite number fails the whole record.

#include "vehicle/ghost/snapShot.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReplayXML {
public:
    ReplayXML() = default;

    std::vector<std::unique_ptr<snapShot>> m_arSnapshots;

    /// The record in `bytes` (UTF-8 unless the declaration names another encoding the XML
    /// library reads); nullopt with the cause in `error` when it is not a replay record.
    static std::optional<ReplayXML> Read(std::string_view bytes, std::string* error = nullptr);
    /// The record as XML text (no indentation), fields in declaration order, floats in
    /// their shortest round-trip form; a float that is not finite is written "INF", "-INF" or
    /// "NaN", so that the record does not read back.
    std::string Write() const;
};
