#pragma once
// Whether URL loads of this process are under way: tasks resumed whose
// answer (completion handler or delegate) has not run yet. Tests wait for
// none before they move a manual clock, so a time-out on that clock never
// races an answer still on its way.
//
//   if (URLLoadActivity::runningTaskCount() == 0) clock->advance(0.05);
//
// Thread-safety: safe from any thread; the count may change at once.

#include <cstddef>

class URLLoadActivity {
public:
    static std::size_t runningTaskCount();
};
