/*
 * Asks a web server for its Date header and turns it into a time. Both entry points build the
 * request from CurrentSettings and read the answer through ResultOf, so they agree on what counts
 * as success. The asynchronous one uses the world's HTTP client and queue; the blocking one brings
 * its own pair and drains the queue itself. An empty address sends nothing and counts as a
 * failure.
 */
#include "framework/startup/QV_InternetTime.h"

#include <thread>

#include "engine/content/Content.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/net/HttpSystem.h"
#include "framework/startup/NetworkSettings.h"

namespace Quorvel::Utility {

namespace {
engine::HttpRequest MakeRequest(const QV_InternetTime::Settings& settings) {
    engine::HttpRequest request;
    request.url = settings.address;
    request.method = engine::HttpMethod::Get;
    request.connectTimeout = settings.connectTimeout;
    request.totalTimeout = settings.totalTimeout;
    return request;
}

InternetTimeResult ResultOf(const engine::HttpResponse& response) {
    // The status is not looked at: a 404 carries the server's clock as well as a 200.
    if (!response.ok) return {};
    auto time = QV_InternetTime::TimeFromDateHeader(response.FindHeader("Date"));
    if (!time) return {};
    return {true, *time};
}
}  // namespace

// The static lives inside the function, so it is built on first use, whatever the order in which
// other statics start.
std::optional<QV_InternetTime::Settings>& QV_InternetTime::Override() {
    static std::optional<Settings> settings;
    return settings;
}

QV_InternetTime::Settings QV_InternetTime::CurrentSettings() {
    if (Override()) return *Override();
    // The file is read at the first call without an override; later calls reuse the address, so
    // editing the file takes effect only after a restart. ResetConfiguration does not read it
    // again.
    static const std::string configured = NetworkSettings::Load(engine::DefaultContentDir()).internetTimeUrl;
    Settings settings;
    settings.address = configured;
    return settings;
}

void QV_InternetTime::Configure(Settings settings) { Override() = std::move(settings); }

void QV_InternetTime::ResetConfiguration() { Override().reset(); }

std::optional<std::chrono::system_clock::time_point> QV_InternetTime::TimeFromDateHeader(const std::string* date) {
    // A null pointer stands for a header that was not found.
    if (!date) return std::nullopt;
    return engine::ParseHttpDate(*date);
}

void QV_InternetTime::GetCurrentTimeAsync(engine::World& world, Callback onDone) {
    if (!onDone) return;
    engine::HttpSystem* http = world.GetSystem<engine::HttpSystem>();
    if (!http) http = &world.AddSystem<engine::HttpSystem>(world);
    const Settings settings = CurrentSettings();
    // Zero means "nothing was sent"; an empty address and a refused Send both end up there and
    // share the answer below.
    engine::HttpRequestId id = 0;
    if (!settings.address.empty()) {
        id = http->client().Send(MakeRequest(settings),
                                 [onDone](const engine::HttpResponse& response) { onDone(ResultOf(response)); });
    }
    // A request that could not be sent still answers later, never inside this call.
    if (id == 0) world.mainThreadQueue().Post([onDone] { onDone({}); });
}

bool QV_InternetTime::GetCurrentTime(std::chrono::system_clock::time_point& time) {
    time = ZeroTime;
    const Settings settings = CurrentSettings();
    if (settings.address.empty()) return false;
    // The response arrives through a queue that someone must drain. With a private queue this loop
    // does it, so the wait works even on the thread that would otherwise drain the world's queue.
    engine::MainThreadQueue queue;
    engine::HttpClient client(queue);
    std::optional<InternetTimeResult> result;
    if (client.Send(MakeRequest(settings), [&](const engine::HttpResponse& r) { result = ResultOf(r); }) == 0)
        return false;
    // The client's own time-out ends the request; the deadline only guards against a worker
    // that never answers.
    const auto giveUp = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(settings.connectTimeout + settings.totalTimeout + 1.0);
    while (!result && std::chrono::steady_clock::now() < giveUp) {
        // The thread sleeps only when the queue had nothing to run, so a waiting answer is taken
        // without delay.
        if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!result) return false;
    // A failed result carries the zero time point, so `time` keeps that value when false is
    // returned.
    time = result->time;
    return result->success;
}

}  // namespace Quorvel::Utility
