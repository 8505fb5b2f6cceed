/*
 * Writes log lines to stderr, to an optional file and to registered sinks. All settings sit in one
 * LogState guarded by one mutex, which each public call except StripRichText takes. Write filters
 * by level, prints a copy without rich-text tags to stderr and the file under the lock, then
 * passes the original message, tags included, to the sinks after releasing it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    bool stderrEnabled = true;
    std::FILE* file = nullptr;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so logging already works while other files' static objects are being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

bool IsTagNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/';
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Drops only the listed tags and keeps the text between them: "<color=#ff0000>Hi</color>" becomes
// "Hi". Names are case-sensitive, so "<B>" stays as it is.
std::string Log::StripRichText(std::string_view text) {
    static constexpr std::string_view Tags[] = {"color", "b", "i", "size", "u", "s", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            // A tag needs a closing bracket and a letter or slash straight after the opening one,
            // so "a < b > c" is left alone.
            if (close != std::string_view::npos && close > i + 1 && IsTagNameChar(text[i + 1])) {
                std::string_view inner = text.substr(i + 1, close - i - 1);
                if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
                // The name ends at the first equals sign or space, which turns "size=12" into
                // "size"; with neither, the whole inner text is the name.
                size_t nameEnd = inner.find_first_of("= ");
                std::string_view tagName = inner.substr(0, nameEnd);
                if (std::find(std::begin(Tags), std::end(Tags), tagName) != std::end(Tags)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<LogSink*> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        std::string plain = StripRichText(message);
        if (s.stderrEnabled) {
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), plain.c_str());
        }
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LogLevelName(level), plain.c_str());
            // Flushed per line so that the last messages are in the file even if the process dies
            // next.
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that one may log again without deadlocking.
    for (LogSink* sink : sinks) sink->Write(level, message);
}

void Log::AddSink(LogSink* sink) {
    std::lock_guard lock(State().mutex);
    // Duplicates are not checked: a sink added twice gets each line twice, and one RemoveSink
    // takes out both entries. It must not be null, as Write calls it directly.
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    // Appends to an existing file. If opening fails, the earlier file is already closed and file
    // output stays off.
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    // Cleared so that Write and OpenFile do not touch the closed handle.
    State().file = nullptr;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

LogLevel Log::MinimumLevel() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

}  // namespace engine
