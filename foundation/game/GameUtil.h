#pragma once
// The game's shared helpers: scene hierarchy lookups, sprite-UI screen rectangles, rounding
// and unit conversion, time texts, name and e-mail checks, device ids and analytics
// forwarding. Stateless; main thread only.
//
// "Active" means active in the hierarchy; hierarchies are searched depth first, parent
// first, children in order. Sprite-UI positions are world positions seen by an orthographic
// UI camera centred on the world origin; screen rectangles are in pixels with the origin at
// the bottom left and y growing upwards. Character counts are UTF-16 code units.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class MonoBehaviour;
} // namespace engine

class GameUtil final {
public:
    GameUtil() = delete;

    // ---- Hierarchy ----
    /// The first active object named exactly `childName` in the parent's hierarchy, the
    /// parent itself included; nullptr when none (or no parent).
    static engine::GameObject* FindChildByName(const engine::GameObject* parent, std::string_view childName);
    /// Every such object in search order, inactive ones too when `includeInactive` is set.
    static std::vector<engine::GameObject*> FindChildrenByName(const engine::GameObject* parent,
                                                               std::string_view childName, bool includeInactive);
    /// Sets the own active flag of the object and of every descendant.
    static void SetActiveRecursively(engine::GameObject* object, bool active);
    /// Mean world position of the parent and its active descendants. With no active object
    /// in the hierarchy: a warning and the parent's own world position.
    static engine::Vector3 GetObjectCenterPosition(const engine::GameObject* parent);
    /// The decimal integer between the first `lhs` and the last `rhs` of the name
    /// ("ground_0012_col" with '_' and '_' gives 12). A name without that number: a warning and 0.
    static int GetNumberBetweenCharacters(std::string_view objName, char lhs, char rhs);

    // ---- Child texts and buttons (children found by a '/' path below the parent) ----
    /// Sets the sprite text of the child at `childPath`; a missing child or sprite text is a logged error.
    static void TrySetChildText(const engine::GameObject* parent, std::string_view childPath, const std::string& text);
    /// Sets the sprite text of every descendant of the parent that has one (not the parent's own).
    static void SetAllChildText(const engine::GameObject* parent, const std::string& text);
    /// SetAllChildText on the child at `childPath`; a missing child is a logged error.
    static void TrySetAllChildText(const engine::GameObject* parent, std::string_view childPath,
                                   const std::string& text);
    /// Makes the sprite-UI control of the child at `childPath` call `methodName` on `target`
    /// when pressed. Returns the child, or nullptr when missing; a missing child or control is
    /// a logged error.
    static engine::GameObject* TrySetButtonCallback(const engine::GameObject* parent, std::string_view childPath,
                                                    engine::MonoBehaviour* target, const std::string& methodName);

    // ---- Geometry and screen ----
    /// The point of segment a-b nearest to `point`. `t` is the distance along the segment
    /// from a (world units) and `tNorm` that distance over the segment's length, both
    /// unclamped; a segment shorter than 0.0001 gives a with t = tNorm = 0.
    static engine::Vector3 ClosestPointOnLine(const engine::Vector3& a, const engine::Vector3& b,
                                              const engine::Vector3& point, float& t, float& tNorm);
    /// The sprite-UI position in the camera's view, (0, 0) bottom left to (1, 1) top right; z
    /// is kept. The camera defaults to the heads-up display's UI camera; with none: a warning
    /// and (0, 0, z).
    static engine::Vector3 GetNormScreenPosition(const engine::Vector3& position,
                                                 const engine::Camera* camera = nullptr);
    /// Screen rectangle of w x h pixels centred on a sprite-UI shape of `width` x `height`
    /// world units scaled by scaleX, scaleY. Camera: the given one, else the heads-up
    /// display's UI camera, else the first root camera named "UICamera"; with none: a
    /// warning and an empty rectangle.
    static engine::Rect CreateRectAroundUIShape(const engine::Vector3& center, float width, float height,
                                                float scaleX, float scaleY, const engine::Camera* camera = nullptr);
    /// The rectangle of a shape turned by a quarter turn, placed from its bottom-left corner.
    /// The camera defaults to the heads-up display's UI camera; with none: a warning and an
    /// empty rectangle.
    static engine::Rect CreateRectAroundUIFlippedShape(const engine::Vector3& bottomLeft, float width, float height,
                                                       float scaleX, float scaleY,
                                                       const engine::Camera* camera = nullptr);
    /// Screen pixels per world unit of the orthographic camera; no camera: a warning and 0.
    static float GetScreenToWorldRatio(const engine::Camera* camera);
    /// The heads-up display's UI camera's orthographic size / screen height x 0.5; without
    /// that camera: a warning and 0.
    static float GetWorldToScreenRatio();
    /// Angle in degrees brought once towards -360..360, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // ---- Numbers and texts ----
    /// Rounds to multiples of 1 / (decimals x 10), halves to the even neighbour, in single
    /// precision: Round(1.775, 2) is 1.8, Round(0.25, 1) is 0.2. decimals below 1: a warning
    /// and `val` unchanged.
    static float Round(float val, int decimals);
    /// Feet to metres, rounded half to even.
    static int FtToMeter(int ft);
    /// Miles to kilometres, rounded to a whole number half to even.
    static int MileToKm(int ml);
    static float MileToKm(float ml);
    /// Kilometres to miles, rounded to one decimal half to even.
    static float KmToMile(float km);
    /// "mm:ss" or, with `includeMilli`, "mm:ss:hh" (hundredths) of a time in seconds; every
    /// field truncated. A time that is not a finite number: a warning and a time of 0.
    static std::string getFormattedTime(float seconds, bool includeMilli);
    /// "m:ss" of whole seconds (210 gives "3:30").
    static std::string GetFormatedTimeForAchievement(int seconds);
    /// "hh:mm:ss" of whole seconds (3725 gives "01:02:05"); 100 hours and more write all the hours' digits.
    static std::string GetFormatedTimeForLB(int seconds);
    /// Number of "{...}" items of a format text (shortest text between the braces, within a
    /// line); logs the format, " = " and the count.
    static int GetStringFormatNbArgs(std::string_view format);
    /// True when every character of the UTF-8 text is U+0000..U+007F.
    static bool ContainsOnlyASCIICharacter(std::string_view text);
    /// The player name with every non-word character removed (word characters: letters of
    /// any script, combining marks, decimal digits, connector punctuation such as '_'), cut
    /// to 12 characters (a character outside the Basic Multilingual Plane that would only
    /// half fit is dropped). "Dr. Drift-King 2000!" gives "DrDriftKing2".
    static std::string ValidateName(std::string_view name);
    /// Whether the UTF-8 text is an e-mail address: a dotted or quoted local part, '@', and a
    /// domain of dotted labels (internationalised names are converted to their IDNA ASCII
    /// form first; a name the conversion rejects is invalid) ending in a top-level part of
    /// 2 to 17 ASCII letters or digits, or a bracketed dotted address "[1.2.3.4]". Case is
    /// ignored. Empty text, and text with a line break after the '@', are invalid.
    static bool IsValidEmail(std::string_view text);
    /// Red, green and blue each one of 0/255 .. 254/255 from the engine's random generator; alpha 1.
    static engine::Color GetRandomColor();

    // ---- Device and services ----
    /// The saved device id, kept in the engine's preferences store under CONST::UUID_KEY
    /// (directly, not through PlayerPrefsExt). The first call that finds none copies the
    /// installation id (VxPlugin::VxSystemInfo::deviceUniqueIdentifier) there; later calls
    /// return the same text. When the copy cannot be stored it logs
    /// "FATAL ERROR - CANNOT FETCH UUID" and returns CONST::DEFAULT_UUID.
    static std::string GetSavedUDID();
    /// The installation id, VxPlugin::VxSystemInfo::deviceUniqueIdentifier(), unchanged.
    static std::string GetUUID();
    /// Sends an analytics event without parameters when the plug-in registry exists and its
    /// analytics service is implemented; otherwise does nothing.
    static void LogEvent(const std::string& eventName);
    /// The same with one text parameter (sent as a one-entry parameter map).
    static void LogEventWithParameter(const std::string& eventName, const std::string& paramName,
                                      const std::string& paramValue);
};
