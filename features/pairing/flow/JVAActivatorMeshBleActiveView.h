#pragma once
// JVAActivatorMeshBleActiveView: the Bluetooth flow's mesh activation step
// (12). A title line over a list that grows by one row per node the flow
// heard back from (name, rename button, and the error under a failed one),
// and a Done button once the flow has something to confirm. A one-shot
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
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

struct JVAMeshBleActiveModel {
    std::string name;
    std::optional<NSError> error;
    std::string nodeId;
    std::string devId;
    bool renameHidden { false };
};

class JVAActivatorMeshBleActiveView : public UIView {
    JV_CLASS(JVAActivatorMeshBleActiveView, UIView)
public:
    static constexpr double kTimeout = 90;
    // Made whole, its time-out armed from here.
    static std::shared_ptr<JVAActivatorMeshBleActiveView> make();
    ~JVAActivatorMeshBleActiveView() override;

    std::vector<JVAMeshBleActiveModel>& devList() { return m_devList; }
    void setTitle_btnText_btnHidden(const std::string& title, const std::string& buttonText, bool hidden);
    void loadData();
    void loadDataAtIndex(std::size_t row);
    void timerStop();
    bool isCounting() const { return m_timer != nullptr; }
    // The Done button's spinner; the view starts it on a tap, the flow ends it.
    void endActivityIndicating();
    bool isIndicating() const { return m_busy; }
    // A busy layer over the card while the flow waits on a rename or a finish.
    void showProgress(bool shown);

    void setOnDone(std::function<void()> done) { m_onDone = std::move(done); }
    void setOnRename(std::function<void(std::size_t row)> rename) { m_onRename = std::move(rename); }

    std::string title() const { return m_title->text(); }
    std::string buttonTitle() const { return m_done->titleForState(UIControlStateNormal).value_or(""); }
    bool buttonHidden() const { return m_done->isHidden(); }
    void layoutSubviews() override;

private:
    void build();
    void scanTimeout();
    std::shared_ptr<UIView> makeRow(std::size_t row);

    std::vector<JVAMeshBleActiveModel> m_devList;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIButton> m_done;
    std::shared_ptr<UIActivityIndicatorView> m_spinner;
    std::vector<std::shared_ptr<UIView>> m_rowViews;
    bool m_busy { false };
    std::function<void()> m_onDone;
    std::function<void(std::size_t)> m_onRename;
};
