#pragma once
// JVOnceOnMain: wraps an operation's success and failure blocks so that
// exactly one of them runs, once, on the main queue (at once when the
// answer already comes there). Later answers, from a second road or a
// service that answers twice, are dropped.
//
//   auto [done, failed] = JVOnceOnMain::wrap(success, failure);
//   service->resetFactory(devId, done, failed);
//
// Thread-safety: the wrapped blocks may be called from any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"

namespace JVOnceOnMain {

template<class... Args>
std::pair<std::function<void(Args...)>, std::function<void(const NSError&)>> wrap(
    std::function<void(Args...)> success, std::function<void(const NSError&)> failure)
{
    auto fired = std::make_shared<std::atomic<bool>>(false);
    auto onMain = [](std::function<void()> task) {
        if (DispatchQueue::isMainThread())
            task();
        else
            DispatchQueue::main()->async(std::move(task));
    };
    std::function<void(Args...)> done = [fired, success, onMain](Args... args) {
        if (fired->exchange(true))
            return;
        onMain([success, args...] {
            if (success)
                success(args...);
        });
    };
    std::function<void(const NSError&)> failed = [fired, failure, onMain](const NSError& error) {
        if (fired->exchange(true))
            return;
        onMain([failure, error] {
            if (failure)
                failure(error);
        });
    };
    return { std::move(done), std::move(failed) };
}

// Fails on the main queue: at once when already there.
inline void fail(const std::function<void(const NSError&)>& failure, const NSError& error)
{
    wrap<>(std::function<void()>(), failure).second(error);
}

} // namespace JVOnceOnMain
