#pragma once
// PPSSettingCell: a row with a small image at the left (the motion page's
// check box), a title, a value beside the arrow or at the right edge, an
// optional switch, and a clear 100 x 50 tap area over the image that tells
// its delegate the row's index path instead of selecting the row.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/lists/UITableViewCell.h"

class PPSSettingCellDelegate {
public:
    virtual ~PPSSettingCellDelegate() = default;
    virtual void didSelectIconImageView(const NSIndexPath& indexPath) = 0;
};

class PPSSettingCell : public UITableViewCell {
    JV_CLASS(PPSSettingCell, UITableViewCell)
public:
    explicit PPSSettingCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});

    void setImage_Title_subTitle_showArrow_indexPath(UIImagePtr image, const std::string& title, const std::string& subTitle,
        bool showArrow, const NSIndexPath& indexPath);
    // With an action the switch shows and runs it; without, it hides.
    void setSwitchChanged(std::function<void(UISwitch&)> action, bool isOn);
    void setDelegate(std::weak_ptr<PPSSettingCellDelegate> delegate) { m_delegate = std::move(delegate); }
    void buttonDoAction();

    std::shared_ptr<UIImageView> iconImageView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitle; }
    std::shared_ptr<UILabel> subTitleLabel2() const { return m_subTitle2; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrow; }
    std::shared_ptr<UISwitch> switchButton() const { return m_switch; }
    std::shared_ptr<UIButton> button() const { return m_button; }
    const NSIndexPath& indexPath() const { return m_indexPath; }

private:
    std::weak_ptr<PPSSettingCellDelegate> m_delegate;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_subTitle;
    std::shared_ptr<UILabel> m_subTitle2;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<UIButton> m_button;
    NSIndexPath m_indexPath;
};
