#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine {

enum class HttpMethod { Get, Head };

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    /// Seconds to wait for the connection (TLS included).
    double connectTimeout = 5.0;
    /// Seconds for the whole request, connecting included.
    double totalTimeout = 10.0;
};

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpResponse {
    /// The response's headers arrived, whatever the status.
    bool ok = false;
    int status = 0;
    std::vector<HttpHeader> headers;
    /// Why there is no response (refused, timed out, bad certificate); empty when ok.
    std::string error;
    bool timedOut = false;

    /// The first header of that name, any case; nullptr when absent.
    const std::string* FindHeader(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

namespace detail {
class HttpWorker;
}

/// Headers-only HTTP: each request ends as soon as the response's headers are in (a body is
/// never read), on a worker thread of its own, with TLS verification on. The result reaches
/// the callback through the MainThreadQueue, so game code sees it on the main thread at the
/// start of a frame. A cancelled request calls nothing. The queue must outlive the client.
class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue);
    /// Cancels what is in flight and waits for the worker to stop.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// 0 when the client is shut down or the request is unusable (the callback is then not called).
    HttpRequestId Send(HttpRequest request, HttpCallback onDone);
    void Cancel(HttpRequestId id);
    void CancelAll();
    /// Cancels everything and refuses later requests; the quit path.
    void Shutdown();
    bool isShutDown() const { return shutDown; }
    /// Requests sent whose callback has neither been queued nor cancelled.
    size_t inFlight() const;

private:
    std::unique_ptr<detail::HttpWorker> worker;
    /// Main thread only: the cancel flag of each request whose callback may still run.
    std::unordered_map<HttpRequestId, std::shared_ptr<std::atomic<bool>>> live;
    HttpRequestId nextId = 1;
    bool shutDown = false;
};

}  // namespace engine
