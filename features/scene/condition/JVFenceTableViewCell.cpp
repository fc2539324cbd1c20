/*
 * Shows a table row titled from its item's model and, when tapped, opens the new-geofence screen
 * on the navigation controller currently on top. Two location checks sit beside the row, separate
 * from the tap handling.
 */
#include "features/scene/condition/JVFenceTableViewCell.h"

#include "features/scene/action/JVSmartSceneUtil.h"

#include "features/scene/condition/JVSceneConditionRoutes.h"
#include "features/scene/condition/JVSelConditionTableViewCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVFenceTableViewCell);

// Made on first use and then kept, so the cell has one selection background, built by the same
// maker as JVSelConditionTableViewCell's.
const std::shared_ptr<UIView>& JVFenceTableViewCell::selectBackView()
{
    if (!m_selectBackView)
        m_selectBackView = JVSelConditionTableViewCell::makeSelectBackView();
    return m_selectBackView;
}

void JVFenceTableViewCell::initView()
{
    JVSceneLeftRightLabelTableViewCell::initView();
    setSelectionStyle(UITableViewCellSelectionStyle::Default);
    setSelectedBackgroundView(selectBackView());
    // The selected background lies behind the content view, so an opaque content view would hide
    // it.
    contentView()->setBackgroundColor(UIColor::clearColor());
}

void JVFenceTableViewCell::cellWillAppear()
{
    // Both labels are set on each appearance, so a reused cell doesn't keep text from its previous
    // row. Without an item the title is empty.
    auto row = item();
    titleLabel()->setText(row ? row->rawModelAs<Value>()["title"].stringValue() : std::string());
    subTitleLabel()->setText("");
    setNeedsLayout();
}

void JVFenceTableViewCell::didSelectRow()
{
    // The controller is looked up at the moment of the tap; if there is none, or it has no
    // navigation controller, the tap does nothing.
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        JVSceneConditionRoutes::openNewGeofence(*nav);
}

// Concerns the device-wide location switch, not this app's permission. When the switch is off, an
// alert explains the steps before false is returned, so a caller needn't show its own.
bool JVFenceTableViewCell::locationServicesAvailable()
{
    if (CLLocationManager::locationServicesEnabled())
        return true;
    // The app's own settings cannot turn the services back on: say so.
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("jv_location_tips"), jv_localized("jv_location_details_step"), nullptr, JVAlertViewStyle::Alert, {},
        jv_localized("cancel_tip"), nullptr);
    return false;
}

bool JVFenceTableViewCell::checkLocationAuthorization() { return JVSmartSceneUtil::checkLocationAuthorization(); }
