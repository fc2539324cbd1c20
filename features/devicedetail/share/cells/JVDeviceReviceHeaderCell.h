#pragma once
// JVDeviceReviceHeaderCell: the top of what one sharer shares with me:
// "Shared by" with their account, and the remark I gave them on a line
// whose tap runs the row's `editRemark`. The row's rawModel is a
// JVDeviceReviceHeaderCell::Row.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVDeviceReviceHeaderCell : public JVTableViewCell {
    JV_CLASS(JVDeviceReviceHeaderCell, JVTableViewCell)
public:
    static constexpr double kHeight = 144;

    struct Row {
        std::int64_t memberId { 0 };
        std::string mobile;
        std::string remark;
        std::function<void()> editRemark;
    };

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void refreshData();
    const std::string& remarkName() const { return m_remarkName; }
    std::int64_t memberId() const { return m_memberId; }

private:
    std::string m_remarkName, m_mobile;
    std::int64_t m_memberId { 0 };
    std::shared_ptr<UIView> m_gap, m_remarkLine, m_bottomGap;
    std::shared_ptr<UILabel> m_shareFrom, m_shareName, m_remarkCaption, m_remark;
    std::shared_ptr<UIImageView> m_arrow;
};
