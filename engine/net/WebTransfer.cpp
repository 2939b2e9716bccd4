/*
 * Settles a transfer exactly once: Finish and Cancel test and set done under one mutex, so the
 * first call fixes the outcome and a later one returns false and changes nothing.
 */
#include "engine/net/WebTransfer.h"

namespace engine {

bool WebTransfer::Finish(std::string errorText, std::vector<std::uint8_t> body, long code)
{
    std::lock_guard lock(m_mutex);
    if (done.load(std::memory_order_relaxed)) {
        return false;
    }
    error = std::move(errorText);
    bytes = std::move(body);
    responseCode = code;
    // Stored last, because readers take no lock.
    done.store(true, std::memory_order_release);
    return true;
}

bool WebTransfer::Cancel()
{
    std::lock_guard lock(m_mutex);
    if (done.load(std::memory_order_relaxed)) {
        return false;
    }
    cancelled.store(true, std::memory_order_release);
    error = "Request aborted";
    done.store(true, std::memory_order_release);
    return true;
}

} // namespace engine
