#pragma once
// Adopted by both screens of a push or pop that may run a custom scene
// transition. Either screen answering true to disableAnimation keeps the
// navigation controller's standard animation.

#include <optional>

class JVTransitionProtocol {
public:
    virtual ~JVTransitionProtocol() = default;
    // nullopt: not answered (animation allowed).
    virtual std::optional<bool> disableAnimation() const { return std::nullopt; }
};
