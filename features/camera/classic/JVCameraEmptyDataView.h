#pragma once
// JVCameraEmptyDataView: a picture over a line of text, centred as a pair
// with 12 points between them; what the record list shows for a day
// without recordings. The owner sets the picture and the text.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraEmptyDataView : public UIView {
    JV_CLASS(JVCameraEmptyDataView, UIView)
public:
    static constexpr double kGap = 12;
    const std::shared_ptr<UIImageView>& imageView();
    const std::shared_ptr<UILabel>& textLabel();
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_text;
};
