#pragma once
// One frame shows one moment: while a scope lives, CACurrentMediaTime() on
// this thread reads the time the outermost scope began, so the layers a
// compositor measures are the layers it paints, however long drawing takes.
//
//   CAFrameTimeScope frame;   // for the length of a compose
//
// Thread-safety: each thread pins only its own readings.

class CAFrameTimeScope {
public:
    CAFrameTimeScope();
    ~CAFrameTimeScope();
    CAFrameTimeScope(const CAFrameTimeScope&) = delete;
    CAFrameTimeScope& operator=(const CAFrameTimeScope&) = delete;

private:
    bool m_outermost;
};
