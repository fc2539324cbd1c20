#pragma once
// The step views of the Bluetooth flow: the prepare step (1) with its
// Next, the scan step (7) with its 90 s time-out on the platform clock,
// and the found list (8), one row per device, mesh nodes of one kind
// gathered in one row that shows their count. Each reports to its flow
// through a block; none talks to the search engine itself.
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/AnimatedImageView.h"
#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVAActivatorPrepareView : public UIView {
    JV_CLASS(JVAActivatorPrepareView, UIView)
public:
    static constexpr const char* kNextIdentifier = "light_confirm";
    static constexpr const char* kHelpEvent = "551194ee14a2c54185b0d579b5550d3c";
    static constexpr const char* kHelpArrowImage = "DURezadIviverirArovudeVir.bundle/jv_activator_small_arrowRight";
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorPrepareView> make();
    ~JVAActivatorPrepareView() override;
    // Another flow's texts and Next identifier in place of the Bluetooth ones.
    // The instruction under the fixed title; a product's own text
    // (setPrepareModel) replaces it.
    void setHint(const std::string& hint);
    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    // The help link under the picture is always there; a tap hands the
    // answering flow the model's help address ("" when it has none).
    void setOnHelp(std::function<void(const std::string& helpUrl)> help) { m_onHelp = std::move(help); }
    // The mode's picture: a GIF or a vector animation ("<name>.json") plays
    // round and round, a still one just shows; none hides it.
    void setIllustration(const std::string& name);
    // What the product says for this mode, where it says anything: the
    // instruction (detailText), the button's title (btnTitle) and the
    // picture (iconUrl, from the cloud or the bundle).
    void setPrepareModel(const JVActivatorPrepareModel& model);
    // A help tap is recorded whether or not anyone answers it.
    void helpAction();
    // The confirm button's spinner while the flow works after Next.
    void startActivityIndicator();
    void endActivityIndicator();
    bool isIndicating() const;
    std::shared_ptr<UIButton> nextButton() const { return m_next; }
    std::shared_ptr<UIView> contentView() const { return m_card; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scroll; }
    std::shared_ptr<UILabel> introduceLabel() const { return m_hint; }
    std::shared_ptr<UIImageView> helpArrow() const { return m_helpArrow; }
    const std::shared_ptr<LOTAnimationView>& vectorAnimation() const { return m_vector; }
    const std::shared_ptr<AnimatedImageView>& picture() const { return m_picture; }
    void layoutSubviews() override;

protected:
    void build();

private:
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UIView> m_box;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_hint;
    std::shared_ptr<AnimatedImageView> m_picture;
    std::shared_ptr<LOTAnimationView> m_vector;
    std::shared_ptr<UIButton> m_help;
    std::shared_ptr<UIImageView> m_helpArrow;
    std::shared_ptr<UIButton> m_next;
    std::function<void()> m_onNext;
    std::function<void(const std::string&)> m_onHelp;
    std::string m_helpUrl;
};

class JVAActivatorScanDeviceView : public UIView {
    JV_CLASS(JVAActivatorScanDeviceView, UIView)
public:
    static constexpr double kTimeout = 90;
    static constexpr const char* kScanAnimation = "bluetoothscan";
    static std::shared_ptr<JVAActivatorScanDeviceView> make();
    ~JVAActivatorScanDeviceView() override;
    void setTexts(const std::string& title, const std::string& scanText);
    // The texts and the picture in the ring's centre, as the flow names them.
    void setTitle_scanText_iconName(const std::string& title, const std::string& scanText, const std::string& iconName);
    const std::shared_ptr<LOTAnimationView>& scanAnimation() const { return m_animation; }
    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> desLabel() const { return m_des; }
    std::shared_ptr<UIView> contentView() const { return m_card; }
    std::shared_ptr<UILabel> scanLabel() const { return m_scan; }
    // A second start restarts the time-out.
    void timerStart();
    void timerStop();
    bool isCounting() const { return m_timer != nullptr; }
    // The ring plays again (after the app was away).
    void animateStart();
    bool isShow() const { return m_isShow; }
    void setIsShow(bool show) { m_isShow = show; }
    void setOnTimeout(std::function<void()> timeout) { m_onTimeout = std::move(timeout); }
    void layoutSubviews() override;

private:
    void build();
    void timerCallBack();
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_des;
    std::shared_ptr<LOTAnimationView> m_animation;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_scan;
    std::shared_ptr<NSTimer> m_timer;
    bool m_isShow { true };
    std::function<void()> m_onTimeout;
};

// One row of the found list: its kind and the devices it gathers.
struct JVScanAddDeviceModel {
    std::uint64_t type { 0 };
    JVActivatorDeviceModels devices;
};

// The found list on its shadowed card: one section per kind of device,
// in the order the kinds were first found, one row per listed entry.
class JVAActivatorScanAddDeviceView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVAActivatorScanAddDeviceView, UIView)
public:
    static std::shared_ptr<JVAActivatorScanAddDeviceView> make();
    // needAdd: the device joins the first row of its kind (mesh nodes);
    // otherwise it gets a row of its own. A device already listed is kept once.
    void handleScanData(const JVActivatorDeviceModelPtr& device, bool needAdd);
    const std::vector<JVScanAddDeviceModel>& rows() const { return m_rows; }
    bool isShow() const { return m_isShow; }
    void setIsShow(bool show) { m_isShow = show; }
    // The row's index, its first device and the row's kind.
    void setOnSelect(std::function<void(std::size_t, const JVActivatorDeviceModelPtr&, std::uint64_t)> select)
    {
        m_onSelect = std::move(select);
    }
    // The text a row shows: the name, with the count for a gathered row.
    static std::string rowTitle(const JVScanAddDeviceModel& row);
    // The picture a row asks for: its first device's, else that device's
    // cloud record's; the placeholder shows until it comes.
    static std::string rowIconUrl(const JVScanAddDeviceModel& row);
    static constexpr const char* kRowPlaceholder = "Activator.bundle/jv_search_ble_icon";
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIView> contentView() const { return m_card; }
    std::shared_ptr<UITableView> tableView() const { return m_table; }
    // The index into rows() of a section's row.
    std::optional<std::size_t> rowIndex(const NSIndexPath& indexPath) const;
    void refresh() { reload(); }
    void layoutSubviews() override;

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void build();
    void reload();
    // The kinds in the order they were first found.
    std::vector<std::uint64_t> sectionTypes() const;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UITableView> m_table;
    std::vector<JVScanAddDeviceModel> m_rows;
    bool m_isShow { false };
    std::function<void(std::size_t, const JVActivatorDeviceModelPtr&, std::uint64_t)> m_onSelect;
};
