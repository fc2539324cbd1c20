#pragma once
// JXDeviceDetailDetectingResultCell: one card of a finished network check:
// an arrow beside a normal result's title, or the error mark beside a
// failure's title with its suggestion under it. The row's customData is
// {"title", "subTitle", "isNormal"}.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;
class UIView;

class JXDeviceDetailDetectingResultCell : public JVTableViewCell {
    JV_CLASS(JXDeviceDetailDetectingResultCell, JVTableViewCell)
public:
    static constexpr const char* kNormalIcon = "jv_net_detecting_arraw";
    static constexpr const char* kErrorIcon = "jv_net_detecting_error";

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void loadData(const Value& record);
    // A card with a suggestion grows with it; one without is 50 high.
    static double heightForRecord(const std::string& title, const std::string& subTitle);

    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> contentLabel() const { return m_content; }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_content;
    std::shared_ptr<UIView> m_line;
};
