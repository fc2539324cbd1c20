#pragma once
// JVDeviceSingleUserCell: one account a device or group is shared with: a
// round picture, the name and the account under it. The row's rawModel is
// the JarvoSmartShareMemberModel.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceSingleUserCell : public JVTableViewCell {
    JV_CLASS(JVDeviceSingleUserCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    const std::shared_ptr<UIImageView>& avatarView() const { return m_avatar; }

private:
    std::shared_ptr<UIImageView> m_avatar;
    std::shared_ptr<UILabel> m_user, m_phone;
};
