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
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVAActivatorPrepareView : public UIView {
    JV_CLASS(JVAActivatorPrepareView, UIView)
public:
    // Made whole: its controls' actions hold it weakly.
    static std::shared_ptr<JVAActivatorPrepareView> make();
    // Another flow's texts and Next identifier in place of the Bluetooth ones.
    void setTexts(const std::string& title, const std::string& hint, const std::string& nextIdentifier);
    void setOnNext(std::function<void()> next) { m_onNext = std::move(next); }
    // A help link under the hint, shown only when someone answers it.
    void setOnHelp(std::function<void()> help);
    // The mode's picture: a GIF or a vector animation ("<name>.json") plays
    // round and round, a still one just shows; none hides it.
    void setIllustration(const std::string& name);
    // What the product says for this mode, where it says anything: the
    // instruction (detailText), the button's title (btnTitle) and the
    // picture (iconUrl, from the cloud or the bundle).
    void setPrepareModel(const JVActivatorPrepareModel& model);
    bool offersHelp() const { return m_help && !m_help->isHidden(); }
    const std::shared_ptr<LOTAnimationView>& vectorAnimation() const { return m_vector; }
    const std::shared_ptr<AnimatedImageView>& picture() const { return m_picture; }
    void layoutSubviews() override;

protected:
    void build();

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_hint;
    std::shared_ptr<AnimatedImageView> m_picture;
    std::shared_ptr<LOTAnimationView> m_vector;
    std::shared_ptr<UIButton> m_help;
    std::shared_ptr<UIButton> m_next;
    std::function<void()> m_onNext;
    std::function<void()> m_onHelp;
};

class JVAActivatorScanDeviceView : public UIView {
    JV_CLASS(JVAActivatorScanDeviceView, UIView)
public:
    static constexpr double kTimeout = 90;
    static std::shared_ptr<JVAActivatorScanDeviceView> make();
    ~JVAActivatorScanDeviceView() override;
    // The flow's title, its scanning line and the icon of what it looks for.
    void setTexts(const std::string& title, const std::string& scanText, const std::string& iconName);
    UIImagePtr icon() const { return m_icon->image(); }
    // A second start restarts the time-out.
    void timerStart();
    void timerStop();
    bool isCounting() const { return m_timer != nullptr; }
    // The dots of the scan text move again (after the app was away).
    void animateStart();
    bool isShow() const { return m_isShow; }
    void setIsShow(bool show) { m_isShow = show; }
    void setOnTimeout(std::function<void()> timeout) { m_onTimeout = std::move(timeout); }
    void layoutSubviews() override;

private:
    void build();
    void tick();
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_scan;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<NSTimer> m_timer;
    std::string m_scanText;
    double m_started { 0 };
    int m_dots { 0 };
    bool m_isShow { true };
    std::function<void()> m_onTimeout;
};

// One row of the found list: its kind and the devices it gathers.
struct JVScanAddDeviceModel {
    std::uint64_t type { 0 };
    JVActivatorDeviceModels devices;
};

class JVAActivatorScanAddDeviceView : public UIView {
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
    void layoutSubviews() override;

private:
    void build();
    void reload();
    std::shared_ptr<UILabel> m_title;
    std::vector<JVScanAddDeviceModel> m_rows;
    std::vector<std::shared_ptr<UIView>> m_rowViews;
    bool m_isShow { false };
    std::function<void(std::size_t, const JVActivatorDeviceModelPtr&, std::uint64_t)> m_onSelect;
};
