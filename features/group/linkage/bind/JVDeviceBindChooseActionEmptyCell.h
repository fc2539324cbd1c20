#pragma once
// JVDeviceBindChooseActionEmptyCell: the one row of a chooser page with no
// device to offer, as high as the screen below the bar: the empty-list
// picture a little above the middle and "no devices" under it.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVDeviceBindChooseActionEmptyCell : public UITableViewCell {
    JV_CLASS(JVDeviceBindChooseActionEmptyCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceBindChooseActionEmptyCell";

    JVDeviceBindChooseActionEmptyCell();
    // The screen's height under the navigation bar.
    static double emptyViewHeight();
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> emptyImageView() const { return m_image; }
    std::shared_ptr<UILabel> emptyLabel() const { return m_label; }

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_label;
};
