#pragma once
// JVMCSettingInfoCell: a settings row with a title, a grey detail on the
// right and a disclosure arrow; customData {"title", "detail"}.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVMCSettingInfoCell : public JVTableViewCell {
    JV_CLASS(JVMCSettingInfoCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    std::shared_ptr<UILabel> detailLabel() const { return m_detail; }

private:
    std::shared_ptr<UILabel> m_title, m_detail;
    std::shared_ptr<UIImageView> m_arrow;
};
