#pragma once
// JVSceneSelectDeviceEmptyTableViewCell: the one row of a device picker page
// without devices: the empty-list picture over "No devices", filling the
// page under the navigation bar.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSceneSelectDeviceEmptyTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneSelectDeviceEmptyTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    // The screen's height under the navigation bar.
    static double emptyViewHeight();

    void initView() override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& emptyImageView() const { return m_image; }
    const std::shared_ptr<UILabel>& tipLabel() const { return m_tip; }

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_tip;
};
