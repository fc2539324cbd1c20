#pragma once
// JVLaunchTaskProtocol: work a module needs done once at launch.
//
// A task class is created by name and started once per listing. Its class
// methods "runMode" and "priority" (published with JV_REGISTER_CLASS_METHOD)
// choose where and in which order it runs:
//   runMode 666: synchronously on the main thread, inside the launch call;
//   runMode 1:   on the main queue, after the launch call;
//   otherwise:   on a background queue, at once.
// Within each group a higher priority runs first; 750 when not published.
// A background task must not touch the user interface.

class JVLaunchTaskProtocol {
public:
    static constexpr const char* kProtocolName = "JVLaunchTaskProtocol";
    static constexpr const char* kRunModeSelector = "runMode";
    static constexpr const char* kPrioritySelector = "priority";
    static constexpr unsigned long kRunModeMainSync = 666;
    static constexpr unsigned long kRunModeMainAsync = 1;
    static constexpr unsigned long kDefaultPriority = 750;

    virtual ~JVLaunchTaskProtocol() = default;
    virtual void start() = 0;
};
