#pragma once
// The settings table handed to an ad system when it starts: the placement ids of its
// network ("ids", in the order of the asset's list) and named texts ("admobid", "app_id",
// "token", "ironsourceid").

#include "services/ads/ePlacementId.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VxPlugin {

/// Placement kind to ad id, in list order, each kind once.
using PlacementIdMap = std::vector<std::pair<ePlacementId, std::string>>;

struct AdSettingsTable {
    std::optional<PlacementIdMap> ids;
    std::map<std::string, std::string> texts;

    /// The text under `key`, or "" when the table has none.
    std::string Text(const std::string& key) const {
        auto it = texts.find(key);
        return it == texts.end() ? std::string() : it->second;
    }
};

} // namespace VxPlugin
