#pragma once
// JVSDCardSettingViewController: a classic camera's SD card: its status
// checked on opening (an abnormal card offers formatting, asking twice; a
// full card warns; a formatting or missing card leaves), the capacity
// ("%.2fG" total, used and the rest), the record switch and mode, unmount,
// and format under a full-screen progress ring. A camera whose schema names
// no card status or capacity is told so instead of waiting.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartCameraStorage;
class JVCameraLoadingView;

class JVSDCardSettingViewController : public JVClassicSettingTablePage {
    JV_CLASS(JVSDCardSettingViewController, JVClassicSettingTablePage)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kRecordSwitchCode = "record_switch";
    static constexpr const char* kRecordModeCode = "record_mode";

    JVSDCardSettingViewController();
    void viewDidLoad() override;
    unsigned sdCardStatus() const { return m_status; }
    bool isEnableRecord() const { return m_record; }
    const std::string& sdCardRecordMode() const { return m_mode; }
    std::shared_ptr<JVCameraLoadingView> formatProgressView() const { return m_loading; }
    // One text per section under it; the card's sections have none.
    const std::vector<std::string>& footerTitles() const { return m_footerTitles; }

    // A footer is a 1-point gap, a view only for a text; an untitled
    // section's header is a gap without a view.
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& table, long section) override;

protected:
    double footerHeightFor(long section) const override;
    CellKind cellKindAt(const NSIndexPath& indexPath, const Value& item) const override;
    void configureSettingCell(UITableViewCell& cell, const NSIndexPath& indexPath, const Value& item) override;

private:
    std::shared_ptr<JarvoSmartCameraStorage> storage();
    void getSDCardStatus();
    void checkSDCardStatus(unsigned status);
    void getDeviceInfo();
    void initData();
    bool hasFooterTitle(long section) const;
    void leave();
    // A failed query: the indicator goes and the error shows; the list stays.
    std::function<void(const NSError&)> loadFailed();
    void askToFormat();
    void doFormatAction();

    std::shared_ptr<JarvoSmartCameraStorage> m_storage;
    std::shared_ptr<JVCameraLoadingView> m_loading;
    unsigned m_status { 0 };
    Value m_info;
    bool m_record { false };
    std::string m_mode;
    std::vector<std::string> m_footerTitles;
};
