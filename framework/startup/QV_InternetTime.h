#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace Quorvel::Utility {

/// The answer of a network-time request.
struct InternetTimeResult {
    bool success = false;
    /// UTC; the zero time point (QV_InternetTime::ZeroTime) when the request failed.
    std::chrono::system_clock::time_point time{};
};

/// The current time as a web server's Date header tells it. The request reads headers only,
/// with a 5 s connect and 10 s total time-out and TLS verification on. Every failure (no
/// network, a time-out, no Date header, one that does not parse) gives (false, ZeroTime)
/// without a word in the log: callers fall back to the device clock.
class QV_InternetTime {
public:
    using Callback = std::function<void(const InternetTimeResult&)>;

    struct Settings {
        std::string address;
        double connectTimeout = 5.0;
        double totalTimeout = 10.0;
    };

    static constexpr std::chrono::system_clock::time_point ZeroTime{};

    /// Sends the request through the world's HTTP client; the callback runs on the main thread
    /// at the start of a later frame, never inside this call. A callback that outlives its
    /// caller must capture Refs, not `this`.
    static void GetCurrentTimeAsync(engine::World& world, Callback onDone);
    /// The same request, waited for on the calling thread (up to the total time-out).
    static bool GetCurrentTime(std::chrono::system_clock::time_point& time);

    /// The settings in force: the address of content/config/network.json (read once) and the
    /// standard time-outs, unless Configure replaced them.
    static Settings CurrentSettings();
    /// Replaces the settings (tests point the request at a loopback server).
    static void Configure(Settings settings);
    /// Back to content/config/.
    static void ResetConfiguration();

    /// The time of a response's Date header; nothing when the header is absent or malformed.
    static std::optional<std::chrono::system_clock::time_point> TimeFromDateHeader(const std::string* date);

private:
    static std::optional<Settings>& Override();
};

}  // namespace Quorvel::Utility
