/*
 * Turns the SVG drawings of one folder into an atlas image, a frames table, a material, a separate
 * mask image and, on request, a picture for the docs. GenerateUiArt drives the run: RenderDrawings
 * supplies the images in sorted order, stb_rect_pack finds a place for each padded frame, and
 * Composite draws it there. The rendered images stay in one vector for the whole run, and the
 * frame and place lists hold pointers into it, so it must not grow or be reordered once those
 * lists exist. A drawing that cannot be read or rendered is logged and skipped, and the rest go
 * on.
 */
#include "devtools/art/UiArtGenerator.h"

#include "devtools/ContentWriter.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/render/PngWriter.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

using drift::content::UiArt;
namespace fs = std::filesystem;

// These paths carry neither the "Resources/" prefix nor an extension. The code that writes files
// adds both, while the material refers to the atlas by kAtlasPath as it stands.
constexpr const char* kAtlasPath = "Textures/UI/HUD_ATLAS";
constexpr const char* kFramesPath = "Textures/UI/HUD_ATLAS_FRAMES";
constexpr const char* kMaskPath = "Textures/UI/HUD_MAP_MASK";
constexpr const char* kMaterialPath = "Materials/UI/HUD_ATLAS";
/// The drawing that becomes the map mask rather than an atlas frame.
constexpr const char* kMaskDrawing = "map_mask";

void Warn(const std::string& text) { engine::Log::Warning("GenerateUiArt: " + text); }

// Creates the parent folders first. The message comes from `ec` when that failed, since the image
// writer is then not called, and from `error` otherwise. GenerateUiArt ignores the result, so one
// failed image does not stop the others.
bool WritePng(const fs::path& file, const UiArt::Image& image) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string error;
    if (!ec && engine::PngWriter::Write(file.string(), image.width, image.height, image.rgba, error)) return true;
    Warn("cannot write \"" + file.string() + "\" (" + (ec ? ec.message() : error) + ")");
    return false;
}

/// The drawings of the source folder, rendered, in name order.
std::vector<UiArt::Image> RenderDrawings() {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads report failure without throwing. A missing folder gives a warning
    // and an empty list.
    for (fs::directory_iterator it(UiArt::SourceFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".svg") files.push_back(it->path());
    if (ec) Warn("cannot list \"" + UiArt::SourceFolder() + "\" (" + ec.message() + ")");
    // Directory order is unspecified; sorting keeps the packing input, and so the output, the same
    // from run to run.
    std::sort(files.begin(), files.end());
    std::vector<UiArt::Image> images;
    for (const fs::path& file : files) {
        UiArt::Image image;
        std::string error;
        const std::optional<std::string> text = engine::File::ReadAllText(file.string());
        // `text` is tested first, so an unreadable file is never dereferenced; the same test picks
        // the warning's reason.
        if (!text || !UiArt::Render(*text, image, error)) {
            Warn("the drawing \"" + file.string() + "\" is left out (" + (text ? error : "unreadable") + ")");
            continue;
        }
        // The stem is the key in the frames table and the name compared with kMaskDrawing:
        // "horn.svg" becomes "horn".
        image.name = file.stem().string();
        images.push_back(std::move(image));
    }
    return images;
}

/// `src` over `dst` at (x, y), straight alpha both.
void Composite(UiArt::Image& dst, const UiArt::Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        for (int col = 0; col < src.width; ++col) {
            const int dx = x + col, dy = y + row;
            // Pixels outside the target are dropped, so an image that overlaps an edge is clipped.
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const std::uint8_t* s = &src.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(src.width) +
                                               static_cast<std::size_t>(col)) * 4];
            std::uint8_t* d = &dst.rgba[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(dst.width) +
                                         static_cast<std::size_t>(dx)) * 4];
            const int a = s[3];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            // The added 127 rounds the division to the nearest value. Alpha 128 over an opaque 255
            // gives 128 + (255 * 127 + 127) / 255 = 128 + 127 = 255, so an opaque ground stays
            // opaque.
            d[3] = static_cast<std::uint8_t>(a + (d[3] * (255 - a) + 127) / 255);
        }
    }
}

// An opaque image of one 0xRRGGBB colour. Each cast keeps the low byte of the shifted value:
// 0xFF6A13 gives 255, 106, 19.
UiArt::Image Filled(int width, int height, std::uint32_t rgb) {
    UiArt::Image image{"", width, height, {}};
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
        image.rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        image.rgba[i + 2] = static_cast<std::uint8_t>(rgb);
        image.rgba[i + 3] = 255;
    }
    return image;
}

/// The palette as a row of swatches, then every drawing at its own size, on a steel ground.
UiArt::Image StylePicture(const std::vector<UiArt::Image>& drawings) {
    constexpr int kWidth = 1024, kGap = 16, kSwatch = 80;
    // Lay the drawings out in rows first, to know the height.
    struct Place {
        const UiArt::Image* image;
        int x, y;
    };
    std::vector<Place> places;
    // The first row starts at 16 * 2 + 80 = 112, one gap below the swatches.
    int x = kGap, y = kGap * 2 + kSwatch, rowHeight = 0;
    for (const UiArt::Image& drawing : drawings) {
        // Wraps when the drawing and its right-hand gap would pass the picture's edge. Drawings
        // 300 wide land at x = 16, 332 and 648; the fourth would need 964 + 300 + 16 = 1280, so it
        // starts a new row.
        if (x + drawing.width + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({&drawing, x, y});
        x += drawing.width + kGap;
        rowHeight = std::max(rowHeight, drawing.height);
    }
    // `y` is still the top of the last row, so that row's height is added here. With no drawings
    // the height is 112 + 0 + 16 = 128.
    UiArt::Image picture = Filled(kWidth, y + rowHeight + kGap, 0x4A5364);
    int sx = kGap;
    for (const UiArt::Swatch& swatch : UiArt::Palette()) {
        Composite(picture, Filled(kSwatch, kSwatch, swatch.rgb), sx, kGap);
        // Ten swatches in steps of 96 end at 16 + 9 * 96 + 80 = 960, inside the width of 1024. The
        // swatches do not wrap, so a longer palette needs this sum checked again.
        sx += kSwatch + kGap;
    }
    for (const Place& place : places) Composite(picture, *place.image, place.x, place.y);
    return picture;
}

} // namespace

std::string drift::content::UiArt::SourceFolder() { return DRIFT_UI_ART_DIR; }

const std::vector<drift::content::UiArt::Swatch>& drift::content::UiArt::Palette() {
    static const std::vector<Swatch> palette = {
        {"ink", 0x0E1116},    {"panel", 0x1B2230}, {"steel", 0x3A4557}, {"silver", 0x8A95A8},
        {"light", 0xE8ECF2},  {"accent", 0xFF6A13}, {"brake", 0xE8283C}, {"go", 0x2BD46B},
        {"gold", 0xFFC629},   {"info", 0x25C7E8},
    };
    return palette;
}

// Keep this list in step with the writes in GenerateUiArt. The style picture is not in it, as it
// goes to the docs folder.
std::vector<std::string> drift::content::UiArt::OwnedFiles() {
    return {std::string("Resources/") + kAtlasPath + ".png", std::string("Resources/") + kFramesPath + ".json",
            std::string("Resources/") + kMaskPath + ".png", std::string("Resources/") + kMaterialPath + ".mat"};
}

bool drift::content::UiArt::Render(const std::string& svg, Image& image, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), static_cast<gsize>(svg.size()), &gerror);
    // Captures by reference, so it releases whatever `handle` and `gerror` hold at the moment of
    // the call, including a null handle.
    const auto fail = [&](const std::string& what) {
        error = what + (gerror ? std::string(": ") + gerror->message : std::string());
        if (gerror) g_error_free(gerror);
        if (handle) g_object_unref(handle);
        return false;
    };
    if (!handle) return fail("not an SVG document");
    gdouble width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1.0 || height < 1.0 ||
        width > 4096.0 || height > 4096.0)
        return fail("the document needs a width and a height in pixels, 1 to 4096");
    // Rounds to whole pixels, 63.6 to 64, and the viewport below uses the rounded size, so the
    // drawing is fitted to the image.
    const int w = static_cast<int>(width + 0.5), h = static_cast<int>(height + 0.5);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    // `image` has not been touched yet, so a failure leaves the caller's image as it was.
    if (!drawn) {
        cairo_surface_destroy(surface);
        return fail("cannot draw it");
    }
    // Cairo holds premultiplied native-endian ARGB words; the PNG wants straight RGBA bytes.
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so they are found by stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                             static_cast<std::size_t>(x)) * 4];
            // The buffer already holds zeros, and alpha 0 would divide by zero below.
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t premultiplied = (argb >> (16 - 8 * c)) & 0xFFu;
                // Undoes the premultiplication with rounding: 64 at alpha 128 gives (64 * 255 +
                // 64) / 128 = 128. The shift runs 16, 8, 0 for red, green, blue.
                out[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (premultiplied * 255u + a / 2u) / a));
            }
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return true;
}

void drift::content::GenerateUiArt(const std::string& assetsRoot, const std::string& docsFolder) {
    std::vector<UiArt::Image> drawings = RenderDrawings();
    const fs::path resources = fs::path(assetsRoot) / "Resources";

    std::vector<const UiArt::Image*> frames;
    for (const UiArt::Image& drawing : drawings) {
        if (drawing.name == kMaskDrawing) WritePng(resources / (std::string(kMaskPath) + ".png"), drawing);
        else frames.push_back(&drawing);
    }
    std::vector<stbrp_rect> rects(frames.size());
    // Each rectangle includes the padding on both sides, so a 40 pixel wide drawing asks for 52.
    // The id is the index into `frames`, which leads back to the drawing after packing.
    for (std::size_t i = 0; i < frames.size(); ++i)
        rects[i] = stbrp_rect{static_cast<int>(i), frames[i]->width + 2 * UiArt::kPadding,
                              frames[i]->height + 2 * UiArt::kPadding, 0, 0, 0};
    int height = 128;
    // Tries heights 128, 256 and so on up to 4096 until all rectangles fit. Giving up also skips
    // the frames table, the material and the style picture; the mask has been written by then.
    for (;; height *= 2) {
        if (height > 4096) {
            Warn("the drawings do not fit a 4096 pixel high atlas; no atlas is written");
            return;
        }
        // One node per pixel of width, which lets stb_rect_pack place rectangles without rounding
        // their widths up.
        std::vector<stbrp_node> nodes(UiArt::kAtlasWidth);
        stbrp_context context;
        stbrp_init_target(&context, UiArt::kAtlasWidth, height, nodes.data(), static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1) break;
    }
    UiArt::Image atlas{"", UiArt::kAtlasWidth, height, {}};
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(height) * 4, 0);
    engine::Json table = {{"width", atlas.width}, {"height", height}, {"frames", engine::Json::object()}};
    for (const stbrp_rect& rect : rects) {
        const UiArt::Image& frame = *frames[static_cast<std::size_t>(rect.id)];
        // Steps in past the padding, so the table names the drawing's own pixels: a 40 by 20
        // drawing packed at (0, 0) is listed as [6, 6, 40, 20].
        const int x = rect.x + UiArt::kPadding, y = rect.y + UiArt::kPadding;
        Composite(atlas, frame, x, y);
        table["frames"][frame.name] = {x, y, frame.width, frame.height};
    }
    WritePng(resources / (std::string(kAtlasPath) + ".png"), atlas);
    const ContentWriter writer(assetsRoot);
    writer.WriteText(std::string("Resources/") + kFramesPath + ".json", engine::WriteJson(table, 2) + "\n");
    const engine::Json material = {{"shader", "UI/Sprite"}, {"textures", {{"_MainTex", kAtlasPath}}}};
    writer.WriteMaterial(kMaterialPath, material);
    // Takes all rendered drawings, so the mask appears in the style picture although it is not in
    // the atlas.
    if (!docsFolder.empty()) WritePng(fs::path(docsFolder) / UiArt::kStylePicture, StylePicture(drawings));
}
