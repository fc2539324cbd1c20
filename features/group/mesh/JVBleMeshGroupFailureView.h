#pragma once
// JVBleMeshGroupFailureView: the summary a mesh group save ends with when
// some nodes failed: a card over a dimmed page with the title, one row
// per failed node (JVBleGroupFailuewTableViewCell: its icon, name and why
// it failed) and "Confirm", to which the page attaches its close action.
//
//   auto summary = std::make_shared<JVBleMeshGroupFailureView>(page->view()->bounds());
//   summary->showWithTitle_actList(title, failures);
//   page->view()->addSubview(summary);
//   summary->closeBtn()->addTarget(...);
//
// Thread-safety: main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UIImageView;
class UILabel;

struct JVBleMeshGroupFailure {
    std::string devId;
    std::string name;
    std::string iconUrl;
    int code { 0 };
    bool operator==(const JVBleMeshGroupFailure&) const = default;
};

class JVBleGroupFailuewTableViewCell : public UITableViewCell {
    JV_CLASS(JVBleGroupFailuewTableViewCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVBleGroupFailuewTableViewCell";
    static constexpr double kHeight = 64;

    JVBleGroupFailuewTableViewCell();
    // The name, and the failure's text under it.
    void setFailure(const JVBleMeshGroupFailure& failure, const std::string& reason);
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitle; }
    std::shared_ptr<UIView> lineView() const { return m_line; }

private:
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_title, m_subTitle;
    std::shared_ptr<UIView> m_line;
};

class JVBleMeshGroupFailureView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVBleMeshGroupFailureView, UIView)
public:
    JVBleMeshGroupFailureView() : JVBleMeshGroupFailureView(CGRect {}) { }
    explicit JVBleMeshGroupFailureView(const CGRect& frame);

    void showWithTitle_actList(const std::string& title, std::vector<JVBleMeshGroupFailure> failures);
    // The text a failure code is shown with: the node's group table is full
    // (3), or the state is abnormal.
    static std::string reasonFor(int code);

    bool isShowing() const { return superview() != nullptr; }
    const std::vector<JVBleMeshGroupFailure>& failures() const { return m_failures; }
    std::shared_ptr<UIButton> closeBtn() const { return m_closeBtn; }
    std::shared_ptr<UITableView> tableView() const { return m_table; }
    void layoutSubviews() override;

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_failures.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return JVBleGroupFailuewTableViewCell::kHeight;
    }

private:
    std::vector<JVBleMeshGroupFailure> m_failures;
    std::shared_ptr<UIView> m_backdrop, m_card;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_closeBtn;
};
