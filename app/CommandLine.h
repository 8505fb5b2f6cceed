#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool validate = false;
    bool fresh = false;
    std::optional<double> seconds;
    std::string scriptFile;
    std::string screenshotFile;
    double screenshotAt = 0.0;
    std::string dataDir;
    std::string contentDir;
    std::string region;
};

struct ParseResult {
    Options options;
    /// Empty when the command line is valid; otherwise the message for the user.
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
