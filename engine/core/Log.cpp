/*
 * Turns each log call into one message and hands it, under one process-wide lock, to stderr when
 * the console is on and then to the registered sinks in the order they were added. The level
 * helpers all funnel into Log::Write, which names the context object through a replaceable
 * function. LogCapture registers itself for its own lifetime, while a LogRing has to be added and
 * removed by its owner.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

std::string NoContextName(const Object*) { return {}; }

struct LogState {
    std::recursive_mutex mutex; // a sink may log again (recursion is allowed, not re-entry from another thread)
    std::vector<LogSink*> sinks;
    bool console = true;
    std::string (*contextName)(const Object*) = &NoContextName;
};

// Built on first use, so code that logs or installs a namer during static initialisation finds it
// ready whatever the order of the source files.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

// The views cover string literals, so data() is null-terminated, which the %s in Log::Write
// depends on. A value outside the enum reads as "Info".
std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    }
    return "Info";
}

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }
void Log::Exception(const std::exception& e, const Object* context) {
    Write(LogLevel::Exception, e.what(), context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The name is resolved to text here, while the context object is still at hand; sinks get a
    // string and may keep it after the object is gone.
    LogMessage message{level, std::string(text), context ? state.contextName(context) : std::string()};
    if (state.console) {
        if (message.context.empty())
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), message.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(level).data(), message.text.c_str(),
                         message.context.c_str());
    }
    // Copy: a sink may add or remove sinks while being called.
    const std::vector<LogSink*> sinks = state.sinks;
    for (LogSink* sink : sinks) sink->Write(message);
}

void Log::SetContextNamer(std::string (*namer)(const Object*)) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Passing null restores the default, which names every object "".
    state.contextName = namer ? namer : &NoContextName;
}

void Log::AddSink(LogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Removes all entries for this sink, so one that was added twice, and received each message
    // twice, is gone after a single call.
    std::erase(state.sinks, sink);
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

LogCapture::LogCapture() { Log::AddSink(this); }
// Unregisters before m_messages is destroyed, so the log holds no pointer to a dead capture.
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogMessage& message) { m_messages.push_back(message); }

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(m_messages.begin(), m_messages.end(),
                       [&](const LogMessage& m) { return m.level == level && m.text == text; });
}

bool LogCapture::HasContaining(LogLevel level, std::string_view part) const {
    return std::any_of(m_messages.begin(), m_messages.end(), [&](const LogMessage& m) {
        return m.level == level && m.text.find(part) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(m_messages.begin(), m_messages.end(),
                                                  [&](const LogMessage& m) { return m.level == level; }));
}

// At least one message is kept: with a capacity of 0, the first Write would find size equal to
// capacity and pop an empty deque.
LogRing::LogRing(std::size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity) {}

void LogRing::Write(const LogMessage& message) {
    std::lock_guard lock(m_mutex);
    // Drops the oldest entry before adding: with capacity 3, writing A, B, C, D leaves B, C, D.
    if (m_messages.size() == m_capacity) m_messages.pop_front();
    m_messages.push_back(message);
}

std::vector<LogMessage> LogRing::Snapshot() const {
    // Snapshot is not called through the log, so the log's lock does not cover it; the ring's own
    // mutex keeps Write from changing the deque during the copy.
    std::lock_guard lock(m_mutex);
    return {m_messages.begin(), m_messages.end()};
}

} // namespace engine
