#pragma once
// General helpers of the plug-in layer: searches and bulk activation over an object's
// hierarchy, analytics forwarding that tolerates a missing service, generated single-colour
// textures, the frame of the immediate-mode debug panels, exception dumps, time-span texts,
// colour and percentage helpers, resource loading under a parent and a list shuffle.
// Main thread only; BeginLayoutBox and EndLayoutBox inside the GUI pass (OnGUI) only.
//
// Hierarchies are visited depth first, parent before children, children in index order.
// "includeInactive" false leaves out every object that is not active in the hierarchy.

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Texture;
}

namespace VxPlugin {

class VxUtils final {
public:
    VxUtils() = delete;

    /// One cached single-colour texture (GeneratedTexture.h).
    class GeneratedTexture;

    /// The half of the screen a debug panel takes.
    enum class eLayoutBoxPosition { left_of_screen = 0, right_of_screen = 1 };

    /// Scroll position of each debug panel by its id; an id starts at (0, 0). Never shrinks.
    static inline std::map<std::string, engine::Vector2, std::less<>> ScrollPositions;

    // ---- Hierarchy (a null parent finds nothing and changes nothing) ----

    /// The first object of the parent's hierarchy, the parent included, named exactly
    /// `childName`; nullptr when there is none.
    static engine::GameObject* FindChildByName(engine::GameObject* parent, std::string_view childName,
                                               bool includeInactive);
    /// FindChildByName, then sets the found object's own active flag to `isActive`. With
    /// `includeInactive` it can reach and re-activate an inactive child.
    static engine::GameObject* TrySetChildActive(engine::GameObject* parent, std::string_view childName, bool isActive,
                                                 bool includeInactive);
    /// Sets the active flag of every object of the parent's hierarchy but the parent. The
    /// objects are gathered before the first change.
    static void SetAllChildActive(engine::GameObject* parent, bool isActive, bool includeInactive);
    /// The same for the parent's direct children only.
    static void SetAllImmediateChildActive(engine::GameObject* parent, bool isActive, bool includeInactive);
    /// Every descendant whose name contains `keyword` (case-sensitive), inactive ones included,
    /// each child before the matches inside it.
    static std::vector<engine::GameObject*> GetChildrenWithKeyword(engine::GameObject* parent,
                                                                   std::string_view keyword);
    /// Every descendant, inactive ones included, in the same order.
    static std::vector<engine::GameObject*> GetAllSubObjects(engine::GameObject* parent);
    /// `parent` is one of `child`'s ancestors (an object is not its own parent).
    static bool IsParentOfChild(const engine::GameObject* parent, const engine::GameObject* child);
    /// Destroys every direct child at the end of the frame.
    static void DestroyAllChildren(engine::GameObject* parent);
    /// An instance of the template at the resource path, attached to `parent` (nullptr: a
    /// root) with the template's own local position, rotation and scale. Logs the info
    /// "LoadResourceWithParent:" + the parent's name; a path without a template logs the
    /// warning "Invalid path for resource:" + the path and gives nullptr.
    static engine::GameObject* LoadResourceWithParent(std::string_view path, engine::GameObject* parent);
    /// Loads the template's assets ahead of first use: makes an instance far away
    /// (0, 50000, 0), silences its active audio sources and destroys it at the frame's end.
    /// A path without a template is a logged warning.
    static void PrewarmParticleTemplate(std::string_view path);

    // ---- Analytics: forwarded to the registry's analytics service; nothing without one ----

    static void TryLogAnalytics(const std::string& eventName);
    static void TryLogAnalytics(const std::string& eventName, const std::string& parameterName, int value);
    static void TryLogAnalytics(const std::string& eventName, const std::string& parameterName, std::int64_t value);
    static void TryLogAnalytics(const std::string& eventName, const std::string& parameterName, double value);
    static void TryLogAnalytics(const std::string& eventName, const std::string& parameterName,
                                const std::string& value);

    // ---- Debug panels and drawing ----

    /// The texture of size `width` x `height` pixels filled with `color`: made on the first
    /// request of that size and colour (colours compare as engine::Color ==), then reused for
    /// the life of the process.
    static engine::Texture* MakeTex(int width, int height, const engine::Color& color);
    /// Opens a debug panel half the screen wide and `boxHeight` (a share of the screen
    /// height) tall, centred vertically on the chosen half: an area, a group on black at 0.7
    /// opacity and a scroll view that remembers its position under `id`. Close with EndLayoutBox.
    static void BeginLayoutBox(std::string_view id, eLayoutBoxPosition position, float boxHeight);
    static void EndLayoutBox();
    /// A box with a 6 x 6 grid in the scene view at z = 0 (world units). The engine has no
    /// scene-view drawing yet, so nothing is drawn.
    static void DrawGizmoBox(float left, float right, float top, float bottom);
    /// Logs "--------- Outer Exception Data ---------" and the exception's details as errors,
    /// then the same for its cause (std::nested_exception) under "--------- Inner Exception Data ---------".
    static void DumpException(const std::exception& exception);
    /// Logs the five detail lines of one exception as errors ("Message: ", "Exception Type: ",
    /// "Source: ", "StrackTrace: ", "TargetSite: ").
    static void WriteExceptionInfo(const std::exception& exception);
    /// Kept for callers; they log nothing.
    static void LogCurrentMethod(std::string_view message);
    static void LogPreviousMethod(std::string_view message, int depth);
    static void LogCallStack(std::string_view message);

    // ---- Texts and values ----

    /// Time-span texts. Numbers are written as two-digit texts: at least two digits, and
    /// only the first two when there are more (100 hours read "10").
    /// An hour or more (a day counts as 24 hours): "timespan_short_format_hms" with hours,
    /// minutes and seconds; else negative: "0m 00s"; positive: "timespan_short_format_ms"
    /// with minutes and seconds; zero: "timespan_short_format_s" with the seconds.
    static std::string GetShortFormatTimeSpan(std::chrono::milliseconds span);
    /// "mm:ss" under an hour ("0:00" when negative), "hh:mm:ss" under a day, else the
    /// localised day count ("cloud_conflict_total_time_played_D" or "..._Ds"), a space and "hh:mm:ss".
    static std::string GetFormatTimeSpan(std::chrono::milliseconds span);
    /// The localised day, hour and minute counts ("cloud_conflict_total_time_played_D",
    /// "_H", "_M", or "_Ds", "_Hs", "_Ms" for more than one), zero counts left out, separated
    /// by spaces; "" under a minute. Seconds are never shown.
    static std::string GetLongFormatTimeSpan(std::chrono::milliseconds span);
    /// |fraction| x 100 rounded to a whole percent (halves to even), clamped to 0..100.
    static int FloatPercentToIntPercent(float fraction);
    /// Opaque colour with red, green and blue each random in 0..1 (the shared generator).
    static engine::Color GetRandomColor();
    /// One frame's step of red, green and blue towards `target` by critically damped
    /// smoothing over `smoothTime` seconds of game time; their speeds live in `velocity`'s
    /// x, y and z between calls. The result is opaque.
    static engine::Color SmoothDampColor(const engine::Color& current, const engine::Color& target,
                                         engine::Vector3& velocity, float smoothTime);
    /// Puts the list in a random order, every order equally likely (the shared generator).
    template <class T>
    static void ShuffleList(std::vector<T>& list);

private:
    /// The texture cache, in creation order; entries are never removed.
    static std::vector<GeneratedTexture>& GeneratedTextures();
    static const GeneratedTexture& FindOrMakeTexture(int width, int height, const engine::Color& color);
};

template <class T>
void VxUtils::ShuffleList(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::Range(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

} // namespace VxPlugin
