/*
 * Records the elements of a GUI pass, answers controls from queued input, and computes rectangles
 * for the recorded tree when someone asks. Press, SetToggle and Type fill m_next; BeginPass moves
 * it to m_current, where Button, Toggle and TextField take out entries as matching elements are
 * drawn. Each recorded element marks the layout as stale, so the next Elements call, on which Find
 * and Children rely, runs PassLayout over the whole list again. Pointers into the list last only
 * until another element is recorded or the list is cleared.
 */
#include "engine/ui/GuiRecorder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

constexpr float kCharWidth = 7.0f;
constexpr float kLineHeight = 20.0f;      // a one-line label, button, toggle or field
constexpr float kExtraLineHeight = 14.0f; // each further line of a caption with line feeds
constexpr float kLabelPadding = 4.0f;     // each side
constexpr float kButtonPadding = 8.0f;    // each side
constexpr float kToggleBox = 18.0f;
constexpr float kMinFieldWidth = 60.0f;
constexpr float kSpacing = 4.0f;
constexpr float kWindowTitle = 20.0f;
constexpr float kWindowPadding = 6.0f;

struct TextExtent {
    float columns = 0.0f; // characters of the longest line
    float lines = 1.0f;
};

// Counts characters rather than bytes, so an accented letter is one column. "Ab\nxyz" gives 3
// columns and 2 lines; empty text is still one line high.
TextExtent MeasureText(std::string_view text) {
    TextExtent extent;
    float column = 0.0f;
    for (const char c : text) {
        if (c == '\n') {
            extent.lines += 1.0f;
            column = 0.0f;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) { // not a UTF-8 continuation byte
            column += 1.0f;
            extent.columns = std::max(extent.columns, column);
        }
    }
    return extent;
}

bool IsSpacer(GuiElementKind kind) { return kind == GuiElementKind::Space || kind == GuiElementKind::FlexibleSpace; }

// Two passes over the finished tree: natural sizes bottom-up, then places top-down.
class PassLayout {
public:
    explicit PassLayout(std::vector<GuiElement>& elements)
        : m_elements(elements), m_children(elements.size()), m_natural(elements.size()) {
        for (const GuiElement& e : elements) {
            // A parent must stand earlier in the list than its child, so the links cannot form a
            // cycle and the recursion ends. Elements without such a parent become roots.
            const bool valid = e.parent >= 0 && e.parent < e.index && static_cast<std::size_t>(e.parent) < elements.size();
            (valid ? m_children[static_cast<std::size_t>(e.parent)] : m_roots).push_back(e.index);
        }
    }

    void Run() {
        // The roots get a box of exactly their natural size, so a flexible space outside any
        // container has nothing left to take.
        const Vector2 size = FlowSize(m_roots, true);
        ArrangeChildren(m_roots, Rect(0.0f, 0.0f, size.x, size.y), true, Vector2(0.0f, 0.0f));
    }

private:
    GuiElement& At(int index) { return m_elements[static_cast<std::size_t>(index)]; }
    const std::vector<int>& ChildrenOf(int index) { return m_children[static_cast<std::size_t>(index)]; }

    bool ParentIsHorizontal(const GuiElement& e) {
        return e.parent >= 0 && At(e.parent).kind == GuiElementKind::Horizontal;
    }

    // A spacer replaces the usual gap instead of adding to it: two labels with Space(10) between
    // them stand 10 pixels apart, not 18.
    float Gap(int a, int b) { return IsSpacer(At(a).kind) || IsSpacer(At(b).kind) ? 0.0f : kSpacing; }

    // Adds sizes and gaps along the flow and takes the maximum across it. Two one-line labels in a
    // column need 20 + 4 + 20 = 44 pixels of height. Children with their own place are skipped
    // before `previous` is set, so they cause no gap either.
    Vector2 FlowSize(const std::vector<int>& children, bool vertical) {
        Vector2 size(0.0f, 0.0f);
        int previous = -1;
        for (const int child : children) {
            if (At(child).place) continue;
            const Vector2 n = Natural(child);
            const float gap = previous >= 0 ? Gap(previous, child) : 0.0f;
            if (vertical) {
                size.x = std::max(size.x, n.x);
                size.y += gap + n.y;
            } else {
                size.x += gap + n.x;
                size.y = std::max(size.y, n.y);
            }
            previous = child;
        }
        return size;
    }

    Vector2 Natural(int index) {
        // Sizes are asked for again at each level of the arranging pass; the memo keeps that from
        // measuring whole subtrees repeatedly. The reference survives the recursion below because
        // m_natural never changes its length after construction.
        std::optional<Vector2>& memo = m_natural[static_cast<std::size_t>(index)];
        if (memo) return *memo;
        const GuiElement& e = At(index);
        const TextExtent text = MeasureText(e.text);
        const float textHeight = kLineHeight + (text.lines - 1.0f) * kExtraLineHeight;
        Vector2 size(0.0f, 0.0f);
        switch (e.kind) {
        case GuiElementKind::Label: size = {text.columns * kCharWidth + 2.0f * kLabelPadding, textHeight}; break;
        // "Reset" comes to 5 * 7 + 2 * 8 = 51 pixels wide and 20 high.
        case GuiElementKind::Button: size = {text.columns * kCharWidth + 2.0f * kButtonPadding, textHeight}; break;
        case GuiElementKind::Toggle:
            size = {kToggleBox + text.columns * kCharWidth + 2.0f * kLabelPadding, textHeight};
            break;
        case GuiElementKind::TextField:
            size = {std::max(kMinFieldWidth, text.columns * kCharWidth + 2.0f * kLabelPadding), textHeight};
            break;
        case GuiElementKind::Space:
            // A space has length only along the flow of its direct parent, so it never widens a
            // column or heightens a row.
            size = ParentIsHorizontal(e) ? Vector2(e.space, 0.0f) : Vector2(0.0f, e.space);
            break;
        case GuiElementKind::FlexibleSpace: break;
        case GuiElementKind::Window:
        case GuiElementKind::Area:
            size = e.place ? e.place->Size() : FlowSize(ChildrenOf(index), true);
            break;
        case GuiElementKind::ScrollView:
        case GuiElementKind::Vertical: size = FlowSize(ChildrenOf(index), true); break;
        case GuiElementKind::Horizontal: size = FlowSize(ChildrenOf(index), false); break;
        }
        // Applied last so that a fixed size beats the measured one. For a group this can leave
        // more room than its children need, which flexible spaces then share.
        if (e.options.width) size.x = *e.options.width;
        if (e.options.height) size.y = *e.options.height;
        memo = size;
        return size;
    }

    // `frame` is the screen point that caller-given places inside these children are relative to.
    void ArrangeChildren(const std::vector<int>& children, const Rect& content, bool vertical, Vector2 frame) {
        // The first loop adds up what the children need along the flow, the second hands out
        // positions. Both must skip placed children and count gaps alike, or the shares would not
        // fill the container exactly.
        float fixed = 0.0f;
        int flexible = 0;
        int previous = -1;
        for (const int child : children) {
            if (At(child).place) continue;
            if (At(child).kind == GuiElementKind::FlexibleSpace) ++flexible;
            const Vector2 n = Natural(child);
            fixed += (previous >= 0 ? Gap(previous, child) : 0.0f) + (vertical ? n.y : n.x);
            previous = child;
        }
        const float extent = vertical ? content.height : content.width;
        // In a row 400 wide with the label "Volume" (50), a flexible space and the button "Reset"
        // (51), fixed is 101 and the share 299, so the button starts at 349 and ends at 400.
        // Overfull containers give a share of 0 and their content runs past the end.
        const float share = flexible > 0 ? std::max(0.0f, extent - fixed) / static_cast<float>(flexible) : 0.0f;

        float cursor = vertical ? content.y : content.x;
        previous = -1;
        for (const int child : children) {
            const GuiElement& e = At(child);
            if (e.place) {
                // Neither the cursor nor `previous` moves, so the neighbours of a placed child are
                // spaced as if it were not there.
                Arrange(child, Rect(frame.x + e.place->x, frame.y + e.place->y, e.place->width, e.place->height));
                continue;
            }
            if (previous >= 0) cursor += Gap(previous, child);
            const Vector2 n = Natural(child);
            const bool flex = e.kind == GuiElementKind::FlexibleSpace;
            if (vertical) {
                // A column stretches its children to its own width unless they fix one; a row
                // leaves each child its natural height.
                const float width = e.options.width ? n.x : content.width;
                const float height = flex ? share : n.y;
                Arrange(child, Rect(content.x, cursor, width, height));
                cursor += height;
            } else {
                const float width = flex ? share : n.x;
                Arrange(child, Rect(cursor, content.y, width, n.y));
                cursor += width;
            }
            previous = child;
        }
    }

    void Arrange(int index, const Rect& rect) {
        GuiElement& e = At(index);
        // Must be set before going down, because FrameOf reads the rectangles of enclosing
        // containers while their descendants are placed.
        e.rect = rect;
        switch (e.kind) {
        case GuiElementKind::Window: {
            // A window of 200 x 100 leaves 188 x 74 for its content. Areas inside are still placed
            // from the window's corner, not from this inset one.
            const Rect content(rect.x + kWindowPadding, rect.y + kWindowTitle,
                               std::max(0.0f, rect.width - 2.0f * kWindowPadding),
                               std::max(0.0f, rect.height - kWindowTitle - kWindowPadding));
            ArrangeChildren(ChildrenOf(index), content, true, rect.Position());
            break;
        }
        case GuiElementKind::Area: ArrangeChildren(ChildrenOf(index), rect, true, rect.Position()); break;
        case GuiElementKind::ScrollView: {
            // Content is at least as tall as the view, so a flexible space can fill a short list.
            // Scrolling shifts the content the other way: with scroll.y at 100, the first child
            // starts 100 pixels above the view's top. Nothing is clipped here.
            const float contentHeight = std::max(rect.height, FlowSize(ChildrenOf(index), true).y);
            const Rect content(rect.x - e.scroll.x, rect.y - e.scroll.y, rect.width, contentHeight);
            ArrangeChildren(ChildrenOf(index), content, true, content.Position());
            break;
        }
        case GuiElementKind::Vertical: ArrangeChildren(ChildrenOf(index), rect, true, FrameOf(e)); break;
        case GuiElementKind::Horizontal: ArrangeChildren(ChildrenOf(index), rect, false, FrameOf(e)); break;
        default: break;
        }
    }

    // Groups pass on the frame of the window, area or scroll view around them.
    Vector2 FrameOf(const GuiElement& e) {
        for (int p = e.parent; p >= 0; p = At(p).parent) {
            const GuiElement& outer = At(p);
            if (outer.kind == GuiElementKind::Window || outer.kind == GuiElementKind::Area) return outer.rect.Position();
            // Equals the content position Arrange uses for the scroll view, so an area scrolls the
            // same way whether it sits directly in the view or in a group inside it.
            if (outer.kind == GuiElementKind::ScrollView) return outer.rect.Position() - outer.scroll;
        }
        return Vector2(0.0f, 0.0f);
    }

    std::vector<GuiElement>& m_elements;
    std::vector<std::vector<int>> m_children;
    std::vector<int> m_roots;
    std::vector<std::optional<Vector2>> m_natural;
};

// Removes the entry it finds, so each one serves a single element. Without a match `out` keeps its
// value, which lets callers fill it with the element's own state beforehand.
template <class Map>
bool Take(Map& map, std::string_view key, typename Map::mapped_type& out) {
    const auto it = map.find(key);
    if (it == map.end()) return false;
    out = it->second;
    map.erase(it);
    return true;
}

} // namespace

GuiRecorder& GuiRecorder::Instance() {
    static GuiRecorder* recorder = new GuiRecorder(); // never freed, like the runtime that drives it
    return *recorder;
}

// A caption queued twice presses the first two buttons that carry it, one each, since every match
// uses up one entry.
void GuiRecorder::Press(std::string caption) { m_next.presses.push_back(std::move(caption)); }

void GuiRecorder::SetToggle(std::string caption, bool value) { m_next.toggles.emplace(std::move(caption), value); }

void GuiRecorder::Type(std::string name, std::string text) { m_next.texts.emplace(std::move(name), std::move(text)); }

// Const for callers, yet it fills in the rectangles of the mutable list. During a pass the layout
// covers only what has been drawn so far, so rectangles can change once more elements follow.
const std::vector<GuiElement>& GuiRecorder::Elements() const {
    if (!m_laidOut) {
        PassLayout(m_elements).Run();
        m_laidOut = true;
    }
    return m_elements;
}

// Compares the text as recorded after input, so a text field that was typed into is found by its
// new text.
const GuiElement* GuiRecorder::Find(GuiElementKind kind, std::string_view text) const {
    for (const GuiElement& e : Elements())
        if (e.kind == kind && e.text == text) return &e;
    return nullptr;
}

// Matches by index, which is only meaningful within one pass: pass a container from the current
// list, not a copy kept from an earlier pass.
std::vector<const GuiElement*> GuiRecorder::Children(const GuiElement& container) const {
    std::vector<const GuiElement*> out;
    for (const GuiElement& e : Elements())
        if (e.parent == container.index) out.push_back(&e);
    return out;
}

void GuiRecorder::Reset() {
    m_next = {};
    m_current = {};
    m_elements.clear();
    // An empty list needs no layout, so it counts as laid out.
    m_laidOut = true;
}

void GuiRecorder::ReportUnused() const {
    for (const std::string& caption : m_current.presses)
        Log::Warning("GuiRecorder: no button \"" + caption + "\" was drawn in the pass it was pressed for.");
    for (const auto& [caption, value] : m_current.toggles)
        Log::Warning("GuiRecorder: no toggle \"" + caption + "\" was drawn in the pass it was set for.");
    for (const auto& [name, text] : m_current.texts)
        Log::Warning("GuiRecorder: no text field named \"" + name + "\" was drawn in the pass it was typed into.");
}

void GuiRecorder::BeginPass() {
    // Has to come before the move, which overwrites the input the finished pass left unused.
    ReportUnused();
    m_current = std::move(m_next);
    // A moved-from container is valid but not guaranteed to be empty, so the queue is cleared
    // explicitly.
    m_next = {};
    m_elements.clear();
    m_laidOut = true;
}

void GuiRecorder::Record(const GuiElement& element) {
    m_elements.push_back(element);
    // The layout reads parents by position; keep index and position the same even if a
    // back-end swap in mid-pass left a gap in the numbering.
    m_elements.back().index = static_cast<int>(m_elements.size()) - 1;
    m_laidOut = false;
}

Vector2 GuiRecorder::Begin(const GuiElement& element) {
    Record(element);
    // There is no queued input for scrolling, so the requested position is the answer.
    return element.scroll;
}

// Nothing to record: the nesting is already in each element's parent index.
void GuiRecorder::End(const GuiElement&) {}

void GuiRecorder::Draw(const GuiElement& element) { Record(element); }

bool GuiRecorder::Button(const GuiElement& element) {
    const auto it = std::find(m_current.presses.begin(), m_current.presses.end(), element.text);
    const bool pressed = it != m_current.presses.end();
    if (pressed) m_current.presses.erase(it);
    Record(element);
    // The caller's element is const, so the outcome goes into the copy that Record has just
    // appended, where a test can read it.
    m_elements.back().value = pressed;
    return pressed;
}

bool GuiRecorder::Toggle(const GuiElement& element) {
    bool value = element.value;
    Take(m_current.toggles, element.text, value);
    Record(element);
    m_elements.back().value = value;
    return value;
}

std::string GuiRecorder::TextField(const GuiElement& element) {
    std::string text = element.text;
    // Only a named field can take typed text; the others return the text they were given.
    if (!element.options.name.empty()) Take(m_current.texts, element.options.name, text);
    Record(element);
    m_elements.back().text = text;
    return text;
}

} // namespace engine
