/*
 * Checks the generated UI art from three sides. A fresh generation, pointed at folders below the
 * fixture's data folder, is compared with the committed files. The drawings of the source folder
 * are then rendered and measured against the committed frame table, so a changed drawing and an
 * old table show up as a mismatch. Last, the renderer gets small inline SVG texts whose pixels or
 * refusal can be worked out by hand.
 */
#include "devtools/art/UiArtGenerator.h"

#include "foundation/testing/GameTest.h"

#include "engine/codec/Json.h"
#include "engine/data/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ui_art_generator_test {

using drift::content::UiArt;
namespace fs = std::filesystem;

class UiArtTest : public drift::testing::GameTest {
protected:
    // A file that cannot be read gives the text "<missing>" instead of a failure, so a caller
    // comparing two files must rule that text out first.
    static std::string Read(const fs::path& file) { return engine::File::ReadAllText(file.string()).value_or("<missing>"); }
    // Pixels are four bytes each in tightly packed rows: in an image 8 wide, (1, 1) starts at byte
    // (1 * 8 + 1) * 4 = 36. The coordinates must lie inside the image, and the pointer lasts as
    // long as its pixel buffer.
    static const std::uint8_t* Pixel(const UiArt::Image& image, int x, int y) {
        return &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
    }
    /// Every drawing of the source folder, rendered.
    static std::vector<UiArt::Image> Drawings() {
        std::vector<UiArt::Image> images;
        for (const auto& entry : fs::directory_iterator(UiArt::SourceFolder())) {
            UiArt::Image image;
            std::string error;
            // EXPECT, because gtest's ASSERT macros need a function that returns void. A drawing
            // that fails is reported and still joins the list.
            EXPECT_TRUE(UiArt::Render(Read(entry.path()), image, error)) << entry.path() << ": " << error;
            // The file name without its extension is the key under which the frame table lists the
            // drawing.
            image.name = entry.path().stem().string();
            images.push_back(std::move(image));
        }
        return images;
    }
};

TEST_F(UiArtTest, RegeneratedAtlasFramesMaskMaterialAndStylePictureMatchTheCommittedOnesByteForByte) {
    const fs::path out = fs::path(DataFolder()) / "generated";
    const fs::path docs = fs::path(DataFolder()) / "docs";
    drift::content::GenerateUiArt(out.string(), docs.string());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    std::vector<std::pair<fs::path, fs::path>> pairs;
    // An owned file has the same relative path below both roots, so one name gives both sides of
    // the pair.
    for (const std::string& file : UiArt::OwnedFiles()) pairs.emplace_back(out / file, fs::path(DRIFT_ASSETS_DIR) / file);
    pairs.emplace_back(docs / UiArt::kStylePicture, fs::path(DRIFT_ASSETS_DIR) / ".." / "docs" / UiArt::kStylePicture);
    for (const auto& [fresh, committed] : pairs) {
        SCOPED_TRACE(committed.string());
        const std::string generated = Read(fresh);
        // Without this stop, a file absent on both sides would read as "<missing>" twice and pass
        // as equal.
        ASSERT_NE(generated, "<missing>");
        // Comparing inside EXPECT_TRUE keeps a failure to this one message; EXPECT_EQ would print
        // both contents.
        EXPECT_TRUE(generated == Read(committed)) << "committed file differs (run drift_content assets docs)";
    }
}

// Each drawing is a shape on a clear ground (no box around it), and the table places each one,
// at its own size, inside the atlas and clear of every other.
TEST_F(UiArtTest, EveryDrawingIsAShapeOnAClearGroundAndHasItsOwnPlaceInTheAtlas) {
    const std::string table = Read(fs::path(DRIFT_ASSETS_DIR) / "Resources/Textures/UI/HUD_ATLAS_FRAMES.json");
    const engine::JsonParseResult parsed = engine::ParseJson(table);
    ASSERT_TRUE(parsed) << parsed.error;
    const engine::Json& frames = parsed.value["frames"];
    const int width = parsed.value["width"].get<int>(), height = parsed.value["height"].get<int>();
    EXPECT_EQ(width, UiArt::kAtlasWidth);

    struct Placed {
        std::string name;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    for (const UiArt::Image& drawing : Drawings()) {
        SCOPED_TRACE(drawing.name);
        for (const auto& [x, y] : {std::pair{0, 0}, {drawing.width - 1, 0}, {0, drawing.height - 1},
                                   {drawing.width - 1, drawing.height - 1}})
            EXPECT_EQ(Pixel(drawing, x, y)[3], 0) << "corner " << x << ", " << y << " is clear";
        // Counts pixels of at least half alpha. The test below is strict: of 100 pixels, 20 give
        // 100 > 100 and fail, 21 pass.
        std::size_t covered = 0;
        for (int y = 0; y < drawing.height; ++y)
            for (int x = 0; x < drawing.width; ++x) covered += Pixel(drawing, x, y)[3] >= 128;
        EXPECT_GT(covered * 5, static_cast<std::size_t>(drawing.width * drawing.height)) << "a fifth or more is drawn";
        // The mask leaves the loop before it is placed, so it does not upset the count against the
        // frames below.
        if (drawing.name == "map_mask") {
            EXPECT_FALSE(frames.contains(drawing.name)) << "the mask is an image of its own";
            continue;
        }
        ASSERT_TRUE(frames.contains(drawing.name));
        const engine::Json& r = frames[drawing.name];
        // A frame is an array in the order x, y, width, height.
        placed.push_back({drawing.name, r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()});
        EXPECT_EQ(placed.back().w, drawing.width);
        EXPECT_EQ(placed.back().h, drawing.height);
        EXPECT_GE(placed.back().x, UiArt::kPadding);
        EXPECT_GE(placed.back().y, UiArt::kPadding);
        EXPECT_LE(placed.back().x + placed.back().w, width);
        EXPECT_LE(placed.back().y + placed.back().h, height);
    }
    // Each placed drawing was found in the table, so equal counts also rule out a frame left over
    // from a deleted drawing.
    EXPECT_EQ(placed.size(), frames.size()) << "every frame has its drawing";
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            const int gap = UiArt::kPadding;
            // A gap along one axis is enough. With a padding of 2, a frame at x 2 and 10 wide lets
            // its neighbour start at x 14, whatever their rows.
            const bool apart = a.x + a.w + gap <= b.x || b.x + b.w + gap <= a.x || a.y + a.h + gap <= b.y ||
                               b.y + b.h + gap <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " are less than the padding apart";
        }
}

TEST_F(UiArtTest, RenderingKeepsStraightColoursUnderPartialAlphaAndRefusesWhatIsNoDrawing) {
    // A half-transparent orange left half, nothing on the right.
    UiArt::Image image;
    std::string error;
    ASSERT_TRUE(UiArt::Render(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
                              R"(<rect width="4" height="4" fill="#FF6A13" fill-opacity="0.5"/></svg>)",
                              image, error))
        << error;
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    // Half of 255 is 127.5, hence an alpha near 128. Colours multiplied by alpha would bring the
    // green 0x6A from 106 down to about 53, far outside the tolerance.
    const std::uint8_t* left = Pixel(image, 1, 1);
    EXPECT_NEAR(left[0], 0xFF, 1);
    EXPECT_NEAR(left[1], 0x6A, 2) << "not darkened by its alpha";
    EXPECT_NEAR(left[2], 0x13, 2);
    EXPECT_NEAR(left[3], 128, 1);
    EXPECT_EQ(Pixel(image, 6, 1)[3], 0);

    struct Case {
        const char* label;
        const char* svg;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"not XML", "steering wheel"},
                          Case{"cut short", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8")"},
                          Case{"no size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)"},
                          Case{"too big", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="4"/>)"}}) {
        SCOPED_TRACE(c.label);
        // Emptied for each case, so a message left by the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(UiArt::Render(c.svg, image, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace ui_art_generator_test
