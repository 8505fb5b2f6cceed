#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

/// Called when an ENGINE_ASSERT fails in a debug build. The default logs an error
/// and aborts; tests install a capturing handler instead of using death tests.
using AssertHandler = std::function<void(std::string_view condition, std::string_view message,
                                         std::string_view file, int line)>;

void SetAssertHandler(AssertHandler handler);
void ResetAssertHandler();
void ReportAssertFailure(std::string_view condition, std::string_view message, std::string_view file, int line);

}  // namespace engine

#ifndef NDEBUG
#define ENGINE_ASSERT(cond, msg)                                                    \
    do {                                                                            \
        if (!(cond)) ::engine::ReportAssertFailure(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
#else
#define ENGINE_ASSERT(cond, msg) \
    do {                         \
    } while (0)
#endif

/// Logs an error and returns `fallback` when `cond` holds: the caller goes on with data it can use.
#define ENGINE_FAIL_COND_V_MSG(cond, fallback, msg) \
    do {                                            \
        if (cond) {                                 \
            ::engine::Log::Error(msg);              \
            return fallback;                        \
        }                                           \
    } while (0)

#define ENGINE_FAIL_COND_MSG(cond, msg) \
    do {                                \
        if (cond) {                     \
            ::engine::Log::Error(msg);  \
            return;                     \
        }                               \
    } while (0)
