#include "features/group/mesh/JVMeshGroupPageParts.h"

#include "features/group/mesh/JVBleMeshAddGroupDeviceCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/core/JVUIKitFunctions.h"

std::shared_ptr<UILabel> jv_layOutMeshGroupPage(UIViewController& page, const std::shared_ptr<UITableView>& table, double bottomInset)
{
    auto view = page.view();
    auto theme = JVTheme::theme();
    if (theme && theme->app_bg_color())
        view->setBackgroundColor(theme->app_bg_color());
    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();
    table->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top - bottomInset));
    table->setBackgroundColor(UIColor::clearColor());
    table->registerClass<JVBleMeshAddGroupDeviceCell>(JVBleMeshAddGroupDeviceCell::kIdentifier);
    view->addSubview(table);

    auto tips = std::make_shared<UILabel>();
    tips->setText(jv_localized("group_control_tip"));
    tips->setFont(UIFont::systemFontOfSize(13));
    tips->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    tips->setTextAlignment(NSTextAlignment::Center);
    tips->setFrame(CGRect::make(0, top, width, 30));
    tips->setBackgroundColor(UIColor::colorWithHex(0xD0E1FD)->colorWithAlphaComponent(0.9));
    view->addSubview(tips);
    auto header = std::make_shared<UIView>();
    header->setFrame(CGRect::make(0, 0, width, 30));
    header->setBackgroundColor(UIColor::clearColor());
    table->setTableHeaderView(header);

    setJv_naviBarCenterItem(page, JVNavigationBarItem::centerItem(jv_localized("group_title_select_device")));
    return tips;
}

void jv_setMeshConfirmEnabled(UIViewController& page, const JVNavigationBarItemPtr& confirm, bool enabled)
{
    unsigned status = enabled ? 0 : 2;
    if (!confirm || confirm->status() == status)
        return;
    confirm->setStatus(status);
    // The bar builds its button from the item: set again, it takes the new state.
    setJv_naviBarRightItem(page, confirm);
}
