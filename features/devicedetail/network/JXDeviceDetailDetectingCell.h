#pragma once
// JXDeviceDetailDetectingCell: one step of the network check: its title,
// a small spinner while it runs (state 2), the done icon once it is behind
// (1), faded text while it waits (0). The row's customData is
// {"title", "state"}.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/table/JVTableViewCell.h"

class UIActivityIndicatorView;
class UIImageView;
class UILabel;

class JXDeviceDetailDetectingCell : public JVTableViewCell {
    JV_CLASS(JXDeviceDetailDetectingCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void updateState_title(int state, const std::string& title);
    // The row's height for a title: its text at the screen's width less 116, and 36.
    static double heightForTitle(const std::string& title);

    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIImageView> doneIcon() const { return m_done; }
    std::shared_ptr<UIActivityIndicatorView> indicator() const { return m_indicator; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_done;
    std::shared_ptr<UIActivityIndicatorView> m_indicator;
};
