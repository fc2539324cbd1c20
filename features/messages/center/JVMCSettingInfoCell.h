#pragma once
// JVMCSettingInfoCell: a settings row with a grey title, a grey detail
// before the arrow on the right and the arrow; customData {"title",
// "detail"}.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVMCSettingInfoCell : public JVTableViewCell {
    JV_CLASS(JVMCSettingInfoCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    // Sets the detail and sizes it to its text.
    void updateDetailText(const std::string& text);
    std::shared_ptr<UILabel> textLbl() const { return m_title; }
    std::shared_ptr<UILabel> detailLabel() const { return m_detail; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrow; }

private:
    std::shared_ptr<UILabel> m_title, m_detail;
    std::shared_ptr<UIImageView> m_arrow;
};
