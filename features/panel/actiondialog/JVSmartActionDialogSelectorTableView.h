#pragma once
// The selector page: one row per option with a ring at its right end, the
// chosen row's ring filled. A tap moves the mark and reports the row's
// index (into the model's options, counted from 0) at once; tapping the
// marked row reports it again. The page never closes the sheet.
//
//   auto table = JVSmartActionDialogSelectorTableView::selectorTableViewWithActions(model->dialogOptions());
//   table->setSelectItemBlock([](std::int64_t index) { ... });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/dialog/JVActionDialogProtocols.h"

class JVSmartActionDialogSingleTableViewCell : public UITableViewCell {
    JV_CLASS(JVSmartActionDialogSingleTableViewCell, UITableViewCell)
public:
    JVSmartActionDialogSingleTableViewCell();

    void setTitle(const std::string& title);
    bool selectCell() const { return m_selectCell; }
    // A filled check when marked, an empty grey ring when not.
    void setSelectCell(bool selected);
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> selectImageView() const { return m_selectImageView; }
    void layoutSubviews() override;

private:
    bool m_selectCell { false };
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_selectImageView;
};

class JVSmartActionDialogSelectorTableView;

// The table's data source and delegate; it reads rows from the table it serves.
class JVSmartActionDialogTableViewAgency : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::weak_ptr<JVSmartActionDialogSelectorTableView> tableView;

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};

class JVSmartActionDialogSelectorTableView : public UITableView, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogSelectorTableView, UITableView)
public:
    static std::shared_ptr<JVSmartActionDialogSelectorTableView> selectorTableViewWithActions(std::vector<std::string> actions);

    const std::vector<std::string>& actions() const { return m_actions; }
    void setActions(std::vector<std::string> actions);
    std::int64_t selectIndex() const { return m_selectIndex; }
    // Stores the index; a row in range is scrolled to the middle 0.25 s later.
    void setSelectIndex(std::int64_t index);
    const std::function<void(std::int64_t)>& selectItemBlock() const { return m_selectItemBlock; }
    void setSelectItemBlock(std::function<void(std::int64_t)> b) { m_selectItemBlock = std::move(b); }
    std::shared_ptr<JVSmartActionDialogSelectorModelProtocol> model() const { return m_model; }
    void setModel(std::shared_ptr<JVSmartActionDialogSelectorModelProtocol> m) { m_model = std::move(m); }
    // The options and mark from the model again.
    void refreshView();

    void didSelectRow(long row);

private:
    std::vector<std::string> m_actions;
    std::int64_t m_selectIndex { 0 };
    std::function<void(std::int64_t)> m_selectItemBlock;
    std::shared_ptr<JVSmartActionDialogSelectorModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogTableViewAgency> m_agency;
};
