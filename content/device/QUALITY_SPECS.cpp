/*
 * Turns the device class, and for some effects the play mode too, into shader names, texture
 * folders, feature switches, rates and limits. The answers sit in constant tables with one column
 * per class; a typical getter picks a table by showroom, replay or driver and hands it to
 * ByClassOf or ByClassAndModeOf. The first takes its column from CONST::DEVICE_CLASS, the second
 * splits the combined offset of GameManager. Nothing is cached here, so the class must be set
 * before the first lookup, and InitGlobalQualitySpecs belongs after that point.
 */
#include "content/device/QUALITY_SPECS.h"

#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"

#include <cstddef>

namespace {

// The width of the class tables. std::array accepts a list that is too short and fills the rest
// with zero or null, so a new class needs a new entry in each plain table; a null shader name
// could not be turned into a std::string. The ByMode tables reject a short list at compile time,
// because ByMode has no default constructor.
constexpr int kClassCount = static_cast<int>(eDeviceClassQvn::qty);
// Also the divisor that splits the offset in ByClassAndModeOf. The ByMode constructors write five
// values, so with a larger count the added modes would silently read zero until both constructors
// are extended.
constexpr int kModeCount = static_cast<int>(ePlayMode::playmode_qty);

// One entry per device class, indexed by eDeviceClassQvn 0..17.
template <class T> using ByClass = std::array<T, kClassCount>;

// One cell of a class-and-mode table: the value in each play mode (career, multiplayer,
// practice, tournament, tutorial). A single value holds for all five.
template <class T> struct ByMode {
    // Indexed directly by the play mode part of the offset, so the order of the values must stay
    // that of the ePlayMode numbers.
    std::array<T, kModeCount> mode;
    // Deliberately not explicit: it lets a plain 1 or 64 in a table row become a whole cell, while
    // a braced group of five picks the other constructor.
    constexpr ByMode(T all) : mode{all, all, all, all, all} {}
    constexpr ByMode(T career, T multiplayer, T practice, T tournament, T tutorial)
        : mode{career, multiplayer, practice, tournament, tutorial} {}
};

using Names = ByClass<const char*>;
using Switches = ByClass<bool>;
using Numbers = ByClass<int>;
using Seconds = ByClass<float>;
using ModeSwitches = ByClass<ByMode<bool>>;
using ModeFloats = ByClass<ByMode<float>>;
using ModeNumbers = ByClass<ByMode<int>>;

// ---- Shader names ----
constexpr const char* W1 = "Tolmek/Wheels/AmbientCol_ColorMask";
constexpr const char* W2 = "Tolmek/Wheels/ColorMask_TexLMw";
constexpr const char* W3 = "Tolmek/Wheels/ColorMask";
constexpr const char* W4 = "Tolmek/Wheels/ColorMask_TexLMw_Android";
constexpr const char* W5 = "Tolmek/Wheels/ColorMask_Cube";
// The first letter of an alias tells its tables: W wheels, S spoilers, N windows, C car bodies, H
// car shadows and R the road.
constexpr const char* S1 = "Tolmek/TexLMw_EnvMap";
constexpr const char* S2 = "Tolmek/TexLMw_CubeMap";
constexpr const char* S3 = "Tolmek/TexCol_EnvMap";
constexpr const char* S4 = "Tolmek/Spoilers/Showroom";
constexpr const char* N1 = "Tolmek/Windows/ColorMask_EnvMap_TexLMw";
constexpr const char* N2 = "Tolmek/Windows/ColorMask_Cube_TexLMw";
constexpr const char* N3 = "Tolmek/Windows/ColorMask_Opaque_EnvMap";
constexpr const char* N4 = "Tolmek/Windows/ColorMask_Cube_Opaque";
constexpr const char* C1 = "Tolmek/TexLMw_EnvMap_ColorMask";
constexpr const char* C2 = "Tolmek/TexLMw_Cube_Mask_ColorMask";
constexpr const char* C3 = "Tolmek/TexCol_ColorMask_EnvMap";
// Used in races by classes 11 and 12 only; the other classes with a cube-map body shader take C2.
constexpr const char* C4 = "Tolmek/TexLMw_Cube_Mask_ColorMask_Android";
constexpr const char* C5 = "Tolmek/CarCubeMap_Mask_ColorMask";
constexpr const char* H1 = "Tolmek/CarShadow";
constexpr const char* H2 = "Tolmek/CarShadow_Android";
constexpr const char* R1 = "Tolmek/RoadCubeMap_Mask";
constexpr const char* R2 = "Tolmek/RoadCubeMap_Mask_highp";

// Particle template suffixes: Lr "_lowres", Ul "_ultra", No none.
constexpr const char* Lr = "_lowres";
constexpr const char* Ul = "_ultra";
constexpr const char* No = "";

// ---- Tables by class ----
//                                            0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17
constexpr Names arWheelShaders            = {W1, W1, W1, W2, W2, W2, W2, W3, W3, W4, W4, W4, W4, W2, W2, W2, W2, W2};
constexpr Names arWheelShowroomShaders    = {W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5, W5};
// The race rows for spoilers, windows and bodies switch together: EnvMap shaders for classes 0..2,
// 7..10, 15 and 16, Cube shaders for the rest. Change them in step, or the parts of one car would
// use different kinds of reflection shader.
constexpr Names arSpoilerShaders          = {S1, S1, S1, S2, S2, S2, S2, S3, S3, S1, S1, S2, S2, S2, S2, S1, S1, S2};
constexpr Names arSpoilerShowroomShaders  = {S2, S2, S2, S2, S2, S2, S2, S4, S4, S4, S4, S4, S4, S2, S2, S2, S2, S2};
constexpr Names arWindowShaders           = {N1, N1, N1, N2, N2, N2, N2, N3, N3, N1, N1, N2, N2, N2, N2, N1, N1, N2};
// Not read: outside a race the window shader depends on the car, not on the class.
[[maybe_unused]] constexpr Names arWindowShowroomShaders = {N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4, N4};
constexpr Names arCarShaders              = {C1, C1, C1, C2, C2, C2, C2, C3, C3, C1, C1, C4, C4, C2, C2, C1, C1, C2};
constexpr Names arShowroomCarShaders      = {C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5, C5};
constexpr Names arShadowShader            = {H1, H1, H1, H1, H1, H1, H1, H2, H2, H2, H2, H2, H2, H1, H1, H1, H1, H1};
constexpr Names arTrackRoadShader         = {R1, R1, R1, R1, R1, R1, R1, R2, R2, R2, R2, R2, R2, R1, R1, R1, R1, R1};
// The only suffix row with "_ultra" (classes 6, 11, 12, 13 and 17). The off-track and snow rows
// below know just the low-resolution and the plain template, so an ultra class uses the plain one
// there.
constexpr Names arTireSmokeTemplateSuffix = {Lr, Lr, Lr, No, No, No, Ul, Lr, Lr, Lr, Lr, Ul, Ul, Ul, No, Lr, Lr, Ul};
constexpr Names arOfftrackTemplateSuffix  = {Lr, Lr, Lr, No, No, No, No, Lr, Lr, Lr, Lr, No, No, No, No, Lr, Lr, No};
constexpr Names arSnowTemplateSuffix      = {Lr, Lr, Lr, No, No, No, No, Lr, Lr, Lr, Lr, No, No, No, No, Lr, Lr, No};

//                                                     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
constexpr Switches arHasFakeLighting                = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr Switches arInGameAchievementReporting     = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr Switches arHasDriver                      = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1};
// Differs from the player's row only in class 14, which shows a driver in the player's car but
// none in the other car.
constexpr Switches arOtherCarHasDriver              = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1};
constexpr Switches arHasVolumetricConeLight         = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};
// Off in all classes, but HasVolumetricConeLight(true) still reads it. Opponents get ground lights
// and light beams from the rows below instead, in the classes that have them.
constexpr Switches arOpponentHasVolumetricConeLight = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// No class gives the player both a volumetric cone and a ground light: the cone is on in classes
// 3..6, 9..13 and 17, the ground light in 0, 2 and 14..16. Keep the two rows exclusive when
// editing either.
constexpr Switches arHasGroundLight                 = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};
constexpr Switches arOpponentHasGroundLight         = {1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
// The same as the ground-light row except in class 0, which has the ground light without the
// beams. The opponent rows differ from each other in that one class too.
constexpr Switches arHasLightBeams                  = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};
constexpr Switches arOpponentHasLightBeams          = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
constexpr Switches arHasSparks                      = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1};
constexpr Switches arHasBackfire                    = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1};
constexpr Switches arHasDynamicShadow               = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
constexpr Switches arHasDynamicBumpers              = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Zero throughout, so HasFog is false on each class; the row is where fog would be enabled per
// class.
constexpr Switches arHasFog                         = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Switches arHasAnimatedObjects             = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1};
constexpr Switches arHasDynamicObjects              = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1};
// This row and the next four are 1 for all classes, so their getters currently never switch
// anything off; they remain per-class switches.
constexpr Switches arHasExtraTrees                  = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr Switches arHasExtraCrowd                  = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr Switches arHasExtraGlows                  = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr Switches arHasRailingAlpha                = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr Switches arHasSun                         = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr Switches arHasHUDBonusSlidingEffect       = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
constexpr Switches arSoundHighQuality               = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
constexpr Switches arHasReverbSound                 = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
constexpr Switches arHasMaskMapFullSize             = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
constexpr Switches arHasIngameGlow                  = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

//                                             0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17
constexpr Numbers arTrackQuality           = { 1,  1,  2,  0,  0,  0,  0,  1,  2,  2,  2,  0,  0,  0,  0,  2,  1,  0};
// Holds the numbers of eSuspensionQualityType, cast unchecked in GetSuspensionQuality. It is read
// for the player and the ghost alike; a remote car never reaches it.
constexpr Numbers arWheelSuspensionQuality = { 2,  2,  1,  0,  0,  0,  0,  2,  2,  2,  2,  0,  0,  0,  2,  2,  2,  0};
constexpr Numbers arMaskMapFrameSkip       = { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
constexpr Numbers arAntiAliasing           = { 0,  0,  0,  2,  2,  2,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  4};
constexpr Numbers arFontFilterModes        = { 0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1};
// The classes with 60 are 3..6, 11..13 and 17, the same ones that have animated and dynamic
// objects and the suspension value 0.
constexpr Numbers arFPS                    = {30, 30, 30, 60, 60, 60, 60, 30, 30, 30, 30, 60, 60, 60, 30, 30, 30, 60};

// Seconds.
constexpr Seconds arCurrentComboRefreshTime = {0.5f, 0.25f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.25f, 0.25f,  // 0..8
                                               0.2f, 0.2f,  0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.25f, 0.1f};  // 9..17
constexpr Seconds arFixedUpdateDelta = {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f,   // 0..8
                                        0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f};  // 9..17

// ---- Tables by class and play mode; a cell {a, b, c, d, e} holds career, multiplayer, ----
// ---- practice, tournament and tutorial, any other cell all five modes.               ----
constexpr ModeSwitches arHasTireSmoke_Player =   // classes 1, 2 and 14 smoke only without an opponent
    {0, {1, 0, 1, 0, 1}, {1, 0, 1, 0, 1}, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, {1, 0, 1, 0, 1}, 1, 1, 1};
// Equal to the player's row today, yet kept apart so that the opponent's smoke can be switched off
// by itself.
constexpr ModeSwitches arHasTireSmoke_Opponent =
    {0, {1, 0, 1, 0, 1}, {1, 0, 1, 0, 1}, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, {1, 0, 1, 0, 1}, 1, 1, 1};
//                                                    0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
constexpr ModeSwitches arHasDirtParticles_Player   = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
constexpr ModeSwitches arHasDirtParticles_Opponent = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1};
constexpr ModeSwitches arHasSkidMarks_Player       = {0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Class 2 is the one difference from the player's row: there only the player's car leaves marks.
constexpr ModeSwitches arHasSkidMarks_Opponent     = {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Particles per second.
//                                                              0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17
constexpr ModeFloats arTireSmokeEmissionRateIngame_Player   = { 5,  5,  5, 10, 10, 10, 10,  5,  5,  5,  5,  8,  8,  8,  8,  5,  5,  8};
constexpr ModeFloats arTireSmokeEmissionRateReplay_Player   = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
// Class 17 gives the opponent 10 in the race against the player's 8; in replays both cars have 10
// on all classes.
constexpr ModeFloats arTireSmokeEmissionRateIngame_Opponent = { 5,  5,  5, 10, 10, 10, 10,  5,  5,  5,  5,  8,  8,  8,  8,  5,  5, 10};
constexpr ModeFloats arTireSmokeEmissionRateReplay_Opponent = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
// Seconds.
//                                                          0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17
constexpr ModeFloats arTireSmokeLifetimeIngame_Player   = { 1,  1,  1,  3,  3,  3,  2,  1,  1,  1,  1,  2,  2,  2,  2,  1,  1,  3};
constexpr ModeFloats arTireSmokeLifetimeReplay_Player   = { 1,  1,  1,  3,  3,  3,  2,  1,  1,  1,  1,  2,  2,  2,  2,  1,  1,  3};
constexpr ModeFloats arTireSmokeLifetimeIngame_Opponent = { 1,  1,  1,  3,  3,  3,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  3};
// Replay values need not match the race: in class 6 the opponent's smoke lives 1 second in the
// race and 2 in the replay, while in class 17 it drops from 3 to 2.
constexpr ModeFloats arTireSmokeLifetimeReplay_Opponent = { 1,  1,  1,  3,  3,  3,  2,  1,  1,  1,  1,  2,  2,  2,  2,  1,  1,  2};

// Most skid marks a car keeps.
constexpr ModeNumbers arSkidMarkQuantityIngame_Player = {
    /*  0 .. 10 */ 16, 16, 16, 64, 64, 64, 64, 16, 16, 16, 16,
    /* 11 .. 17 */ {32, 16, 32, 16, 32}, {32, 16, 32, 16, 32}, 64, 32, 16, 16, 128};
// Replays allow at least as many marks as the race in each class. In class 11 the player's car
// keeps 32 in a career race, 16 in multiplayer and 128 in any replay.
constexpr ModeNumbers arSkidMarkQuantityReplay_Player = {
    /*  0 .. 10 */ 32, 64, 64, 128, 128, 256, 256, 32, 32, 64, 64,
    /* 11 .. 17 */ 128, 128, 256, {256, 128, 256, 128, 256}, 64, 64, 256};
// A braced cell halves the limit in multiplayer and tournament, the modes with an opponent:
// classes 11 and 12 go from 64 to 32.
constexpr ModeNumbers arSkidMarkQuantityIngame_Opponent = {
    /*  0 .. 10 */ 16, 32, 32, 64, 64, 64, 64, 16, 16, 16, 16,
    /* 11 .. 17 */ {64, 32, 64, 32, 64}, {64, 32, 64, 32, 64}, 128, 64, 16, 16, 128};
constexpr ModeNumbers arSkidMarkQuantityReplay_Opponent = {
    /*  0 .. 10 */ 32, 64, 64, 128, 128, 256, 256, 32, 32, 64, 64,
    /* 11 .. 17 */ 128, 128, 256, 128, 64, 64, 256};

// ---- Car texture grids [eCarTextureType][class]: Me Medium, La Large, XL XLarge, Lo Lowres ----
constexpr eTextureQuality Me = eTextureQuality::Medium;
constexpr eTextureQuality La = eTextureQuality::Large;
constexpr eTextureQuality XL = eTextureQuality::XLarge;
constexpr eTextureQuality Lo = eTextureQuality::Lowres;
// The number of rows in a texture grid, and the upper bound GetCarTextureQuality checks a type
// against before it indexes one.
constexpr int kCarTextureTypeCount = static_cast<int>(QUALITY_SPECS::eCarTextureType::qty);
using CarTextureGrid = std::array<ByClass<eTextureQuality>, kCarTextureTypeCount>;

// The rows must stand in the order of the eCarTextureType numbers, since the type is cast straight
// to a row; the labels on the left are comments and are not checked by the compiler.
constexpr CarTextureGrid arCarTextureQualities = {{
    //                0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17
    /* main       */ {Me, Me, La, XL, XL, XL, XL, Me, Me, La, La, La, La, La, La, La, Me, La},
    /* blend      */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* mask       */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* lightmap   */ {Lo, Lo, Lo, La, La, La, La, Lo, Lo, La, La, La, La, La, La, La, Lo, La},
    /* cubemap    */ {Me, Me, La, La, La, La, La, Me, Me, Me, Me, La, La, La, La, La, Me, La},
    /* spheremap  */ {Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo, Lo},
    /* window     */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* spoiler    */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* shadow     */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* interior   */ {Me, Me, La, La, La, La, La, Me, Me, Me, Me, La, La, La, La, La, Me, La},
    /* wheels     */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* wheelsmask */ {Me, Me, La, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
    /* lights     */ {Me, Me, Me, La, La, La, La, Me, Me, Me, La, La, La, La, La, La, Me, La},
}};

// The showroom shows the medium Android classes (9 and 10) with their Medium textures one size up.
constexpr CarTextureGrid ShowroomGrid(CarTextureGrid grid) {
    // Works on the by-value copy, so the race grid stays as written. Only cells equal to Medium
    // are raised: for class 9 the cubemap goes from Medium to Large, main is already Large and
    // stays, and spheremap stays Lowres.
    for (ByClass<eTextureQuality>& row : grid)
        for (const std::size_t column : {std::size_t{9}, std::size_t{10}})
            if (row[column] == Me) row[column] = La;
    return grid;
}
// Derived from the race grid at compile time, so an edit there reaches the showroom by itself and
// costs nothing at run time.
constexpr CarTextureGrid arCarTextureQualitiesShowroom = ShowroomGrid(arCarTextureQualities);

// ---- Lookups ----

std::size_t ClassColumn() {
    // Read afresh at each lookup. Column 0 stands in for a negative number or one from 18 up, and
    // the warning then comes with each lookup, not once.
    const int deviceClass = static_cast<int>(CONST::DEVICE_CLASS);
    if (deviceClass >= 0 && deviceClass < kClassCount) return static_cast<std::size_t>(deviceClass);
    // No column to read; the slowest class is always safe.
    engine::Log::Warning("Device class " + std::to_string(deviceClass) + " is not a quality class ... Using 0!");
    return 0;
}

// The index needs no check of its own here, because ClassColumn returns only 0..17. For the name
// tables T is a C string, which the getters turn into a std::string.
template <class T> T ByClassOf(const ByClass<T>& table) { return table[ClassColumn()]; }

template <class T> T ByClassAndModeOf(const ByClass<ByMode<T>>& table) {
    // The offset is class x 5 + play mode, both repaired by the game state when out of range.
    const int offset = GameManager::Instance().GetDevicePlaymodeOffset();
    // Class 11 with play mode 1 gives offset 56: 56 / 5 is column 11 and 56 % 5 is mode 1, so the
    // player's race skid-mark table yields 16. std::array does not check the index, so this relies
    // on an offset within 0..89.
    return table[static_cast<std::size_t>(offset / kModeCount)].mode[static_cast<std::size_t>(offset % kModeCount)];
}

// Chooses one of four tables of the same type. The order is race player, replay player, race
// opponent, replay opponent; swapped arguments would still compile and give wrong values. The
// returned reference stays valid because the callers pass tables of static lifetime.
template <class T>
const ByClass<ByMode<T>>& PickTable(bool isReplay, bool isOpponent, const ByClass<ByMode<T>>& racePlayer,
                                    const ByClass<ByMode<T>>& replayPlayer, const ByClass<ByMode<T>>& raceOpponent,
                                    const ByClass<ByMode<T>>& replayOpponent) {
    if (isOpponent) return isReplay ? replayOpponent : raceOpponent;
    return isReplay ? replayPlayer : racePlayer;
}

constexpr std::string_view c_offtrackTemplateStem = "_offtrack_shuriken";

} // namespace

std::string QUALITY_SPECS::GetCarShader() { return ByClassOf(arCarShaders); }
std::string QUALITY_SPECS::GetShowroomCarShader() { return ByClassOf(arShowroomCarShaders); }
std::string QUALITY_SPECS::GetShadowShader() { return ByClassOf(arShadowShader); }
std::string QUALITY_SPECS::GetTrackRoadShader() { return ByClassOf(arTrackRoadShader); }

// The showroom row holds the same shader for all classes, so only the race shader really varies
// with the device.
std::string QUALITY_SPECS::GetWheelShader(bool isShowroom) {
    return ByClassOf(isShowroom ? arWheelShowroomShaders : arWheelShaders);
}

std::string QUALITY_SPECS::GetSpoilerShader(bool isShowroom) {
    return ByClassOf(isShowroom ? arSpoilerShowroomShaders : arSpoilerShaders);
}

std::string QUALITY_SPECS::GetWindowShader(bool isShowroom, [[maybe_unused]] eCarDriver driver, eCarType cartype,
                                           bool isMainMenu) {
    // The class decides only when neither flag is set. The main menu counts as showroom even if
    // isShowroom is false, and the driver has no influence on the result.
    if (!isShowroom && !isMainMenu) return ByClassOf(arWindowShaders);
    // The opaque window shader goes with GetHasDriver, which never puts a driver in this car.
    if (cartype == eCarType::car_vulture) return N4;
    return std::string(szHasDriverWindowShaderShowroom);
}

// The order of the tests matters: car_vulture stays without a driver even in the main menu, where
// other cars have one on each class. In a race the ghost and the remote opponent share the
// opponent row.
bool QUALITY_SPECS::GetHasDriver(eCarDriver driver, eCarType cartype, bool isMainMenu) {
    if (cartype == eCarType::car_vulture) return false;
    if (isMainMenu) return true;
    return ByClassOf(driver == eCarDriver::player ? arHasDriver : arOtherCarHasDriver);
}

// Maps a quality to its folder through the header's table. Any number outside that table yields
// "REMOVED"; this is the expected answer for Removed, so only other values are logged.
std::string QUALITY_SPECS::GetTextureQualityFolderName(eTextureQuality quality) {
    const int index = static_cast<int>(quality);
    if (index >= 0 && index < static_cast<int>(arTextureQualityFolderNames.size()))
        return std::string(arTextureQualityFolderNames[static_cast<std::size_t>(index)]);
    if (quality != eTextureQuality::Removed)
        engine::Log::Warning("QUALITY_SPECS: texture quality " + std::to_string(index) + " has no folder.");
    return "REMOVED";
}

// Row by texture type, column by device class. An unknown type is caught before the grid is
// touched and gives Medium whatever the class. For the cubemap on class 10 the race answer is
// Medium and the showroom answer Large.
eTextureQuality QUALITY_SPECS::GetCarTextureQuality(eCarTextureType type, bool isShowroom) {
    const int row = static_cast<int>(type);
    if (row < 0 || row >= kCarTextureTypeCount) {
        engine::Log::Warning("QUALITY_SPECS: car texture type " + std::to_string(row) + " does not exist; using Medium.");
        return eTextureQuality::Medium;
    }
    const CarTextureGrid& grid = isShowroom ? arCarTextureQualitiesShowroom : arCarTextureQualities;
    return ByClassOf(grid[static_cast<std::size_t>(row)]);
}

std::string QUALITY_SPECS::GetCarTextureQualityFolder(eCarTextureType type, bool isShowroom) {
    return GetTextureQualityFolderName(GetCarTextureQuality(type, isShowroom));
}

bool QUALITY_SPECS::HasVolumetricConeLight(bool isOpponent) {
    return ByClassOf(isOpponent ? arOpponentHasVolumetricConeLight : arHasVolumetricConeLight);
}

// Depends on the play mode as well: on class 14 smoke is on in career but off in multiplayer, for
// both cars.
bool QUALITY_SPECS::HasTireSmoke(bool isOpponent) {
    return ByClassAndModeOf(isOpponent ? arHasTireSmoke_Opponent : arHasTireSmoke_Player);
}

bool QUALITY_SPECS::HasDirtParticles(bool isOpponent) {
    return ByClassAndModeOf(isOpponent ? arHasDirtParticles_Opponent : arHasDirtParticles_Player);
}

bool QUALITY_SPECS::HasSkidMarks(bool isOpponent) {
    return ByClassAndModeOf(isOpponent ? arHasSkidMarks_Opponent : arHasSkidMarks_Player);
}

// The mode is part of the lookup although each rate is at present the same in all five modes, so a
// rate can be made mode-dependent in its table alone.
float QUALITY_SPECS::GetTireSmokeEmissionRate(bool isReplay, bool isOpponent) {
    return ByClassAndModeOf(PickTable(isReplay, isOpponent, arTireSmokeEmissionRateIngame_Player,
                                      arTireSmokeEmissionRateReplay_Player, arTireSmokeEmissionRateIngame_Opponent,
                                      arTireSmokeEmissionRateReplay_Opponent));
}

float QUALITY_SPECS::GetTireSmokeLifetime(bool isReplay, bool isOpponent) {
    return ByClassAndModeOf(PickTable(isReplay, isOpponent, arTireSmokeLifetimeIngame_Player,
                                      arTireSmokeLifetimeReplay_Player, arTireSmokeLifetimeIngame_Opponent,
                                      arTireSmokeLifetimeReplay_Opponent));
}

// The result is a limit per car, not for the scene. For the opponent on class 13 it is 128 in the
// race and 256 in the replay.
int QUALITY_SPECS::GetSkidMarkQuantity(bool isReplay, bool isOpponent) {
    return ByClassAndModeOf(PickTable(isReplay, isOpponent, arSkidMarkQuantityIngame_Player,
                                      arSkidMarkQuantityReplay_Player, arSkidMarkQuantityIngame_Opponent,
                                      arSkidMarkQuantityReplay_Opponent));
}

// Takes the driver, not an opponent flag, because the two kinds of opponent differ: the ghost
// reads the opponent row, while a remote car has no ground light on any class.
bool QUALITY_SPECS::HasGroundLight(eCarDriver driver) {
    if (driver == eCarDriver::player) return ByClassOf(arHasGroundLight);
    if (driver == eCarDriver::ai) return ByClassOf(arOpponentHasGroundLight);
    return false;
}

bool QUALITY_SPECS::HasLightBeams(eCarDriver driver) {
    if (driver == eCarDriver::player) return ByClassOf(arHasLightBeams);
    if (driver == eCarDriver::ai) return ByClassOf(arOpponentHasLightBeams);
    return false;
}

QUALITY_SPECS::eSuspensionQualityType QUALITY_SPECS::GetSuspensionQuality(eCarDriver driver) {
    // Remote cars are answered before the table is read, so their result does not depend on the
    // device.
    if (driver == eCarDriver::remote) return eSuspensionQualityType::none;
    return static_cast<eSuspensionQualityType>(ByClassOf(arWheelSuspensionQuality));
}

// On class 6 this gives "tireSmoke_shuriken_ultra", on class 0 "tireSmoke_shuriken_lowres". The
// name must match an existing template, so a new suffix needs a template as well.
std::string QUALITY_SPECS::GetTiresmokeTemplateName() { return "tireSmoke_shuriken" + GetTiresmokeTemplateSuffix(); }

std::string QUALITY_SPECS::GetTiresmokeOfftrackTemplateName() {
    // The prefix comes from TRACKS and the suffix from the device class, so each prefix needs its
    // template in both the plain and the "_lowres" form.
    return TRACKS::GetOfftrackParticlePrefix() + std::string(c_offtrackTemplateStem) + GetOfftrackTemplateSuffix();
}

std::string QUALITY_SPECS::GetTiresmokeSnowTemplateName() {
    const std::string snow = TRACKS::GetSnowParticleName();
    // Without a snow particle name the result is empty, not a bare stem with a suffix; callers
    // have to test for that before they look up a template.
    if (snow.empty()) return {};
    return snow + std::string(c_offtrackTemplateStem) + GetSnowTemplateSuffix();
}

std::string QUALITY_SPECS::GetTiresmokeTemplateSuffix() { return ByClassOf(arTireSmokeTemplateSuffix); }
std::string QUALITY_SPECS::GetOfftrackTemplateSuffix() { return ByClassOf(arOfftrackTemplateSuffix); }
std::string QUALITY_SPECS::GetSnowTemplateSuffix() { return ByClassOf(arSnowTemplateSuffix); }

QUALITY_SPECS::eTrackQuality QUALITY_SPECS::GetTrackQuality() {
    return static_cast<eTrackQuality>(ByClassOf(arTrackQuality));
}

// Takes the quality as an argument, so a suffix can be had for a quality other than the device's
// own; the overload without arguments passes the current one. A number outside the suffix table is
// logged and gives an empty suffix.
std::string QUALITY_SPECS::GetTrackQualitySuffix(eTrackQuality quality) {
    const int index = static_cast<int>(quality);
    if (index >= 0 && index < static_cast<int>(arTrackQualitySuffix.size()))
        return std::string(arTrackQualitySuffix[static_cast<std::size_t>(index)]);
    engine::Log::Warning("QUALITY_SPECS: track quality " + std::to_string(index) + " has no scene suffix.");
    return {};
}

std::string QUALITY_SPECS::GetTrackQualitySuffix() { return GetTrackQualitySuffix(GetTrackQuality()); }

bool QUALITY_SPECS::HasFakeLighting() { return ByClassOf(arHasFakeLighting); }
bool QUALITY_SPECS::HasInGameAchievementReporting() { return ByClassOf(arInGameAchievementReporting); }
bool QUALITY_SPECS::HasSparks() { return ByClassOf(arHasSparks); }
bool QUALITY_SPECS::HasBackfire() { return ByClassOf(arHasBackfire); }
bool QUALITY_SPECS::HasDynamicShadow() { return ByClassOf(arHasDynamicShadow); }
bool QUALITY_SPECS::HasDynamicBumpers() { return ByClassOf(arHasDynamicBumpers); }
bool QUALITY_SPECS::HasAnimatedObjects() { return ByClassOf(arHasAnimatedObjects); }
bool QUALITY_SPECS::HasDynamicObjects() { return ByClassOf(arHasDynamicObjects); }
bool QUALITY_SPECS::HasExtraTrees() { return ByClassOf(arHasExtraTrees); }
bool QUALITY_SPECS::HasExtraCrowd() { return ByClassOf(arHasExtraCrowd); }
bool QUALITY_SPECS::HasExtraGlows() { return ByClassOf(arHasExtraGlows); }
bool QUALITY_SPECS::HasRailingAlpha() { return ByClassOf(arHasRailingAlpha); }
bool QUALITY_SPECS::HasSun() { return ByClassOf(arHasSun); }
bool QUALITY_SPECS::HasHUDBonusSlidingEffect() { return ByClassOf(arHasHUDBonusSlidingEffect); }
float QUALITY_SPECS::GetCurrentComboRefreshTime() { return ByClassOf(arCurrentComboRefreshTime); }
bool QUALITY_SPECS::IsSoundHighQuality() { return ByClassOf(arSoundHighQuality); }
bool QUALITY_SPECS::HasReverbSound() { return ByClassOf(arHasReverbSound); }
int QUALITY_SPECS::GetCurrentMaskMapFrameSkip() { return ByClassOf(arMaskMapFrameSkip); }
bool QUALITY_SPECS::HasMaskMapFullSize() { return ByClassOf(arHasMaskMapFullSize); }
int QUALITY_SPECS::GetFontFilterMode() { return ByClassOf(arFontFilterModes); }
bool QUALITY_SPECS::HasIngameGlow() { return ByClassOf(arHasIngameGlow); }
int QUALITY_SPECS::GameFPS() { return ByClassOf(arFPS); }
bool QUALITY_SPECS::HasFog() { return ByClassOf(arHasFog); }
int QUALITY_SPECS::GetAntiAliasing() { return ByClassOf(arAntiAliasing); }

// Logs its reminder at each call, so it suits the one-time set-up below better than a read in each
// frame.
float QUALITY_SPECS::GetFixedUpdateDelta() {
    engine::Log::Warning("REMINDER: We need to test on AndroidSlow if we want to put a 0.05 fixed update delta to "
                         "improve performance.");
    return ByClassOf(arFixedUpdateDelta);
}

// Sets the physics step for the device and derives the ratio from it; call it again if the class
// changes later. All classes now use 0.02 seconds, which gives a ratio of 1 when the engine keeps
// the step; a step of 0.04 would give 2.
void QUALITY_SPECS::InitGlobalQualitySpecs() {
    engine::Time::SetFixedDeltaTime(GetFixedUpdateDelta());
    // Read back: the engine may round or refuse the step, and the ratio must match what runs.
    CONST::FIXED_UPDATE_RATIO = engine::Time::FixedDeltaTime() / 0.02f;
    engine::Log::Info("FIXED_UPDATE_RATIO=" + engine::FormatFloat(CONST::FIXED_UPDATE_RATIO));
}
