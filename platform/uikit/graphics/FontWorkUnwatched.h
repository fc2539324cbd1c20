#pragma once
// FontWorkUnwatched: while one lives, the leak checker of a sanitized build
// does not watch the calling thread's allocations (elsewhere it is empty).
//
// fontconfig keeps the blocks of its font scans and matches for the life of
// the process and drops its own pointers to some of them. Watched, they
// were reported at every program's exit, and matching each report to its
// suppression symbolized the whole program first: about a third of a second
// of CPU an exit. Only calls into the font libraries are wrapped; the font map
// and every layout stay ours to free.
//
//   FontWorkUnwatched unwatched;
//   pango_layout_get_extents(layout, nullptr, &logical);
//
// Thread-safety: the checker's switch belongs to the calling thread.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class FontWorkUnwatched {
public:
#if defined(__SANITIZE_ADDRESS__)
    FontWorkUnwatched() { __lsan_disable(); }
    ~FontWorkUnwatched() { __lsan_enable(); }
#else
    // Not defaulted: a scope object is never an unused variable.
    FontWorkUnwatched() {}
    ~FontWorkUnwatched() {}
#endif
    FontWorkUnwatched(const FontWorkUnwatched&) = delete;
    FontWorkUnwatched& operator=(const FontWorkUnwatched&) = delete;
};
