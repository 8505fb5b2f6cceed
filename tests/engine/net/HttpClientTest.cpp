/*
 * Runs the HTTP client against a server on the loopback interface and checks what reaches the
 * caller's callback. Send hands work to another thread, the result lands in a MainThreadQueue, and
 * the callback runs only when the test drains that queue. The tests therefore poll the queue until
 * a condition holds or ten seconds pass. They cover headers-only completion, time outs, refused
 * connections, cancellation, world shutdown and the default settings of a request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSystem.h"
#include "tests/support/LoopbackHttpServer.h"

namespace engine {
namespace {

constexpr const char* ServerDate = "Sun, 27 Dec 2026 14:03:49 GMT";

// "/stall" and "/endless" hold their connection open until the server is released.
class LoopbackServer {
public:
    LoopbackServer() {
        httplib::Server& server = http.server();
        server.Get("/date", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", ServerDate);
            res.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_header("Date", ServerDate);
        });
        server.Get("/nodate",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
        // The handler blocks here, so a client sees no response at all until release; this drives
        // both the time out and the cancellation tests.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            http.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", ServerDate);
            // The chunked response sends its headers and five bytes, then keeps the body
            // unfinished. A client that waited for the whole body would run into its time out.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                sink.write("first", 5);
                http.WaitForRelease();
                sink.done();
                return true;
            });
        });
        // The logger runs on a server thread while the test reads the method from its own, hence
        // the mutex on both sides.
        server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex);
            lastMethod = req.method;
        });
        http.Start();
    }

    std::string Url(const char* path) const { return http.Url(path); }
    void Release() { http.Release(); }
    std::string LastMethod() {
        std::lock_guard lock(mutex);
        return lastMethod;
    }

private:
    std::mutex mutex;
    std::string lastMethod;
    test::LoopbackHttpServer http;  // last: stops before the members its handlers use
};

// The worker answers on its own thread; results appear in the queue. This polls the queue
// the way frames would, bounded, until `done` holds.
bool DrainUntil(MainThreadQueue& queue, const std::function<bool()>& done) {
    // A steady clock keeps the limit unaffected by changes to the system time.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        // Sleeps only when the drain ran nothing, so a backlog is worked off without pauses.
        if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One request with its own queue and client. The queue is declared first because the client is
// built from it, and reverse destruction order then removes the client before the queue.
struct Fetch {
    MainThreadQueue queue;
    HttpClient client{queue};
    std::optional<HttpResponse> response;
    std::thread::id calledOn;

    // Good for one call per Fetch: a second call would find the earlier response still stored and
    // fail the check made right after Send.
    HttpResponse Run(HttpRequest request) {
        HttpRequestId id = client.Send(std::move(request), [this](const HttpResponse& r) {
            response = r;
            calledOn = std::this_thread::get_id();
        });
        EXPECT_NE(id, 0u);
        EXPECT_FALSE(response.has_value()) << "a result never arrives inside Send";
        EXPECT_TRUE(DrainUntil(queue, [this] { return response.has_value(); }));
        // The callback must run on the thread that drains the queue, not on the client's worker.
        EXPECT_EQ(calledOn, std::this_thread::get_id());
        // If nothing arrived, the expectation above has already failed; an empty response lets the
        // caller carry on without reading an empty optional.
        return response.value_or(HttpResponse{});
    }
};

int RefusedPort() { return test::RefusedLoopbackPort(); }

TEST(HttpClient, HeadersOnlyRequestsAgainstALoopbackServer) {
    LoopbackServer server;
    struct Case {
        const char* name;
        std::string url;
        HttpMethod method;
        double totalTimeout;
        bool ok;
        int status;
        const char* date;  // nullptr: no Date header
        bool timedOut;
    };
    const Case cases[] = {
        {"200 with a Date header", server.Url("/date"), HttpMethod::Get, 5.0, true, 200, ServerDate, false},
        {"HEAD", server.Url("/date"), HttpMethod::Head, 5.0, true, 200, ServerDate, false},
        {"404 with a Date header", server.Url("/missing"), HttpMethod::Get, 5.0, true, 404, ServerDate, false},
        {"no Date header", server.Url("/nodate"), HttpMethod::Get, 5.0, true, 200, nullptr, false},
        // Done when the headers are in: a body that never ends is never waited for.
        {"a body that is never read", server.Url("/endless"), HttpMethod::Get, 3.0, true, 200, ServerDate, false},
        {"connection refused", "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/", HttpMethod::Get, 5.0, false,
         0, nullptr, false},
        {"a server that stalls", server.Url("/stall"), HttpMethod::Get, 0.3, false, 0, nullptr, true},
        {"not http", "file:///etc/passwd", HttpMethod::Get, 5.0, false, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh client and queue for every case keep a late result of one case out of the next.
        Fetch fetch;
        HttpRequest request;
        request.url = c.url;
        request.method = c.method;
        request.totalTimeout = c.totalTimeout;
        HttpResponse r = fetch.Run(request);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.timedOut, c.timedOut) << r.error;
        // The error text is empty exactly when ok is true. A 404 counts as ok, since the server
        // did answer; only the failed exchanges carry a text.
        EXPECT_EQ(r.error.empty(), c.ok) << r.error;
        // The server sends "Date" and the lookup uses "date", so this also checks that header
        // names match regardless of case.
        const std::string* date = r.FindHeader("date");
        if (c.date) {
            ASSERT_NE(date, nullptr);
            EXPECT_EQ(*date, c.date);
        } else {
            EXPECT_EQ(date, nullptr);
        }
        if (c.method == HttpMethod::Head) {
            EXPECT_EQ(server.LastMethod(), "HEAD");
        }
        // By the time the callback has run, the request must no longer count as in flight.
        EXPECT_EQ(fetch.client.inFlight(), 0u);
    }
}

TEST(HttpClient, ACancelledRequestCallsNothingEvenWhenItsResultIsAlreadyQueued) {
    LoopbackServer server;
    MainThreadQueue queue;
    HttpClient client(queue);
    int calls = 0;
    HttpRequestId stalled = client.Send({server.Url("/stall")}, [&](const HttpResponse&) { ++calls; });
    HttpRequestId answered = client.Send({server.Url("/date")}, [&](const HttpResponse&) { ++calls; });
    // Wait for the answer to be queued without running it.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Pending only looks at the queue. Draining here would run the callback and lose the moment
    // between queued and delivered that this test needs.
    while (queue.Pending() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Exactly one result is expected, because the stalled request cannot have been answered yet.
    ASSERT_EQ(queue.Pending(), 1u);
    client.Cancel(answered);
    client.Cancel(stalled);
    EXPECT_TRUE(DrainUntil(queue, [&] { return client.inFlight() == 0; }));
    // Runs whatever is still queued after the count reached zero, so a late callback would show up
    // in calls.
    queue.Drain();
    EXPECT_EQ(calls, 0);
}

TEST(HttpClient, QuittingTheWorldCancelsWhatIsInFlightAndRefusesNewRequests) {
    LoopbackServer server;
    World world;
    HttpClient& client = world.AddSystem<HttpSystem>(world).client();
    int calls = 0;
    ASSERT_NE(client.Send({server.Url("/stall")}, [&](const HttpResponse&) { ++calls; }), 0u);
    // Quitting happens with a request still held by the server, so the shutdown has to deal with
    // unfinished work.
    world.Quit();
    EXPECT_TRUE(client.isShutDown());
    // An id of 0 means that the request was not accepted; accepted requests get a nonzero id.
    EXPECT_EQ(client.Send({server.Url("/date")}, [&](const HttpResponse&) { ++calls; }), 0u);
    EXPECT_TRUE(DrainUntil(world.mainThreadQueue(), [&] { return client.inFlight() == 0; }));
    world.mainThreadQueue().Drain();
    EXPECT_EQ(calls, 0);
}

TEST(HttpClient, TheDefaultTimeOutsAreFiveSecondsToConnectAndTenInAll) {
    HttpRequest request;
    EXPECT_EQ(request.connectTimeout, 5.0);
    EXPECT_EQ(request.totalTimeout, 10.0);
    EXPECT_EQ(request.method, HttpMethod::Get);
}

}  // namespace
}  // namespace engine
