/*
 * Helpers that search and change the object tree, convert between world and screen units, and
 * format or check numbers and texts. Bad input mostly leads to a logged message and a neutral
 * result such as nullptr, zero or an empty rectangle, so the caller can carry on. Lookups by path
 * go through FindChildByPath, while lookups by name walk the tree with VisitSubtree. The rectangle
 * functions settle on one camera first and use it for both the scale and the position. The helpers
 * keep no state of their own, but GetSavedUDID stores the device id in PlayerPrefs.
 */
#include "foundation/game/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Unicode.h"
#include "engine/ui/SpriteControl.h"
#include "engine/ui/SpriteText.h"
#include "foundation/game/CONST.h"
#include "foundation/store/VxSystemInfo.h"
#include "screens_race/HUDController.h"
#include "services/online/VxAnalytics.h"
#include "services/plugins/VxPlugins.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using engine::GameObject;
using engine::Log;

// ---- Hierarchy ----

std::string NameOf(const GameObject* object) { return object ? object->GetName() : "(none)"; }

// The child at a '/' path below the parent, inactive ones included; a miss is logged.
GameObject* FindChildByPath(const GameObject* parent, std::string_view childPath) {
    // A missing parent takes the same path as a missing child, so both end in one logged error and
    // nullptr.
    engine::Transform* child = parent ? parent->GetTransform()->Find(childPath) : nullptr;
    if (!child) {
        Log::Error(engine::Format("Cannot find child {0} for parent {1}.", childPath, NameOf(parent)), parent);
        return nullptr;
    }
    return child->GetGameObject();
}

// An object without a label is skipped silently, because SetAllChildText also visits plain
// containers. The object itself must not be null.
void SetSpriteText(GameObject* object, const std::string& text) {
    if (auto* label = object->GetComponent<engine::SpriteText>()) label->SetText(text);
}

// ---- Screen ----

const engine::Camera* HudCamera() {
    // There may be no display object at the moment, or one without a camera; both give nullptr and
    // leave the fallback to the caller.
    const HUDController* hud = HUDController::instance.Get();
    return hud ? hud->uiCamera.Get() : nullptr;
}

// Only a camera without a parent counts, so a "UICamera" nested under another object is passed
// over. The first match in the engine's order wins.
const engine::Camera* RootUiCamera() {
    for (const engine::Camera* camera : engine::Camera::AllCameras())
        if (camera->GetName() == "UICamera" && !camera->GetTransform()->GetParent()) return camera;
    return nullptr;
}

// ---- Numbers ----

// Truncation towards zero that saturates instead of overflowing (NaN gives 0).
int TruncateToInt(float value) {
    // NaN is tested first because it would fail both range tests below and reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) return 0;
    // The limit is 2^31, which a float holds exactly; the largest int, 2147483647, is not
    // representable as a float. The lower test uses "<" because -2^31 itself still fits.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- Texts ----

// The word class of "\w": letters, combining marks, decimal digits, connector punctuation.
bool IsWordCharacter(char32_t c) {
    return engine::IsLetter(c) || engine::IsMark(c) || engine::IsDigit(c) || engine::IsConnectorPunctuation(c);
}

bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The dot is left out because MatchLocalPart has its own rule for it. The underscore needs no
// entry, as it is connector punctuation and so already a word character.
bool IsLocalPartSymbol(char32_t c) {
    return std::u32string_view(U"-!#$%&'*+/=?^`{}|~").find(c) != std::u32string_view::npos;
}

constexpr std::size_t kNoMatch = std::u32string_view::npos;

// Where the '@' after a valid local part is, or kNoMatch. A local part is a quoted string
// or a dotted atom that starts and ends with an ASCII letter or digit and has no two dots in a row.
std::size_t MatchLocalPart(std::u32string_view s) {
    if (s.empty()) return kNoMatch;
    if (s[0] == U'"') {
        const std::size_t close = s.find(U'"', 1);
        // A close below 2 means empty quotes. For "a"@ with its quotes, close is 2 and the result
        // is 3, the index of the '@'. The first quote after the opening one ends the string, as
        // backslash escapes are not recognised.
        if (close == kNoMatch || close < 2 || close + 1 >= s.size() || s[close + 1] != U'@') return kNoMatch;
        return close + 1;
    }
    const std::size_t at = s.find(U'@');
    if (at == kNoMatch || at == 0) return kNoMatch;
    // Testing both ends here keeps a dot from being first or last, so the loop only has to look
    // for two dots in a row.
    if (!IsAsciiLetterOrDigit(s[0]) || !IsAsciiLetterOrDigit(s[at - 1])) return kNoMatch;
    for (std::size_t i = 1; i < at; ++i) {
        const char32_t c = s[i];
        if (c == U'.') {
            if (s[i + 1] == U'.') return kNoMatch; // i + 1 <= at, which holds the '@'
        } else if (!IsWordCharacter(c) && !IsLocalPartSymbol(c)) {
            return kNoMatch;
        }
    }
    return at;
}

// "[" then four groups of one to three digits joined by "." then "]"; the numbers are not range-checked.
bool MatchBracketAddress(std::u32string_view d) {
    std::size_t pos = 1;
    for (int group = 0; group < 4; ++group) {
        std::size_t digits = 0;
        while (pos < d.size() && engine::IsDigit(d[pos]) && digits < 3) {
            ++pos;
            ++digits;
        }
        if (digits == 0 || pos >= d.size()) return false;
        const char32_t expected = group < 3 ? U'.' : U']';
        if (d[pos++] != expected) return false;
    }
    // Text after the closing bracket makes the address invalid.
    return pos == d.size();
}

// Labels ending in "." (each an ASCII letter or digit, then word characters or "-"), then a
// top-level part of 2 to 17 ASCII letters or digits.
bool MatchDomainName(std::u32string_view d) {
    // For "mail.example.com" the last dot is at 12, so the top part is "com" and the loop checks
    // "mail" and "example". A name without a dot is rejected.
    const std::size_t lastDot = d.rfind(U'.');
    if (lastDot == kNoMatch) return false;
    const std::u32string_view top = d.substr(lastDot + 1);
    if (top.size() < 2 || top.size() > 17) return false;
    for (char32_t c : top)
        if (!IsAsciiLetterOrDigit(c)) return false;

    std::size_t start = 0;
    while (start <= lastDot) {
        const std::size_t end = d.find(U'.', start); // found: lastDot is a dot at or after start
        // An end equal to start is an empty label, caused by a leading dot or two dots in a row.
        // Testing it first also keeps d[start] from being a dot.
        if (end == start || !IsAsciiLetterOrDigit(d[start])) return false;
        for (std::size_t i = start + 1; i < end; ++i)
            if (d[i] != U'-' && !IsWordCharacter(d[i])) return false;
        start = end + 1;
    }
    return true;
}

bool MatchesAddressPattern(std::u32string_view s) {
    const std::size_t at = MatchLocalPart(s);
    if (at == kNoMatch) return false;
    const std::u32string_view domain = s.substr(at + 1);
    if (domain.empty()) return false;
    // The first character picks the form: a bracket leads to the numeric address, anything else to
    // the dotted name.
    return domain[0] == U'[' ? MatchBracketAddress(domain) : MatchDomainName(domain);
}

// ---- Services ----

VxPlugin::VxAnalytics* ImplementedAnalytics() {
    // No registry, no analytics service and a service not implemented here all give nullptr
    // without a log line, so event calls simply do nothing.
    const VxPlugin::VxPlugins* registry = VxPlugin::VxPlugins::Instance();
    if (!registry) return nullptr;
    VxPlugin::VxAnalytics* analytics = registry->Analytics();
    return analytics && analytics->IsImplemented() ? analytics : nullptr;
}

} // namespace

// ---- Hierarchy ----

GameObject* GameUtil::FindChildByName(const GameObject* parent, std::string_view childName) {
    if (!parent) {
        Log::Warning("GameUtil.FindChildByName: no parent object given.");
        return nullptr;
    }
    GameObject* found = nullptr;
    // Inactive objects are not visited, and the parent itself can match. Returning false from the
    // visitor ends the walk, so the first match is kept.
    parent->VisitSubtree(false, [&](GameObject* object) {
        if (object->GetName() == childName) found = object;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameUtil::FindChildrenByName(const GameObject* parent, std::string_view childName,
                                                      bool includeInactive) {
    std::vector<GameObject*> found;
    if (!parent) {
        Log::Warning("GameUtil.FindChildrenByName: no parent object given.");
        return found;
    }
    // The visitor returns true throughout, so the walk goes on after a match and the result holds
    // all matches in visiting order, the parent included if its name fits.
    parent->VisitSubtree(includeInactive, [&](GameObject* object) {
        if (object->GetName() == childName) found.push_back(object);
        return true;
    });
    return found;
}

void GameUtil::SetActiveRecursively(GameObject* object, bool active) {
    if (!object) {
        Log::Warning("GameUtil.SetActiveRecursively: no object given.");
        return;
    }
    // Handles, because the activation callbacks that run inside SetActive may destroy objects.
    std::vector<engine::Handle<GameObject>> pending{object};
    while (!pending.empty()) {
        GameObject* current = pending.back().Get();
        pending.pop_back();
        if (!current) continue;
        current->SetActive(active);
        const auto& children = current->GetTransform()->Children();
        // The list works as a stack, so pushing the children in reverse makes the first child come
        // out first. Objects are thus switched parent first, then the children in order with their
        // own subtrees. The children are read after SetActive, so changes made by its callbacks
        // are seen.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back((*it)->GetGameObject());
    }
}

engine::Vector3 GameUtil::GetObjectCenterPosition(const GameObject* parent) {
    if (!parent) {
        Log::Warning("GameUtil.GetObjectCenterPosition: no object given; the origin is used.");
        return engine::Vector3::zero;
    }
    // Averages the positions of the active objects, the parent included, with no regard to their
    // size. Objects at x = 0, 3 and 6 give 3.
    engine::Vector3 sum = engine::Vector3::zero;
    int count = 0;
    parent->VisitSubtree(false, [&](GameObject* object) {
        sum += object->GetTransform()->Position();
        ++count;
        return true;
    });
    // Guards the division below; the count stays zero when the walk finds no active object.
    if (count == 0) {
        Log::Warning("GameUtil.GetObjectCenterPosition: " + parent->GetName() +
                         " has no active object; its own position is used.",
                     parent);
        return parent->GetTransform()->Position();
    }
    return sum / static_cast<float>(count);
}

int GameUtil::GetNumberBetweenCharacters(std::string_view objName, char lhs, char rhs) {
    const std::size_t first = objName.find(lhs);
    const std::size_t last = objName.rfind(rhs);
    // Takes the text from the first lhs to the last rhs, so "Car(12)" gives 12, but "a(1)(2)"
    // gives the text "1)(2" and falls through to 0. The two characters must have something between
    // them.
    if (first != std::string_view::npos && last != std::string_view::npos && last > first + 1) {
        std::string_view digits = objName.substr(first + 1, last - first - 1);
        // std::from_chars accepts a minus sign but not a plus, so a leading plus is removed by
        // hand.
        if (digits.size() > 1 && digits[0] == '+') digits.remove_prefix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Both tests are needed: the error catches text without a number and values too large for
        // an int, while the end position catches leftovers such as "12a".
        if (error == std::errc() && end == digits.data() + digits.size()) return value;
    }
    Log::Warning(engine::Format(
        "GameUtil.GetNumberBetweenCharacters: no number between '{0}' and '{1}' in \"{2}\"; 0 is used.", lhs, rhs,
        objName));
    return 0;
}

// ---- Child texts and buttons ----

void GameUtil::TrySetChildText(const GameObject* parent, std::string_view childPath, const std::string& text) {
    GameObject* child = FindChildByPath(parent, childPath);
    if (!child) return;
    auto* label = child->GetComponent<engine::SpriteText>();
    // Unlike the calls that set a whole subtree, this one names a single object, so a missing
    // label is logged as an error.
    if (!label) {
        Log::Error("Child " + child->GetName() + " has no sprite text.", child);
        return;
    }
    label->SetText(text);
}

void GameUtil::SetAllChildText(const GameObject* parent, const std::string& text) {
    if (!parent) {
        Log::Warning("GameUtil.SetAllChildText: no parent object given.");
        return;
    }
    // Parent first, children in order, but without the parent itself.
    parent->VisitSubtree(true, [&](GameObject* object) {
        if (object != parent) SetSpriteText(object, text);
        return true;
    });
}

void GameUtil::TrySetAllChildText(const GameObject* parent, std::string_view childPath, const std::string& text) {
    // The object at the path keeps its own text; only the objects below it are changed.
    if (GameObject* child = FindChildByPath(parent, childPath)) SetAllChildText(child, text);
}

GameObject* GameUtil::TrySetButtonCallback(const GameObject* parent, std::string_view childPath,
                                           engine::MonoBehaviour* target, const std::string& methodName) {
    GameObject* child = FindChildByPath(parent, childPath);
    if (!child) return nullptr;
    auto* button = child->GetComponent<engine::SpriteControl>();
    if (!button) {
        Log::Error("Child " + child->GetName() + " has no button.", child);
        // The child is returned even without a button, so a result other than nullptr does not
        // prove that the callback was set.
        return child;
    }
    button->SetTarget(target);
    button->SetMethodToInvoke(methodName);
    return child;
}

// ---- Geometry and screen ----

engine::Vector3 GameUtil::ClosestPointOnLine(const engine::Vector3& a, const engine::Vector3& b,
                                             const engine::Vector3& point, float& t, float& tNorm) {
    const float length = engine::Vector3::Distance(a, b);
    // Nearly equal end points have no usable direction, and dividing by their distance would blow
    // up, so the segment is treated as the point a.
    if (length < 0.0001f) {
        t = 0.0f;
        tNorm = 0.0f;
        return a;
    }
    const engine::Vector3 direction = (b - a) / length;
    // t is the distance along the line from a and tNorm the same as a fraction of the length.
    // Neither is clamped, though the returned point is. For a line from x = 0 to 10 and a point at
    // x = 15, t is 15 and tNorm 1.5, but b is returned.
    t = engine::Vector3::Dot(direction, point - a);
    tNorm = t / length;
    if (t <= 0.0f) return a;
    if (t >= length) return b;
    return a + direction * t;
}

engine::Vector3 GameUtil::GetNormScreenPosition(const engine::Vector3& position, const engine::Camera* camera) {
    if (!camera) camera = HudCamera();
    if (!camera) {
        Log::Warning("GameUtil.GetNormScreenPosition: no UI camera; (0, 0) is used.");
        return engine::Vector3(0.0f, 0.0f, position.z);
    }
    // The orthographic size is half the visible height. With size 10 and aspect 1.5, half the
    // width is 15, so x = 0, y = 5 becomes (0.5, 0.75). The camera's own position is not used, so
    // the input must be relative to the view's centre. Points off screen fall outside 0..1.
    const float size = camera->OrthographicSize();
    const float halfWidth = size * camera->Aspect();
    return engine::Vector3((position.x + halfWidth) / (2.0f * halfWidth), (position.y + size) / (2.0f * size),
                           position.z);
}

engine::Rect GameUtil::CreateRectAroundUIShape(const engine::Vector3& center, float width, float height, float scaleX,
                                               float scaleY, const engine::Camera* camera) {
    if (!camera) camera = HudCamera();
    // Without a race display the parentless UI camera is tried, so this also works on screens that
    // have no HUD.
    if (!camera) camera = RootUiCamera();
    if (!camera) {
        Log::Warning("GameUtil.CreateRectAroundUIShape: no UI camera; the rectangle is empty.");
        return engine::Rect();
    }
    // With a screen height of 600 and an orthographic size of 10 the ratio is 30 pixels per unit,
    // so a width of 4 at scale 2 becomes 240 pixels. Half the size is then taken off the centre to
    // get the corner.
    const float ratio = GetScreenToWorldRatio(camera);
    const float w = ratio * scaleX * width;
    const float h = ratio * scaleY * height;
    const engine::Vector3 n = GetNormScreenPosition(center, camera);
    return engine::Rect(n.x * static_cast<float>(engine::Screen::Width()) - w / 2.0f,
                        n.y * static_cast<float>(engine::Screen::Height()) - h / 2.0f, w, h);
}

engine::Rect GameUtil::CreateRectAroundUIFlippedShape(const engine::Vector3& bottomLeft, float width, float height,
                                                      float scaleX, float scaleY, const engine::Camera* camera) {
    if (!camera) camera = HudCamera();
    // There is no fallback to the root UI camera here, so without a HUD the caller must pass a
    // camera to get a rectangle.
    if (!camera) {
        Log::Warning("GameUtil.CreateRectAroundUIFlippedShape: no UI camera; the rectangle is empty.");
        return engine::Rect();
    }
    const float ratio = GetScreenToWorldRatio(camera);
    const float w = ratio * width;
    const float h = ratio * height;
    // At scale 1 the rectangle's corner is the given point itself. A larger scale moves x back by
    // half of the added width: with h = 100 and scaleX = 1.5 the width is 150 and x moves by 25.
    const engine::Vector3 n = GetNormScreenPosition(bottomLeft, camera);
    // A quarter turn: the shape's height spans the rectangle's width.
    return engine::Rect(n.x * static_cast<float>(engine::Screen::Width()) - (h * scaleX - h) / 2.0f,
                        n.y * static_cast<float>(engine::Screen::Height()) + (w * scaleY - w) / 2.0f, h * scaleX,
                        w * scaleY);
}

float GameUtil::GetScreenToWorldRatio(const engine::Camera* camera) {
    if (!camera) {
        Log::Warning("GameUtil.GetScreenToWorldRatio: no camera given; 0 is used.");
        return 0.0f;
    }
    // The visible height is twice the orthographic size, hence the factor 0.5; the result is
    // pixels per world unit.
    return static_cast<float>(engine::Screen::Height()) / camera->OrthographicSize() * 0.5f;
}

float GameUtil::GetWorldToScreenRatio() {
    const engine::Camera* camera = HudCamera();
    if (!camera) {
        Log::Warning("GameUtil.GetWorldToScreenRatio: no heads-up display camera; 0 is used.");
        return 0.0f;
    }
    return camera->OrthographicSize() / static_cast<float>(engine::Screen::Height()) * 0.5f;
}

float GameUtil::ClampAngle(float angle, float min, float max) {
    // Takes off at most one full turn, so 370 becomes 10 before the clamp, but 730 becomes 370.
    // Angles from -360 to 360 are clamped as they are: 350 is not treated as -10.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}

// ---- Numbers and texts ----

float GameUtil::Round(float val, int decimals) {
    if (decimals < 1) {
        Log::Warning(
            engine::Format("GameUtil.Round: decimals must be at least 1, not {0}; the value is kept.", decimals));
        return val;
    }
    // decimals x 10, not a power of ten: the aspect-ratio layout relies on these 0.05 buckets.
    const float m = static_cast<float>(decimals) * 10.0f;
    // With decimals = 2, m is 20, so 1.778 becomes 35.56, is rounded to 36 and gives 1.8. With
    // decimals = 1 the steps are tenths.
    return engine::Mathf::Round(val * m) / m;
}

int GameUtil::FtToMeter(int ft) { return engine::Mathf::RoundToInt(static_cast<float>(ft) * 0.3048f); }

int GameUtil::MileToKm(int ml) { return engine::Mathf::RoundToInt(static_cast<float>(ml) * 1.609344f); }

// The float version also rounds to whole kilometres, so 60 miles give 97. KmToMile keeps one
// decimal instead: 100 km give 62.1.
float GameUtil::MileToKm(float ml) { return engine::Mathf::Round(ml * 1.609344f); }

float GameUtil::KmToMile(float km) { return engine::Mathf::Round(km * 0.621371f * 10.0f) / 10.0f; }

std::string GameUtil::getFormattedTime(float seconds, bool includeMilli) {
    // Infinity and NaN are replaced before the conversion, so the display shows zero time and not
    // a saturated number.
    if (!std::isfinite(seconds)) {
        Log::Warning("GameUtil.getFormattedTime: the time is not a finite number; 0 is used.");
        seconds = 0.0f;
    }
    // The fraction is cut off, not rounded, so 75.5 seconds give "01:15", or "01:15:50" with
    // hundredths. Minutes do not roll over into hours: 3600 seconds give "60:00".
    const int whole = TruncateToInt(seconds);
    if (!includeMilli) return engine::Format("{0:00}:{1:00}", whole / 60, whole % 60);
    const int hundredths = TruncateToInt(seconds * 100.0f) % 100;
    return engine::Format("{0:00}:{1:00}:{2:00}", whole / 60, whole % 60, hundredths);
}

std::string GameUtil::GetFormatedTimeForAchievement(int seconds) {
    // The minutes are not padded, so 65 seconds give "1:05".
    return engine::Format("{0}:{1:00}", seconds / 60, seconds % 60);
}

std::string GameUtil::GetFormatedTimeForLB(int seconds) {
    // Here minutes wrap at 60 and hours take the rest: 3725 seconds give "01:02:05".
    return engine::Format("{0:00}:{1:00}:{2:00}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

int GameUtil::GetStringFormatNbArgs(std::string_view format) {
    // Non-overlapping matches of "{(.*?)}": '.' stops at a line feed, and a '{' without a
    // closing brace on its line is passed over.
    int count = 0;
    // Counts placeholders as they are written, not distinct arguments: "{0} of {1}" gives 2 and so
    // does "{0} {0}". Empty braces count as well.
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '{') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && format[j] != '}' && format[j] != '\n') ++j;
        // The scan stops at a brace, a line feed or the end of the text; only the brace makes a
        // match. After a match the search goes on behind it, otherwise one character further.
        if (j < format.size() && format[j] == '}') {
            ++count;
            i = j + 1;
        } else {
            ++i;
        }
    }
    Log::Info(std::string(format) + " = " + std::to_string(count));
    return count;
}

bool GameUtil::ContainsOnlyASCIICharacter(std::string_view text) {
    // In UTF-8 every byte of a character above U+007F has its high bit set.
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    // An empty text also gets here and counts as ASCII.
    return true;
}

std::string GameUtil::ValidateName(std::string_view name) {
    // The limit is in UTF-16 units, not characters or bytes, so a character above U+FFFF uses two
    // of the twelve.
    constexpr std::size_t kMaxUnits = 12;
    std::string result;
    std::size_t units = 0;
    for (char32_t c : engine::Utf8ToUtf32(name)) {
        // Characters outside the word class are dropped without using up the limit: "Bob Smith!"
        // becomes "BobSmith". A name made only of such characters comes back empty.
        if (!IsWordCharacter(c)) continue;
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        // Stops at the first character that does not fit. With 11 units used, a two-unit character
        // ends the name, and a shorter one after it is not pulled forward.
        if (units + width > kMaxUnits) break;
        engine::AppendUtf8(result, c);
        units += width;
    }
    return result;
}

bool GameUtil::IsValidEmail(std::string_view text) {
    if (text.empty()) return false;
    std::string address(text);
    const std::size_t at = address.find('@');
    // Only the part after the '@' is mapped to its ASCII form, since the top-level part must be
    // ASCII to match; the local part may keep other letters. Without an '@', or with nothing after
    // it, the mapping is skipped and the pattern check rejects the text.
    if (at != std::string::npos && at + 1 < address.size()) {
        const std::optional<std::string> ascii = engine::IdnToAscii(std::string_view(address).substr(at + 1));
        if (!ascii) return false; // the domain mapping rejected the name
        address.replace(at + 1, std::string::npos, *ascii);
    }
    return MatchesAddressPattern(engine::Utf8ToUtf32(address));
}

engine::Color GameUtil::GetRandomColor() {
    // The draws are separate statements because C++ does not fix the order in which constructor
    // arguments are evaluated; this way red, green and blue take the random numbers in that order.
    // Dividing by 255 brings them into 0..1.
    const float r = static_cast<float>(engine::Random::Range(0, 255)) / 255.0f;
    const float g = static_cast<float>(engine::Random::Range(0, 255)) / 255.0f;
    const float b = static_cast<float>(engine::Random::Range(0, 255)) / 255.0f;
    return engine::Color(r, g, b, 1.0f);
}

// ---- Device and services ----

std::string GameUtil::GetSavedUDID() {
    // The default id doubles as the mark for "nothing saved yet". Once another id is stored it is
    // returned from then on, even if the device later reports a different one.
    std::string id = engine::PlayerPrefs::GetString(CONST::UUID_KEY, CONST::DEFAULT_UUID);
    if (id != CONST::DEFAULT_UUID) return id;

    // Not flushed here: the installation id itself was saved when it was made.
    engine::PlayerPrefs::SetString(CONST::UUID_KEY, VxPlugin::VxSystemInfo::deviceUniqueIdentifier());
    // Reading the value back covers both a failed store and a device id equal to the default. In
    // either case the error is logged and the default is still returned, so callers can receive
    // it.
    id = engine::PlayerPrefs::GetString(CONST::UUID_KEY, CONST::DEFAULT_UUID);
    if (id == CONST::DEFAULT_UUID) engine::Log::Error("FATAL ERROR - CANNOT FETCH UUID");
    return id;
}

// Asks the device directly and neither reads nor writes the saved id, so the result can differ
// from GetSavedUDID.
std::string GameUtil::GetUUID() { return VxPlugin::VxSystemInfo::deviceUniqueIdentifier(); }

void GameUtil::LogEvent(const std::string& eventName) {
    if (VxPlugin::VxAnalytics* analytics = ImplementedAnalytics()) analytics->LogEvent(eventName);
}

void GameUtil::LogEventWithParameter(const std::string& eventName, const std::string& paramName,
                                     const std::string& paramValue) {
    // The name and value are wrapped as a list with a single pair, the form the service takes for
    // parameters.
    if (VxPlugin::VxAnalytics* analytics = ImplementedAnalytics())
        analytics->LogEventWithParameters(eventName, {{paramName, paramValue}});
}
