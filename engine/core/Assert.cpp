/*
 * Keeps one process-wide handler in a function-local static, built on first use, behind a mutex
 * that both setting and reading it take.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::mutex& HandlerMutex() {
    static std::mutex m;
    return m;
}

AssertHandler& Handler() {
    static AssertHandler handler;
    return handler;
}

}  // namespace

void SetAssertHandler(AssertHandler handler) {
    std::lock_guard lock(HandlerMutex());
    Handler() = std::move(handler);
}

void ResetAssertHandler() { SetAssertHandler(nullptr); }

void ReportAssertFailure(std::string_view condition, std::string_view message, std::string_view file, int line) {
    AssertHandler handler;
    {
        // Copied under the lock but called after its release, so a handler may itself call
        // SetAssertHandler without deadlock.
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) {
        handler(condition, message, file, line);
        return;
    }
    Log::Error(Str("Assertion failed: ", condition, " (", message, ") at ", file, ":", line));
    std::abort();
}

}  // namespace engine
