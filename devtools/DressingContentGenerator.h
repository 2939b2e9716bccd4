#pragma once
// The scene dressing's content below an assets root: the four animated crowd frames
// "Textures/Tracks/Large/animatedcrowd_01" to "_04" that AnimateCrowd cycles through, and the
// same four on snow ("_snow"). Each frame is a small picture of a row of spectators in which
// different figures jump, so that the cycle reads as a cheering crowd. Deterministic: the same
// bytes on every run.

#include <string>
#include <vector>

namespace drift::content {

/// Writes the dressing's content below `assetsRoot` (the folder that mirrors assets/).
void GenerateDressingContent(const std::string& assetsRoot);

struct DressingContent {
    /// Resource paths (without extension) of the crowd frames, plain ones first.
    static std::vector<std::string> CrowdFramePaths();
};

} // namespace drift::content
