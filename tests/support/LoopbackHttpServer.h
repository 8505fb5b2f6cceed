#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::test {

/// A real HTTP server on 127.0.0.1 at a free port. Add routes to server(), then Start();
/// it stops when the object goes. Handlers that must hold their connection open call
/// WaitForRelease, which returns once Release is called or the server goes. Keep it as the
/// last member of a fixture so it stops before anything its handlers touch is destroyed.
/// Header-only: the targets that use it link the server library themselves.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() = default;
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer() {
        Release();
        httpServer.stop();
        if (thread.joinable()) thread.join();
    }

    httplib::Server& server() { return httpServer; }
    void Start() {
        port = httpServer.bind_to_any_port("127.0.0.1");
        // The socket listens from here on; connections wait in its backlog until the loop runs.
        thread = std::thread([this] { httpServer.listen_after_bind(); });
    }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    void Release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        gate.notify_all();
    }
    void WaitForRelease() {
        std::unique_lock lock(mutex);
        gate.wait(lock, [this] { return released; });
    }

private:
    httplib::Server httpServer;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable gate;
    bool released = false;
};

/// A loopback port that nothing listens on, for refused connections.
inline int RefusedLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

}  // namespace engine::test
