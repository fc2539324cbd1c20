#pragma once
// The process's start time: the platform's absolute time (seconds since
// 2001-01-01T00:00:00Z) taken first thing in main. The application module
// reports now minus StartTime, in milliseconds, as the start-up time.
//
//   int main(int argc, char** argv) { StartTime = JVAbsoluteTimeGetCurrent(); ... }

extern double StartTime;

// Seconds since 2001-01-01T00:00:00Z on the installed clock.
double JVAbsoluteTimeGetCurrent();
