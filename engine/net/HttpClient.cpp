/*
 * Runs HTTP requests on one worker thread around a libcurl multi handle and hands results back
 * through a MainThreadQueue. Send wraps a request in a Transfer, which passes from the
 * mutex-guarded incoming list to the worker's active map and then to Deliver, which posts the
 * callback. Success is judged by headersDone and not by curl's result code, because OnHeaderLine
 * aborts the transfer on purpose once the headers are in. The client's live map, the Transfer and
 * the posted closure share one atomic cancel flag, so a cancel still works after the result is
 * queued.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace engine {

const std::string* HttpResponse::FindHeader(std::string_view name) const {
    for (const HttpHeader& h : headers) {
        if (h.name.size() == name.size() && std::equal(h.name.begin(), h.name.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return &h.value;
        }
    }
    return nullptr;
}

namespace detail {
namespace {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// Owned by one unique_ptr at a time. Curl holds raw pointers to this object and to errorText, so
// it must stay at one address until its easy handle is cleaned up.
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCallback callback;
    CancelFlag cancelled;
    CURL* easy = nullptr;
    HttpResponse response;
    bool headersDone = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// libcurl hands over one header line at a time. The blank line that closes the final
// response's headers ends the transfer: returning a short count aborts it before any body.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    std::string_view line = Trim(std::string_view(data, length));
    if (line.starts_with("HTTP/")) {
        // A new status line (after a 1xx) starts the headers over.
        t.response.headers.clear();
        // For "HTTP/1.1 204 No Content" the space is at 8, so the three characters from 9 give
        // 204. A line without a space gives status 0.
        size_t space = line.find(' ');
        t.response.status =
            space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        return length;
    }
    if (line.empty()) {
        // An interim 1xx response also ends in a blank line, so reading goes on to the next status
        // line.
        if (t.response.status >= 100 && t.response.status < 200) return length;
        t.headersDone = true;
        return 0;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        t.response.headers.push_back(
            HttpHeader{std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return length;
}

// Taking fewer bytes than offered makes libcurl fail the transfer, so no body is stored.
size_t RefuseBody(char*, size_t, size_t, void*) { return 0; }

// Curl reads a timeout of 0 as "use the default", so very short times are raised: 0.0004 s
// truncates to 0 and becomes 1 ms.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

}  // namespace

class HttpWorker {
public:
    explicit HttpWorker(MainThreadQueue& queue) : results(queue) {
        static std::once_flag globalInit;
        // Curl's global set-up runs once per process, however many workers are made.
        std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }

    ~HttpWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        // There is no thread if nothing was ever submitted. After the join this thread alone uses
        // active and multi, and easy handles must leave the multi handle before it is cleaned up.
        if (thread.joinable()) thread.join();
        for (auto& [id, t] : active) Remove(*t);
        active.clear();
        curl_multi_cleanup(multi);
    }

    void Submit(std::unique_ptr<Transfer> t) {
        // Counted before the worker can see the transfer; otherwise its decrement could come first
        // and wrap the unsigned count.
        ++held;
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(t));
            // The thread starts with the first request, so an unused client costs none.
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        // Ends the worker's curl_multi_poll early. A wakeup sent before the poll begins makes that
        // poll return at once, so it is not lost.
        curl_multi_wakeup(multi);
    }

    void Cancel(HttpRequestId id) {
        {
            std::lock_guard lock(mutex);
            cancels.push_back(id);
        }
        curl_multi_wakeup(multi);
    }

    void CancelAll() {
        {
            std::lock_guard lock(mutex);
            cancelAll = true;
        }
        curl_multi_wakeup(multi);
    }

    size_t Held() const { return held.load(); }

private:
    // Each round takes the shared lists under the lock, then works on them unlocked, so callers
    // never wait on network work.
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            std::vector<HttpRequestId> cancelNow;
            bool dropAll = false;
            bool stop = false;
            {
                std::lock_guard lock(mutex);
                fresh.swap(incoming);
                cancelNow.swap(cancels);
                dropAll = cancelAll;
                cancelAll = false;
                stop = stopping;
            }
            for (auto& t : fresh) {
                // Dropped before it starts, so Deliver never sees it and held must go down here.
                if (t->cancelled->load() || dropAll || stop) {
                    --held;
                    continue;
                }
                Start(std::move(t));
            }
            for (HttpRequestId id : cancelNow) {
                // An id that is not active has already finished or was dropped above, and is
                // ignored.
                if (auto it = active.find(id); it != active.end()) {
                    Remove(*it->second);
                    active.erase(it);
                    --held;
                }
            }
            if (dropAll || stop) {
                for (auto& [id, t] : active) Remove(*t);
                held -= active.size();
                active.clear();
            }
            if (stop) return;
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
                // Copied now, because the message does not survive the curl_multi_remove_handle
                // call inside Remove.
                CURLcode code = message->data.result;
                if (!raw) continue;
                auto it = active.find(raw->id);
                if (it == active.end()) continue;
                std::unique_ptr<Transfer> done = std::move(it->second);
                active.erase(it);
                Remove(*done);
                Deliver(std::move(done), code);
            }
            // Sleeps until a socket is ready, a curl timer is due, a wakeup arrives or one second
            // passes.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void Start(std::unique_ptr<Transfer> t) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            t->response.error = "could not start a transfer";
            Deliver(std::move(t), CURLE_FAILED_INIT);
            return;
        }
        t->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, t->request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for timeouts, which is needed when it runs off the main
        // thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t->request.connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(t->request.totalTimeout));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (t->request.method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
        // The raw pointer stays valid when the unique_ptr moves into active, since only the
        // pointer moves and not the Transfer.
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, RefuseBody);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            Remove(*t);
            // A failed start still goes through Deliver, so the caller's callback hears of it.
            t->response.error = "could not queue the transfer";
            Deliver(std::move(t), CURLE_FAILED_INIT);
            return;
        }
        HttpRequestId id = t->id;
        active.emplace(id, std::move(t));
    }

    void Remove(Transfer& t) {
        // A transfer that never got a handle, or has already been removed, is left alone.
        if (!t.easy) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    void Deliver(std::unique_ptr<Transfer> t, CURLcode code) {
        HttpResponse& r = t->response;
        if (t->headersDone) {
            r.ok = true;
            r.error.clear();
        } else {
            r.ok = false;
            // A transfer that broke off partway may have a status and some headers; they are
            // cleared so that a failure never looks like a partial answer.
            r.status = 0;
            r.headers.clear();
            r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            // The text set by Start wins, then curl's detailed message, then the general text for
            // the code.
            if (r.error.empty()) r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        }
        // The flag is read when the queue runs the closure, not now, so a cancel made in between
        // still silences the callback.
        results.Post([callback = std::move(t->callback), response = std::move(r), flag = t->cancelled] {
            if (!flag->load() && callback) callback(response);
        });
        // Lowered after the post, so a delivered request leaves the count only once its callback
        // is queued.
        --held;
    }

    MainThreadQueue& results;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<HttpRequestId> cancels;
    bool cancelAll = false;
    bool stopping = false;
    std::thread thread;
    // Worker thread only.
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
    std::atomic<size_t> held{0};
};

}  // namespace detail

HttpClient::HttpClient(MainThreadQueue& queue) : worker(std::make_unique<detail::HttpWorker>(queue)) {}

// The flags are set first, which silences results already in the queue; destroying worker then
// joins its thread.
HttpClient::~HttpClient() { CancelAll(); }

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback onDone) {
    // Ids start at 1, so 0 can stand for a refused request.
    if (shutDown || request.url.empty()) return 0;
    // Flags that only this map still holds belong to requests that are over.
    std::erase_if(live, [](const auto& entry) { return entry.second.use_count() == 1; });
    auto t = std::make_unique<detail::Transfer>();
    t->id = nextId++;
    t->request = std::move(request);
    t->callback = std::move(onDone);
    t->cancelled = std::make_shared<std::atomic<bool>>(false);
    live.emplace(t->id, t->cancelled);
    // Copied out because Submit takes the Transfer away.
    HttpRequestId id = t->id;
    worker->Submit(std::move(t));
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    auto it = live.find(id);
    if (it == live.end()) return;
    // The flag stops a callback that is already queued, while the worker call below ends a
    // transfer still running.
    it->second->store(true);
    live.erase(it);
    worker->Cancel(id);
}

void HttpClient::CancelAll() {
    for (auto& [id, flag] : live) flag->store(true);
    live.clear();
    worker->CancelAll();
}

void HttpClient::Shutdown() {
    shutDown = true;
    CancelAll();
}

size_t HttpClient::inFlight() const { return worker->Held(); }

}  // namespace engine
