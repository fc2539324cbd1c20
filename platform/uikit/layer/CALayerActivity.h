#pragma once
// What the layers have in motion, for waiters that judge a screen once it
// has come to rest.

#include <cstddef>

// Animations of every layer that have a finite end still to come (a push,
// a fade; not a spinner repeating for ever). Zero: what the screens set in
// motion has ended. Safe from any thread.
std::size_t CAEndingAnimationCount();
