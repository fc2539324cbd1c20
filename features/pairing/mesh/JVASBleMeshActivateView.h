#pragma once
// JVASBleMeshActivateView: the card the mesh search services put over the
// key window while they activate the nodes the user chose. One row per
// node result as results arrive, a count line "<run> / <added>", a retry
// for a node that failed with a retryable error, help for one that failed
// for good, and a bottom button that ends the run ("Done" once every node
// of the run has a result, "Finish" while they are still running). The
// card holds no pairing logic: every decision goes to its delegate, the
// search service.
//
//   auto card = JVASBleMeshActivateView::make(service);   // weak delegate
//   card->setOriginalDevices(nodes);  card->show();
//   card->showActivatoredDevice(result);                  // one per node
//
// The nearby search environment makes it the services' mesh card.
//
// Thread rule: main queue.

#include <memory>
#include <string>
#include <vector>

#include "features/pairing/mesh/JVNearbyMeshBleActivatorCell.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/activator/search/JVMeshActivateViewing.h"

class JVASBleMeshActivateView : public UIView,
                                public JVMeshActivateViewing,
                                public JVNearbyMeshBleActivatorCellDelegate,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
    JV_CLASS(JVASBleMeshActivateView, UIView)
public:
    static constexpr double kHideDelay = 0.5;

    static std::shared_ptr<JVASBleMeshActivateView> make(std::weak_ptr<JVASBleMeshActivateViewDelegate> delegate);

    void setOriginalDevices(const JVActivatorDeviceModels& entries) override;
    void showActivatoredDevice(const JVActivatorDeviceModelPtr& entry) override;
    void reloadView(const JVActivatorDeviceModels& entries) override;
    void show() override;

    void buttonRetry_withIndex(const JVActivatorDeviceModelPtr& entry, long row) override;
    void cancleAction() override;
    // The bottom button: ends the run and hides the card 0.5 s later.
    void finishTapped();

    // What the card shows (tests read it).
    std::string countText() const { return m_finishLabel->text(); }
    std::string buttonTitle() const { return m_button->titleForState(UIControlStateNormal).value_or(""); }
    bool isBusy() const { return !m_canCellButtonEnable; }
    // The header's scan animation plays while the run is busy.
    bool isScanAnimating() const { return m_animation && m_animation->isAnimationPlaying(); }
    bool hasScanAnimation() const { return m_animation && m_animation->hasAnimation(); }
    long selectedRow() const { return m_selectedRow; }
    const JVActivatorDeviceModels& devList() const { return m_devList; }
    // The rows' cells in order, those the list shows.
    std::vector<std::shared_ptr<JVNearbyMeshBleActivatorCell>> cells() const;
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    void layoutSubviews() override;

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void build();
    void refreshCount();
    void reloadRows();
    void setBusy(bool busy);

    std::weak_ptr<JVASBleMeshActivateViewDelegate> m_delegate;
    JVActivatorDeviceModels m_originalDevices;
    JVActivatorDeviceModels m_devList;
    long m_selectedRow { -1 };
    bool m_canCellButtonEnable { false };
    std::uint64_t m_hideGeneration { 0 };
    std::shared_ptr<UIView> m_touchLayer;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<LOTAnimationView> m_animation;
    std::shared_ptr<UILabel> m_finishLabel;
    std::shared_ptr<UIView> m_middleLine;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_bottomLine;
    std::shared_ptr<UIButton> m_button;
};
