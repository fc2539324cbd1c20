#pragma once
// The rows of the camera settings pages. JVCameraSettingCell: a title and
// on its right a value with a disclosure arrow, a value alone, a switch, or
// a red count badge; a long value is cut before the title is.
// JVCameraSettingSelectCell: an option with an optional second line and a
// check mark when chosen. Pages restyle them through the colour and font
// setters (a dark page sets white titles).

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVCameraSettingCell : public UITableViewCell {
    JV_CLASS(JVCameraSettingCell, UITableViewCell)
public:
    explicit JVCameraSettingCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});

    void setTitle_subTitle_showArrow(const std::string& title, const std::string& subTitle, bool showArrow);
    // With an action: it is the switch's value-changed action and the switch
    // shows, on or off; without: every action goes and the switch hides.
    void setSwitchChanged(std::function<void(UISwitch&)> action, bool isOn);
    // Not 0: the badge with the count, both value texts hidden; 0: no badge.
    void setRedPoint(std::int64_t count);
    UIColorPtr titleColor() const { return m_titleColor; }
    void setTitleColor(UIColorPtr color);
    UIColorPtr subTitleColor() const { return m_subTitleColor; }
    // The arrow row's value only.
    void setSubTitleColor(UIColorPtr color);
    void setTitleFont(UIFontPtr font);
    void setSubTitleFont(UIFontPtr font);

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UILabel> subTitleLabel2() const { return m_subTitleLabel2; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrow; }
    std::shared_ptr<UISwitch> switchButton() const { return m_switch; }
    std::shared_ptr<UIView> redPointView() const { return m_redPoint; }
    std::shared_ptr<UILabel> redPointLabel() const { return m_redPointLabel; }

private:
    UIColorPtr m_titleColor;
    UIColorPtr m_subTitleColor;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel2;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<UIView> m_redPoint;
    std::shared_ptr<UILabel> m_redPointLabel;
};

class JVCameraSettingSelectCell : public UITableViewCell {
    JV_CLASS(JVCameraSettingSelectCell, UITableViewCell)
public:
    explicit JVCameraSettingSelectCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});

    // A subtitle of at least one character makes (or refills) the second
    // line; a cell reused with an empty one drops its old second line.
    void setTitle_subTitle_isSelect(const std::string& title, const std::string& subTitle, bool selected);
    void setTitleColor(UIColorPtr color);
    void setTitleFont(UIFontPtr font);
    UIColorPtr titleColor() const { return m_titleColor; }
    UIFontPtr titleFont() const { return m_titleFont; }

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UIImageView> checkImageView() const { return m_check; }

    void layoutSubviews() override;

private:
    UIColorPtr m_titleColor;
    UIFontPtr m_titleFont;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UIImageView> m_check;
};
