/*
 * Checks Resources against files on disk: a test writes files below the fixture's root, requests
 * them by path without extension, and compares the result and the log with what is expected. The
 * cases cover single asset types, malformed files, refused paths, the cache, JSON records, whole
 * folders and prefabs. Spinner and CarData are the reflected classes that JSON is read into;
 * Spinner also records its callbacks in the shared Trace list, which SetUp empties. Png and Wav
 * build the binary inputs in memory.
 */
#include "engine/data/Resources.h"

#include "fixtures/AssetFolderTest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/CaseName.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Cubemap.h"
#include "engine/data/FieldJson.h"
#include "engine/data/Font.h"
#include "engine/data/Material.h"
#include "engine/data/PhysicMaterial.h"
#include "engine/data/TextAsset.h"
#include "engine/data/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace resources_test {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The list is a function-local static that outlives a test, so entries would leak into the next
// one if SetUp did not clear it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Each callback adds the label and its own name, such as "car:Awake", so a trace shows which
// object was woken and in what order.
class Spinner : public MonoBehaviour {
    ENGINE_CLASS(Spinner, MonoBehaviour)
public:
    std::string label = "s";
    Handle<GameObject> body;
    static void Describe(ClassBuilder<Spinner>& c) {
        c.Field("label", &Spinner::label);
        c.Field("body", &Spinner::body);
    }
    void Awake() override { Trace().push_back(label + ":Awake"); }
    void OnEnable() override { Trace().push_back(label + ":OnEnable"); }
    void Start() override { Trace().push_back(label + ":Start"); }
};

// A plain record, not a component, filled by LoadRecord. Its initial values matter: a field whose
// JSON value has the wrong type keeps its default, so topSpeed stays 100 when the file says
// "fast".
class CarData : public Reflected {
    ENGINE_CLASS(CarData, Reflected)
public:
    std::string model = "stock";
    float topSpeed = 100.0f;
    int gears = 5;
    Handle<Texture> skin;
    static void Describe(ClassBuilder<CarData>& c) {
        c.Field("model", &CarData::model);
        c.Field("topSpeed", &CarData::topSpeed);
        c.Field("gears", &CarData::gears);
        c.Field("skin", &CarData::skin);
    }
};

// PNG stores the high byte first: 300 (0x0000012C) becomes 00 00 01 2C. The braces build the
// string from four characters, which keeps zero bytes that a C string would end at.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// RIFF stores the low byte first: 22050 (0x5622) in 4 bytes becomes 22 56 00 00. The count must
// not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
std::string LittleEndian(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
}

// The PNG signature and IHDR chunk; nothing after it is read.
std::string Png(std::uint32_t width, std::uint32_t height) {
    // The 13 is the length of the chunk's data: four bytes of width, four of height and the five
    // that follow. Those five include zeros, so the string needs an explicit length. The last four
    // zero bytes fill the place of the checksum.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) + BigEndian(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + BigEndian(0);
}

// 16-bit PCM; an odd-sized chunk before the samples checks the chunk padding.
std::string Wav(std::uint32_t channels, std::uint32_t rate, std::uint32_t frames) {
    const std::uint32_t block = channels * 2;
    std::string fmt = "fmt " + LittleEndian(16, 4) + LittleEndian(1, 2) + LittleEndian(channels, 2) +
                      LittleEndian(rate, 4) + LittleEndian(rate * block, 4) + LittleEndian(block, 2) + LittleEndian(16, 2);
    // The chunk declares 3 bytes but occupies 4, since RIFF pads chunks to an even length. A
    // reader that moves on by the declared size alone lands on the padding byte and misses the
    // "data" tag.
    std::string list = "LIST" + LittleEndian(3, 4) + "abc" + std::string(1, '\0');
    std::string data = "data" + LittleEndian(frames * block, 4) + std::string(frames * block, '\0');
    std::string body = "WAVE" + fmt + list + data;
    // The size field counts what comes after it, so it covers the body from WAVE onwards and
    // leaves out the first eight bytes.
    return "RIFF" + LittleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

class ResourcesTest : public enginetest::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        Trace().clear();
    }
    std::string ResourceFile(const std::string& relative) const { return m_root + "/Resources/" + relative; }
};

// Two files share this path once the extension is dropped. The text comes from the .txt although
// the .json was written first, so the order of extensions decides.
TEST_F(ResourcesTest, TextAssetTakesTheFirstExtensionInOrderAndKeepsItsPath) {
    WriteResource("Languages/EN_MAIN.json", "{}");
    // The file starts with the three-byte UTF-8 byte order mark. Text() drops it, while Bytes()
    // returns the file unchanged.
    WriteResource("Languages/EN_MAIN.txt", "\xEF\xBB\xBFHello\nWorld");
    auto* text = Resources::Load<TextAsset>("Languages/EN_MAIN");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Hello\nWorld");
    EXPECT_EQ(text->Bytes(), "\xEF\xBB\xBFHello\nWorld");
    EXPECT_EQ(text->ResourcePath(), "Languages/EN_MAIN");
    EXPECT_EQ(text->GetName(), "EN_MAIN");
    EXPECT_EQ(Resources::PathOf(text), "Languages/EN_MAIN");
    EXPECT_TRUE(Resources::Exists("Languages/EN_MAIN"));
}

// The width needs two bytes and differs from the height, so a mixed-up byte order or swapped
// values would show.
TEST_F(ResourcesTest, TextureReadsItsSizeFromThePngHeader) {
    WriteResource("Textures/road.png", Png(300, 17));
    auto* texture = Resources::Load<Texture>("Textures/road");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 300);
    EXPECT_EQ(texture->Height(), 17);
}

TEST_F(ResourcesTest, AudioClipReadsTheWaveFormatOrAPlaceholder) {
    // 11025 frames at 22050 frames per second last 0.5 seconds.
    WriteResource("Audio/skid.wav", Wav(2, 22050, 11025));
    auto* clip = Resources::Load<AudioClip>("Audio/skid");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);

    // A .audio file describes a clip in JSON. Just the length is given here, so 44100 and 2
    // channels are the defaults.
    WriteResource("Audio/engine.audio", R"({"length": 2.5})");
    auto* placeholder = Resources::Load<AudioClip>("Audio/engine");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FLOAT_EQ(placeholder->Length(), 2.5f);
    EXPECT_EQ(placeholder->Frequency(), 44100);
    EXPECT_EQ(placeholder->Channels(), 2);
}

TEST_F(ResourcesTest, MaterialReadsItsPropertiesAndLoadsItsTextures) {
    WriteResource("Textures/road.png", Png(4, 4));
    // The colour has three numbers and no alpha; it reads back with alpha 1.
    WriteResource("Materials/road.mat", R"({"shader": "Drift/Road", "floats": {"_Glossiness": 0.25},
        "colors": {"_Color": [1, 0, 0]}, "vectors": {"_Offset": [1, 2, 3, 4]}, "textures": {"_MainTex": "Textures/road"}})");
    auto* material = Resources::Load<Material>("Materials/road");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->ShaderName(), "Drift/Road");
    EXPECT_EQ(material->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(material->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(material->GetVector("_Offset"), Vector4(1, 2, 3, 4));
    // A direct load gives the same pointer, so the material holds the cached texture and not a
    // second copy.
    EXPECT_EQ(material->GetTexture("_MainTex"), Resources::Load<Texture>("Textures/road"));
    EXPECT_TRUE(material->HasProperty("_MainTex"));
    EXPECT_FALSE(material->HasProperty("_BumpMap"));
    // Asking for an unset float gives 0 and logs nothing, as the empty log at the end confirms.
    EXPECT_EQ(material->GetFloat("_Missing"), 0.0f);
    material->SetFloat("_Glossiness", 0.5f);
    EXPECT_EQ(material->GetFloat("_Glossiness"), 0.5f);
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(ResourcesTest, PhysicMaterialCubemapAndFontLoad) {
    WriteResource("Physics/ice.physicmat",
                  R"({"dynamicFriction": 0.05, "staticFriction": 0.1, "bounciness": 0.2, "frictionCombine": "Minimum", "bounceCombine": "Maximum"})");
    WriteResource("Sky/dusk.cubemap", R"({"size": 256})");
    // These bytes are not a font, yet the asset loads and takes its name from the path, so loading
    // does not depend on valid font contents.
    WriteResource("Fonts/Roboto.ttf", "not really a font");
    auto* ice = Resources::Load<PhysicMaterial>("Physics/ice");
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->dynamicFriction, 0.05f);
    EXPECT_EQ(ice->staticFriction, 0.1f);
    EXPECT_EQ(ice->bounciness, 0.2f);
    EXPECT_EQ(ice->frictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_EQ(ice->bounceCombine, PhysicMaterialCombine::Maximum);
    auto* sky = Resources::Load<Cubemap>("Sky/dusk");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->Size(), 256);
    auto* font = Resources::Load<Font>("Fonts/Roboto");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), "Roboto");
}

struct BadFile {
    const char* file;
    // A std::string and not a char pointer, because the PNG and WAVE bytes contain zeros.
    std::string bytes;
    const ClassInfo& (*type)();
    const char* error; // after "<full path>: "
    bool loads;        // a usable asset despite the problem
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const BadFile& c, std::ostream* os) { *os << c.file; }

class ResourcesBadFileTest : public ResourcesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ResourcesBadFileTest, LogsOneErrorNamingTheFile) {
    const BadFile& bad = GetParam();
    WriteResource(bad.file, bad.bytes);
    std::string path = bad.file;
    // Load takes the path without its extension, so "a.png" is requested as "a".
    path = path.substr(0, path.rfind('.'));
    Object* loaded = Resources::Load(path, bad.type());
    EXPECT_EQ(loaded != nullptr, bad.loads);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, ResourceFile(bad.file) + ": " + bad.error))
        << (log.Messages().empty() ? "" : log.Messages().front().text);
}

// A file without usable contents gives null, while a material or physic material with one bad
// entry still loads. The cut at 36 bytes keeps the 12-byte RIFF header and the 24-byte fmt chunk,
// so the file ends before LIST and data. The text of f.mat is 11 characters long, so offset 11 is
// its end. Test names are made from the file names, which therefore have to differ.
INSTANTIATE_TEST_SUITE_P(
    Files, ResourcesBadFileTest,
    ::testing::Values(
        BadFile{"a.png", "GIF89a and more bytes than a header", &Texture::StaticClass, "not a PNG image", false},
        BadFile{"b.png", Png(0, 5), &Texture::StaticClass, "PNG image of invalid size 0x5", false},
        BadFile{"c.wav", Wav(1, 8000, 10).substr(0, 36), &AudioClip::StaticClass, "WAVE file without a data chunk", false},
        BadFile{"d.wav", "RIFX", &AudioClip::StaticClass, "not a RIFF WAVE file", false},
        BadFile{"e.cubemap", R"({"size": 0})", &Cubemap::StaticClass, R"(key "size": a cubemap needs a positive size, got 0)", false},
        BadFile{"f.mat", R"({"shader": )", &Material::StaticClass,
                "JSON parse error at offset 11: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal", false},
        BadFile{"g.mat", R"({"floats": {"_A": "x"}})", &Material::StaticClass, R"(floats "_A": expected a number, got "x")", true},
        BadFile{"h.mat", R"({"textures": {"_MainTex": "Textures/none"}})", &Material::StaticClass,
                R"(textures "_MainTex": no Texture at "Textures/none")", true},
        BadFile{"i.physicmat", R"({"frictionCombine": "Mean"})", &PhysicMaterial::StaticClass,
                R"(key "frictionCombine": expected "Average", "Minimum", "Multiply" or "Maximum", got "Mean")", true},
        BadFile{"j.physicmat", R"({"bouncyness": 1})", &PhysicMaterial::StaticClass, R"(unknown key "bouncyness")", true},
        BadFile{"k.audio", R"({"length": -1})", &AudioClip::StaticClass, R"(key "length": a clip cannot be shorter than 0 seconds)",
                false}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return engine::testing::CaseName(info.param.file); });

TEST_F(ResourcesTest, AMissingPathIsNullWithoutAnyMessage) {
    EXPECT_EQ(Resources::Load<Texture>("Textures/none"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/None"), nullptr);
    EXPECT_EQ(Resources::LoadRecord<CarData>("Nothing"), nullptr);
    EXPECT_FALSE(Resources::Exists("Textures/none"));
    EXPECT_THAT(log.Messages(), IsEmpty());
}

// The caller gets null just as for a missing path; the warning is what tells the two cases apart.
TEST_F(ResourcesTest, AFileOfAnotherTypeIsNullWithAWarningNamingBoth) {
    WriteResource("Languages/EN_MAIN.txt", "Hello");
    EXPECT_EQ(Resources::Load<Texture>("Languages/EN_MAIN"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        R"(Resources.Load: "Languages/EN_MAIN" is a TextAsset (Languages/EN_MAIN.txt), not a Texture.)"));
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheResourcesFolderAreRefused) {
    // Written with Write and not WriteResource, so that "../secret" has a file to find if the path
    // check were dropped.
    Write("secret.txt", "keep out");
    // Some entries climb out or are absolute. Others, such as "a//b", "a/./b" and "a/", would stay
    // inside but are refused too, because a path has to be in its plain form.
    for (const char* path : {"../secret", "/etc/passwd", "Textures/../../secret", "a//b", "a/./b", "a\\..\\b", "", "a/"}) {
        SCOPED_TRACE(path);
        log.Clear();
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_TRUE(log.Has(LogLevel::Error, "Resources.Load: \"" + std::string(path) +
                                                 "\" is not a valid resource path (relative, \"/\"-separated, without \"..\")."));
        EXPECT_FALSE(Resources::Exists(path));
    }
}

TEST_F(ResourcesTest, TheCacheReturnsTheSameObjectUntilCleared) {
    WriteResource("Textures/road.png", Png(8, 8));
    Texture* first = Resources::Load<Texture>("Textures/road");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::Load<Texture>("Textures/road"), first);
    EXPECT_EQ(Resources::Load("Textures/road", Object::StaticClass()), first); // base types find the same entry
    EXPECT_EQ(Resources::Load("Textures/road", Asset::StaticClass()), first);

    // ClearCache destroys the cached assets, which the stale handle shows. From here on first
    // dangles, so second is not compared with it; a new object may even get the old address.
    Handle<Texture> handle(first);
    Resources::ClearCache();
    EXPECT_TRUE(handle.IsStale());
    Texture* second = Resources::Load<Texture>("Textures/road");
    ASSERT_NE(second, nullptr);

    handle = second;
    Runtime::Get().Reset();
    EXPECT_TRUE(handle.IsStale());
}

// The cache must notice that its entry is gone, or it would hand out a destroyed object. The width
// confirms that the new texture was read from the file.
TEST_F(ResourcesTest, AnAssetDestroyedByGameCodeIsLoadedAfresh) {
    WriteResource("Textures/road.png", Png(8, 8));
    Handle<Texture> first(Resources::Load<Texture>("Textures/road"));
    Object::DestroyImmediate(first.Get());
    EXPECT_TRUE(first.IsStale());
    Texture* again = Resources::Load<Texture>("Textures/road");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Width(), 8);
}

TEST_F(ResourcesTest, RecordsAreFilledFromJsonAndCached) {
    WriteResource("Textures/skin.png", Png(2, 2));
    // The field of the wrong type costs one error and keeps its default, while model, gears and
    // skin are still set.
    WriteResource("CarData.json", R"({"model": "drift", "topSpeed": "fast", "gears": 6, "skin": {"asset": "Textures/skin"}})");
    auto* data = Resources::LoadRecord<CarData>("CarData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->model, "drift");
    EXPECT_EQ(data->gears, 6);
    EXPECT_EQ(data->topSpeed, 100.0f);
    EXPECT_EQ(data->skin.Get(), Resources::Load<Texture>("Textures/skin"));
    EXPECT_THAT(log.Messages(), ::testing::SizeIs(1));
    EXPECT_TRUE(log.Has(LogLevel::Error, ResourceFile("CarData.json") + R"(: field "topSpeed": expected a number, got "fast")"));
    // Records are cached as well, so callers share one object and see each other's changes to it.
    EXPECT_EQ(Resources::LoadRecord<CarData>("CarData"), data);
    // A loaded asset is written back as its resource path.
    EXPECT_EQ(WriteJson(RecordToJson(*data)["skin"]), R"({"asset":"Textures/skin"})");
}

// One bad reference gives two messages: the load warns about the type, then the field reader
// reports which file and field asked for it. The record is still returned, with an empty handle.
TEST_F(ResourcesTest, AnAssetReferenceToAMissingOrWrongAssetIsAFieldError) {
    WriteResource("Languages/EN.txt", "x");
    WriteResource("CarData.json", R"({"skin": {"asset": "Languages/EN"}})");
    auto* data = Resources::LoadRecord<CarData>("CarData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->skin.Get(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, R"(Resources.Load: "Languages/EN" is a TextAsset (Languages/EN.txt), not a Texture.)"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        ResourceFile("CarData.json") + R"(: field "skin": no Texture found for {"asset":"Languages/EN"})"));
}

// Sorting makes the comparison independent of the order LoadAll returns. Duplicate names are kept,
// and the pointers must not be null.
std::vector<std::string> SortedNames(const std::vector<Object*>& objects) {
    std::vector<std::string> names;
    for (const Object* object : objects) names.push_back(object->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// Eight files give three objects for Object: the text and the texture named 0000000100, and the
// text 0000000200. The .json shares path and type with the .txt, so it adds nothing. README,
// .gitkeep and notes.unknown are passed over in silence, and the sub-folder is not searched.
TEST_F(ResourcesTest, LoadAllTakesTheFolderFilesOfTheTypeAsLoadWouldGiveThem) {
    WriteResource("Replays/0000000200.qvtr", "<ReplayXML/>");
    WriteResource("Replays/0000000100.txt", "one hundred");
    WriteResource("Replays/0000000100.json", "{}"); // the same text asset as the .txt
    WriteResource("Replays/0000000100.png", Png(2, 2));
    WriteResource("Replays/README", "no extension");
    WriteResource("Replays/.gitkeep", "");
    WriteResource("Replays/notes.unknown", "not an asset type");
    WriteResource("Replays/old/0000000050.txt", "in a sub-folder");

    const std::vector<Object*> all = Resources::LoadAll("Replays", Object::StaticClass());
    EXPECT_THAT(SortedNames(all), ElementsAre("0000000100", "0000000100", "0000000200"));

    const std::vector<TextAsset*> texts = Resources::LoadAll<TextAsset>("Replays");
    ASSERT_EQ(texts.size(), 2u);
    auto* hundred = Resources::Load<TextAsset>("Replays/0000000100");
    auto* twoHundred = Resources::Load<TextAsset>("Replays/0000000200");
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre(hundred, twoHundred)); // cached: the very objects
    EXPECT_EQ(hundred->Text(), "one hundred");
    EXPECT_EQ(twoHundred->Text(), "<ReplayXML/>");
    EXPECT_THAT(Resources::LoadAll<Texture>("Replays"), ElementsAre(Resources::Load<Texture>("Replays/0000000100")));
    EXPECT_THAT(log.Messages(), IsEmpty());
}

// A missing folder and a path that names a file both give an empty list in silence. A malformed
// folder path adds a warning, where Load logs an error.
TEST_F(ResourcesTest, LoadAllOfAMissingFolderIsEmptyAndAnInvalidOneWarns) {
    EXPECT_THAT(Resources::LoadAll("Replays/none", Object::StaticClass()), IsEmpty());
    WriteResource("Replays/file.txt", "a file, not a folder");
    EXPECT_THAT(Resources::LoadAll("Replays/file.txt", Object::StaticClass()), IsEmpty());
    EXPECT_THAT(log.Messages(), IsEmpty());

    Write("secret.txt", "keep out");
    for (const char* folder : {"..", "/etc", "Replays/../..", "a//b", "", "Replays/"}) {
        SCOPED_TRACE(folder);
        log.Clear();
        EXPECT_THAT(Resources::LoadAll<TextAsset>(folder), IsEmpty());
        EXPECT_TRUE(log.Has(LogLevel::Warning, "Resources.LoadAll: \"" + std::string(folder) +
                                                   "\" is not a valid resource folder (relative, \"/\"-separated, "
                                                   "without \"..\"); no assets are loaded."));
    }
}

// The cubemap of size 0 is logged and left out of the result, so callers get no null entry in its
// place.
TEST_F(ResourcesTest, LoadAllSkipsAFileThatDoesNotReadAndKeepsTheRest) {
    WriteResource("Sky/dusk.cubemap", R"({"size": 0})");
    WriteResource("Sky/dawn.cubemap", R"({"size": 64})");
    EXPECT_THAT(SortedNames(Resources::LoadAll("Sky", Asset::StaticClass())), ElementsAre("dawn"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// References are paths that begin with the root's name, here "car/body". The component stands
// before the children in the text, so it names an object that has not been read yet at that point.
const char* const kCarPrefab = R"({"objects": [{"name": "car", "tag": "Player",
    "components": [{"type": "Spinner", "fields": {"label": "car", "body": {"ref": "car/body"}}}],
    "children": [{"name": "body", "components": [{"type": "Spinner", "fields": {"label": "body"}}]}]}]})";

// Searches by name, tag and type pass over a template, and its components get no callbacks. It is
// still a full tree whose references point to its own objects.
TEST_F(ResourcesTest, APrefabLoadsAsADormantTemplate) {
    WriteResource("Prefabs/Car.prefab", kCarPrefab);
    GameObject* car = Resources::Load<GameObject>("Prefabs/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->IsTemplate());
    EXPECT_FALSE(car->ActiveInHierarchy());
    EXPECT_EQ(car->GetTag(), "Player");
    EXPECT_EQ(GameObject::Find("car"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Spinner>(), nullptr);
    Transform* body = car->GetTransform()->Find("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(car->GetComponent<Spinner>()->body.Get(), body->GetGameObject());
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Car"), car);
    EXPECT_EQ(Resources::PathOf(car), "Prefabs/Car");
    // Running frames gives a delayed Awake or Start the chance to appear in the trace.
    Frames(2);
    EXPECT_THAT(Trace(), IsEmpty());
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(ResourcesTest, AnInstantiatedPrefabIsLiveAndItsReferencesPointIntoTheCopy) {
    WriteResource("Prefabs/Car.prefab", kCarPrefab);
    GameObject* prefab = Resources::Load<GameObject>("Prefabs/Car");
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = Object::Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    // The callbacks run within Instantiate, parent before child, with OnEnable directly after
    // Awake. Start is absent because no frame has run yet.
    EXPECT_THAT(Trace(), ElementsAre("car:Awake", "car:OnEnable", "body:Awake", "body:OnEnable"));
    Transform* body = copy->GetTransform()->Find("body");
    ASSERT_NE(body, nullptr);
    // The reference has to be moved to the copied child; otherwise the live car would act on the
    // template's dormant body.
    EXPECT_EQ(copy->GetComponent<Spinner>()->body.Get(), body->GetGameObject());
    EXPECT_EQ(GameObject::Find("car(Clone)"), copy);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Car"), prefab);
}

// Reading the body field starts a second load of a path whose first load is still running. The
// inner load yields null and the outer one completes, so the result is an object with an empty
// reference.
TEST_F(ResourcesTest, APrefabThatLoadsItselfIsRefusedInsteadOfRecursing) {
    WriteResource("Prefabs/Loop.prefab", R"({"objects": [{"name": "loop",
        "components": [{"type": "Spinner", "fields": {"body": {"asset": "Prefabs/Loop"}}}]}]})");
    GameObject* loop = Resources::Load<GameObject>("Prefabs/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetComponent<Spinner>()->body.Get(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, ResourceFile("Prefabs/Loop.prefab") + ": refers to itself while it is being loaded."));
}

} // namespace resources_test
