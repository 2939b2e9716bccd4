/*
 * Implements the static helpers; the state kept between calls here is the texture cache and the
 * debug panels' scroll positions. Bulk activation first gathers handles through Hierarchy, while
 * keyword searches recurse over the transforms and so reach inactive objects too. Each analytics
 * overload asks Analytics for the service and drops the event when there is none. The time-span
 * texts take their numbers from Split and write them through TwoDigits. BeginLayoutBox opens three
 * nested GUI scopes, which a matching EndLayoutBox has to close.
 */
#include "foundation/plugin/VxUtils.h"

#include "foundation/plugin/GeneratedTexture.h"
#include "foundation/text/Language.h"
#include "foundation/serialization/VxSerializableBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/GuiLayout.h"
#include "services/online/VxAnalytics.h"
#include "services/plugins/VxPlugins.h"

#include <cmath>
#include <cstdlib>

namespace VxPlugin {

namespace {

using engine::GameObject;

// The objects of the parent's hierarchy, parent first; gathered before callers change them.
std::vector<engine::Handle<GameObject>> Hierarchy(GameObject* parent, bool includeInactive) {
    std::vector<engine::Handle<GameObject>> objects;
    if (!parent) return objects;
    parent->VisitSubtree(includeInactive, [&](GameObject* go) {
        // A handle, unlike a raw pointer, lets the caller notice that the object was destroyed
        // after it was gathered: Get then gives null.
        objects.emplace_back(go);
        // True keeps the visit going, so the whole subtree is gathered; FindChildByName ends its
        // visit early with false.
        return true;
    });
    return objects;
}

// Needs a non-null parent, which is itself never tested against the keyword. Each child is added
// before the recursion into it, and a child that doesn't match is still searched, so matches below
// it are found. Active flags are not looked at.
void CollectDescendants(const GameObject* parent, std::string_view keyword, std::vector<GameObject*>& out) {
    for (engine::Transform* childTransform : parent->GetTransform()->Children()) {
        GameObject* child = childTransform->GetGameObject();
        if (child->GetName().find(keyword) != std::string::npos) out.push_back(child);
        CollectDescendants(child, keyword, out);
    }
}

// Gives null both when there is no plug-in registry and when the registry has no analytics
// service, so callers need a single check.
VxAnalytics* Analytics() {
    VxPlugins* plugins = VxPlugins::Instance();
    return plugins ? plugins->Analytics() : nullptr;
}

// The parts of a time span; each has the span's sign.
struct SpanParts {
    long long days;
    long long hours;
    long long minutes;
    long long seconds;
};

// Integer division drops the fraction towards zero, and the remainder keeps the sign of the span.
// 90,061,000 ms gives 1 day, 1 hour, 1 minute and 1 second; -90,000 ms gives -1 minute and -30
// seconds. Anything shorter than a second gives four zeros, so callers that must tell such a span
// from zero look at the span itself.
SpanParts Split(std::chrono::milliseconds span) {
    const long long ms = span.count();
    return {ms / 86'400'000, ms / 3'600'000 % 24, ms / 60'000 % 60, ms / 1000 % 60};
}

// At least two digits, and only the first two characters of a longer number.
std::string TwoDigits(long long n) {
    std::string digits = std::to_string(std::llabs(n));
    // Pads a single digit: 5 becomes "05", while 42 stays as it is.
    if (digits.size() < 2) digits.insert(0, "0");
    std::string text = (n < 0 ? "-" : "") + digits;
    return text.substr(0, 2);
}

// The text stored under the key serves as a format pattern, so a translation shows the count only
// where it has a placeholder for it.
std::string Localised(std::string_view key, long long count) {
    return engine::Format(Language::Get(key), TwoDigits(count));
}

} // namespace

// ---- Hierarchy ----------------------------------------------------------------------------

GameObject* VxUtils::FindChildByName(GameObject* parent, std::string_view childName, bool includeInactive) {
    if (!parent) return nullptr;
    GameObject* found = nullptr;
    parent->VisitSubtree(includeInactive, [&](GameObject* go) {
        if (go->GetName() != childName) return true;
        found = go;
        // False stops the visit, so with several objects of the same name the first in visiting
        // order wins.
        return false;
    });
    return found;
}

GameObject* VxUtils::TrySetChildActive(GameObject* parent, std::string_view childName, bool isActive,
                                       bool includeInactive) {
    // The search starts at the parent, so a parent that bears the name is itself switched. The
    // result is null when nothing was found and nothing changed.
    GameObject* child = FindChildByName(parent, childName, includeInactive);
    if (child) child->SetActive(isActive);
    return child;
}

void VxUtils::SetAllChildActive(GameObject* parent, bool isActive, bool includeInactive) {
    for (const engine::Handle<GameObject>& handle : Hierarchy(parent, includeInactive)) {
        GameObject* go = handle.Get();
        // Callbacks of earlier changes may have destroyed later objects.
        if (go && go != parent) go->SetActive(isActive);
    }
}

void VxUtils::SetAllImmediateChildActive(GameObject* parent, bool isActive, bool includeInactive) {
    for (const engine::Handle<GameObject>& handle : Hierarchy(parent, includeInactive)) {
        GameObject* go = handle.Get();
        // The whole subtree is gathered and then filtered, and the parent is compared at the
        // moment of the change: a child moved elsewhere by an earlier callback is left alone.
        // Whether an object counts as inactive was settled earlier, during the gathering.
        if (go && go != parent && go->ParentObject() == parent) go->SetActive(isActive);
    }
}

std::vector<GameObject*> VxUtils::GetChildrenWithKeyword(GameObject* parent, std::string_view keyword) {
    std::vector<GameObject*> found;
    if (parent) CollectDescendants(parent, keyword, found);
    return found;
}

std::vector<GameObject*> VxUtils::GetAllSubObjects(GameObject* parent) { return GetChildrenWithKeyword(parent, ""); }

bool VxUtils::IsParentOfChild(const GameObject* parent, const GameObject* child) {
    if (!parent || !child) return false;
    // Climbs from the child to its root, so the cost grows with the depth of the child and not
    // with the size of the parent's hierarchy.
    for (const GameObject* go = child->ParentObject(); go; go = go->ParentObject())
        if (go == parent) return true;
    return false;
}

void VxUtils::DestroyAllChildren(GameObject* parent) {
    if (!parent) return;
    // Destruction waits for the end of the frame, so the list of children does not shrink while
    // this loop walks it. For the same reason, code running later in the frame still finds the
    // children.
    for (engine::Transform* child : parent->GetTransform()->Children()) engine::Object::Destroy(child->GetGameObject());
}

GameObject* VxUtils::LoadResourceWithParent(std::string_view path, GameObject* parent) {
    // Logged before the load, so a failed load leaves this line as well, followed by the warning.
    engine::Log::Info("LoadResourceWithParent:" + (parent ? parent->GetName() : std::string()));
    const GameObject* original = engine::Resources::Load<GameObject>(path);
    if (!original) {
        engine::Log::Warning("Invalid path for resource:" + std::string(path));
        return nullptr;
    }
    GameObject* instance = engine::Object::Instantiate(original);
    engine::Transform* transform = instance->GetTransform();
    // The local pose is read before SetParent and written back after it, so the result does not
    // depend on what attaching does to the local values.
    const engine::Vector3 position = transform->LocalPosition();
    const engine::Quaternion rotation = transform->LocalRotation();
    const engine::Vector3 scale = transform->LocalScale();
    transform->SetParent(parent ? parent->GetTransform() : nullptr);
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    transform->SetLocalScale(scale);
    return instance;
}

void VxUtils::PrewarmParticleTemplate(std::string_view path) {
    const GameObject* original = engine::Resources::Load<GameObject>(path);
    if (!original) {
        engine::Log::Warning("PrewarmParticleTemplate: no template at " + std::string(path));
        return;
    }
    GameObject* instance = engine::Object::Instantiate(original);
    instance->GetTransform()->SetPosition(engine::Vector3(0.0f, 50000.0f, 0.0f));
    // The instance lives until the end of the frame, so a source that plays on its own could be
    // heard without this.
    for (engine::AudioSource* source : instance->GetComponentsInChildren<engine::AudioSource>())
        if (source->IsActiveAndEnabled()) source->SetVolume(0.0f);
    engine::Object::Destroy(instance);
}

// ---- Analytics ----------------------------------------------------------------------------

void VxUtils::TryLogAnalytics(const std::string& eventName) {
    // The service is looked up on every call. An event sent before the service exists is dropped
    // here, not queued.
    if (VxAnalytics* analytics = Analytics()) analytics->LogEvent(eventName);
}

void VxUtils::TryLogAnalytics(const std::string& eventName, const std::string& parameterName, int value) {
    if (VxAnalytics* analytics = Analytics()) analytics->LogEvent(eventName, parameterName, value);
}

void VxUtils::TryLogAnalytics(const std::string& eventName, const std::string& parameterName, std::int64_t value) {
    if (VxAnalytics* analytics = Analytics()) analytics->LogEvent(eventName, parameterName, value);
}

// A float argument also lands here, because its promotion to double is preferred over a conversion
// to an integer.
void VxUtils::TryLogAnalytics(const std::string& eventName, const std::string& parameterName, double value) {
    if (VxAnalytics* analytics = Analytics()) analytics->LogEvent(eventName, parameterName, value);
}

void VxUtils::TryLogAnalytics(const std::string& eventName, const std::string& parameterName,
                              const std::string& value) {
    if (VxAnalytics* analytics = Analytics()) analytics->LogEvent(eventName, parameterName, value);
}

// ---- Debug panels and drawing -------------------------------------------------------------

std::vector<VxUtils::GeneratedTexture>& VxUtils::GeneratedTextures() {
    // Never freed: the textures are engine objects, which must not be destroyed after the
    // engine's object table at process exit.
    static auto* textures = new std::vector<GeneratedTexture>();
    return *textures;
}

// Searches linearly, so each distinct size and colour adds to the cost of later requests as well
// as to memory. Use the returned reference before the next request: a new entry can make the
// vector reallocate and leave the reference dangling.
const VxUtils::GeneratedTexture& VxUtils::FindOrMakeTexture(int width, int height, const engine::Color& color) {
    std::vector<GeneratedTexture>& textures = GeneratedTextures();
    for (const GeneratedTexture& texture : textures)
        if (texture.Equals(width, height, color)) return texture;
    return textures.emplace_back(width, height, color);
}

engine::Texture* VxUtils::MakeTex(int width, int height, const engine::Color& color) {
    return FindOrMakeTexture(width, height, color).GetTexture();
}

// On a 1920 x 1080 screen a boxHeight of 0.5 gives a panel 960 wide and 540 high, with its top at
// 540 - 270 = 270 and its left edge at 0 or 960. The screen size is read on each call, so the
// panel follows a change of resolution.
void VxUtils::BeginLayoutBox(std::string_view id, eLayoutBoxPosition position, float boxHeight) {
    const auto screenWidth = static_cast<float>(engine::Screen::Width());
    const auto screenHeight = static_cast<float>(engine::Screen::Height());
    const float width = screenWidth / 2.0f;
    const float height = boxHeight * screenHeight;
    const float left = position == eLayoutBoxPosition::right_of_screen ? screenWidth / 2.0f : 0.0f;
    engine::GuiLayout::BeginArea(engine::Rect(left, screenHeight / 2.0f - height / 2.0f, width, height));
    // The GUI fills a group with a colour: the cached texture's.
    const GeneratedTexture& background = FindOrMakeTexture(600, 1, engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
    engine::GuiLayout::BeginVertical({.background = background.GetColor()});
    // The map's transparent comparison lets this lookup use the view directly; a string is built
    // only the first time an id appears.
    auto scroll = ScrollPositions.find(id);
    if (scroll == ScrollPositions.end())
        scroll = ScrollPositions.emplace(std::string(id), engine::Vector2(0.0f, 0.0f)).first;
    // The view returns the position after the user's input, and storing it carries the scrolling
    // over to the next call. Two panels sharing an id would scroll together.
    scroll->second = engine::GuiLayout::BeginScrollView(scroll->second);
}

void VxUtils::EndLayoutBox() {
    // The scopes close in the reverse of the order in which BeginLayoutBox opened them.
    engine::GuiLayout::EndScrollView();
    engine::GuiLayout::EndVertical();
    engine::GuiLayout::EndArea();
}

void VxUtils::DrawGizmoBox(float, float, float, float) {}

// Both exception helpers only forward, so the logged lines are changed in VxSerializableBase.
void VxUtils::DumpException(const std::exception& exception) { VxSerializableBase::DumpException(exception); }

void VxUtils::WriteExceptionInfo(const std::exception& exception) { VxSerializableBase::WriteExceptionInfo(exception); }

void VxUtils::LogCurrentMethod(std::string_view) {}
void VxUtils::LogPreviousMethod(std::string_view, int) {}
void VxUtils::LogCallStack(std::string_view) {}

// ---- Texts and values ---------------------------------------------------------------------

std::string VxUtils::GetShortFormatTimeSpan(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    // Whole days count as hours here too, so a span of days without hours keeps its days.
    const long long totalHours = p.hours + 24 * p.days;
    // A span of 1 day and 2 hours reaches this with 26 hours.
    if (totalHours >= 1)
        return engine::Format(Language::Get("timespan_short_format_hms"), TwoDigits(totalHours), TwoDigits(p.minutes),
                              TwoDigits(p.seconds));
    // Catches every negative span: -2 hours failed the test above with a total of -2. It must come
    // before the remaining cases, which would format the negative parts.
    if (span.count() < 0) return "0m 00s";
    // Tests the span and not its parts, so 500 ms takes this branch with "00" minutes and "00"
    // seconds; exactly zero goes on to the seconds-only text.
    if (span.count() > 0)
        return engine::Format(Language::Get("timespan_short_format_ms"), TwoDigits(p.minutes), TwoDigits(p.seconds));
    return engine::Format(Language::Get("timespan_short_format_s"), TwoDigits(p.seconds));
}

std::string VxUtils::GetFormatTimeSpan(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    // Under an hour in either direction: 65 seconds give "01:05".
    if (p.days == 0 && p.hours == 0) {
        if (span.count() < 0) return "0:00";
        return TwoDigits(p.minutes) + ":" + TwoDigits(p.seconds);
    }
    // Hours here are those left after whole days, so 25 hours give a clock of "01:00:00" behind a
    // count of one day.
    const std::string clock = TwoDigits(p.hours) + ":" + TwoDigits(p.minutes) + ":" + TwoDigits(p.seconds);
    if (p.days == 0) return clock;
    const std::string days =
        Localised(p.days == 1 ? "cloud_conflict_total_time_played_D" : "cloud_conflict_total_time_played_Ds", p.days);
    return days + " " + clock;
}

std::string VxUtils::GetLongFormatTimeSpan(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    std::string text;
    // Appends one localised count and a trailing space. With 2 days and 3 minutes, the plural day
    // text gets "02", the hours are skipped and the plural minute text gets "03".
    const auto add = [&](long long count, std::string_view one, std::string_view many) {
        if (count == 0) return;
        text += Localised(count > 1 ? many : one, count);
        text += ' ';
    };
    add(p.days, "cloud_conflict_total_time_played_D", "cloud_conflict_total_time_played_Ds");
    add(p.hours, "cloud_conflict_total_time_played_H", "cloud_conflict_total_time_played_Hs");
    add(p.minutes, "cloud_conflict_total_time_played_M", "cloud_conflict_total_time_played_Ms");
    // Trims the space left by the last part, along with spaces at the ends of the translations.
    // When no part was added the search finds nothing, and the early return keeps npos out of
    // substr.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int VxUtils::FloatPercentToIntPercent(float fraction) {
    // The sign is dropped before scaling and the clamp comes last: -0.25 gives 25, 0.125 gives 12
    // because 12.5 rounds to the even number, and 1.7 gives 100.
    return engine::Mathf::Clamp(engine::Mathf::RoundToInt(std::fabs(fraction) * 100.0f), 0, 100);
}

engine::Color VxUtils::GetRandomColor() {
    // Separate statements fix the order of the three draws; as constructor arguments they could be
    // evaluated in any order, and the same generator state could give different colours.
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float g = engine::Random::Range(0.0f, 1.0f);
    const float b = engine::Random::Range(0.0f, 1.0f);
    return engine::Color(r, g, b, 1.0f);
}

// Pass the previous result back as current and keep the same velocity object for the whole
// transition, one per animated colour. Calling it twice in a frame would advance the colour by two
// steps.
engine::Color VxUtils::SmoothDampColor(const engine::Color& current, const engine::Color& target,
                                       engine::Vector3& velocity, float smoothTime) {
    using engine::Mathf;
    const float dt = engine::Time::DeltaTime();
    return engine::Color(Mathf::SmoothDamp(current.r, target.r, velocity.x, smoothTime, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(current.g, target.g, velocity.y, smoothTime, Mathf::Infinity, dt),
                         Mathf::SmoothDamp(current.b, target.b, velocity.z, smoothTime, Mathf::Infinity, dt), 1.0f);
}

} // namespace VxPlugin
