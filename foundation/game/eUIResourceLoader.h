#pragma once
// Where the screens, the race display, the popup and the loading screen load their templates from.

enum class eUIResourceLoader : int {
    None = -1,
    /// The game's resources under CONST::UI_TEMPLATE_BASE_RESOURCES_PATH().
    ResourcesDirectory = 0,
    /// The streaming-assets folder CONST::UI_TEMPLATE_BASE_STREAMING_PATH().
    StreamingDirectory = 1,
    /// Local asset bundles under CONST::UI_TEMPLATE_BASE_LOCAL_PATH().
    LocalAssetBundleDirectory = 2,
};
