#pragma once
// Every item with a lock of its own in the item list (UNLOCKING). The key text of an item is
// its member name, so the names and their order must never change: they are part of stored
// keys. Cars and tracks count by unlock position and career position, not by eCarType or
// eTrack. Window tints, body colours, wheel colours and upgrade stages are not in the list;
// UNLOCKING composes their keys.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The list in value order, from None = 0 to MAX_COUNT = 224; the enumeration and the key
// texts are both made from it, so a name can never drift from its value.
#define DRIFT_ITEM_KEYS(X) \
    X(None)                                                                                                                \
    /* Cars, 1-21: the car at unlock position p is item p + 1. */                                                          \
    X(Car01_Default) X(Car02_Default) X(Car03_Default) X(Car04_Default) X(Car05_Default) X(Car06_Default) X(Car07_Default) \
    X(Car08_Default) X(Car09_Default) X(Car10_Default) X(Car11_Default) X(Car12_Default) X(Car13_Default) X(Car14_Default) \
    X(Car15_Default) X(Car16_Default) X(Car17_Default) X(Car18_Default) X(Car19_Default) X(Car20_Default) X(Car21_Default) \
    /* Body-kit stages, 22-84: stage s of the car at position p is 22 + 3p + (s - 1). */                                   \
    X(Car01_Stage1) X(Car01_Stage2) X(Car01_Stage3) X(Car02_Stage1) X(Car02_Stage2) X(Car02_Stage3)                        \
    X(Car03_Stage1) X(Car03_Stage2) X(Car03_Stage3) X(Car04_Stage1) X(Car04_Stage2) X(Car04_Stage3)                        \
    X(Car05_Stage1) X(Car05_Stage2) X(Car05_Stage3) X(Car06_Stage1) X(Car06_Stage2) X(Car06_Stage3)                        \
    X(Car07_Stage1) X(Car07_Stage2) X(Car07_Stage3) X(Car08_Stage1) X(Car08_Stage2) X(Car08_Stage3)                        \
    X(Car09_Stage1) X(Car09_Stage2) X(Car09_Stage3) X(Car10_Stage1) X(Car10_Stage2) X(Car10_Stage3)                        \
    X(Car11_Stage1) X(Car11_Stage2) X(Car11_Stage3) X(Car12_Stage1) X(Car12_Stage2) X(Car12_Stage3)                        \
    X(Car13_Stage1) X(Car13_Stage2) X(Car13_Stage3) X(Car14_Stage1) X(Car14_Stage2) X(Car14_Stage3)                        \
    X(Car15_Stage1) X(Car15_Stage2) X(Car15_Stage3) X(Car16_Stage1) X(Car16_Stage2) X(Car16_Stage3)                        \
    X(Car17_Stage1) X(Car17_Stage2) X(Car17_Stage3) X(Car18_Stage1) X(Car18_Stage2) X(Car18_Stage3)                        \
    X(Car19_Stage1) X(Car19_Stage2) X(Car19_Stage3) X(Car20_Stage1) X(Car20_Stage2) X(Car20_Stage3)                        \
    X(Car21_Stage1) X(Car21_Stage2) X(Car21_Stage3)                                                                        \
    /* Wheels, 85-126: wheel index w is 85 + w. */                                                                         \
    X(Wheel01) X(Wheel02) X(Wheel03) X(Wheel04) X(Wheel05) X(Wheel06) X(Wheel07)                                           \
    X(Wheel08) X(Wheel09) X(Wheel10) X(Wheel11) X(Wheel12) X(Wheel13) X(Wheel14)                                           \
    X(Wheel15) X(Wheel16) X(Wheel17) X(Wheel18) X(Wheel19) X(Wheel20) X(Wheel21)                                           \
    X(Wheel22) X(Wheel23) X(Wheel24) X(Wheel25) X(Wheel26) X(Wheel27) X(Wheel28)                                           \
    X(Wheel29) X(Wheel30) X(Wheel31) X(Wheel32) X(Wheel33) X(Wheel34) X(Wheel35)                                           \
    X(Wheel36) X(Wheel37) X(Wheel38) X(Wheel39) X(Wheel40) X(Wheel41) X(Wheel42)                                           \
    /* Spoilers, 127-210: spoiler i (0 default, 1-3 stages) of the car at position p is 127 + 4p + i. */                   \
    X(Car01_Spoiler_Default) X(Car01_Spoiler_Stage1) X(Car01_Spoiler_Stage2) X(Car01_Spoiler_Stage3)                       \
    X(Car02_Spoiler_Default) X(Car02_Spoiler_Stage1) X(Car02_Spoiler_Stage2) X(Car02_Spoiler_Stage3)                       \
    X(Car03_Spoiler_Default) X(Car03_Spoiler_Stage1) X(Car03_Spoiler_Stage2) X(Car03_Spoiler_Stage3)                       \
    X(Car04_Spoiler_Default) X(Car04_Spoiler_Stage1) X(Car04_Spoiler_Stage2) X(Car04_Spoiler_Stage3)                       \
    X(Car05_Spoiler_Default) X(Car05_Spoiler_Stage1) X(Car05_Spoiler_Stage2) X(Car05_Spoiler_Stage3)                       \
    X(Car06_Spoiler_Default) X(Car06_Spoiler_Stage1) X(Car06_Spoiler_Stage2) X(Car06_Spoiler_Stage3)                       \
    X(Car07_Spoiler_Default) X(Car07_Spoiler_Stage1) X(Car07_Spoiler_Stage2) X(Car07_Spoiler_Stage3)                       \
    X(Car08_Spoiler_Default) X(Car08_Spoiler_Stage1) X(Car08_Spoiler_Stage2) X(Car08_Spoiler_Stage3)                       \
    X(Car09_Spoiler_Default) X(Car09_Spoiler_Stage1) X(Car09_Spoiler_Stage2) X(Car09_Spoiler_Stage3)                       \
    X(Car10_Spoiler_Default) X(Car10_Spoiler_Stage1) X(Car10_Spoiler_Stage2) X(Car10_Spoiler_Stage3)                       \
    X(Car11_Spoiler_Default) X(Car11_Spoiler_Stage1) X(Car11_Spoiler_Stage2) X(Car11_Spoiler_Stage3)                       \
    X(Car12_Spoiler_Default) X(Car12_Spoiler_Stage1) X(Car12_Spoiler_Stage2) X(Car12_Spoiler_Stage3)                       \
    X(Car13_Spoiler_Default) X(Car13_Spoiler_Stage1) X(Car13_Spoiler_Stage2) X(Car13_Spoiler_Stage3)                       \
    X(Car14_Spoiler_Default) X(Car14_Spoiler_Stage1) X(Car14_Spoiler_Stage2) X(Car14_Spoiler_Stage3)                       \
    X(Car15_Spoiler_Default) X(Car15_Spoiler_Stage1) X(Car15_Spoiler_Stage2) X(Car15_Spoiler_Stage3)                       \
    X(Car16_Spoiler_Default) X(Car16_Spoiler_Stage1) X(Car16_Spoiler_Stage2) X(Car16_Spoiler_Stage3)                       \
    X(Car17_Spoiler_Default) X(Car17_Spoiler_Stage1) X(Car17_Spoiler_Stage2) X(Car17_Spoiler_Stage3)                       \
    X(Car18_Spoiler_Default) X(Car18_Spoiler_Stage1) X(Car18_Spoiler_Stage2) X(Car18_Spoiler_Stage3)                       \
    X(Car19_Spoiler_Default) X(Car19_Spoiler_Stage1) X(Car19_Spoiler_Stage2) X(Car19_Spoiler_Stage3)                       \
    X(Car20_Spoiler_Default) X(Car20_Spoiler_Stage1) X(Car20_Spoiler_Stage2) X(Car20_Spoiler_Stage3)                       \
    X(Car21_Spoiler_Default) X(Car21_Spoiler_Stage1) X(Car21_Spoiler_Stage2) X(Car21_Spoiler_Stage3)                       \
    /* Tracks, 211-223: the track at career position t is 211 + t; Track13 is the car park. */                             \
    X(Track01) X(Track02) X(Track03) X(Track04) X(Track05) X(Track06) X(Track07)                                           \
    X(Track08) X(Track09) X(Track10) X(Track11) X(Track12) X(Track13)                                                      \
    /* 224: the count of the list, no item. */                                                                             \
    X(MAX_COUNT)

enum class eItemKeys : std::int32_t {
#define DRIFT_ITEM_KEY_MEMBER(name) name,
    DRIFT_ITEM_KEYS(DRIFT_ITEM_KEY_MEMBER)
#undef DRIFT_ITEM_KEY_MEMBER
};

/// The item's key text, its member name as spelt above ("Car01_Stage1", "MAX_COUNT"); "" for
/// a number that names no member.
inline std::string_view ItemKeyName(eItemKeys item) {
#define DRIFT_ITEM_KEY_TEXT(name) #name,
    static constexpr std::array<std::string_view, static_cast<std::size_t>(eItemKeys::MAX_COUNT) + 1> kNames = {
        DRIFT_ITEM_KEYS(DRIFT_ITEM_KEY_TEXT)};
#undef DRIFT_ITEM_KEY_TEXT
    const auto index = static_cast<std::int64_t>(item);
    if (index < 0 || index >= static_cast<std::int64_t>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}

#undef DRIFT_ITEM_KEYS
