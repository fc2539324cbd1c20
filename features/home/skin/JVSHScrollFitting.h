#pragma once
// An optional operation a top-bar or tab-strip skin view may adopt: follow
// the share (0...1) of the header scrolled away. The home screen hands the
// share on only to views that adopt it, so a brand skin may leave it out.
//
// Thread-safety: main thread.

class JVSHScrollFitting {
public:
    virtual ~JVSHScrollFitting() = default;
    virtual void fitWithOffsetPercent(double percent) = 0;
};
