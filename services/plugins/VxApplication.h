#pragma once
// The application as the platform services see it: whether the game runs, and the store
// platform of this build.

namespace VxPlugin {

class VxApplication {
public:
    /// Store platforms; the numbers are those of saved and configured platform lists.
    enum class ePlatform : int {
        iOS = 0,
        TVOS = 1,
        GooglePlay = 2,
        AmazonStore = 3,
        WindowsStore = 4,
        Standalone = 5,
        LeiaLoft = 6,
    };

    /// True while the game runs (the engine's flag; false only in an editor outside play).
    static bool isPlaying();
    /// The store platform of this build: always GooglePlay.
    static ePlatform Platform() { return ePlatform::GooglePlay; }
};

} // namespace VxPlugin
