#pragma once
// The release build's developer corner: JVReleaseHelper opens its settings
// screen, which has no rows of its own. Nothing in this system opens it;
// a brand's developer build may.
//
//   JVBaseDebugHelper::sharedInstance<JVReleaseHelper>()->showDebugVC();
//
// Thread-safety: main thread only.

#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "features/diagnostics/netdiag/devtools/JVBaseSettingsViewController.h"

class JVReleaseHelper : public JVBaseDebugHelper {
public:
    // Presents the settings screen in a navigation controller of its own
    // over the top screen.
    void showDebugVC();
};

class JVReleaseSettingsViewController : public JVBaseSettingsViewController {
    JV_CLASS(JVReleaseSettingsViewController, JVBaseSettingsViewController)
};

class JVReleaseHWLogSettingsViewController : public JVBaseSettingsViewController {
    JV_CLASS(JVReleaseHWLogSettingsViewController, JVBaseSettingsViewController)
};
