/*
 * Shows a list of options as rows with one marked, and reports the index of a tapped row.
 * viewDidLoad builds one row for each option in a single section, so a row's position is its
 * option's index, and the tap handling depends on that order. A tap moves the mark, redraws the
 * table and then calls the completion block. The talk-mode page reuses this flow and changes the
 * cell type and adds a header text above the rows.
 */
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartSelectorViewController);
JV_REGISTER_CLASS(JarvoSmartTalkModeSelectorViewController);

void JarvoSmartSelectorViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    std::vector<RowPtr> rows;
    auto self = weakFromThis<JarvoSmartSelectorViewController>().lock();
    // The rows are built once, here, so the options and the row mapping must be set before the
    // view loads. The selected index is read later, each time a cell is configured.
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        auto row = JarvoSmartCameraSettingRowModel::selectionModelWithLeftText(m_options[i]);
        if (m_rowModelMapBlock)
            m_rowModelMapBlock(*row, i);
        // The action is set after the mapping block has run, so an action the block may have put
        // on the row is replaced by this one.
        row->setAction(JarvoSmartCameraSettingRowModel::weakAction(self, &JarvoSmartSelectorViewController::selectionAction));
        rows.push_back(row);
    }
    setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows) });
    tableView()->reloadData();
}

void JarvoSmartSelectorViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    // The row's place is its option's index: two options may read alike,
    // and a row mapping may change what a row reads.
    bool current = false;
    if (row && m_selected && !datas().empty()) {
        const auto& rows = datas().front()->rowModels;
        // The bounds test covers an index set from outside: with three options, index 3 marks no
        // row.
        current = *m_selected < rows.size() && rows[*m_selected] == row;
    }
    // The current option carries the check mark (the settings' picture).
    if (row)
        row->setIsSelected(current);
    // The base draws the cell from the row, so the selected flag has to be set before this call.
    JarvoSmartCameraBaseSettingViewController::configCell(cell, row);
}

void JarvoSmartSelectorViewController::selectionAction(JarvoSmartCameraSettingRowModel& row)
{
    if (datas().empty())
        return;
    const auto& rows = datas().front()->rowModels;
    // Rows are compared by address, so a tap on the second of two equal texts still gives index 1.
    auto at = std::find_if(rows.begin(), rows.end(), [&row](const RowPtr& each) { return each.get() == &row; });
    if (at == rows.end())
        return;
    std::size_t index = std::size_t(at - rows.begin());
    // The mark follows the finger; the opener's write decides what stays.
    m_selected = index;
    // The index is stored before the reload because configCell reads it while the cells are
    // redrawn.
    if (tableView())
        tableView()->reloadData();
    // The block runs last, when the page's own state is settled, since it may close the page.
    if (m_completion)
        m_completion(*this, index);
}

void JarvoSmartTalkModeSelectorViewController::viewDidLoad()
{
    // The base call must come first: it creates the rows whose reuse identifiers are changed
    // below. It has already loaded the table with them, hence the second reload at the end.
    JarvoSmartSelectorViewController::viewDidLoad();
    registerCell<JVCameraSettingSelectCell>(kOptionCell);
    for (const auto& s : datas())
        for (const auto& r : s->rowModels)
            r->setReuseIdentifier(kOptionCell);
    tableView()->setBounces(false);
    tableView()->setTableHeaderView(tableHeaderView());
    tableView()->reloadData();
}

std::shared_ptr<UIView> JarvoSmartTalkModeSelectorViewController::tableHeaderView() const
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    double width = JV_ScreenWidth() - 32;
    auto font = UIFont::systemFontOfSize(14);
    std::string text = jv_localized("ipc_basic_talkmode_txt");
    double oneLine = jv_boundingHeightWithFont("test", font, width);
    // The height follows the text up to three lines. If one line measures 17, the cap is 51: a
    // two-line text takes 34 and a five-line text is cut to 51, in step with the label's line
    // limit.
    double height = std::min(std::min(jv_boundingHeightWithFont(text, font, width), 999.0), 3 * oneLine);
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(config->textColor());
    label->setNumberOfLines(3);
    label->setFrame(CGRect { 16, 10, width, height });
    auto header = std::make_shared<UIView>();
    // The extra 20 is the 10 points above the label and 10 below it.
    header->setFrame(CGRect { 0, 0, JV_ScreenWidth(), height + 20 });
    header->addSubview(label);
    return header;
}

void JarvoSmartTalkModeSelectorViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    auto option = dynamic_cast<JVCameraSettingSelectCell*>(&cell);
    // A cell of another type is left to the base class, which draws it the ordinary way.
    if (!option)
        return JarvoSmartSelectorViewController::configCell(cell, row);
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell.setBackgroundColor(config->contentColor());
    bool current = false;
    for (std::size_t i = 0; i < optionArray().size(); ++i)
        if (row->leftText() == optionArray()[i])
            current = selectedIndex() == i;
    option->setTitleColor(config->textColor());
    option->setTitle_subTitle_isSelect(row->leftText().value_or(""), row->rightText().value_or(""), current);
}
