#pragma once
// The later pages of the online Wi-Fi switch, after the current-network
// page: the networks the camera sees (JarvoSmartCameraSwitchWifiListViewController,
// the current one first and a row to type a name), the name and password
// (JarvoSmartCameraSwitchWifiPwdViewController, checked by
// JarvoSmartCameraSwitchWifiInput before anything is sent) and the wait for
// the camera's result (JarvoSmartCameraSwitchWifiConnectionViewController,
// JarvoSmartCameraSwitchWifiConnectAttempt): success returns to the
// current-network page with a success message, a failure to the list, a
// time-out offers the main settings page; leaving asks first.
//
// Every page makes itself the flow's helper's delegate when it appears, so
// answers reach the page on screen; the current-network page owns the helper.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiConnectAttempt.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiHelper.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInput.h"

class UIActivityIndicatorView;
class UIButton;
class UITextField;
class UILabel;
class JVNavigationBarItem;

class JarvoSmartCameraSwitchWifiListViewController : public JarvoSmartCameraBaseSettingViewController,
                                                     public JarvoSmartCameraSwitchWifiHelperDelegate {
    JV_CLASS(JarvoSmartCameraSwitchWifiListViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void setWifiHelper(const std::shared_ptr<JarvoSmartCameraSwitchWifiHelper>& helper) { m_helper = helper; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The refresh button: the camera scans again, unless a list is on its way.
    void refreshWifiList();
    void configCell(UITableViewCell& cell, const RowPtr& row) override;
    // Its own header: a small faded title at the header's foot, scaled to the screen.
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    bool isLoading() const { return m_isLoading; }
    const std::vector<JarvoSmartCameraWifiListItemModel>& wifiData() const { return m_wifiData; }

    void wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListItemModel& info) override;
    void wifihelper_didReceiveWifiList(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListModel& list) override;

private:
    void rebuildRows();
    void choose(std::optional<JarvoSmartCameraWifiListItemModel> network);
    void refreshTapped(JVNavigationBarItem&);
    std::function<void(const NSError&)> listRequestFailed();

    std::weak_ptr<JarvoSmartCameraSwitchWifiHelper> m_helper;
    bool m_isLoading { false };
    std::vector<JarvoSmartCameraWifiListItemModel> m_wifiData;
    std::optional<JarvoSmartCameraWifiListItemModel> m_wifiInfo;
};

class JarvoSmartCameraSwitchWifiInputCell;

// A table: the name (typed only for a network entered by hand) and the
// password, then the connect button, enabled while there is a name.
class JarvoSmartCameraSwitchWifiPwdViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartCameraSwitchWifiPwdViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void setWifiHelper(const std::shared_ptr<JarvoSmartCameraSwitchWifiHelper>& helper) { m_helper = helper; }
    void setIsManual(bool manual) { m_isManual = manual; }
    void setTargetWifiInfo(const JarvoSmartCameraWifiListItemModel& info) { m_targetWifiInfo = info; }
    void viewDidLoad() override;
    // The connect button: checks, then connects (or asks first).
    void connectionAction();
    void connect();
    const std::string& ssidName() const { return m_ssidName; }
    // Stores the name; the connect button follows whether there is one.
    void setSsidName(const std::string& name);
    const std::string& passWord() const { return m_passWord; }
    std::shared_ptr<UITableView> sTableView() const { return tableView(); }
    std::shared_ptr<UITextField> nameField() const;
    std::shared_ptr<UITextField> passwordField() const;
    std::shared_ptr<UIButton> confirmButton() const { return m_confirmButton; }
    std::shared_ptr<UIButton> showPwdButton() const;
    std::shared_ptr<JarvoSmartCameraSwitchWifiInputCell> nameCell() const { return m_nameCell; }
    std::shared_ptr<JarvoSmartCameraSwitchWifiInputCell> passwordCell() const { return m_passwordCell; }
    void showPwdOrSsidLengthIllegal(int code);
    void showPwdEmptyAlert();
    void showNameEmptyAlert();

    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void buildCells();

    std::weak_ptr<JarvoSmartCameraSwitchWifiHelper> m_helper;
    bool m_isManual { false };
    std::optional<JarvoSmartCameraWifiListItemModel> m_targetWifiInfo;
    std::string m_passWord;
    std::string m_ssidName;
    std::shared_ptr<JarvoSmartCameraSwitchWifiInputCell> m_nameCell, m_passwordCell;
    std::shared_ptr<UITableViewCell> m_confirmCell;
    std::shared_ptr<UIButton> m_confirmButton;
};

class JarvoSmartCameraSwitchWifiConnectionViewController : public JarvoSmartCameraBaseSettingViewController,
                                                           public JarvoSmartCameraSwitchWifiHelperDelegate {
    JV_CLASS(JarvoSmartCameraSwitchWifiConnectionViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void start(const std::shared_ptr<JarvoSmartCameraSwitchWifiHelper>& helper, const std::string& connectingSsid);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The request never left.
    void publishFailed();
    void wifihelper_didReceiveWifiConnectResult(JarvoSmartCameraSwitchWifiHelper&,
        const JarvoSmartCameraWifiConnectResultModel& result) override;
    std::shared_ptr<JarvoSmartCameraSwitchWifiConnectAttempt> attempt() const { return m_attempt; }
    // Spins whenever the page appears.
    std::shared_ptr<UIActivityIndicatorView> indicatorView() const { return m_indicatorView; }
    void popToWifiInfoPage();
    void popToWifiList();
    void popToDeviceSettingPage();
    // The back button: leaving while the camera switches asks first.
    void popBackAction(JVNavigationBarItem& item);
    void showQuitAlert();
    // The camera could not join: back to the list.
    void showFailureAlert();
    // No result in time: add the camera again, or back to the settings.
    void showOverTimeAlert();
    // This page and the password pages out of the navigation stack.
    void removeViewControllersBetweenWifiList();
    // The add-device page, through the pairing service; false when this
    // build has none (then "not available" is shown).
    bool goAddDevice();

private:
    void dealResult(JarvoSmartCameraSwitchWifiConnectAttempt::State state);
    template<class Page> void popToLowest();

    std::weak_ptr<JarvoSmartCameraSwitchWifiHelper> m_helper;
    std::string m_connectingSsid;
    std::shared_ptr<JarvoSmartCameraSwitchWifiConnectAttempt> m_attempt;
    // A camera may answer before the page is on screen; its outcome waits.
    bool m_appeared { false };
    std::optional<JarvoSmartCameraSwitchWifiConnectAttempt::State> m_pending;
    std::shared_ptr<UIActivityIndicatorView> m_indicatorView;
};
