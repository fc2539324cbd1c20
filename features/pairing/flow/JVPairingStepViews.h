#pragma once
// The step views of the Wi-Fi flows, each one screenful inside the flow
// page: the Wi-Fi password step (4), the search progress step (2) with
// its countdown on the platform clock, the device hotspot step (6) and
// the result step (3). Each reports to its flow through a block; none
// talks to the kit or the cloud itself.
//
// Thread rule: main queue.

#include "features/pairing/flow/JVAActivatorSearchDeviceView.h"
#include "features/pairing/flow/JVWifiStepChecks.h"
#include "platform/foundation/Reachability.h"
#include "features/pairing/flow/JVPasswordTipsView.h"
#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "features/pairing/result/JVAddDeviceResultCell.h"
#include "features/pairing/result/JVAddDeviceResultHeaderSectionView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIProgressView.h"
#include "platform/uikit/controls/UITextField.h"

enum JVAViewType : int {
    JVAViewTypePrepare = 1,
    JVAViewTypeSearchDevice = 2,
    JVAViewTypeAddDeviceResult = 3,
    JVAViewTypeWiFiPassword = 4,
    JVAViewTypeScanResult = 5,
    JVAViewTypeDeviceWiFi = 6,
    JVAViewTypeScanDevice = 7,
    JVAViewTypeScanAddDevice = 8,
    JVAViewTypeQRScan = 9,
    JVAViewTypeQRCodePrepare = 10,
    JVAViewTypeQrcodeIntroduce = 11,
    JVAViewTypeMeshActive = 12,
    JVAViewTypePrepareNew = 13,
    JVAViewTypeNewSearchDevice = 14,
    JVAViewTypeNewWiFiPassword = 15,
    JVAViewTypePrepareLead = 16,
};

// Longest Wi-Fi password the devices take.
constexpr std::size_t kJVWiFiPasswordLimit = 58;

class JVActivatorTextField;
class UIImageView;

// A white card: the title, the router picture, the Wi-Fi name (locked while
// the phone names its network) with the switch-network button, a line, the
// password with its eye, and Confirm near the card's foot.
class JVAActivatorWiFiPasswordView : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVAActivatorWiFiPasswordView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorWiFiPasswordView> make();
    // The network the phone is on (empty: none known), and whether the
    // phone says it is on 5 GHz.
    void setSsid(const std::string& ssid, bool fiveGHz);
    // A device that hears 5 GHz too needs no tip about it.
    void setIsSupport5G(bool support);
    // The tip bubble's tap: the help page of that kind (the router's).
    void setOnHelp(std::function<void(int kind)> help) { m_onHelp = std::move(help); }
    std::shared_ptr<JVPasswordTipsView> tipsView() const { return m_tips; }
    void setPassword(const std::string& password);
    const std::string& password() const;
    // Hides or shows the password (the eye button).
    void switchPasswordBtnClicked();
    bool passwordShown() const;
    ~JVAActivatorWiFiPasswordView() override;
    void setOnNext(std::function<void(const std::string& ssid, const std::string& password)> next) { m_onNext = std::move(next); }
    void startActivityIndicating();
    void endActivityIndicating();
    bool isIndicating() const { return m_busy; }
    void layoutSubviews() override;

    std::optional<bool> textFieldShouldBeginEditing(UITextField& field) override;
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;
    // A password edit past 58 characters is refused whole, with the limit
    // said; deleting always goes.
    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField& field, NSRange range,
        const std::string& replacement) override;

private:
    void build();
    void nextButtonAction();
    // Back from the settings: the phone's network is read again.
    void rereadNetwork();
    // On Wi-Fi with a name the phone cannot read: the user types it.
    void updateNameTip();
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIView> m_tipsBox;
    std::shared_ptr<UIImageView> m_tipsIcon;
    std::shared_ptr<JVActivatorTextField> m_ssid;
    std::shared_ptr<UIView> m_middleLine;
    std::shared_ptr<UIView> m_nameTip;
    std::shared_ptr<UILabel> m_nameTipLabel;
    std::shared_ptr<JVActivatorTextField> m_field;
    std::shared_ptr<JVActivityIndicatorButton> m_next;
    std::shared_ptr<UIButton> m_eye, m_switchWifi;
    std::shared_ptr<JVPasswordTipsView> m_tips;
    std::function<void(int)> m_onHelp;
    std::string m_ssidText;
    bool m_fiveGHz { false };
    bool m_support5G { false };
    bool m_busy { false };
    std::function<void(const std::string&, const std::string&)> m_onNext;
    // Off Wi-Fi the step says so, until the phone is on Wi-Fi again.
    JVWifiStepNetworkAlert m_networkAlert;
};

// The hotspot step: the user joins the device's hotspot in the phone's
// Wi-Fi settings; on every reachability change and every return of the
// app the step reads the joined network's name and hands over once when
// it is a device hotspot by the brand's rule. Otherwise the settings
// button offers to join it again and a link lets the user go on anyway.
class JVAActivatorDeviceWiFiView : public UIView {
    JV_CLASS(JVAActivatorDeviceWiFiView, UIView)
public:
    // Made whole and observing: its observers and actions hold it weakly.
    static std::shared_ptr<JVAActivatorDeviceWiFiView> make();
    ~JVAActivatorDeviceWiFiView() override;
    // The hand-over: at most once per view.
    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    // The link was tapped, with the last network name read (none yet: nullopt).
    void setOnClickNext(std::function<void(const std::optional<std::string>&)> clicked) { m_onClickNext = std::move(clicked); }
    void reachabilityChanged();
    bool isReconnecting() const { return m_tip && !m_tip->isHidden(); }
    bool hasHandedOver() const { return m_handedOver; }
    const std::optional<std::string>& ssid() const { return m_ssid; }
    // The picture of the phone's Wi-Fi list, named by the brand's number of
    // hotspot prefixes and the app's language, and one "<prefix>-XXXX" line
    // per prefix written over its rows.
    static std::string pictureName(std::size_t prefixCount, bool chinese);
    const std::shared_ptr<UIImageView>& picture() const { return m_picture; }
    const std::vector<std::shared_ptr<UILabel>>& prefixLines() const { return m_prefixLines; }
    void layoutSubviews() override;
    // Taken off the screen, it reacts no more.
    void willMoveToSuperview(UIView* newSuperview) override;

private:
    void build();
    void observe();
    void updateUI();
    void goNextView();
    void tipTapped();

    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UILabel> m_step1;
    std::shared_ptr<UIImageView> m_picture;
    std::vector<std::shared_ptr<UILabel>> m_prefixLines;
    std::shared_ptr<UILabel> m_step2;
    std::shared_ptr<UIButton> m_settings;
    std::shared_ptr<UILabel> m_tip;
    std::shared_ptr<NSObject> m_observer;
    std::shared_ptr<Reachability> m_reachability;
    std::optional<std::string> m_ssid;
    bool m_handedOver { false };
    std::function<void()> m_onNext;
    std::function<void(const std::optional<std::string>&)> m_onClickNext;
};

// The result step: a white card holding a list with one section per
// device, added ones first (its header and its room chips), then the ones
// that were not added; Done rests on the band at the card's foot, so it
// stays in reach however long the list grows (the list scrolls).
class JVAActivatorAddDeviceResultView : public UIView,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public JVAddDeviceResultHeaderSectionViewDelegate {
    JV_CLASS(JVAActivatorAddDeviceResultView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorAddDeviceResultView> make();
    ~JVAActivatorAddDeviceResultView() override;
    // Each device once, by device id.
    void addResult(const JVAddDeviceResultModel& result);
    const std::vector<JVAddDeviceResultModel>& dataArr() const { return m_results; }
    // A device's name as the list shows it (renamed ones with the new name).
    std::string nameFor(const std::string& devId) const;
    void updateName(const std::string& devId, const std::string& name);
    // A room chosen by id rather than by chip (one the home may no longer hold).
    void setRoom(const std::string& devId, std::int64_t roomId, const std::string& roomName);
    std::int64_t roomFor(const std::string& devId) const;
    // The chosen room's index among a device's chips (-1: none).
    void selectRoom(const std::string& devId, std::int64_t index);
    // The line under a device's name, as text.
    static std::string resultText(const JVAddDeviceResultModel& result);
    void setOnRename(std::function<void(const std::string& devId)> rename) { m_onRename = std::move(rename); }
    void setOnDone(std::function<void()> done) { m_onDone = std::move(done); }
    void setOnFeedback(std::function<void(const JVAddDeviceResultModel&)> feedback) { m_onFeedback = std::move(feedback); }
    void startActivityIndicating();
    void endActivityIndicating();
    void refresh();
    void layoutSubviews() override;
    std::shared_ptr<UIView> contentView() const { return m_card; }
    std::shared_ptr<UITableView> tableView() const { return m_table; }

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;

    void modifyDeviceNameInView(JVAddDeviceResultHeaderSectionView& header) override;
    void gotoFeedbackVC_resultModel(JVAddDeviceResultHeaderSectionView& header, const JVAddDeviceResultModel& model) override;

private:
    void build();
    const JVAddDeviceResultModel* resultAt(long section) const;
    void showSection(JVAddDeviceResultHeaderSectionView& header, long section) const;
    std::vector<JVAddDeviceResultModel> m_results;
    // Measure a section's header and row off the table.
    std::shared_ptr<JVAddDeviceResultHeaderSectionView> m_sizingHeader;
    std::shared_ptr<JVAddDeviceResultCell> m_sizingCell;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<JVActivityIndicatorButton> m_done;
    std::shared_ptr<UIImageView> m_band;
    bool m_busy { false };
    std::function<void()> m_onDone;
    std::function<void(const JVAddDeviceResultModel&)> m_onFeedback;
    std::function<void(const std::string&)> m_onRename;
    std::map<std::string, std::pair<std::int64_t, std::string>> m_rooms;
};
