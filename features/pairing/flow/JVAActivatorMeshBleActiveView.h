#pragma once
// JVAActivatorMeshBleActiveView: the Bluetooth flow's mesh activation step
// (12), on a shadowed card: a top band with the Bluetooth icon in its
// pulsing rings over a title line, a list that grows by one row
// (JVAMeshBleActiveCell) per node the flow heard back from, and a Done
// button once the flow has something to confirm. A one-shot
// 90 s time-out on the platform clock turns the title into the failure
// text unless the flow stopped it when the first node came. The view holds
// no pairing logic: the flow owns the rows and answers done and rename.
//
//   auto view = JVAActivatorMeshBleActiveView::make();
//   view->devList().push_back({ "Light", std::nullopt, "0002", "jvsig01" });
//   view->setTitle_btnText_btnHidden("Adding 1/1", "Done", false);  view->loadData();
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/controls/UILabel.h"
#include "features/pairing/flow/JVAMeshBleActiveCell.h"
#include "platform/uikit/lists/UITableView.h"

class JVAActivatorMeshBleActiveView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVAActivatorMeshBleActiveView, UIView)
public:
    static constexpr double kTimeout = 90;
    // Made whole, its time-out armed from here.
    static std::shared_ptr<JVAActivatorMeshBleActiveView> make();
    ~JVAActivatorMeshBleActiveView() override;

    std::vector<JVAMeshBleActiveModel>& devList() { return m_devList; }
    void setTitle_btnText_btnHidden(const std::string& title, const std::string& buttonText, bool hidden);
    void loadData();
    void loadDataAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void timerStop();
    bool isCounting() const { return m_timer != nullptr; }
    // The Done button's spinner; the view starts it on a tap, the flow ends it.
    void endActivityIndicating();
    bool isIndicating() const { return m_done->isIndicating(); }
    static constexpr const char* kRenameImage = JVAMeshBleActiveCell::kRenameImage;
    static constexpr const char* kWarningImage = JVAMeshBleActiveCell::kWarningImage;
    static constexpr const char* kBluetoothImage = "Activator.bundle/jv_adddevice_bluetooth";
    static constexpr const char* kPulseKey = "plulsing";
    static constexpr int kPulseRings = 3;
    static constexpr double kPulseSeconds = 3;
    static constexpr double kTopBand = 190;
    const std::vector<std::shared_ptr<CALayer>>& pulseRings() const { return m_rings; }
    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UIView> scanView() const { return m_scanView; }
    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    std::shared_ptr<UIView> topView() const { return m_topView; }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<JVActivityIndicatorButton> doneButton() const { return m_done; }
    // A busy layer over the card while the flow waits on a rename or a finish.
    void showProgress(bool shown);

    void setOnDone(std::function<void()> done) { m_onDone = std::move(done); }
    void setOnRename(std::function<void(std::size_t row)> rename) { m_onRename = std::move(rename); }

    std::string title() const { return m_title->text(); }
    std::shared_ptr<UILabel> addDeviceTitleLabel() const { return m_title; }
    std::string buttonTitle() const { return m_done->titleForState(UIControlStateNormal).value_or(""); }
    bool buttonHidden() const { return m_done->isHidden(); }
    void layoutSubviews() override;

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void build();
    void scanTimeout();
    // The button's tag is its row plus one.
    void renameButtonAction(UIButton& button);

    std::vector<JVAMeshBleActiveModel> m_devList;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_topView;
    std::shared_ptr<UIView> m_scanView;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::vector<std::shared_ptr<CALayer>> m_rings;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<JVActivityIndicatorButton> m_done;
    std::shared_ptr<UIActivityIndicatorView> m_spinner;
    std::shared_ptr<UITableView> m_tableView;
    std::function<void()> m_onDone;
    std::function<void(std::size_t)> m_onRename;
};
