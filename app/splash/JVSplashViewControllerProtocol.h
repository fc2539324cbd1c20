#pragma once
// What the splash screen tells whoever shows it: the task to run once it
// is gone (a tapped advertisement's link), and that it ended, skipped,
// timed out or tapped through, with its advertisement.
//
// Thread-safety: main thread only.

#include <functional>

class JVSplashViewController;
struct JVSplashModel;

class JVSplashViewControllerProtocol {
public:
    virtual ~JVSplashViewControllerProtocol() = default;
    virtual void setFinishTask(std::function<void()> task) = 0;
    virtual void jv_splashViewController_displayFinish(JVSplashViewController& controller, const JVSplashModel& splash) = 0;
};
