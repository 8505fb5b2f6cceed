#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

/// Receives every log line at or above the log's minimum level.
/// Called on the thread that logged; sinks guard their own state.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// The sink stays registered until RemoveSink; the log does not own it.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    /// The stderr sink is on by default; tests that capture the log turn it off.
    static void SetStderrEnabled(bool enabled);
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    /// Removes rich-text tags such as <color=#ff0000>, </color>, <b> and <size=12>,
    /// which only mean something to the in-game text renderer.
    static std::string StripRichText(std::string_view text);
};

/// Concatenates streamable values: Str("Tank ", 3, " of ", 10.5f).
template <class... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace engine
