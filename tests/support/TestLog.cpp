/*
 * Collects log lines in memory while the object lives and puts the earlier minimum level back when
 * it goes. Writing and reading take the same lock, so lines may arrive from other threads.
 */
#include "tests/support/TestLog.h"

namespace engine::test {

// The old level is read in the initialiser list, before the body lowers it to Debug. The sink is
// added last, once the members it writes to exist.
LogCapture::LogCapture(bool quiet) : quietened(quiet), previousMinimum(Log::MinimumLevel()) {
    Log::SetMinimumLevel(LogLevel::Debug);
    if (quietened) Log::SetStderrEnabled(false);
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (quietened) Log::SetStderrEnabled(true);
    Log::SetMinimumLevel(previousMinimum);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex);
    captured.push_back({level, std::string(message)});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    // Returns a copy, so the caller can walk it while new lines arrive.
    std::lock_guard lock(mutex);
    return captured;
}

std::vector<std::string> LogCapture::errors() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& l : captured) {
        if (l.level == LogLevel::Error) out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> LogCapture::warnings() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& l : captured) {
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    }
    return out;
}

int LogCapture::Count(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex);
    int n = 0;
    for (auto& l : captured) {
        if (l.level >= level && l.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    captured.clear();
}

}  // namespace engine::test
