/*
 * On load the page sets up its bar first and then its table. Both steps, the back item and the two
 * spacer views are virtual, so a page can replace one and keep the rest. The table is framed and
 * coloured before it enters the view, and both cell kinds are registered last.
 */
#include "features/camera/live/dark/JVBlackBaseCameraSettingController.h"

#include "features/camera/live/dark/JVBlackBaseCameraCellFactory.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVBlackBaseCameraSettingController);

void JVBlackBaseCameraSettingController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    setUpBaseNav();
    initTableView();
}

void JVBlackBaseCameraSettingController::setUpBaseNav()
{
    setJv_topBarBackgroundColor(*this, JV_HexAlphaColor(0x060606, 1));
    setJv_topBarSeparatorAlpha(*this, 0);
    // Without a back item the bar is left as it is.
    if (auto back = leftBackItemWhenNormal())
        setJv_topBarBackItem(*this, back);
}

JVNavigationBarItemPtr JVBlackBaseCameraSettingController::leftBackItemWhenNormal()
{
    auto back = jv_naviPresentBackItem(*this);
    if (back)
        back->setNormalTintColor(UIColor::whiteColor());
    return back;
}

void JVBlackBaseCameraSettingController::initTableView()
{
    setTableViewStyle(UITableViewStyle::Plain);
    auto table = tableView();
    double top = JV_NaviBarHeight();
    // With an 88-point bar on an 844-point screen the table is 756 high and ends at the screen's
    // bottom edge.
    table->setFrame({ 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top });
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setBackgroundColor(JV_HexColor(0x0F0F0F));
    view()->setBackgroundColor(JV_HexColor(0x0F0F0F));
    table->setTableHeaderView(makeTableHeaderView());
    table->setTableFooterView(makeTableFooterView());
    view()->addSubview(table);
    // An override of this method has to call it or register both kinds itself, because the
    // factory's create calls depend on that.
    JVBlackBaseCameraCellFactory::registerBlackSettingCell(*table);
    JVBlackBaseCameraCellFactory::registerBlackSelectCell(*table);
}

std::shared_ptr<UIView> JVBlackBaseCameraSettingController::makeTableHeaderView()
{
    // The table takes the header's height from this frame.
    auto header = std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), kHeaderHeight });
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UIView> JVBlackBaseCameraSettingController::makeTableFooterView()
{
    auto footer = std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), kFooterHeight });
    footer->setBackgroundColor(UIColor::clearColor());
    return footer;
}
