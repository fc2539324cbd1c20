#pragma once
// JVDeviceReciveDeviceCell: one device someone shares with me: its picture
// and name. The row's rawModel is the JarvoSmartShareDeviceModel.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceReciveDeviceCell : public JVTableViewCell {
    JV_CLASS(JVDeviceReciveDeviceCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name;
};
