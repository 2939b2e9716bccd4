/*
 * Holds the per-car data as compile-time tables and answers queries by index. The tables keyed by
 * eCarType use the car's value as the row number, which a compile-time check enforces, while
 * kCarOrder turns an unlock position into a car. On first use the rating, gearbox and colour rows
 * are converted into the runtime records that the getters return. Most getters first pass their
 * argument through a small range-checking helper, so table access itself needs no further test.
 * The current car and the tuning sliders live in the preference store, locks go through UNLOCKING,
 * and initCarStats turns ratings into the race constants, after initCarProperty has set the shared
 * ones.
 */
#include "content/cars/CAR_SPECS.h"

#include "content/CheckedIndex.h"
#include "content/device/QUALITY_SPECS.h"
#include "content/progress/UNLOCKING.h"
#include "content/progress/eTunningUpgrade.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "vehicle/driving/CarData.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

namespace {

using enum eCarType;
using enum eWheelDrive;
using enum eItemKeys;

// Short names for the sound column below (eCarSoundType::None would clash with eItemKeys::None).
constexpr eCarSoundType FourCylTurbo = eCarSoundType::FourCylTurbo;
constexpr eCarSoundType V8Muscle = eCarSoundType::V8Muscle;
constexpr eCarSoundType V6TwinTurbo = eCarSoundType::V6TwinTurbo;
constexpr eCarSoundType EuroSport = eCarSoundType::EuroSport;
constexpr eCarSoundType V12Supercar = eCarSoundType::V12Supercar;

// The same number as kCarCount, kept as an unsigned size for array bounds and loops; the int
// version serves the range checks, where a negative index must stay visible.
constexpr std::size_t kCount = static_cast<std::size_t>(CAR_SPECS::kCarCount);
// StageRow checks against this count alone, so it has to equal the four entries of the stage name
// arrays in the header.
constexpr int kStageCount = static_cast<int>(eCarStage::stage_qty);

// ---- Identity, by eCarType ----
struct IdentityRow {
    // Repeats the row's own index. InCarOrder compares the two, and DynoSpecs uses this value as
    // its map key.
    eCarType car;
    int displayId;
    // Part of stored keys, so a spelling such as "intenzia" has to stay: a changed stem would no
    // longer match what players have already saved.
    const char* saveName;
    // Not unique: car_tomahawk_600gt and car_kommando_gto share Wheel11, car_intenza_gs and
    // car_oceana_lx share Wheel13. Unlocking either car of a pair therefore unlocks the wheel of
    // both.
    eItemKeys defaultWheel;
};

constexpr std::array<IdentityRow, kCount> kIdentity = {{
    // eCarType            id  save-name stem    default wheel
    {car_mizuchi_srz,      1,  "mizuchi",        Wheel06},
    {car_rohr_turbo,       4,  "rohr",           Wheel16},
    {car_wada_r2,          6,  "wada",           Wheel15},
    {car_hydra_gsr,        8,  "hydra",          Wheel21},
    {car_vampire_svx,      2,  "vampire",        Wheel18},
    {car_stinger_gts,      5,  "stinger",        Wheel33},
    {car_tomahawk_69,      7,  "tomahawk69",     Wheel34},
    {car_vulture,          9,  "vulture",        Wheel38},
    {car_tomahawk_600gt,   3,  "tomahawk600gt",  Wheel11},
    {car_intenza_gs,       11, "intenzia",       Wheel13},
    {car_tensio_gtx,       10, "tensiogtx",      Wheel07},
    {car_elixa_m12,        12, "elixam12",       Wheel31},
    {car_radia_helix,      13, "radia_helix",    Wheel25},
    {car_kodora_turbo,     14, "kodora_turbo",   Wheel32},
    {car_kommando_gto,     15, "kommando_gto",   Wheel11},
    {car_kunna_zxr,        16, "kunna_zxr",      Wheel22},
    {car_avaneo_turbo,     17, "avaneo_turbo",   Wheel08},
    {car_combusta_ls,      18, "combusta_ls",    Wheel10},
    {car_macero_gt,        19, "macero_gt",      Wheel04},
    {car_oceana_lx,        20, "oceana_lx",      Wheel13},
    {car_namazu_gts,       21, "namazu_gts",     Wheel02},
}};

// ---- Unlock order: the car at each unlock position; the last one is the secret car ----
constexpr std::array<eCarType, kCount> kCarOrder = {
    car_kodora_turbo, car_intenza_gs,   car_mizuchi_srz,  car_radia_helix,  car_tomahawk_600gt, car_wada_r2,
    car_rohr_turbo,   car_elixa_m12,    car_stinger_gts,  car_oceana_lx,    car_kommando_gto,   car_tensio_gtx,
    car_hydra_gsr,    car_avaneo_turbo, car_combusta_ls,  car_tomahawk_69,  car_namazu_gts,     car_vampire_svx,
    car_macero_gt,    car_kunna_zxr,    car_vulture,
};

// ---- Maximum ratings and drivetrain, by eCarType; GearChangeTime is 0 for every car ----
struct Ratings {
    // Shares from 0 to 1 of the ranges in CarData, not physical values; initCarStats does the
    // conversion through Blend.
    float acceleration, topSpeed, handling, brake;
};
using Gears = sCarSpec::GearTable;

// The four gear tables have one type, so a row with two of them swapped still compiles. Keep the
// order low, high, audio, accel, which Specs passes on unchanged.
struct SpecRow {
    eCarType car;
    Ratings max;
    eCarSoundType sound;
    eWheelDrive drive;
    float torque;
    Gears low, high, audio, accel;
};

// In each row the low thresholds start at 0 and the high ones end at 1, and a gear's low value
// lies below the previous gear's high value. For car_mizuchi_srz gear 2 has low 0.5 while gear 1
// has high 0.75, so neighbouring gears overlap. Torque follows the drive: 0.9 with wheeldrive_all,
// 0.7 with wheeldrive_rear.
constexpr std::array<SpecRow, kCount> kSpecs = {{
    // eCarType, max ratings (acceleration, top speed, handling, brake), sound, drive, torque;
    // then GearLowThresholds, GearHighThresholds, GearAudioMult, GearAccelMult (gears 1 to 4)
    {car_mizuchi_srz, {0.51f, 0.55f, 0.65f, 0.71f}, V6TwinTurbo, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.65f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.18f, 1.05f, 0.9f}, {1.0f, 1.16f, 1.4f, 1.6f}},
    {car_rohr_turbo, {0.59f, 0.72f, 0.84f, 0.74f}, EuroSport, wheeldrive_rear, 0.7f,
     {0.0f, 0.3f, 0.5f, 0.7f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.15f, 0.9f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {car_wada_r2, {0.58f, 0.64f, 0.88f, 0.71f}, V6TwinTurbo, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.55f, 0.7f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.18f, 1.05f, 0.9f}, {1.0f, 1.16f, 1.4f, 1.6f}},
    {car_hydra_gsr, {0.81f, 0.82f, 0.75f, 0.63f}, V6TwinTurbo, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.8f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.15f, 1.05f, 0.9f}, {1.0f, 1.1f, 1.3f, 1.4f}},
    {car_vampire_svx, {0.76f, 0.88f, 0.95f, 0.84f}, V12Supercar, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.65f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.18f, 1.05f, 0.9f}, {1.0f, 1.16f, 1.4f, 1.6f}},
    {car_stinger_gts, {0.79f, 0.75f, 0.74f, 0.62f}, V12Supercar, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.55f, 0.7f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.18f, 1.05f, 0.9f}, {1.0f, 1.16f, 1.4f, 1.6f}},
    {car_tomahawk_69, {0.89f, 0.95f, 0.7f, 0.58f}, V8Muscle, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.65f, 0.75f}, {0.83f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.12f, 0.9f}, {1.05f, 1.2f, 1.35f, 1.9f}},
    {car_vulture, {0.95f, 0.93f, 0.59f, 0.88f}, V8Muscle, wheeldrive_rear, 0.7f,
     {0.0f, 0.3f, 0.45f, 0.55f}, {0.83f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.12f, 0.9f}, {1.05f, 1.2f, 1.35f, 1.9f}},
    {car_tomahawk_600gt, {0.61f, 0.66f, 0.81f, 0.82f}, V8Muscle, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.65f, 0.75f}, {0.83f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.15f, 0.9f}, {1.05f, 1.2f, 1.35f, 1.9f}},
    {car_intenza_gs, {0.46f, 0.55f, 0.6f, 0.48f}, FourCylTurbo, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.3f, 1.5f}},
    {car_tensio_gtx, {0.85f, 0.73f, 0.89f, 0.8f}, FourCylTurbo, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.3f, 1.5f}},
    {car_elixa_m12, {0.66f, 0.72f, 0.66f, 0.72f}, EuroSport, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.75f, 0.8f}, {0.75f, 0.85f, 0.93f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.35f, 1.5f}},
    {car_radia_helix, {0.5f, 0.56f, 0.84f, 0.74f}, FourCylTurbo, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.3f, 1.5f}},
    {car_kodora_turbo, {0.48f, 0.42f, 0.4f, 0.45f}, FourCylTurbo, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.3f, 1.5f}},
    {car_kommando_gto, {0.85f, 0.75f, 0.7f, 0.65f}, V8Muscle, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.65f, 0.75f}, {0.83f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.2f, 1.15f, 0.9f}, {1.05f, 1.2f, 1.35f, 1.9f}},
    {car_kunna_zxr, {0.9f, 1.0f, 0.95f, 0.8f}, V12Supercar, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.65f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.18f, 1.05f, 0.9f}, {1.0f, 1.16f, 1.4f, 1.6f}},
    {car_avaneo_turbo, {0.8f, 0.85f, 0.75f, 0.75f}, V6TwinTurbo, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.8f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.15f, 1.05f, 0.9f}, {1.0f, 1.1f, 1.3f, 1.4f}},
    {car_combusta_ls, {0.85f, 0.85f, 0.8f, 0.7f}, FourCylTurbo, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.3f, 1.5f}},
    {car_macero_gt, {0.95f, 1.0f, 0.85f, 0.8f}, V12Supercar, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.65f, 0.85f}, {0.75f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.18f, 1.05f, 0.9f}, {1.0f, 1.16f, 1.4f, 1.6f}},
    {car_oceana_lx, {0.65f, 0.8f, 0.7f, 0.75f}, EuroSport, wheeldrive_rear, 0.7f,
     {0.0f, 0.5f, 0.75f, 0.8f}, {0.75f, 0.85f, 0.93f, 1.0f}, {1.4f, 1.2f, 1.07f, 0.9f}, {1.0f, 1.15f, 1.35f, 1.5f}},
    {car_namazu_gts, {0.9f, 0.9f, 0.8f, 0.85f}, V6TwinTurbo, wheeldrive_all, 0.9f,
     {0.0f, 0.5f, 0.75f, 0.85f}, {0.8f, 0.85f, 0.9f, 1.0f}, {1.35f, 1.15f, 1.05f, 0.9f}, {1.0f, 1.1f, 1.3f, 1.4f}},
}};

// ---- Body colours: one list of base colours, each car's palette a run of ranges over it ----
// Positions in kBaseColors: P0..P19 at 0..19, G0..G4 at 20..24, X0 at 25, X1 at 26, V0..V8 at 27..35.
constexpr int P(int i) { return i; }
// The offset must match the layout of kBaseColors: G(4) is 20 + 4 = 24, the last entry before X0.
// Inserting a colour earlier in that list means moving this offset and those after it.
constexpr int G(int i) { return 20 + i; }
constexpr int X0 = 25;
constexpr int X1 = 26;
// V(8) is 27 + 8 = 35, the last of the 36 entries; a larger argument would index past the list
// when Specs copies the colours.
constexpr int V(int i) { return 27 + i; }

// Carries no alpha; Specs adds 1.0 to make the colour opaque.
struct Rgb {
    float r, g, b;
};

// The palettes refer to these entries by position, so reordering them recolours cars without any
// compile error. Append new colours at the end.
constexpr std::array<Rgb, 36> kBaseColors = {{
    {0.6f, 0.03f, 0.03f},  {0.45f, 0.03f, 0.03f}, {0.94f, 0.36f, 0.09f}, {0.55f, 0.17f, 0.0f},  // P0-P3
    {0.92f, 0.53f, 0.04f}, {0.75f, 0.64f, 0.0f},  {0.4f, 0.59f, 0.0f},   {0.11f, 0.59f, 0.08f}, // P4-P7
    {0.07f, 0.38f, 0.07f}, {0.04f, 0.19f, 0.04f}, {0.0f, 0.51f, 0.47f},  {0.1f, 0.52f, 0.63f},  // P8-P11
    {0.0f, 0.45f, 0.71f},  {0.0f, 0.27f, 0.5f},   {0.03f, 0.17f, 0.36f}, {0.55f, 0.34f, 0.72f}, // P12-P15
    {0.4f, 0.16f, 0.7f},   {0.21f, 0.09f, 0.38f}, {0.8f, 0.27f, 0.66f},  {0.71f, 0.09f, 0.55f}, // P16-P19
    {0.06f, 0.06f, 0.06f}, {0.15f, 0.15f, 0.15f}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f},    // G0-G3
    {0.65f, 0.65f, 0.65f},                                                                     // G4
    {0.2f, 0.62f, 0.08f},                                                                      // X0
    {0.2f, 0.16f, 0.52f},                                                                      // X1
    {0.32f, 0.45f, 0.32f}, {0.22f, 0.29f, 0.38f}, {0.12f, 0.09f, 0.18f}, {0.28f, 0.05f, 0.05f}, // V0-V3
    {0.43f, 0.22f, 0.39f}, {0.43f, 0.32f, 0.08f}, {0.29f, 0.22f, 0.14f}, {0.05f, 0.05f, 0.05f}, // V4-V7
    {0.47f, 0.47f, 0.47f},                                                                     // V8
}};

// A run of kBaseColors positions, first to last; the default run is empty.
struct ColorRange {
    int first = 0;
    // Lower than first, so the loop in Specs runs zero times for an unused slot. With 0 here, each
    // unused slot would add P0 to the palette.
    int last = -1;
};

// Four slots are the limit per car; rows that need fewer leave the rest at the empty default.
struct PaletteRow {
    eCarType car;
    std::array<ColorRange, 4> ranges;
};

// The order of the ranges is the order of the finished palette. For car_rohr_turbo, P4 to P19 fill
// indexes 0 to 15, P0 to P3 fill 16 to 19 and the G run fills 20 to 24. Each car ends up with 25
// colours except car_vulture, which has 9. Where X0 or X1 leads the list it takes the place of P7
// or P17, which that car leaves out.
constexpr std::array<PaletteRow, kCount> kPalettes = {{
    {car_mizuchi_srz,    {{{P(0), P(19)}, {G(0), G(4)}}}},
    {car_rohr_turbo,     {{{P(4), P(19)}, {P(0), P(3)}, {G(0), G(4)}}}},
    {car_wada_r2,        {{{P(10), P(19)}, {P(0), P(9)}, {G(0), G(4)}}}},
    {car_hydra_gsr,      {{{G(2), G(4)}, {P(10), P(19)}, {P(0), P(9)}, {G(0), G(1)}}}},
    {car_vampire_svx,    {{{G(4), G(4)}, {P(10), P(19)}, {P(0), P(9)}, {G(0), G(3)}}}},
    {car_stinger_gts,    {{{P(8), P(19)}, {P(0), P(7)}, {G(0), G(4)}}}},
    {car_tomahawk_69,    {{{X0, X0}, {P(8), P(19)}, {P(0), P(6)}, {G(0), G(4)}}}},
    {car_vulture,        {{{V(0), V(8)}}}},
    {car_tomahawk_600gt, {{{X1, X1}, {P(18), P(19)}, {P(0), P(16)}, {G(0), G(4)}}}},
    {car_intenza_gs,     {{{P(12), P(19)}, {P(0), P(11)}, {G(0), G(4)}}}},
    {car_tensio_gtx,     {{{P(13), P(19)}, {P(0), P(12)}, {G(0), G(4)}}}},
    {car_elixa_m12,      {{{P(0), P(19)}, {G(0), G(4)}}}},
    {car_radia_helix,    {{{G(2), G(4)}, {P(15), P(19)}, {P(0), P(14)}, {G(0), G(1)}}}},
    {car_kodora_turbo,   {{{G(4), G(4)}, {P(10), P(19)}, {P(0), P(9)}, {G(0), G(3)}}}},
    {car_kommando_gto,   {{{X1, X1}, {P(18), P(19)}, {P(0), P(16)}, {G(0), G(4)}}}},
    {car_kunna_zxr,      {{{P(0), P(19)}, {G(0), G(4)}}}},
    {car_avaneo_turbo,   {{{P(5), P(19)}, {P(0), P(4)}, {G(0), G(4)}}}},
    {car_combusta_ls,    {{{P(2), P(19)}, {P(0), P(1)}, {G(0), G(4)}}}},
    {car_macero_gt,      {{{P(0), P(19)}, {G(0), G(4)}}}},
    {car_oceana_lx,      {{{P(13), P(19)}, {P(0), P(12)}, {G(0), G(4)}}}},
    {car_namazu_gts,     {{{P(13), P(19)}, {P(0), P(12)}, {G(0), G(4)}}}},
}};

// Lookups go by row number and never search for the car, so two swapped rows would silently give
// each car the other's data. Comparing the stored car with its index turns that into a build
// error.
template <class Row>
constexpr bool InCarOrder(const std::array<Row, kCount>& rows) {
    for (std::size_t i = 0; i < kCount; ++i)
        if (static_cast<std::size_t>(rows[i].car) != i) return false;
    return true;
}
// A row left out is caught too: the array's unfilled tail is zero-initialised, so its car is value
// 0 instead of its index. kCarOrder is not part of this check because its order is deliberately a
// different one.
static_assert(InCarOrder(kIdentity) && InCarOrder(kSpecs) && InCarOrder(kPalettes),
              "every car table lists the cars in eCarType order");

// ---- Built once on first use ----
const std::vector<CarStats>& MaxStats() {
    // A function-local static is built once, on the first call. The vector is never changed
    // afterwards, so references handed out by GetCarMaxStats stay valid while the program runs.
    static const std::vector<CarStats> stats = [] {
        std::vector<CarStats> built;
        for (const SpecRow& row : kSpecs)
            built.emplace_back(row.max.acceleration, row.max.topSpeed, row.max.handling, row.max.brake);
        return built;
    }();
    return stats;
}

// Joins kSpecs and kPalettes by the same index i, which is correct only because both are in
// eCarType order.
const std::vector<sCarSpec>& Specs() {
    static const std::vector<sCarSpec> specs = [] {
        std::vector<sCarSpec> built;
        for (std::size_t i = 0; i < kCount; ++i) {
            const SpecRow& row = kSpecs[i];
            std::vector<engine::Color> colors;
            // Expands the ranges in row order with both ends included: {G(2), G(4)} adds three
            // colours, {X0, X0} adds one.
            for (const ColorRange& range : kPalettes[i].ranges)
                for (int c = range.first; c <= range.last; ++c) {
                    const Rgb& rgb = kBaseColors[static_cast<std::size_t>(c)];
                    colors.emplace_back(rgb.r, rgb.g, rgb.b, 1.0f);
                }
            // The literal 0.0f is the gear change time. The colour list is moved, as it is rebuilt
            // for the next car anyway.
            built.emplace_back(row.sound, row.drive, row.torque, 0.0f, row.low, row.high, row.audio, row.accel,
                               std::move(colors));
        }
        return built;
    }();
    return specs;
}

// Has an entry for each car in kIdentity, so at() with a value that went through CarRow always
// finds its key.
const std::map<eCarType, sDynoSpec>& DynoSpecs() {
    static const std::map<eCarType, sDynoSpec> specs = [] {
        std::map<eCarType, sDynoSpec> built;
        for (const IdentityRow& row : kIdentity) built.emplace(row.car, sDynoSpec(row.displayId));
        return built;
    }();
    return specs;
}

// Whether the body colour can be changed, at car x 4 + stage.
constexpr std::array<bool, kCount * kStageCount> kStageCanChangeColor = [] {
    // Starts with all cells false, hence the fill with true before the one exception is cleared.
    std::array<bool, kCount * kStageCount> table{};
    table.fill(true);
    // First cell of the car's block of four: 13 x 4 = 52. Adding stage_default gives the one cell
    // that is set to false.
    constexpr std::size_t stockKodora = static_cast<std::size_t>(car_kodora_turbo) * kStageCount;
    table[stockKodora + static_cast<std::size_t>(eCarStage::stage_default)] = false;
    return table;
}();

// ---- Argument checks ----
// Queries read an index outside its table as the table's first entry; changes with such an
// index change nothing. Both log a warning naming the operation.
eCarType Current(eCarType car) { return car == car_current ? CONST::CAR_TYPE : car; }

// The operation's name is composed only for the warning, so valid calls stay allocation-free.
std::size_t Row(int index, int count, std::string_view operation, std::string_view what) {
    // A valid index returns here without building a string. car_current is not a row, so
    // operations that skip Current, such as GetCarID, treat it as out of range.
    if (index >= 0 && index < count) return static_cast<std::size_t>(index);
    return static_cast<std::size_t>(CheckedIndex(index, count, "CAR_SPECS." + std::string(operation), what));
}

// Short-circuits in the same way: IsIndexInRange, with its composed name, is reached only by an
// index that is already known to be outside.
bool InRange(int index, int count, std::string_view operation, std::string_view what) {
    return (index >= 0 && index < count) ||
           IsIndexInRange(index, count, "CAR_SPECS." + std::string(operation), what);
}

std::size_t CarRow(eCarType car, std::string_view operation) {
    return Row(static_cast<int>(car), CAR_SPECS::kCarCount, operation, "car");
}

// The result is a position in kCarOrder, not an eCarType row. Go through kCarOrder before using it
// on a per-car table.
std::size_t PositionRow(int index, std::string_view operation) {
    return Row(index, CAR_SPECS::kCarCount, operation, "unlock position");
}

bool IsPosition(int index, std::string_view operation) {
    return InRange(index, CAR_SPECS::kCarCount, operation, "unlock position");
}

std::size_t StageRow(eCarStage stage, std::string_view operation) {
    return Row(static_cast<int>(stage), kStageCount, operation, "stage");
}

// Takes the limit from the array's own size, so the check cannot drift from the table. Returns a
// std::string, since callers such as GetWheelColliderName append to it.
template <class Enum, std::size_t N>
std::string NodeName(const std::array<std::string_view, N>& names, Enum node, std::string_view operation,
                     std::string_view what) {
    return std::string(names[Row(static_cast<int>(node), static_cast<int>(N), operation, what)]);
}

// Does not check row, so callers pass a result of CarRow. Row 13 with "car{0:00}_shadow" becomes
// "car14_shadow", because the display id is filled in and not the row.
std::string FillDisplayId(std::string_view format, std::size_t row) {
    return engine::Format(format, kIdentity[row].displayId);
}

// Both member names are part of the stored key, joined without a separator. If either name
// function returned a different spelling, existing settings would no longer be found and would
// read as neutral.
std::string TunningKey(std::size_t row, eTunningUpgrade slider) {
    return std::string(CarTypeName(static_cast<eCarType>(row))) + std::string(TunningUpgradeName(slider));
}

constexpr float kNeutralSlider = 0.5f;

// A car outside the range reads the slider of row 0, car_mizuchi_srz, after the warning.
float GetSlider(eCarType car, eTunningUpgrade slider, std::string_view operation) {
    return PlayerPrefsExt::GetFloat(TunningKey(CarRow(car, operation), slider), kNeutralSlider);
}

// Refuses a bad car instead of falling back to row 0 as GetSlider does; otherwise a wrong argument
// would overwrite the setting of car_mizuchi_srz. car_current is not resolved here, so it is
// refused as well.
void SetSlider(eCarType car, eTunningUpgrade slider, float value, std::string_view operation) {
    const int row = static_cast<int>(car);
    if (!InRange(row, CAR_SPECS::kCarCount, operation, "car")) return;
    PlayerPrefsExt::SetFloat(TunningKey(static_cast<std::size_t>(row), slider), value);
}

// Linear mix that hits both bounds exactly: rating 0 gives minimum, 1 gives maximum. For example
// 0.25 between 10 and 30 is 0.75 x 10 + 0.25 x 30 = 15.
float Blend(float rating, float minimum, float maximum) { return (1.0f - rating) * minimum + rating * maximum; }

} // namespace

// ---- Identity and order ----

int CAR_SPECS::GetCarID(eCarType carType) { return kIdentity[CarRow(carType, "GetCarID")].displayId; }

eCarType CAR_SPECS::GetCarUnlockOrder(int index) { return kCarOrder[PositionRow(index, "GetCarUnlockOrder")]; }

// The inverse of GetCarUnlockOrder, found by a linear search: car_mizuchi_srz gives 2. An unknown
// car gives 0 without a warning, and 0 is also the real position of car_kodora_turbo, so the
// result alone cannot tell them apart.
int CAR_SPECS::GetCarIndex(eCarType car) {
    for (std::size_t i = 0; i < kCount; ++i)
        if (kCarOrder[i] == car) return static_cast<int>(i);
    return 0;
}

// Includes the secret car at the last unlock position.
int CAR_SPECS::GetProgressTotal() { return kCarCount; }

std::string CAR_SPECS::GetSaveCarName(eCarType car) { return kIdentity[CarRow(car, "GetSaveCarName")].saveName; }

// Despite the name, the argument is an eCarType and not an unlock position. CarRow runs before
// at(), which would throw for a key that is not in the map.
std::string CAR_SPECS::GetCarNameByIndex(eCarType car) {
    return DynoSpecs().at(static_cast<eCarType>(CarRow(car, "GetCarNameByIndex"))).Name();
}

sDynoSpec CAR_SPECS::GetCarDynoSpec(eCarType type) {
    return DynoSpecs().at(static_cast<eCarType>(CarRow(type, "GetCarDynoSpec")));
}

// ---- Performance data ----

sCarSpec CAR_SPECS::GetCarSpecs(eCarType car) { return Specs()[CarRow(Current(car), "GetCarSpecs")]; }

// The car is not resolved through Current, so car_current would read row 0. initCarStats may
// modify its argument, so a caller who wants to pass these ratings to it needs a copy.
const CarStats& CAR_SPECS::GetCarMaxStats(eCarType car) { return MaxStats()[CarRow(car, "GetCarMaxStats")]; }

// ---- Current car ----

int CAR_SPECS::GetCurrentCarIndex() {
    // A saved position outside the range reads as 0 on each call; the stored value itself is left
    // as it is.
    return static_cast<int>(PositionRow(PlayerPrefsExt::GetInt(CONST::KEY_CAR_INDEX, 0), "GetCurrentCarIndex"));
}

// Writes the store and nothing else. CONST::CAR_TYPE, which car_current stands for, keeps its
// value.
void CAR_SPECS::SetCurrentCarIndex(int index) {
    if (IsPosition(index, "SetCurrentCarIndex")) PlayerPrefsExt::SetInt(CONST::KEY_CAR_INDEX, index);
}

// Reads the saved garage choice, which can differ from car_current, since that stands for
// CONST::CAR_TYPE.
eCarType CAR_SPECS::GetCurrentCar() { return GetCarUnlockOrder(GetCurrentCarIndex()); }

// ---- Locks ----

namespace {
eItemKeys CarItem(std::size_t position) {
    // Relies on the 21 car items being consecutive in eItemKeys: position 0 gives Car01_Default,
    // position 20 gives Car21_Default.
    return static_cast<eItemKeys>(static_cast<int>(Car01_Default) + static_cast<int>(position));
}
} // namespace

bool CAR_SPECS::IsCarLocked(int index) { return UNLOCKING::IsLocked(CarItem(PositionRow(index, "IsCarLocked"))); }

void CAR_SPECS::UnlockCar(int index) {
    // Must come first: GetDefaultWheel reads a bad index as position 0, so without this return the
    // first car's wheel would be unlocked.
    if (!IsPosition(index, "UnlockCar")) return;
    UNLOCKING::UnlockItem(CarItem(static_cast<std::size_t>(index)));
    // Position 4, for example, is car_tomahawk_600gt: the call unlocks Car05_Default and then
    // Wheel11.
    UNLOCKING::UnlockItem(GetDefaultWheel(index));
}

// Two lookups, position to car and car to wheel: position 0 is car_kodora_turbo, whose wheel is
// Wheel32. The second needs no range check because kCarOrder holds only real cars.
eItemKeys CAR_SPECS::GetDefaultWheel(int carIndex) {
    const eCarType car = kCarOrder[PositionRow(carIndex, "GetDefaultWheel")];
    return kIdentity[static_cast<std::size_t>(car)].defaultWheel;
}

// ---- Colour rules ----

bool CAR_SPECS::IsCarColorChangeable(eCarType car, eCarStage stage) {
    const std::size_t row = CarRow(car, "IsCarColorChangeable");
    // Row-major index into the flat table. Both parts are range-checked separately, so a bad stage
    // cannot spill into the next car's block.
    return kStageCanChangeColor[row * kStageCount + StageRow(stage, "IsCarColorChangeable")];
}

bool CAR_SPECS::IsWheelColorChangeable(eItemKeys wheelItem) {
    // Compares by enum order, so the four items must stay consecutive in eItemKeys. Wheel38 is the
    // default wheel of car_vulture, whose colour is therefore fixed.
    return wheelItem < Wheel38 || wheelItem > Wheel41;
}

// ---- Node names ----

std::string CAR_SPECS::GetWheelName(eCarWheel wheel) { return NodeName(arWheelNames, wheel, "GetWheelName", "wheel"); }

std::string CAR_SPECS::GetWheelColliderName(eCarWheel wheel) {
    return NodeName(arWheelNames, wheel, "GetWheelColliderName", "wheel") + "_collision";
}

std::string CAR_SPECS::GetSkidmarkName(eSkidmark skidmark) {
    return NodeName(arSkidmarkNames, skidmark, "GetSkidmarkName", "skid mark");
}

// ---- Template and asset names ----

std::string CAR_SPECS::GetTemplateName(eCarType carType, eCarStage stage) {
    // Current has to run before CarRow, or car_current would log a warning and give the name of
    // car_mizuchi_srz. The other asset name methods below keep the same order.
    const std::size_t row = CarRow(Current(carType), "GetTemplateName");
    return FillDisplayId(arCarTemplateStageNames[StageRow(stage, "GetTemplateName")], row);
}

std::string CAR_SPECS::GetSpoilerTemplateName(eCarType car, eCarStage stage) {
    const std::size_t row = CarRow(Current(car), "GetSpoilerTemplateName");
    return FillDisplayId(arCarTemplateSpoilerNames[StageRow(stage, "GetSpoilerTemplateName")], row);
}

std::string CAR_SPECS::GetSpoilersTextureName(eCarType car, eCarStage stage) {
    const std::size_t row = CarRow(Current(car), "GetSpoilersTextureName");
    return FillDisplayId(arCarTemplateSpoilerTextureNames[StageRow(stage, "GetSpoilersTextureName")], row);
}

std::string CAR_SPECS::GetVolumetricConeLightName(eCarType car) {
    const std::size_t row = CarRow(Current(car), "GetVolumetricConeLightName");
    // Both folders end with a slash because the file name is appended directly.
    const char* folder = CONST::DEVICE_CLASS == eDeviceClassQvn::AndroidSlowDevice ? "Prefabs/InGame/Carlights_low/"
                                                                                    : "Prefabs/InGame/Carlights/";
    return folder + FillDisplayId(c_VolumetricConeLightName, row);
}

std::string CAR_SPECS::GetShadowName(eCarType car) {
    const std::size_t row = CarRow(Current(car), "GetShadowName");
    return "Textures/Cars/" +
           QUALITY_SPECS::GetCarTextureQualityFolder(QUALITY_SPECS::eCarTextureType::shadow, false) + "/" +
           FillDisplayId(c_ShadowName, row);
}

std::string CAR_SPECS::GetCarCameraName(eCarType carType) {
    const std::size_t row = CarRow(Current(carType), "GetCarCameraName");
    return "Prefabs/InGame/Carcameras/" + FillDisplayId(c_CameraName, row);
}

// ---- Race constants ----

void CAR_SPECS::initCarProperty() {
    // TURN_SPEED and WHEEL_GRIP are starting values that initCarStats overwrites on each of its
    // paths. Calling this method after initCarStats would replace the car's own handling with 0.12
    // and 0.32.
    CONST::TURN_SPEED = 0.12f;
    CONST::WHEEL_GRIP = 0.32f;
    // From here on the constants are not touched by initCarStats, so they hold for whichever car
    // is set up next.
    CONST::DRIVE_RATIO = 4.0f;
    CONST::MAX_TORQUE = 160;
    CONST::TORQUE_MULTI_1 = 2.0f;
    CONST::TORQUE_MULTI_2 = 1.0f;
    CONST::TORQUE_ADD_1 = 2.0f;
    CONST::SHIFT_DOWN_RPM = 2500;
    CONST::SHIFT_UP_RPM = 5500;
}

void CAR_SPECS::initCarStats(CarStats& stats) {
    // Pointers into the caller's object, so one loop can test the four ratings and another can
    // clamp them in place.
    const std::array<float*, 4> ratings = {&stats.MaxAcceleration, &stats.MaxTopSpeed, &stats.MaxHandling,
                                           &stats.MaxBrake};
    // Written so that a rating that is not a number counts as outside too.
    const bool anyOutside =
        std::any_of(ratings.begin(), ratings.end(), [](const float* r) { return !(*r >= 0.0f && *r <= 1.0f); });
    if (anyOutside) {
        engine::Log::Error(
            "Car has attributes > 1.0 or attributes < 0.0, something must be wrong with car stats or upgrades!");
        // The test for NaN comes first because std::clamp would return NaN unchanged. Ratings of
        // 1.2, 0.5, -0.1 and NaN become 1, 0.5, 0 and 0.
        for (float* r : ratings) *r = std::isnan(*r) ? 0.0f : std::clamp(*r, 0.0f, 1.0f);
    }

    CarData& data = CarData::Instance();
    // Points at the ratings to blend: the caller's by default, or the catalogue's in tutorial
    // cases. The caller's object is not overwritten by that switch.
    const CarStats* used = &stats;
    // The order of the branches sets the priority: replay recording wins over the super car, and
    // both win over the tutorial play mode.
    if (CHEATS::s_debugMode == CHEATS::eDebugMode::RecordingAI) {
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        // With no active scene the name is empty, so the search below fails and the recording
        // values apply.
        const std::string sceneName = scene ? engine::ToLowerInvariant(scene->GetName()) : std::string();
        if (sceneName.find("tutorial") != std::string::npos) {
            used = &GetCarMaxStats(car_combusta_ls);
        } else {
            engine::Log::Info("modifying acceleration/steering for replay recording");
            // Changes the shared CarData object before the blend below reads it, so a rating of 1
            // now gives 0.28. The new bound and the steering limits remain in force after this
            // call.
            data.MAX_ACCELERATION = 0.28f;
            CONST::STEERING_MIN = 2.0f;
            CONST::STEERING_MAX = 8.5f;
        }
    } else if (CHEATS::s_superCar) {
        engine::Log::Info("Super car!");
        // Ignores the ratings and scales the upper bounds directly: half the maximum acceleration,
        // twice the maximum top speed and braking. The return is needed because the blend at the
        // end would overwrite these values.
        CONST::ACCELERATION = data.MAX_ACCELERATION * 0.5f;
        CONST::TOP_SPEED = data.MAX_TOPSPEED * 2.0f;
        CONST::WHEEL_GRIP = data.MAX_HANDLING;
        CONST::TURN_SPEED = data.MAX_HANDLING_TS;
        CONST::HAND_BRAKE = data.MAX_BRAKE * 2.0f;
        return;
    } else if (GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial) {
        used = &GetCarMaxStats(car_combusta_ls);
    }

    CONST::ACCELERATION = Blend(used->MaxAcceleration, data.MIN_ACCELERATION, data.MAX_ACCELERATION);
    CONST::TOP_SPEED = Blend(used->MaxTopSpeed, data.MIN_TOPSPEED, data.MAX_TOPSPEED);
    // Handling feeds two constants, grip here and turn speed next, each with its own bounds. With
    // car_combusta_ls's 0.8 both land at 0.2 x minimum + 0.8 x maximum.
    CONST::WHEEL_GRIP = Blend(used->MaxHandling, data.MIN_HANDLING, data.MAX_HANDLING);
    CONST::TURN_SPEED = Blend(used->MaxHandling, data.MIN_HANDLING_TS, data.MAX_HANDLING_TS);
    CONST::HAND_BRAKE = Blend(used->MaxBrake, data.MIN_BRAKE, data.MAX_BRAKE);
}

// ---- Tuning sliders ----

float CAR_SPECS::GetSteeringSensitivity(eCarType car) {
    // The enum member selects the stored key; the text only names the operation in a warning.
    return GetSlider(car, eTunningUpgrade::steering_senesitivity, "GetSteeringSensitivity");
}
void CAR_SPECS::SetSteeringSensitivity(eCarType car, float value) {
    SetSlider(car, eTunningUpgrade::steering_senesitivity, value, "SetSteeringSensitivity");
}
// Returns the player's slider, not CONST::ACCELERATION; initCarStats does not read the sliders.
float CAR_SPECS::GetAcceleration(eCarType car) {
    return GetSlider(car, eTunningUpgrade::acceleeration, "GetAcceleration");
}
void CAR_SPECS::SetAcceleration(eCarType car, float value) {
    SetSlider(car, eTunningUpgrade::acceleeration, value, "SetAcceleration");
}
float CAR_SPECS::GetSuspensionAdjustment(eCarType car) {
    return GetSlider(car, eTunningUpgrade::suspension_adjustment, "GetSuspensionAdjustment");
}
void CAR_SPECS::SetSuspensionAdjustment(eCarType car, float value) {
    SetSlider(car, eTunningUpgrade::suspension_adjustment, value, "SetSuspensionAdjustment");
}
float CAR_SPECS::GetWeigthDistribution(eCarType car) {
    return GetSlider(car, eTunningUpgrade::weigth_distribution, "GetWeigthDistribution");
}
// The value is not limited to 0..1 on the way in, so callers have to keep it in range.
void CAR_SPECS::SetWeigthDistribution(eCarType car, float value) {
    SetSlider(car, eTunningUpgrade::weigth_distribution, value, "SetWeigthDistribution");
}
