#pragma once
// JVALinkModeView: the flow page's link-mode switcher, "Switch mode" with a
// small switch icon at the right of the bar. A tap drops a menu down under
// it, pointed at it by a small arrow, listing the product's link modes:
// each row its title, its description as a tag, a check mark on the mode
// in use. A choice goes to the delegate (the page restarts its flow in that
// mode); a tap beside the menu closes it and chooses nothing. The menu
// opens and closes in 0.3 s (the backdrop fades, the menu grows from and
// shrinks to its arrow).
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/menu/JVMenuListViewController.h"

class JVActivatorLinkModeCellData : public NSObject, public JVMenuListDataProtocol {
    JV_CLASS(JVActivatorLinkModeCellData, NSObject)
public:
    static std::shared_ptr<JVActivatorLinkModeCellData> dataWithTitle_subTitle_isSelected(std::string title,
        std::string subTitle, bool isSelected);
    std::string title;
    std::string subTitle;
    bool isSelected { false };
};

// One row of the menu: check mark, title, tag. In the widest menu (340) a
// long title is held short of its tag, or 15 points inside the right edge
// when it has none.
class JVALinkModeCell : public UITableViewCell, public JVMenuListCellProtocol {
    JV_CLASS(JVALinkModeCell, UITableViewCell)
public:
    static constexpr const char* kCheckImage = "Activator.bundle/jv_zigbee_selected";
    static constexpr double kWidestMenu = 340;

    JVALinkModeCell();
    static double menuCellHeightForData(const std::shared_ptr<NSObject>&) { return 62; }
    void setupMenuWithData(const std::shared_ptr<NSObject>& data) override;
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> iconView() const { return m_iconView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> desLabel() const { return m_desLabel; }

private:
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_desLabel;
};

class JVActivatorLinkModeViewDelegate {
public:
    virtual ~JVActivatorLinkModeViewDelegate() = default;
    virtual void selectedLinkmode(const JVALinkModeModel& mode) = 0;
};

class JVALinkModeView : public UIView, public JVMenuListViewControllerDelegate {
    JV_CLASS(JVALinkModeView, UIView)
public:
    static constexpr const char* kSwitchIcon = "Activator.bundle/jv_activator_wifi_changeIcon";
    static constexpr const char* kIndicatorImage = "Activator.bundle/jv_activator_Rectangle";
    static constexpr double kAnimation = 0.3;

    // Made whole: its tap holds it weakly.
    static std::shared_ptr<JVALinkModeView> make();
    ~JVALinkModeView() override;

    void setDelegate(std::weak_ptr<JVActivatorLinkModeViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void setDataArray(std::vector<JVALinkModeModel> modes) { m_dataArray = std::move(modes); }
    const std::vector<JVALinkModeModel>& dataArray() const { return m_dataArray; }
    // The row of the first entry of that mode; unchanged when none has it.
    void setCurrentLinkModel(int mode);
    long selectRow() const { return m_selectRow; }

    // Opens the menu over the top screen, under this control.
    void tapAction();
    // The menu's width: the widest title and description + 77, at most 340.
    double maxWidthForMenuList() const;
    // The rows, `row` marked, handed to the menu.
    void setMenuListDataWithSelectedRow(long row, JVMenuListViewController& menu) const;
    // Closes the menu (0.3 s), then dismisses it.
    void viewDisappear(std::shared_ptr<JVMenuListViewController> menu);
    // The menu while it is open (closing counts as closed).
    std::shared_ptr<JVMenuListViewController> menu() const { return m_menu; }
    std::shared_ptr<UILabel> titleLabel() const { return m_label; }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }

    void jv_menuListBackgroundTapAction(JVMenuListViewController& menu) override;
    void jv_menuList_didSelectRowAtIndexPath(JVMenuListViewController& menu, const NSIndexPath& indexPath) override;

private:
    void build();
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIImageView> m_icon;
    std::weak_ptr<JVActivatorLinkModeViewDelegate> m_delegate;
    std::vector<JVALinkModeModel> m_dataArray;
    long m_selectRow { 0 };
    std::shared_ptr<JVMenuListViewController> m_menu;
};
