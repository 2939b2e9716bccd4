#pragma once
// Generates the race display's and the touch controls' images from the SVG drawings in
// devtools/art/ui: each drawing is rendered at its own size (librsvg over cairo) and packed
// into one atlas (stb_rect_pack), next to a frames table that names each drawing's place and
// the material that lends the atlas to the sprites. The track map's mask is an image of its
// own, since it is laid over the whole map quad. Deterministic: the same drawings give the
// same bytes on every run.
//
// Output below the assets root:
//   Resources/Textures/UI/HUD_ATLAS.png           the packed drawings (straight alpha)
//   Resources/Textures/UI/HUD_ATLAS_FRAMES.json   {"width", "height", "frames": {name: [x, y, w, h]}},
//                                                 pixels, rows from the top
//   Resources/Textures/UI/HUD_MAP_MASK.png        the map mask
//   Resources/Materials/UI/HUD_ATLAS.mat          the atlas as _MainTex
// and in the docs folder: images/style.png, the palette and every drawing on the race's dark
// ground, for the style sheet.

#include <cstdint>
#include <string>
#include <vector>

namespace drift::content {

struct UiArt {
    /// The folder of the SVG drawings (one frame per file, named after the file).
    static std::string SourceFolder();
    /// Every file the generator writes below the assets root.
    static std::vector<std::string> OwnedFiles();
    /// The style picture, below the docs folder.
    static constexpr const char* kStylePicture = "images/style.png";
    /// The atlas's width; its height is the least power of two the packing needs.
    static constexpr int kAtlasWidth = 1024;
    /// Clear pixels around each drawing, so that filtering and mipmaps take nothing of a neighbour.
    static constexpr int kPadding = 6;
    /// The palette every drawing takes its colours from: name and RGB, as the style sheet lists it.
    struct Swatch {
        const char* name;
        std::uint32_t rgb;
    };
    static const std::vector<Swatch>& Palette();

    /// A rendered drawing: straight-alpha RGBA, rows from the top.
    struct Image {
        std::string name;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    /// Renders one SVG document at its own size; false with `error` set when it is not one.
    static bool Render(const std::string& svg, Image& image, std::string& error);
};

/// Writes the files listed above; a drawing that does not render or a file that cannot be
/// written is a logged warning and is left out. `docsFolder` empty: no style picture.
void GenerateUiArt(const std::string& assetsRoot, const std::string& docsFolder);

} // namespace drift::content
