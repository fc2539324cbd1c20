#pragma once
// JVSelectSceneTypeViewController: the chooser between running a
// tap-to-run scene and switching automations. A tap-to-run scene being
// edited cannot run another one: its first row is dimmed and a tap on it
// only shows a passing message.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/base/JXBaseViewController.h"

class JVSceneActionRows;

class JVSelectSceneTypeViewController : public JXBaseViewController {
    JV_CLASS(JVSelectSceneTypeViewController, JXBaseViewController)
public:
    void viewDidLoad() override;
    void tapRow(std::size_t row);

private:
    std::shared_ptr<JVSceneActionRows> m_rows;
};
