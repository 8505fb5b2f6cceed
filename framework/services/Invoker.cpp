/*
 * Sends messages by method name after real-time waits, each call being a coroutine on this
 * component. Repeating calls keep their handle in a map under the method name, which is how they
 * are replaced, cancelled and queried.
 */
#include "framework/services/Invoker.h"

#include "engine/core/GameObject.h"

// The name is taken as an owned string because the coroutine outlives the caller's string_view.
engine::Routine Invoker::SendAfter(std::string method, float delay) {
    co_await engine::WaitRealSeconds(delay);
    gameObject().SendMessage(method);
}

engine::Routine Invoker::SendRepeatedly(std::string method, float firstDelay, float repeatInterval) {
    co_await engine::WaitRealSeconds(firstDelay);
    for (;;) {
        gameObject().SendMessage(method);
        co_await engine::WaitRealSeconds(repeatInterval);
    }
}

void Invoker::InvokeRealtime(std::string_view methodName, float delay) {
    StartRoutine(SendAfter(std::string(methodName), delay));
}

void Invoker::InvokeRepeatingRealtime(std::string_view methodName, float firstDelay, float repeatInterval) {
    // Done before the new handle is stored, or the old loop would keep running with no handle to
    // stop it.
    CancelInvokeRealtime(methodName);
    std::string name(methodName);
    repeating[name] = StartRoutine(SendRepeatedly(name, firstDelay, repeatInterval));
}

void Invoker::CancelInvokeRealtime(std::string_view methodName) {
    auto it = repeating.find(std::string(methodName));
    if (it == repeating.end()) return;
    StopRoutine(it->second);
    repeating.erase(it);
}

bool Invoker::IsRepeating(std::string_view methodName) const {
    auto it = repeating.find(std::string(methodName));
    // An entry can outlast its routine, so the handle is asked as well.
    return it != repeating.end() && it->second.IsRunning();
}
