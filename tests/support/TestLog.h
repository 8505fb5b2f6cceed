#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::test {

/// Captures log lines for the life of the object, so a test can assert the errors it
/// expects and that the happy path logged none.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool quiet = true);
    ~LogCapture() override;
    void Write(LogLevel level, std::string_view message) override;

    std::vector<Line> lines() const;
    std::vector<std::string> errors() const;
    std::vector<std::string> warnings() const;
    /// Lines at `level` or above that contain `text`.
    int Count(std::string_view text, LogLevel level = LogLevel::Debug) const;
    bool Contains(std::string_view text, LogLevel level = LogLevel::Debug) const { return Count(text, level) > 0; }
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Line> captured;
    bool quietened;
    LogLevel previousMinimum;
};

}  // namespace engine::test
