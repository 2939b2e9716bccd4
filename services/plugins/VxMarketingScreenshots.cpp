#include "services/plugins/VxMarketingScreenshots.h"

// Registers the marker with the class registry so scene files can name it.
namespace VxPlugin {
const engine::ClassInfo& RegisterMarketingScreenshots() { return VxMarketingScreenshots::StaticClass(); }
} // namespace VxPlugin
