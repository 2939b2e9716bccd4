/*
 * Produces random GUID text from a generator that each thread seeds on its first call. Two 64-bit
 * draws fill 16 bytes, the version and variant bits are then forced, and the bytes are written as
 * hex with dashes.
 */
#include "engine/math/Guid.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

namespace engine {

namespace {

std::mt19937_64 MakeGenerator() {
    // Zeroed so that the words the fallback does not set still have a defined value.
    std::seed_seq::result_type words[8] = {};
    try {
        std::random_device device;
        for (auto& word : words) {
            word = device();
        }
    } catch (...) {
        // No entropy source: fall back to the clock and the thread's identity.
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Keeps threads that read the same clock value from seeding alike and producing the same
        // GUIDs.
        const auto thread = static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        words[0] = static_cast<std::seed_seq::result_type>(now);
        words[1] = static_cast<std::seed_seq::result_type>(now >> 32);
        words[2] = static_cast<std::seed_seq::result_type>(thread);
        words[3] = static_cast<std::seed_seq::result_type>(thread >> 32);
    }
    std::seed_seq sequence(std::begin(words), std::end(words));
    return std::mt19937_64(sequence);
}

} // namespace

std::string NewGuid() {
    // One generator per thread: no locking, and no shared state with Random.
    thread_local std::mt19937_64 generator = MakeGenerator();
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t word = generator();
        for (int j = 0; j < 8; ++j) {
            // Shifting takes the lowest byte first whatever the machine's byte order.
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    // Must follow the fill, which would overwrite these bits. The high half of the byte becomes 4:
    // 0xAB turns into 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 10xx

    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace engine
