#pragma once
// JarvoSmartCameraBaseSettingViewController: the page every camera
// settings page derives from: a grouped table in the settings theme whose
// sections and rows are `datas` (section and row models), cells by each
// row's reuse identifier, heights from the models, and a row's action run
// on a tap (or on its switch). The camera's device id comes from whoever
// opens the page; its DP manager is made on first use or shared by the
// page that opened it.
//
//   auto page = std::make_shared<MySettingsPage>();
//   page->setDevId(devId);
//   page->setDatas(sections);           // then tableView()->reloadData()
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraDeviceSettingPage.h"
#include "features/camera/settings/JarvoSmartCameraSettingRowModel.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartCameraDPManager;
class JarvoSmartDevice;

class JVNavigationBarItem;

class JarvoSmartCameraBaseSettingViewController : public JXBaseViewController,
                                                  public UITableViewDataSource,
                                                  public UITableViewDelegate,
                                                  public JarvoSmartCameraDeviceSettingPage {
    JV_CLASS(JarvoSmartCameraBaseSettingViewController, JXBaseViewController)
public:
    using SectionPtr = JarvoSmartCameraSettingSectionModel::SectionPtr;
    using RowPtr = JarvoSmartCameraSettingRowModel::RowPtr;

    void setDevId(const std::string& devId) override { m_devId = devId; }
    const std::string& devId() const { return m_devId; }
    std::shared_ptr<JarvoSmartDevice> device();
    std::shared_ptr<JarvoSmartCameraDPManager> dpManager();
    void setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> manager) { m_dpManager = std::move(manager); }
    const std::vector<SectionPtr>& datas() const { return m_datas; }
    void setDatas(std::vector<SectionPtr> datas) { m_datas = std::move(datas); }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    // The row at a position, nothing outside the data.
    RowPtr rowModelAtIndexPath(const NSIndexPath& indexPath) const;
    // The navigation title's text.
    void setPageTitle(const std::string& title);

    void viewDidLoad() override;
    // Fills a cell from its row (the standard cells); pages add their own kinds.
    virtual void configCell(UITableViewCell& cell, const RowPtr& row);
    // A loading indicator on the page; hiding takes every one of the page's.
    void jv_showProgressView();
    void jv_hideProgressView();
    // The indicators go, then the text shows for 2 s on the key window
    // (the warning with its picture).
    void jv_showToast(const std::string& text);
    void jv_showWarning(const std::string& text);
    // The back item in the theme's ink.
    std::shared_ptr<JVNavigationBarItem> leftBackItemWhenNormal() const;
    // A header of a left and a right text; the left keeps its width.
    static std::shared_ptr<UIView> sectionHeadViewWithLeftStr_rightStr(const std::string& left, const std::string& right,
        CGSize size);

    long numberOfSectionsInTableView(UITableView&) override { return long(m_datas.size()); }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView&, long) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    // Registers a cell class under a reuse identifier before the table loads.
    template<class Cell> void registerCell(const std::string& identifier) { m_tableView->registerClass<Cell>(identifier); }

private:
    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JarvoSmartCameraDPManager> m_dpManager;
    std::vector<SectionPtr> m_datas;
    std::shared_ptr<UITableView> m_tableView;
};

// The centred-title cell of the device operations (restart, remove).
class JarvoSmartCameraCenterTitleCellTableViewCell : public UITableViewCell {
    JV_CLASS(JarvoSmartCameraCenterTitleCellTableViewCell, UITableViewCell)
public:
    JarvoSmartCameraCenterTitleCellTableViewCell();
    std::shared_ptr<UILabel> centerTitleLabel() const { return m_label; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_label;
};
