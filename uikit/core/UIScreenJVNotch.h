#pragma once
// Whether the screen has a notch, worked out once per process.
//
// The first call on a system of version 11 or later decides: when the app
// has no key window yet, it makes a white one covering the screen, hands it
// to the application delegate as its window and makes it key; the screen
// has a notch exactly when the key window's bottom safe-area inset is above
// 0. Later calls answer that first result.
//
// Thread-safety: the one-time computation is guarded (std::call_once); call
// it on the main thread, as it may make a window.

// The cached flag; false before version 11.
bool jv_isNotchScreen();
// Forgets the cached flag so the next call works it out again (tests that
// change the screen between cases).
void jv_forgetNotchScreen();
