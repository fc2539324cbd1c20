#pragma once
// JVCameraCloudeDateCell: one "MM.dd" chip of the cloud page's day strip,
// bold white when it is the day shown. A text wider than the chip is set
// smaller until it fits, so neighbouring days never run into each other.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVCameraCloudeDateCell : public UICollectionViewCell {
    JV_CLASS(JVCameraCloudeDateCell, UICollectionViewCell)
public:
    explicit JVCameraCloudeDateCell(const CGRect& frame = {});
    void setDate(const std::string& text);
    void setSelected(bool selected) override;
    std::shared_ptr<UILabel> textLabel() const { return m_label; }
    void layoutSubviews() override;

private:
    void applyFont();
    std::shared_ptr<UILabel> m_label;
    bool m_shown { false };
};
