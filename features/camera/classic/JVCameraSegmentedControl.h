#pragma once
// JVCameraSegmentedControl: the classic panel's two tabs under the video,
// live (1) and playback (2), meeting at the screen's centre, with an
// underline under the selected one. A tap only asks the delegate; the
// owner decides (it may first ask about a running recording) and then
// calls setSelectedIndex.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"

class JVCameraSegmentedControlDelegate {
public:
    virtual ~JVCameraSegmentedControlDelegate() = default;
    virtual void willChangeToIndex(int index) = 0;
};

class JVCameraSegmentedControl : public UIView {
    JV_CLASS(JVCameraSegmentedControl, UIView)
public:
    static constexpr double kTabWidth = 148;
    static constexpr double kHeight = 48;

    explicit JVCameraSegmentedControl(const CGRect& frame = {});
    void setDelegate(std::weak_ptr<JVCameraSegmentedControlDelegate> delegate) { m_delegate = std::move(delegate); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    void doAction(int tag);

    const std::shared_ptr<UIButton>& button1() const { return m_button1; }
    const std::shared_ptr<UIButton>& button2() const { return m_button2; }
    const std::shared_ptr<UIView>& lineView() const { return m_line; }

private:
    int m_selectedIndex { 1 };
    std::shared_ptr<UIButton> m_button1, m_button2;
    std::shared_ptr<UIView> m_line;
    std::weak_ptr<JVCameraSegmentedControlDelegate> m_delegate;
};
