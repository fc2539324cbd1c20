#pragma once
// Keeps a kit object (a home, a room, a member facade) alive while its
// operation runs, without a cycle: the object holds its request, the
// request holds the blocks, and the blocks hold only this box, which the
// first answer empties.
//
//   JVFamilyHeld held(home);
//   home->dismissHomeWithSuccess([held, done] { held.release(); done(); }, ...);
//
// Thread-safety: main queue.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/foundation/NSError.h"
#include "sdk/device/Service/JVOnceOnMain.h"

template<class T> class JVFamilyHeld {
public:
    explicit JVFamilyHeld(std::shared_ptr<T> object) : m_box(std::make_shared<std::shared_ptr<T>>(std::move(object))) { }
    void release() const { m_box->reset(); }

private:
    std::shared_ptr<std::shared_ptr<T>> m_box;
};

// The blocks of one facade operation: each answer once and on the main
// queue, the kit object held until the first of them.
template<class T, class... Args>
auto jvfamily_answered(std::shared_ptr<T> object, std::type_identity_t<std::function<void(Args...)>> success,
    std::function<void(const NSError&)> failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<Args...>(std::move(success), std::move(failure));
    JVFamilyHeld<T> held(std::move(object));
    std::function<void(Args...)> ok = [held, done](Args... args) {
        held.release();
        done(args...);
    };
    std::function<void(const NSError&)> bad = [held, failed](const NSError& error) {
        held.release();
        failed(error);
    };
    return std::pair { ok, bad };
}
