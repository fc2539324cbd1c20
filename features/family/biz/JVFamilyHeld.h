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

#include <memory>
#include <utility>

template<class T> class JVFamilyHeld {
public:
    explicit JVFamilyHeld(std::shared_ptr<T> object) : m_box(std::make_shared<std::shared_ptr<T>>(std::move(object))) { }
    void release() const { m_box->reset(); }

private:
    std::shared_ptr<std::shared_ptr<T>> m_box;
};
