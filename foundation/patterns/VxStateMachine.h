#pragma once
// A small state machine over the values of an enumeration E. The owner registers a state per
// value with AddState, enters the first one with SetState and then calls UpdateState once per
// frame; state actions move on by calling SetState themselves.
//
//   enum class eStep : int { Intro, Loading, Done };
//   VxStateMachine<eStep> machine;
//   machine.AddState(eStep::Intro, std::make_shared<VxState>(nullptr, [&] {
//       if (machine.StateActiveTime() > 1.0f) machine.SetState(eStep::Loading);
//   }));
//
// Waits inside states use the unscaled clock (real seconds, unaffected by the time scale and
// by pause). Main thread only.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/patterns/VxState.h"

#include <array>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace VxPlugin::VxPattern {

namespace detail {

// Declared enumerators are found at compile time from the compiler's text of a template
// argument: a declared value prints as its qualified name, any other as "(Type)N".
template <auto V>
constexpr std::string_view EnumeratorText() {
    std::string_view s = __PRETTY_FUNCTION__;
    const std::string_view key = "V = ";
    const std::size_t start = s.find(key) + key.size();
    const std::size_t end = s.find_first_of(";]", start);
    return s.substr(start, end - start);
}

template <auto V>
constexpr std::string_view EnumeratorName() {
    constexpr std::string_view text = EnumeratorText<V>();
    const std::size_t colons = text.rfind("::");
    const std::string_view name = colons == std::string_view::npos ? text : text.substr(colons + 2);
    // Judged on the last part: Clang prints an anonymous namespace as "(anonymous namespace)",
    // so a declared name may start with '(' too, while "(Type)N" always keeps its ')'.
    if (name.empty() || name.find(')') != std::string_view::npos || name.front() == '(' || name.front() == '-' ||
        (name.front() >= '0' && name.front() <= '9'))
        return {};
    return name;
}

// State enumerations are small; values outside -128..255 are not looked for.
template <class E>
struct EnumScan {
    using Underlying = std::underlying_type_t<E>;
    static constexpr long long kLow = std::is_signed_v<Underlying> ? -128 : 0;
    static constexpr long long kHigh =
        static_cast<long long>(std::numeric_limits<Underlying>::max()) < 255
            ? static_cast<long long>(std::numeric_limits<Underlying>::max())
            : 255;
    static constexpr std::size_t kCount = static_cast<std::size_t>(kHigh - kLow + 1);

    template <std::size_t... I>
    static constexpr std::array<std::string_view, kCount> Names(std::index_sequence<I...>) {
        return {EnumeratorName<static_cast<E>(kLow + static_cast<long long>(I))>()...};
    }
    /// Name of each value from kLow upwards; empty where no enumerator has that value.
    static constexpr std::array<std::string_view, kCount> kNames = Names(std::make_index_sequence<kCount>{});
};

/// The enumerator's name, or the number for a value that has none.
template <class E>
std::string EnumValueName(E value) {
    using Scan = EnumScan<E>;
    const auto number = static_cast<long long>(value);
    if (number >= Scan::kLow && number <= Scan::kHigh) {
        const std::string_view name = Scan::kNames[static_cast<std::size_t>(number - Scan::kLow)];
        if (!name.empty()) return std::string(name);
    }
    return std::to_string(number);
}

} // namespace detail

/// TState is VxState; the older VxPattern::VxBasicStateMachine uses VxBasicState.
template <class E, class TState = VxState>
class VxStateMachine {
    static_assert(std::is_enum_v<E>, "VxStateMachine is keyed by an enumeration");

public:
    VxStateMachine() = default;

    /// Stores the state under the key, replacing any state stored there. The machine shares
    /// the state with its creator.
    void AddState(E aKey, std::shared_ptr<TState> aState) { m_states[aKey] = std::move(aState); }

    /// Leaves the current state (its finalize action; not on the first call) and enters aKey
    /// (its init action). The first call also reports, once, every declared value of E that
    /// has no state. A key without a state is refused with a logged error and the machine
    /// stays where it is. Actions may call SetState again; the nested call runs completely.
    void SetState(E aKey) {
        if (!m_missingStatesReported) {
            m_missingStatesReported = true;
            ReportMissingStates();
        }
        const std::shared_ptr<TState> next = Find(aKey);
        if (!next) {
            const std::string current =
                m_setStateCount > 0 ? detail::EnumValueName(m_currentState) : std::string("none");
            engine::Log::Error("No VxState for VxStateMachine state:" + detail::EnumValueName(aKey) +
                               ", staying in state:" + current);
            return;
        }
        if (m_setStateCount >= 1) {
            // Held so that an action replacing its own state cannot free the running action.
            if (const std::shared_ptr<TState> leaving = Find(m_currentState); leaving && leaving->FinalizeMethod)
                leaving->FinalizeMethod();
        }
        ++m_setStateCount;
        m_stateInitTime = engine::Time::UnscaledTime();
        m_currentState = aKey;
        if (next->InitMethod) next->InitMethod();
    }

    /// Runs the current state's update action; nothing before the first SetState.
    void UpdateState() {
        if (m_setStateCount < 1) return;
        if (const std::shared_ptr<TState> state = Find(m_currentState); state && state->UpdateMethod)
            state->UpdateMethod();
    }

    /// The current key; E's zero value before the first SetState.
    E State() const { return m_currentState; }
    /// The current state; nullptr before the first SetState.
    std::shared_ptr<TState> CurrentState() const { return m_setStateCount > 0 ? Find(m_currentState) : nullptr; }
    /// How many times a state was entered.
    int SetStateCount() const { return m_setStateCount; }
    /// Unscaled clock (real seconds since start) when the current state was entered.
    float StateInitTime() const { return m_stateInitTime; }
    /// Real seconds since the current state was entered; runs on while the game is paused.
    float StateActiveTime() const { return engine::Time::UnscaledTime() - m_stateInitTime; }

private:
    std::shared_ptr<TState> Find(E key) const {
        const auto it = m_states.find(key);
        return it == m_states.end() ? nullptr : it->second;
    }

    void ReportMissingStates() const {
        using Scan = detail::EnumScan<E>;
        for (std::size_t i = 0; i < Scan::kCount; ++i) {
            if (Scan::kNames[i].empty()) continue;
            const E value = static_cast<E>(Scan::kLow + static_cast<long long>(i));
            if (!Find(value))
                engine::Log::Error("Missing VxState for VxStateMachine state:" + std::string(Scan::kNames[i]));
        }
    }

    E m_currentState{};
    std::map<E, std::shared_ptr<TState>> m_states;
    int m_setStateCount = 0;
    float m_stateInitTime = 0.0f;
    // Kept apart from the count: a refused first key must not repeat the report later.
    bool m_missingStatesReported = false;
};

} // namespace VxPlugin::VxPattern
