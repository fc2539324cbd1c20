#pragma once
// JVDeviceSyncDetailSelectView: the small floating menu a sync card's
// button opens: the main device's free points, and "Unlink" when the card
// has a partner. It opens under the button, or above it near the bottom
// edge; the same button again closes it, a touch anywhere else closes it
// and goes on to what lies below. A choice tells the delegate and closes.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVDeviceSyncDetailSelectView;

class JVDeviceSyncDetailSelectViewDelegate {
public:
    virtual ~JVDeviceSyncDetailSelectViewDelegate() = default;
    virtual void detailSelectView_didSelectedAtModel(JVDeviceSyncDetailSelectView& menu, const JarvoSmartSchemaModel& model) = 0;
};

// One point of the menu, centred, over a hairline that the last row leaves out.
class JVDeviceSyncDetailSelectCell : public UITableViewCell {
    JV_CLASS(JVDeviceSyncDetailSelectCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceSyncDetailSelectCell";

    JVDeviceSyncDetailSelectCell();
    void setEntry(const std::string& name, bool last);
    void layoutSubviews() override;
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UIView>& lineView() const { return m_line; }

private:
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIView> m_line;
};

class JVDeviceSyncDetailSelectView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVDeviceSyncDetailSelectView, UIView)
public:
    static constexpr double kRowHeight = 42.5;
    static constexpr double kWidth = 91;

    JVDeviceSyncDetailSelectView();
    void setDelegate(std::weak_ptr<JVDeviceSyncDetailSelectViewDelegate> d) { m_delegate = std::move(d); }

    // `point` in this view's coordinates: the centre of the button.
    void showSelectDataWithPoint(CGPoint point, long currentRow, bool hasSync, std::vector<JarvoSmartSchemaModel> dataSource);
    void hideWithAnimated(bool animated);

    long currentRow() const { return m_currentRow; }
    CGPoint showPoint() const { return m_showPoint; }
    double contentHeight() const { return m_contentHeight; }
    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }
    const std::vector<JarvoSmartSchemaModel>& dataSource() const { return m_dataSource; }
    bool isOpen() const { return m_contentView->frame().size.height > 0; }
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }

    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_dataSource.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    void connectTable();

    std::weak_ptr<JVDeviceSyncDetailSelectViewDelegate> m_delegate;
    long m_currentRow { -1 };
    CGPoint m_showPoint {};
    double m_contentHeight { 0 };
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UITableView> m_table;
    std::vector<JarvoSmartSchemaModel> m_dataSource;
};
