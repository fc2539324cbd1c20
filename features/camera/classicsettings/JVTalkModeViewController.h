#pragma once
// JVTalkModeViewController: one-way or two-way talk for a camera, with a
// short explanation above. A tap reports the mode (1 or 2) to the delegate
// once and closes the page; it stores nothing itself.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"

class JVTalkModeViewControllerDelegate {
public:
    virtual ~JVTalkModeViewControllerDelegate() = default;
    virtual void didSelectedMode(std::int64_t mode) = 0;
};

class JVTalkModeViewController : public JVClassicSettingTablePage {
    JV_CLASS(JVTalkModeViewController, JVClassicSettingTablePage)
public:
    JVTalkModeViewController();
    void setCurrentMode(std::int64_t mode) { m_currentMode = mode; }
    std::int64_t currentMode() const { return m_currentMode; }
    void setDelegate(std::weak_ptr<JVTalkModeViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    void viewDidLoad() override;

protected:
    double headerHeightFor(long) const override { return 0.01; }
    double footerHeightFor(long) const override { return 0.01; }

private:
    void initData();
    void choose(std::int64_t mode);

    std::int64_t m_currentMode { 0 };
    std::weak_ptr<JVTalkModeViewControllerDelegate> m_delegate;
};
