#pragma once
// JVALinkModeView: the flow page's link-mode switcher: "Switch mode" in
// the bar opens a drop-down menu of the product's link modes, each with
// its title and description, the one in use checked. A choice goes to the
// selection block (the page restarts its flow in that mode); a tap beside
// the menu closes it and chooses nothing.
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSObject.h"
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

class JVALinkModeView : public NSObject, public JVMenuListViewControllerDelegate {
    JV_CLASS(JVALinkModeView, NSObject)
public:
    void setDataArray(std::vector<JVALinkModeModel> modes) { m_dataArray = std::move(modes); }
    const std::vector<JVALinkModeModel>& dataArray() const { return m_dataArray; }
    // The row of the first entry of that mode; unchanged when none has it.
    void setCurrentLinkModel(int mode);
    long selectRow() const { return m_selectRow; }
    void setOnSelect(std::function<void(const JVALinkModeModel&)> select) { m_onSelect = std::move(select); }

    // Opens the menu over the top screen.
    void tapAction();
    // The menu's width: the widest title and description + 77, at most 340.
    double maxWidthForMenuList() const;
    std::shared_ptr<JVMenuListViewController> menu() const { return m_menu; }

    void jv_menuListBackgroundTapAction(JVMenuListViewController& menu) override;
    void jv_menuList_didSelectRowAtIndexPath(JVMenuListViewController& menu, const NSIndexPath& indexPath) override;

private:
    std::vector<std::shared_ptr<NSObject>> rows() const;
    void close();

    std::vector<JVALinkModeModel> m_dataArray;
    long m_selectRow { 0 };
    std::function<void(const JVALinkModeModel&)> m_onSelect;
    std::shared_ptr<JVMenuListViewController> m_menu;
};
