#pragma once
// JVAActivatorScanResultView: the wired-gateway flow's list of the
// gateways found on the local network (step 5), on a card under "Choose
// the device to add". Each row shows the gateway's picture (the cloud's,
// else the gateway picture), its name and an activate button; a tap hands
// the row's gateway and a completion to the listener, and the button stays
// disabled until the listener calls that completion, so a gateway cannot
// be started twice.
//
//   auto list = JVAActivatorScanResultView::make();
//   list->setOnActivate([](const JVScanResultModel& gw, std::function<void()> done) { ...; done(); });
//   list->dataArr().push_back(gateway); list->refresh();
//
// Thread rule: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "features/pairing/flow/JVScanResultCell.h"
#include "platform/uikit/lists/UITableView.h"


// The rows are a table's, so however many gateways answer, every one can
// be scrolled to and started.
class JVAActivatorScanResultView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVAActivatorScanResultView, UIView)
public:
    static constexpr double kRowHeight = JVScanResultCell::kRowHeight;
    using Activate = std::function<void(const JVScanResultModel&, std::function<void()> done)>;

    static std::shared_ptr<JVAActivatorScanResultView> make();
    std::vector<JVScanResultModel>& dataArr() { return m_data; }
    const std::vector<JVScanResultModel>& dataArr() const { return m_data; }
    void setOnActivate(Activate activate) { m_onActivate = std::move(activate); }
    // Shows dataArr again.
    void refresh();
    // What row `index` shows as its title.
    static std::string rowTitle(const JVScanResultModel& model);
    void layoutSubviews() override;
    std::shared_ptr<UIView> contentView() const { return m_card; }
    std::shared_ptr<UITableView> tableView() const { return m_table; }

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void build();
    void activeAction(std::size_t index);
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UITableView> m_table;
    std::vector<JVScanResultModel> m_data;
    // Rows whose gateway is being started: their button stays off, even
    // when the row is scrolled away and comes back in another cell.
    std::vector<bool> m_starting;
    Activate m_onActivate;
};
