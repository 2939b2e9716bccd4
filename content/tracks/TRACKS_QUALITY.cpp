/*
 * Picks the textures a race track shows on a given device class and puts them on the track's
 * materials at run time. Two constant sources drive it: quality tables indexed by device class and
 * material type, and per-track records that name a material and its textures by slot.
 * ApplyTrackQuality matches the scene's renderers to records by lower-cased material name, gives
 * each match a shared copy of its material, and fills that copy from paths built out of table and
 * record. ValidateTextureExistance walks the same records and paths but only reports what fails to
 * load. Track indices are zero-based throughout.
 */
#include "content/tracks/TRACKS_QUALITY.h"

#include "content/CheckedIndex.h"
#include "content/device/QUALITY_SPECS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Unicode.h"

#include <cstddef>
#include <memory>
#include <stdexcept>

namespace {

using Table = TRACKS_QUALITY::TextureQualityTable;
using Slot = eMaterialTextureSlot;

// Sizes each per-track array below, so the arrays must grow together with it. std::array
// value-initialises elements that have no initialiser: a raised count without a new entry gives a
// null table pointer, which GetTrackTextureQualities would dereference, and an empty record list,
// which matches no material.
constexpr int kTrackCount = TRACKS_QUALITY::kTrackCount;

// ---- Texture-quality tables: one row per material type, one column per device class ----
// Every secondary slot is switched on: no entry is Removed.
constexpr eTextureQuality L = eTextureQuality::Large;
// The tables are flat arrays read as column + row * kClassCount, so the row order has to follow
// the numeric values of eMaterialType and the column order those of the device class. An X only
// changes the size of main textures, because GetTextureQualityFolder lowers XLarge to Large for
// the other slots. The rows lightmaps, alpha_textures and specular_cubemap act as switches in
// IsSlotActive, which only compares them with Removed.
constexpr eTextureQuality X = eTextureQuality::XLarge;

// Tracks 01, 02, 03, 07, 08, 10, 11, 12 and 13.
constexpr Table kCityQualities = {
    //                     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
    /* road             */ L, L, L, L, X, L, X, L, L, L, L, L, X, X, X, L, L, X,
    /* ground           */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* vegetation       */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* lights           */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* glow             */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* sky              */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* walls            */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* background       */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* props            */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* lightmaps        */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* alpha_textures   */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* specular_cubemap */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
};

// Tracks 04, 05 and 06: the road also on class 5.
constexpr Table kCanyonQualities = {
    //                     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
    /* road             */ L, L, L, L, X, X, X, L, L, L, L, L, X, X, X, L, L, X,
    /* ground           */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* vegetation       */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* lights           */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* glow             */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* sky              */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* walls            */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* background       */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* props            */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* lightmaps        */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* alpha_textures   */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* specular_cubemap */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
};

// Track 09: the ground too, on the classes 6, 13, 14 and 17.
constexpr Table kTrack09Qualities = {
    //                     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
    /* road             */ L, L, L, L, X, L, X, L, L, L, L, L, X, X, X, L, L, X,
    /* ground           */ L, L, L, L, L, L, X, L, L, L, L, L, L, X, X, L, L, X,
    /* vegetation       */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* lights           */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* glow             */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* sky              */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* walls            */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* background       */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* props            */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* lightmaps        */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* alpha_textures   */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
    /* specular_cubemap */ L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
};

// These are references, not copies: nine tracks read the one kCityQualities and three read
// kCanyonQualities. Editing a shared table therefore changes all its tracks at once; a track that
// has to differ needs a table of its own.
constexpr const Table& c_arTrack01TextureQuality = kCityQualities;
constexpr const Table& c_arTrack02TextureQuality = kCityQualities;
constexpr const Table& c_arTrack03TextureQuality = kCityQualities;
constexpr const Table& c_arTrack04TextureQuality = kCanyonQualities;
constexpr const Table& c_arTrack05TextureQuality = kCanyonQualities;
constexpr const Table& c_arTrack06TextureQuality = kCanyonQualities;
constexpr const Table& c_arTrack07TextureQuality = kCityQualities;
constexpr const Table& c_arTrack08TextureQuality = kCityQualities;
// The only track with a private table. With class 6 and the ground row it gives XLarge, where the
// city and canyon tables give Large.
constexpr const Table& c_arTrack09TextureQuality = kTrack09Qualities;
constexpr const Table& c_arTrack10TextureQuality = kCityQualities;
constexpr const Table& c_arTrack11TextureQuality = kCityQualities;
constexpr const Table& c_arTrack12TextureQuality = kCityQualities;
constexpr const Table& c_arTrack13TextureQuality = kCityQualities;

// Index: the scene number minus one.
constexpr std::array<const Table*, kTrackCount> c_arTrackTextureQualities = {
    &c_arTrack01TextureQuality, &c_arTrack02TextureQuality, &c_arTrack03TextureQuality, &c_arTrack04TextureQuality,
    &c_arTrack05TextureQuality, &c_arTrack06TextureQuality, &c_arTrack07TextureQuality, &c_arTrack08TextureQuality,
    &c_arTrack09TextureQuality, &c_arTrack10TextureQuality, &c_arTrack11TextureQuality, &c_arTrack12TextureQuality,
    &c_arTrack13TextureQuality};

// ---- Material records, by track: type, material name, texture names by slot ----
// Roads have a main texture, a light map, a blend texture and the track's specular cube map;
// skies, glows, lights and two atlases only a main texture; everything else a main texture
// and a light map.
constexpr eMaterialType road = eMaterialType::road;
// Short names for the enumerators, kept inside the anonymous namespace so that words as common as
// ground or sky do not leak out. The types lightmaps, alpha_textures and specular_cubemap get no
// short name because no record has them as its type; they serve only as slot switches.
constexpr eMaterialType ground = eMaterialType::ground;
constexpr eMaterialType vegetation = eMaterialType::vegetation;
constexpr eMaterialType lights = eMaterialType::lights;
constexpr eMaterialType glow = eMaterialType::glow;
constexpr eMaterialType sky = eMaterialType::sky;
constexpr eMaterialType walls = eMaterialType::walls;
constexpr eMaterialType background = eMaterialType::background;
constexpr eMaterialType props = eMaterialType::props;

using Records = std::vector<MaterialQuality>;

// Index: the scene number minus one.
std::array<Records, kTrackCount> BuildTrackMaterialQualities() {
    // Texture names are positional and follow the slot order main, light map, blend, cube, so a
    // name may be left out only at the end of a list. A slot without a name is skipped and keeps
    // what the scene's material had. The second field is matched against the scene, while the
    // first texture name may differ from it: in track 01 the material "Nightsky01" receives the
    // texture "Nightsky04". Within a track, names must differ by more than case, since the search
    // stops at the first match and a later duplicate would never be used.
    return {{
    // Track 01, scene "track_1": 13 records.
    {
        {road,       "Japan_road_city",            {"Japan_road_city", "track01_LM_ground", "Japan_road_City_alpha", "track01_specular"}},
        {road,       "Japan_road_forest",          {"Japan_road_forest", "track01_LM_ground", "Japan_road_forest_alpha", "track01_specular"}},
        {vegetation, "Japan_Alpha_vegetation",     {"Japan_Alpha_vegetation", "track01_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",           {"animatedcrowd_01", "track01_LM_Vegetation"}},
        {lights,     "track01_Alpha_lights",       {"Japan_Alpha_vegetation"}},
        {glow,       "Reflector_glow",             {"Japan_Alpha_vegetation"}},
        {sky,        "Nightsky01",                 {"Nightsky04"}},
        {walls,      "Japan_Alpha_city",           {"Japan_Alpha_city"}},
        {walls,      "Japan_buildings_city",       {"Japan_buildings_city", "track01_LM_Walls"}},
        {walls,      "Japan_buildings_industrial", {"Japan_buildings_industrial", "track01_LM_Walls"}},
        {walls,      "track01_tunnel",             {"Japan_Tunnel", "track01_LM_Walls"}},
        {background, "Japan_hills",                {"Japan_hills", "track01_LM_Background"}},
        {props,      "Japan_props",                {"Japan_props", "track01_LM_Props"}},
    },
    // Track 02, scene "track_2": 14 records.
    {
        {road,       "Japan_Road_City02",          {"Japan_Road_City02", "track02_LM_Ground", "Japan_Road_City02_alpha", "track02_specular"}},
        {road,       "Japan_Road_Forest02",        {"Japan_Road_Forest02", "track02_LM_Ground", "Japan_Road_Forest02_alpha", "track02_specular"}},
        {road,       "Japan_Road_Industrial",      {"Japan_Road_Industrial", "track02_LM_Ground", "Japan_Road_Industrial_alpha", "track02_specular"}},
        {vegetation, "Japan_Alpha_Vegetation",     {"Japan_Alpha_Vegetation", "track02_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",           {"animatedcrowd_01", "track02_LM_Vegetation"}},
        {lights,     "track02_Alpha_lights",       {"Japan_Alpha_vegetation"}},
        {glow,       "Reflector_glow",             {"Japan_Alpha_vegetation"}},
        {sky,        "Nightsky01",                 {"Nightsky02"}},
        {walls,      "Japan_Alpha_city",           {"Japan_Alpha_city"}},
        {walls,      "Japan_Buildings_City",       {"Japan_Buildings_City", "track02_LM_Walls"}},
        {walls,      "Japan_Buildings_Industrial", {"Japan_Buildings_Industrial", "track02_LM_Walls"}},
        {walls,      "Japan_Tunnel02",             {"Japan_Tunnel02", "track02_LM_Walls"}},
        {background, "Japan_Hills",                {"Japan_Hills", "track02_LM_Background"}},
        {props,      "Japan_Props",                {"Japan_Props", "track02_LM_Props"}},
    },
    // Track 03, scene "track_3": 14 records.
    {
        {road,       "Japan_Road_City02",          {"Japan_Road_City02", "track03_LM_Ground", "Japan_Road_City02_alpha", "track03_specular"}},
        {road,       "Japan_Road_Forest02",        {"Japan_Road_Forest02", "track03_LM_Ground", "Japan_Road_Forest02_alpha", "track03_specular"}},
        {road,       "Japan_Road_Industrial",      {"Japan_Road_Industrial", "track03_LM_Ground", "Japan_Road_Industrial_alpha", "track03_specular"}},
        {vegetation, "Japan_Alpha_vegetation",     {"Japan_Alpha_vegetation", "track03_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",           {"animatedcrowd_01", "track03_LM_Vegetation"}},
        {lights,     "track03_Alpha_lights",       {"Japan_Alpha_vegetation"}},
        {glow,       "Reflector_glow",             {"Japan_Alpha_vegetation"}},
        {sky,        "Nightsky01",                 {"Nightsky01"}},
        {walls,      "Japan_Alpha_city",           {"Japan_Alpha_city"}},
        {walls,      "Japan_Buildings_City",       {"Japan_Buildings_City", "track03_LM_Walls"}},
        {walls,      "Japan_Buildings_Industrial", {"Japan_Buildings_Industrial", "track03_LM_Walls"}},
        {walls,      "Japan_Tunnel02",             {"Japan_Tunnel02", "track03_LM_Walls"}},
        {background, "Japan_Hills",                {"Japan_Hills", "track03_LM_Background"}},
        {props,      "Japan_Props",                {"Japan_Props", "track03_LM_Props"}},
    },
    // Track 04, scene "track_4": 12 records.
    {
        {road,       "Canyon_Road",            {"Canyon_Road", "track04_LM_Ground", "Canyon_Road_alpha", "track04_specular"}},
        {ground,     "Canyon_Dirt_Tile",       {"Canyon_Dirt_Tile", "track04_LM_Ground"}},
        {ground,     "Canyon_Hills_Tile",      {"Canyon_Hills_Tile", "track04_LM_Ground"}},
        {ground,     "Canyon_HillsSand_Blend", {"Canyon_HillsSand_Blend", "track04_LM_Ground"}},
        {vegetation, "Canyon_Vegetation",      {"Canyon_Vegetation", "track04_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",       {"animatedcrowd_01", "track04_LM_Vegetation"}},
        {glow,       "Canyon_glows",           {"Canyon_Vegetation"}},
        {sky,        "Canyon_sky",             {"Canyon_sky02"}},
        {walls,      "Canyon_Cliff",           {"Canyon_Cliff", "track04_LM_Walls"}},
        {walls,      "Canyon_Structures",      {"Canyon_Structures", "track04_LM_Walls"}},
        {walls,      "Canyon_Wall",            {"Canyon_Wall", "track04_LM_Walls"}},
        {props,      "Canyon_Props",           {"Canyon_Props", "track04_LM_Props"}},
    },
    // Track 05, scene "track_5": 13 records.
    {
        {road,       "Canyon_Road",            {"Canyon_Road", "track05_LM_Ground", "Canyon_Road_alpha", "track05_specular"}},
        {ground,     "Canyon_Dirt_Tile",       {"Canyon_Dirt_Tile", "track05_LM_Ground"}},
        {ground,     "Canyon_Hills_Tile",      {"Canyon_Hills_Tile", "track05_LM_Ground"}},
        {ground,     "Canyon_HillsSand_Blend", {"Canyon_HillsSand_Blend", "track05_LM_Ground"}},
        {vegetation, "Canyon_Vegetation",      {"Canyon_Vegetation", "track05_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",       {"animatedcrowd_01", "track05_LM_Vegetation"}},
        {glow,       "Canyon_glows",           {"Canyon_Vegetation"}},
        {sky,        "Canyon_sky",             {"Canyon_sky"}},
        {walls,      "Canyon_Cliff",           {"Canyon_Cliff", "track05_LM_Walls"}},
        {walls,      "Canyon_Structures",      {"Canyon_Structures", "track05_LM_Walls"}},
        {walls,      "Canyon_Wall",            {"Canyon_Wall", "track05_LM_Walls"}},
        {background, "Canyon_Water",           {"Canyon_Water", "track05_LM_Background"}},
        {props,      "Canyon_Props",           {"Canyon_Props", "track05_LM_Props"}},
    },
    // Track 06, scene "track_6": 11 records.
    {
        {road,       "Canyon_Road",            {"Canyon_Road", "track06_LM_Ground", "Canyon_Road_alpha", "track06_specular"}},
        {ground,     "Canyon_Dirt_Tile",       {"Canyon_Dirt_Tile", "track06_LM_Ground"}},
        {ground,     "Canyon_HillsSand_Blend", {"Canyon_HillsSand_Blend", "track06_LM_Ground"}},
        {vegetation, "Canyon_Vegetation",      {"Canyon_Vegetation", "track06_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",       {"animatedcrowd_01", "track06_LM_Vegetation"}},
        {glow,       "Canyon_glows",           {"Canyon_Vegetation"}},
        {sky,        "Canyon_sky",             {"Canyon_sky03"}},
        {walls,      "Canyon_Cliff",           {"Canyon_Cliff", "track06_LM_Walls"}},
        {walls,      "Canyon_Structures",      {"Canyon_Structures", "track06_LM_Walls"}},
        {walls,      "Canyon_Wall",            {"Canyon_Wall", "track06_LM_Walls"}},
        {props,      "Canyon_Props",           {"Canyon_Props", "track06_LM_Props"}},
    },
    // Track 07, scene "track_7": 11 records.
    {
        {road,       "SF_Road_City",        {"SF_Road_City", "track07_LM_Ground", "SF_Road_City_alpha", "track07_specular"}},
        {road,       "SF_Road_city02",      {"SF_Road_city02", "track07_LM_Ground", "SF_Road_city02_alpha", "track07_specular"}},
        {vegetation, "SF_Alpha_Vegetation", {"SF_Alpha_Vegetation", "track07_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",    {"animatedcrowd_01", "track07_LM_Vegetation"}},
        {glow,       "track07_Alpha_glows", {"SF_Alpha_Vegetation"}},
        {sky,        "Nightsky01",          {"Nightsky03"}},
        {walls,      "SF_Buildings_City",   {"SF_Buildings_City", "track07_LM_Walls"}},
        {walls,      "SF_Buildings_City02", {"SF_Buildings_City02", "track07_LM_Walls"}},
        {walls,      "SF_Buildings_houses", {"SF_Buildings_houses", "track07_LM_Walls"}},
        {background, "SF_terrain01",        {"SF_terrain01", "track07_LM_Background"}},
        {props,      "SF_Props",            {"SF_Props", "track07_LM_Props"}},
    },
    // Track 08, scene "track_8": 10 records.
    {
        {road,       "SF_Road_city03",          {"SF_Road_city03", "track08_LM_Ground", "SF_Road_City_alpha", "track08_specular"}},
        {vegetation, "SF_Alpha_Vegetation",     {"SF_Alpha_Vegetation", "track08_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",        {"animatedcrowd_01", "track08_LM_Vegetation"}},
        {glow,       "track08_Alpha_glows",     {"SF_Alpha_Vegetation"}},
        {sky,        "Nightsky01",              {"Nightsky02"}},
        {walls,      "SF_Buildings_City",       {"SF_Buildings_City", "track08_LM_Walls"}},
        {walls,      "SF_buildings_industrial", {"SF_buildings_industrial", "track08_LM_Walls"}},
        {background, "SF_Alpha_fog",            {"SF_Alpha_fog"}},
        {background, "SF_terrain01",            {"SF_terrain01", "track08_LM_Background"}},
        {props,      "SF_Props",                {"SF_Props", "track08_LM_Props"}},
    },
    // Track 09, scene "track_9": 12 records.
    {
        {road,       "SF_Road_city03",      {"SF_Road_city03", "track09_LM_Ground", "SF_Road_City_alpha", "track09_specular"}},
        {ground,     "SF_Road_city02",      {"SF_Road_city02", "track09_LM_Ground"}},
        {vegetation, "SF_Alpha_Vegetation", {"SF_Alpha_Vegetation", "track09_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01",    {"animatedcrowd_01", "track09_LM_Vegetation"}},
        {glow,       "track08_Alpha_glows", {"SF_Alpha_Vegetation"}},
        {sky,        "Nightsky01",          {"Nightsky01"}},
        {walls,      "SF_Buildings_City",   {"SF_Buildings_City", "track09_LM_Walls"}},
        {walls,      "SF_Buildings_City02", {"SF_Buildings_City02", "track09_LM_Walls"}},
        {walls,      "SF_Buildings_houses", {"SF_Buildings_houses", "track09_LM_Walls"}},
        {background, "SF_Alpha_fog",        {"SF_Alpha_fog"}},
        {background, "SF_terrain01",        {"SF_terrain01", "track09_LM_Background"}},
        {props,      "SF_Props",            {"SF_Props", "track09_LM_Props"}},
    },
    // Track 10, scene "track_10": 13 records.
    {
        {road,       "Alps_Road",        {"Alps_Road", "track10_LM_Ground", "Alps_Road_alpha", "track10_specular"}},
        {road,       "Alps_Road_SNOW",   {"Alps_Road_SNOW", "track10_LM_Ground", "Alps_Road_SNOW_alpha", "track10_specular"}},
        {ground,     "Alps_Grass",       {"Alps_Grass", "track10_LM_Ground"}},
        {ground,     "Alps_Grass_SNOW",  {"Alps_Grass_SNOW", "track10_LM_Ground"}},
        {vegetation, "Alps_Alphas",      {"Alps_Alphas", "track10_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01", {"animatedcrowd_01", "track10_LM_Vegetation"}},
        {glow,       "Alps_Alphas_glow", {"Alps_Alphas"}},
        {sky,        "alp_sky02",        {"alp_sky02"}},
        {walls,      "Alps_Cliff",       {"Alps_Cliff", "track10_LM_Walls"}},
        {walls,      "Alps_Cliff_SNOW",  {"Alps_Cliff_SNOW", "track10_LM_Walls"}},
        {walls,      "Alps_Houses",      {"Alps_Houses", "track10_LM_Walls"}},
        {walls,      "Alps_Structures",  {"Alps_Structures", "track10_LM_Walls"}},
        {props,      "Alps_Props",       {"Alps_Props", "track10_LM_Props"}},
    },
    // Track 11, scene "track_11": 10 records.
    {
        {road,       "Alps_Road_SNOW",   {"Alps_Road_SNOW", "track11_LM_Ground", "Alps_Road_SNOW_alpha", "track11_specular"}},
        {ground,     "Alps_Grass_SNOW",  {"Alps_Grass_SNOW", "track11_LM_Ground"}},
        {vegetation, "Alps_Alphas",      {"Alps_Alphas", "track11_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01", {"animatedcrowd_01", "track11_LM_Vegetation"}},
        {glow,       "Alps_Alphas_glow", {"Alps_Alphas"}},
        {sky,        "alp_sky03",        {"Canyon_sky02"}},
        {walls,      "Alps_Cliff_SNOW",  {"Alps_Cliff_SNOW", "track11_LM_Walls"}},
        {walls,      "Alps_Houses",      {"Alps_Houses", "track11_LM_Walls"}},
        {walls,      "Alps_Structures",  {"Alps_Structures", "track11_LM_Walls"}},
        {props,      "Alps_Props",       {"Alps_Props", "track11_LM_Props"}},
    },
    // Track 12, scene "track_12": 13 records.
    {
        {road,       "Alps_Road",        {"Alps_Road", "track12_LM_Ground", "Alps_Road_alpha", "track12_specular"}},
        {road,       "Alps_Road_SNOW",   {"Alps_Road_SNOW", "track12_LM_Ground", "Alps_Road_SNOW_alpha", "track12_specular"}},
        {ground,     "Alps_Grass",       {"Alps_Grass", "track12_LM_Ground"}},
        {ground,     "Alps_Grass_SNOW",  {"Alps_Grass_SNOW", "track12_LM_Ground"}},
        {vegetation, "Alps_Alphas",      {"Alps_Alphas", "track12_LM_Vegetation"}},
        {vegetation, "animatedcrowd_01", {"animatedcrowd_01", "track12_LM_Vegetation"}},
        {glow,       "Alps_Alphas_glow", {"Alps_Alphas"}},
        {sky,        "alp_sky",          {"alp_sky"}},
        {walls,      "Alps_Cliff",       {"Alps_Cliff", "track12_LM_Walls"}},
        {walls,      "Alps_Cliff_SNOW",  {"Alps_Cliff_SNOW", "track12_LM_Walls"}},
        {walls,      "Alps_Houses",      {"Alps_Houses", "track12_LM_Walls"}},
        {walls,      "Alps_Structures",  {"Alps_Structures", "track12_LM_Walls"}},
        {props,      "Alps_Props",       {"Alps_Props", "track12_LM_Props"}},
    },
    // Track 13, scene "track_13": 14 records.
    {
        {road,       "track13_ground02",      {"track13_ground02", "track13_lightmap", "track13_ground02_alpha", "track13_specular"}},
        {ground,     "track13_ground01",      {"track13_ground01", "track13_lightmap"}},
        {vegetation, "track13_alpha-tree",    {"track13_alpha-tree", "track13_lightmap"}},
        {lights,     "lamplights",            {"track13_lamplights"}},
        {lights,     "track10_lamplights",    {"track13_lamplights"}},
        {lights,     "track13_lamplights",    {"track13_lamplights"}},
        {sky,        "Nightsky01",            {"Nightsky01"}},
        {walls,      "track13_alpha-railing", {"track13_alpha-railing", "track13_lightmap"}},
        {walls,      "track13_barriers",      {"track13_barriers", "track13_lightmap"}},
        {walls,      "track13_building01",    {"track13_building01", "track13_lightmap"}},
        {walls,      "track13_building02",    {"track13_building02", "track13_lightmap"}},
        {walls,      "track13_building03",    {"track13_building03", "track13_lightmap"}},
        {walls,      "track13_building04",    {"track13_building04", "track13_lightmap"}},
        {props,      "track13_billboards",    {"track13_billboards", "track13_lightmap"}},
    },
    }};
}

// The lists and, beside them, the material names lower-cased once for the swap's matching.
struct MaterialLists {
    // Held by value and never changed once built, since the only instance is const.
    // GetMaterialQuality hands out references into this array.
    std::array<Records, kTrackCount> records = BuildTrackMaterialQualities();
    // Runs parallel to records: lowerNames[t][j] is the lower-cased name of records[t][j].
    // ApplyTrackQuality finds j in this list and then uses it in the other, so the two must keep
    // the same order and length.
    std::array<std::vector<std::string>, kTrackCount> lowerNames;

    // The members are initialised before the body runs, so records is already complete when the
    // names are read from it.
    MaterialLists() {
        // Appending in record order is what keeps the two lists index-aligned. For example
        // "Japan_Road_City02", first in track 02, becomes lowerNames[1][0] = "japan_road_city02".
        for (std::size_t t = 0; t < records.size(); ++t)
            for (const MaterialQuality& record : records[t]) lowerNames[t].push_back(engine::ToLower(record.m_materialName));
    }
};

// Single access point to the records and their lower-cased names.
const MaterialLists& Lists() {
    // A function-local static is built on the first call and only once, even if several threads
    // arrive together. Later calls return the same object, so references into it stay valid until
    // the program's statics are destroyed.
    static const MaterialLists lists;
    return lists;
}

// This array and the two below it are indexed by the numeric value of eMaterialTextureSlot. The
// slot loops run up to Slot::qty, so a new slot needs an entry in all three, in the same position,
// or the loops read past the end. The first entry of kSlotSwitches is a placeholder: IsSlotActive
// answers for the main texture before it reads that array.
constexpr const char* kSlotProperties[] = {"_MainTex", "_LightMap", "_BlendTex", "_Cube"};
// The warning of a slot whose texture does not load (the blend slot shares the main one's).
constexpr const char* kMissingTexts[] = {"Cannot find texture : ", "Cannot find LightMap : ", "Cannot find texture : ",
                                         "Cannot find CubeMap : "};
// The table row that switches each secondary slot on or off.
constexpr eMaterialType kSlotSwitches[] = {eMaterialType::none, eMaterialType::lightmaps,
                                           eMaterialType::alpha_textures, eMaterialType::specular_cubemap};

// The cube slot holds a cube map, the others 2D textures; true when the resource loaded.
bool LoadsAsSlot(const std::string& path, Slot slot) {
    // The requested type is part of the test: a resource has to load as a cube map here. FillSlot
    // makes the same choice between the two types, and both must stay alike, or the validation
    // would judge a path differently from the way it is later applied.
    if (slot == Slot::_Cube) return engine::Resources::Load<engine::Cubemap>(path) != nullptr;
    return engine::Resources::Load<engine::Texture>(path) != nullptr;
}

// Fills the copy's slot from its path; a texture that does not load leaves the slot as copied.
void FillSlot(engine::Material& copy, const std::string& path, Slot slot, const engine::GameObject& object) {
    // The slot's number is also its index into the property names: slot 1 is "_LightMap", slot 3
    // is "_Cube". Callers pass only real slots, never qty, which would index past the end.
    const char* property = kSlotProperties[static_cast<int>(slot)];
    // Collects the outcome of both branches, so that one warning serves cube maps and 2D textures.
    bool loaded = false;
    if (slot == Slot::_Cube) {
        // SetTexture is reached only with a non-null resource. Passing on a failed load would
        // replace the texture inherited from the scene's material instead of keeping it.
        if (engine::Cubemap* cubemap = engine::Resources::Load<engine::Cubemap>(path)) {
            copy.SetTexture(property, cubemap);
            loaded = true;
        }
    } else if (engine::Texture* texture = engine::Resources::Load<engine::Texture>(path)) {
        copy.SetTexture(property, texture);
        loaded = true;
    }
    // A failed load is not fatal: the caller goes on with the next slot, and the copy can end up
    // with some new textures and some inherited ones. The warning names material, object and
    // property, so the affected slot can be found in the scene.
    if (!loaded)
        engine::Log::Warning("TRACKS_QUALITY.ApplyTrackQuality: " + std::string(kMissingTexts[static_cast<int>(slot)]) +
                                 path + " (material " + copy.GetName() + ", object " + object.GetName() + "); " +
                                 property + " keeps its texture.",
                             &object);
}

} // namespace

// Returns a reference to the shared list, not a copy. A bad index gives a warning and an empty
// list, so a caller can loop over the result without a test of its own.
const std::vector<MaterialQuality>& TRACKS_QUALITY::GetMaterialQuality(int trackIdx) {
    // Static because it is returned by reference; an ordinary local would be gone when the caller
    // reads it.
    static const Records none;
    // Takes the index, not the scene number: scene "track_13" is index 12, and 13 itself is
    // already out of range.
    if (trackIdx < 0 || trackIdx >= kTrackCount) {
        engine::Log::Warning("TRACKS_QUALITY.GetMaterialQuality: track index " + std::to_string(trackIdx) +
                             " is out of range 0.." + std::to_string(kTrackCount - 1) + "; no records.");
        return none;
    }
    // The cast comes after the range test on purpose, since a negative int would turn into a huge
    // unsigned index.
    return Lists().records[static_cast<std::size_t>(trackIdx)];
}

// Index 8 yields the table of track 09. There is no empty result to fall back on as in
// GetMaterialQuality, so the index goes through CheckedIndex before the pointer is read and
// dereferenced.
const TRACKS_QUALITY::TextureQualityTable& TRACKS_QUALITY::GetTrackTextureQualities(int trackIdx) {
    return *c_arTrackTextureQualities[static_cast<std::size_t>(
        CheckedIndex(trackIdx, kTrackCount, "TRACKS_QUALITY.GetTrackTextureQualities", "track index"))];
}

// Looks up one cell of a track's table. Class and type are checked one by one before they are
// combined, because a class that is too large could still give an index inside the flat array,
// only in the next row.
eTextureQuality TRACKS_QUALITY::GetTextureQuality(eDeviceClassQvn deviceClass, eMaterialType matType, int trackIdx) {
    const int column = CheckedIndex(deviceClass, kClassCount, "TRACKS_QUALITY.GetTextureQuality", "device class");
    const int row = CheckedIndex(matType, kTypeCount, "TRACKS_QUALITY.GetTextureQuality", "material type");
    // Row-major lookup. With the 18 columns shown, class 6 in row 1 is element 6 + 1 * 18 = 24;
    // for track index 8 that is the first X of the ground row.
    return GetTrackTextureQualities(trackIdx)[static_cast<std::size_t>(column + row * kClassCount)];
}

// The size comes from the row of the record's own material type for every slot; the switch rows
// play no part here. For a road on class 4 the table says XLarge: the main texture keeps it, while
// the light map, blend texture and cube map of the same record come from the Large folder.
std::string TRACKS_QUALITY::GetTextureQualityFolder(eDeviceClassQvn deviceClass, eMaterialType matType, int trackIdx,
                                                    eMaterialTextureSlot texSlot) {
    eTextureQuality quality = GetTextureQuality(deviceClass, matType, trackIdx);
    // Only main textures come in the extra large size.
    if (texSlot != Slot::_MainTex && quality == eTextureQuality::XLarge) quality = eTextureQuality::Large;
    return QUALITY_SPECS::GetTextureQualityFolderName(quality);
}

// Joins the quality folder and the texture name to a resource path without a file extension. The
// folder depends on the record's type, not on the texture, so a texture shared by vegetation,
// lights and glow records is looked up through three different table rows.
std::string TRACKS_QUALITY::GetTexturePath(eDeviceClassQvn deviceClass, const MaterialQuality& record, int trackIdx,
                                           eMaterialTextureSlot texSlot) {
    // Without a name there is no path, and the empty string says so. Both callers in this file ask
    // IsSlotActive first, which makes the same test, so neither tries to load an empty path.
    if (!record.HasTexName(texSlot)) return {};
    // Whether the slot is switched on is not considered here; a path is built even for a slot
    // whose switch is Removed. That decision belongs to IsSlotActive.
    return "Textures/Tracks/" + GetTextureQualityFolder(deviceClass, record.m_materialType, trackIdx, texSlot) + "/" +
           record.GetTexName(texSlot);
}

// Decides whether a slot is to be filled at all. ApplyTrackQuality and ValidateTextureExistance
// both rely on it, so the validation covers the slots that the tables and records switch on.
bool TRACKS_QUALITY::IsSlotActive(eDeviceClassQvn deviceClass, const MaterialQuality& record, int trackIdx,
                                  eMaterialTextureSlot texSlot) {
    // A missing name rules a slot out whatever the table says, and that includes the main texture.
    if (!record.HasTexName(texSlot)) return false;
    // The main texture has no switch, so a Removed entry in the record's own row does not turn it
    // off here. This return also keeps the placeholder type none from being used as a table row
    // below.
    if (texSlot == Slot::_MainTex) return true;
    // Reads the slot's switch row, not the row of the record's type. For the light map of a road
    // this is the lightmaps row; the tables hold L there in every column, so the slot is active.
    return GetTextureQuality(deviceClass, kSlotSwitches[static_cast<int>(texSlot)], trackIdx) !=
           eTextureQuality::Removed;
}

// Changes only copies, so the materials the scene came with keep their shader and textures. The
// guards run before anything is touched: bad input leaves the whole object tree as it was.
// Renderers whose material has no record are left alone.
void TRACKS_QUALITY::ApplyTrackQuality(eDeviceClassQvn deviceClass, engine::GameObject* root, int trackIdx) {
    constexpr const char* kOperation = "TRACKS_QUALITY.ApplyTrackQuality";
    // Callers pass the race's scene number and the developer menu's class: a bad one must not
    // index the tables.
    if (!IsIndexInRange(trackIdx, kTrackCount, kOperation, "track index")) return;
    // Tested as a plain int, because an enum variable can hold a value that has no enumerator. The
    // class is used as a table column further down.
    if (!IsIndexInRange(static_cast<int>(deviceClass), kClassCount, kOperation, "device class")) return;
    // Has to come before the renderer search, which calls a method on root.
    if (root == nullptr) {
        engine::Log::Warning(std::string(kOperation) + ": the root object is missing; nothing is changed.");
        return;
    }

    // The conversion to unsigned is valid only because the range test above has ruled out negative
    // values.
    const std::size_t track = static_cast<std::size_t>(trackIdx);
    // References into the static lists, so nothing is copied and they remain valid for the whole
    // call.
    const Records& records = Lists().records[track];
    const std::vector<std::string>& lowerNames = Lists().lowerNames[track];
    // 1. One copy per record, made when the first renderer of that material is found.
    std::vector<engine::Material*> copies(records.size(), nullptr);
    // 2. Renderers in the engine's order; each takes the copy of the first record it matches.
    for (engine::Renderer* renderer : root->GetComponentsInChildren<engine::Renderer>(false)) {
        // This is the material as the scene assigned it. It serves as the source of the copy and
        // is itself never written to.
        engine::Material* shared = renderer->SharedMaterial();
        // A renderer without a material has no name to match and is passed over.
        if (shared == nullptr) continue;
        // Lower-cased once per renderer, before the search. The record names were lowered by the
        // same function, so the comparison ignores differences such as "Japan_Hills" against
        // "Japan_hills".
        const std::string name = engine::ToLower(shared->GetName());
        // A linear search is enough, as no track has more than 14 records. If it runs to the end,
        // the renderer keeps its material.
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (lowerNames[j] != name) continue;
            // Only the first renderer that matches a record pays for the copy and the loads. Later
            // ones reuse it, so materials whose names differ only in case end up on the same copy,
            // made from the first one found.
            if (copies[j] == nullptr) {
                const MaterialQuality& record = records[j];
                // The unique_ptr gives ownership of the copy away; the pointer kept here and in
                // copies is non-owning and must not be deleted. Everything not overwritten below,
                // including the textures of skipped slots, comes from the shared material.
                engine::Material* copy = renderer->AdoptMaterial(std::make_unique<engine::Material>(*shared));
                // Goes by the record's type, not by the material's name: in track 09
                // "SF_Road_city02" is listed as ground and therefore keeps its shader.
                if (record.m_materialType == eMaterialType::road) {
                    // Takes no argument, so the deviceClass passed to this method affects the
                    // textures but is not handed to the shader choice.
                    const std::string shaderName = QUALITY_SPECS::GetTrackRoadShader();
                    // The shader is changed before the slots are filled, so the HasProperty tests
                    // below see the copy with its final shader. If the shader is not found, the
                    // copy keeps the old one and its textures are still applied.
                    if (engine::Shader* shader = engine::Shader::Find(shaderName))
                        copy->SetShader(shader);
                    else
                        engine::Log::Warning(std::string(kOperation) + ": the road shader \"" + shaderName +
                                                 "\" is not in the shader list; material " + copy->GetName() +
                                                 " keeps \"" + copy->ShaderName() + "\".",
                                             renderer->GetGameObject());
                }
                // The enum's qty value serves as the number of slots, and s is valid as an index
                // into the per-slot arrays as long as they have that many entries.
                for (int s = 0; s < static_cast<int>(Slot::qty); ++s) {
                    const Slot slot = static_cast<Slot>(s);
                    // Two separate conditions: the material must have the property, and record and
                    // table must switch the slot on. When either fails, the slot silently keeps
                    // its copied texture; a warning is reserved for a texture that was wanted but
                    // did not load.
                    if (!copy->HasProperty(kSlotProperties[s]) || !IsSlotActive(deviceClass, record, trackIdx, slot))
                        continue;
                    // IsSlotActive has just confirmed a texture name for this slot, so the path is
                    // not the empty string.
                    FillSlot(*copy, GetTexturePath(deviceClass, record, trackIdx, slot), slot, *renderer->GetGameObject());
                }
                // From here on, every other renderer that matches record j skips the block above.
                copies[j] = copy;
            }
            // Runs for the renderer that created the copy as well as for those that reuse it, so
            // all of them point to one material object. A change to that material shows on each of
            // them.
            renderer->SetSharedMaterial(copies[j]);
            // Ends the search at the first matching record, so a renderer is assigned at most once
            // per call.
            break;
        }
    }
}

// Tries to load every active texture for each class in the range and logs an error for each
// failure, without touching any material. It needs no scene, but it is slow work: 160 records per
// device class with up to four loads each, and textures shared between records are requested again
// each time.
void TRACKS_QUALITY::ValidateTextureExistance() {
    // The device classes the check covers; the tables' columns must stay in step with them.
    constexpr int kFirstClass = static_cast<int>(eDeviceClassQvn::AndroidSlowDevice);
    // The last class is included, so the loop below uses <=. Classes outside the two bounds are
    // not checked.
    constexpr int kLastClass = static_cast<int>(eDeviceClassQvn::AndroidFastLargeDevice);
    // Taken before the first load, so that the closing message can give the duration of the whole
    // run.
    const float started = engine::Time::RealtimeSinceStartup();
    engine::Log::Info("------------VALIDATING TEXTURES......----------");
    // The exception object is only handed to the log, not thrown, so the loops below still run.
    // The message is written on every call, whatever the textures turn out to be.
    engine::Log::Exception(std::runtime_error(
        "Validate texture existance code not addapted to new device. Please make sure it is adapted so we don't have "
        "indexation problems! Then, you can adapt NUMBER_OF_DEVICES_TO_VALIDATE."));
    // Treats the enumerators between the two bounds as consecutive numbers, each of which is used
    // as a table column.
    for (int c = kFirstClass; c <= kLastClass; ++c) {
        const auto deviceClass = static_cast<eDeviceClassQvn>(c);
        for (int t = 0; t < kTrackCount; ++t)
            for (const MaterialQuality& record : Lists().records[static_cast<std::size_t>(t)])
                for (int s = 0; s < static_cast<int>(Slot::qty); ++s) {
                    const Slot slot = static_cast<Slot>(s);
                    // The same test as in ApplyTrackQuality, so a slot without a name or with its
                    // switch off is not reported as missing. The HasProperty test has no
                    // counterpart here, because there is no material to ask; a texture can be
                    // reported although the scene's material has no such property.
                    if (!IsSlotActive(deviceClass, record, t, slot)) continue;
                    const std::string path = GetTexturePath(deviceClass, record, t, slot);
                    // A failure is logged and the walk goes on, so one run lists all missing
                    // resources. The logged track is the zero-based index: track=8 means scene
                    // "track_9". The device class is not printed, but the folder in the path shows
                    // the quality that was looked for.
                    if (!LoadsAsSlot(path, slot))
                        engine::Log::Error("track=" + std::to_string(t) + " material=" + record.m_materialName +
                                           " Cannot find resource : " + path);
                }
    }
    // Always reached after the loops, so this message marks the end of the run, not its success;
    // failures appear as errors logged before it. The time is the difference of two real-time
    // readings and includes the loading.
    engine::Log::Info("------------VALIDATING TEXTURES DONE!----------\nTime:" +
                      engine::FormatFloat(engine::Time::RealtimeSinceStartup() - started) + "s");
}
