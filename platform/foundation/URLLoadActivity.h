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
    // Every running load has done all it can until its server answers: its
    // request is on the network, or its connection waits for the server.
    // A test that holds a server still moves the clock past a load's
    // time-out only then, or the load might end before it was sent.
    static bool waitingOnPeers();
};
