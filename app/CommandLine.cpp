/*
 * Turns the program's arguments into an Options record, or into one message for the user. The
 * parser walks the list once, left to right, and stops at the first bad option, so the options may
 * then be only partly filled and callers check ok() first. Rules that join two options are tested
 * after the walk, which makes the order of the arguments irrelevant to them.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "5s" stops strtod before the end and is refused. "1e999"
    // sets errno, "inf" and "nan" fail isfinite, and "-1" is below zero. On failure out keeps its
    // old value.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

const char* UsageText() {
    return "Usage: offshore [options]\n"
           "  --headless            run without a window at fixed 1/60 s steps, as fast as possible\n"
           "  --seconds N           stop after N seconds of game time\n"
           "  --script FILE         play scripted input from FILE\n"
           "  --screenshot FILE.png save the drawn frame at --at SECONDS (default 0)\n"
           "  --at SECONDS          when to take the screenshot\n"
           "  --data-dir DIR        keep the save in DIR (default: $XDG_DATA_HOME/offshore)\n"
           "  --fresh               start from an empty save in the data folder\n"
           "  --content DIR         read the game content from DIR\n"
           "  --region CODE         the device region, two letters (default: from the locale)\n"
           "  --validate            check the content and exit (0 clean, 1 faults)\n"
           "  --help                show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto needValue = [&](size_t& i, const std::string& name, std::string& out) {
        // A following argument that begins with "--" counts as a missing value, so "--script
        // --fresh" is an error rather than a file named "--fresh". "-1" does pass here and is left
        // to the number check.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            result.error = "option " + name + " needs a value";
            return false;
        }
        // Moves the caller's index onto the value, so the loop's own increment then steps past it.
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--fresh") {
            o.fresh = true;
        } else if (a == "--seconds") {
            if (!needValue(i, a, value)) return result;
            // Parsed into a local first, because o.seconds is optional and must stay unset unless
            // a valid number was given.
            double s = 0;
            if (!ParseSeconds(value, s)) {
                result.error = "bad value for --seconds: '" + value + "' (a number of seconds, 0 or more)";
                return result;
            }
            o.seconds = s;
        } else if (a == "--at") {
            if (!needValue(i, a, value)) return result;
            if (!ParseSeconds(value, o.screenshotAt)) {
                result.error = "bad value for --at: '" + value + "' (a number of seconds, 0 or more)";
                return result;
            }
        } else if (a == "--script") {
            if (!needValue(i, a, o.scriptFile)) return result;
        } else if (a == "--screenshot") {
            if (!needValue(i, a, o.screenshotFile)) return result;
        } else if (a == "--data-dir") {
            if (!needValue(i, a, o.dataDir)) return result;
        } else if (a == "--content") {
            if (!needValue(i, a, o.contentDir)) return result;
        } else if (a == "--region") {
            if (!needValue(i, a, value)) return result;
            if (value.size() != 2) {
                result.error = "bad value for --region: '" + value + "' (two letters, such as DE)";
                return result;
            }
            o.region = value;
        } else {
            result.error = "unknown option '" + a + "'";
            return result;
        }
    }
    if (o.headless && !o.screenshotFile.empty()) {
        result.error = "--screenshot needs the window; it cannot be used with --headless";
        return result;
    }
    // An explicit folder is required even if it happens to be the default one.
    if (o.fresh && o.dataDir.empty()) {
        result.error = "--fresh needs --data-dir, so that it never empties the player's own save";
    }
    return result;
}

}  // namespace app
