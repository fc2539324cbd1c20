/*
 * Lists the results it was given in a self-sizing table under a navigation bar. setDataSource()
 * merely stores the list, and viewDidLoad() builds the bar and the table and loads the rows once,
 * so the data has to be set before the view loads. The table then asks for the row count and the
 * cells, both answered from m_dataSource, and the bar's left item ends in doneAction().
 */
#include "features/scene/log/JVSceneLogErrorDetailViewController.h"

#include "features/scene/log/JVSceneLogErrorDetailCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneLogErrorDetailViewController);
JV_INSTANCE_VARIABLES(JVSceneLogErrorDetailViewController, m_tableView)

void JVSceneLogErrorDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarSeparatorAlpha(*this, 0);
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    auto title = JVNavigationBarItem::centerItem(jv_localized("jv_scene_error_detail"));
    title->setNormalTintColor(JV_HexColor(0x22242C));
    setJv_topBarCenterItem(*this, title);
    // The only page of its presented stack: "done" in place of the back item closes it.
    auto done = JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("done"))
            .titleFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold))
            .normalTintColor(JV_HexColor(0x495054));
    });
    done->setAccessibilityIdentifier("scene_error_detail_done");
    // sharedFromThis() needs a controller already owned by a shared_ptr, so it cannot live on the
    // stack.
    done->setTargetAction(sharedFromThis<JVSceneLogErrorDetailViewController>(), &JVSceneLogErrorDetailViewController::doneAction);
    setJv_topBarBackItem(*this, done);

    // The table starts below the bar and takes the rest of the screen: 812 high with a bar of 88
    // leaves 724.
    double width = JV_ScreenWidth(), top = JV_NaviBarHeight();
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, top, width, JV_ScreenHeight() - top), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // Row heights come from the cells, whose messages wrap to different lengths; the 80 below
    // stands in until a row is measured.
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setEstimatedRowHeight(80);
    m_tableView->registerClass<JVSceneLogErrorDetailCell>(JVSceneLogErrorDetailCell::kReuseIdentifier);
    // No empty rows drawn under the members.
    m_tableView->setTableFooterView(std::make_shared<UIView>());
    // Set before reloadData(), which asks the data source for its rows.
    m_tableView->setDataSource(sharedFromThis<JVSceneLogErrorDetailViewController>());
    m_tableView->setDelegate(sharedFromThis<JVSceneLogErrorDetailViewController>());
    view()->addSubview(m_tableView);
    m_tableView->reloadData();
}

long JVSceneLogErrorDetailViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_dataSource.size());
}

std::shared_ptr<UITableViewCell> JVSceneLogErrorDetailViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSceneLogErrorDetailCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVSceneLogErrorDetailCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVSceneLogErrorDetailCell>();
    const auto row = std::size_t(indexPath.row());
    // Guards the index below; a row past the end gets a cell that has not been rendered.
    if (row >= m_dataSource.size())
        return cell;
    // Has to happen before the cell is returned, as its height is measured from the texts in its
    // labels.
    cell->render(m_dataSource[row]);
    // Written anew for each row, since a reused cell still carries the number of its earlier one.
    cell->bgView()->setAccessibilityIdentifier("scene_error_detail_" + std::to_string(row));
    cell->iconImageView()->setAccessibilityIdentifier("scene_error_detail_icon_" + std::to_string(row));
    return cell;
}

// The page sits in a presented navigation controller, so the dismissal takes that controller away
// with it.
void JVSceneLogErrorDetailViewController::doneAction(JVNavigationBarItem&)
{
    dismissViewControllerAnimated(true);
}
