#pragma once
// Engine log: info, warning, error and exception messages, each with an optional
// context object, delivered in order to every registered sink.

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

/// Text form used by the console sink: "Info", "Warning", "Error", "Exception".
std::string_view LogLevelName(LogLevel level);

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    /// Name of the context object at the time of logging ("" when none was given).
    std::string context;
};

/// Receives every message. Sinks are called on the thread that logs; the log
/// serialises calls, so a sink needs no lock of its own.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogMessage& message) = 0;
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    /// Logs the exception's what() text at level Exception.
    static void Exception(const std::exception& e, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    /// Sinks are not owned; remove a sink before it is destroyed.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    /// The console sink (stderr) is on by default; tests may silence it.
    static void SetConsoleEnabled(bool enabled);

    /// How a context object is named in messages; the object model installs it,
    /// so the log itself stays free of the object model.
    static void SetContextNamer(std::string (*namer)(const Object*));
};

/// Keeps every message written while it exists; for tests that assert on log texts.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogMessage& message) override;
    const std::vector<LogMessage>& Messages() const { return m_messages; }
    /// True when a message of this level has exactly this text.
    bool Has(LogLevel level, std::string_view text) const;
    /// True when a message of this level contains this text.
    bool HasContaining(LogLevel level, std::string_view part) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { m_messages.clear(); }

private:
    std::vector<LogMessage> m_messages;
};

/// The most recent messages, oldest first; backs the in-game log viewer.
class LogRing : public LogSink {
public:
    explicit LogRing(std::size_t capacity = 256);
    void Write(const LogMessage& message) override;
    std::vector<LogMessage> Snapshot() const;
    std::size_t Capacity() const { return m_capacity; }

private:
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<LogMessage> m_messages;
};

} // namespace engine
