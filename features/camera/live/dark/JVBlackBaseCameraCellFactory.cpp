/*
 * Registration and dequeuing share one identifier per cell kind, and a cell taken from the table
 * is dressed in the dark look before the caller gets it. Styling at every dequeue, not once at
 * creation, restores that look on a reused row whose page had changed it.
 */
#include "features/camera/live/dark/JVBlackBaseCameraCellFactory.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

void JVBlackBaseCameraCellFactory::registerBlackSettingCell(UITableView& tableView)
{
    tableView.registerClass<JVCameraSettingCell>(JVCameraSettingCell::kClassName);
}

void JVBlackBaseCameraCellFactory::registerBlackSelectCell(UITableView& tableView)
{
    tableView.registerClass<JVCameraSettingSelectCell>(JVCameraSettingSelectCell::kClassName);
}

std::shared_ptr<JVCameraSettingCell> JVBlackBaseCameraCellFactory::createBlackSettingCell(UITableView& tableView)
{
    // The cast gives null when the table returns no cell or one of another class; that null goes
    // to the caller as it is.
    auto cell = std::dynamic_pointer_cast<JVCameraSettingCell>(
        tableView.dequeueReusableCellWithIdentifier(JVCameraSettingCell::kClassName));
    if (cell)
        styleBlackSettingCell(*cell);
    return cell;
}

std::shared_ptr<JVCameraSettingSelectCell> JVBlackBaseCameraCellFactory::createBlackSelectCell(UITableView& tableView)
{
    auto cell = std::dynamic_pointer_cast<JVCameraSettingSelectCell>(
        tableView.dequeueReusableCellWithIdentifier(JVCameraSettingSelectCell::kClassName));
    if (cell)
        styleBlackSelectCell(*cell);
    return cell;
}

void JVBlackBaseCameraCellFactory::styleBlackSettingCell(JVCameraSettingCell& cell)
{
    cell.setTitleColor(UIColor::whiteColor());
    cell.setSubTitleColor(UIColor::colorWithWhite(1, 0.5));
    cell.setBackgroundColor(UIColor::colorWithWhite(1, 0.03));
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell.setTitleFont(UIFont::systemFontOfSize(16));
    cell.setSubTitleFont(UIFont::systemFontOfSize(16));
    if (auto toggle = cell.switchButton()) {
        toggle->setOnTintColor(JV_HexColor(0x5169EE));
        toggle->setTintColor(JV_HexColor(0x6E7078));
        toggle->setBackgroundColor(JV_HexColor(0x5E6068));
        toggle->setClipsToBounds(true);
        // Half the switch's fitting height turns the grey background into a capsule: a switch 31
        // points high gets 15.5. The fitting size is asked for because the frame may not be laid
        // out yet.
        toggle->layer()->setCornerRadius(toggle->sizeThatFits({}).height / 2);
    }
}

void JVBlackBaseCameraCellFactory::styleBlackSelectCell(JVCameraSettingSelectCell& cell)
{
    cell.setBackgroundColor(UIColor::colorWithWhite(1, 0.03));
    cell.setTitleColor(UIColor::whiteColor());
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell.setTitleFont(UIFont::systemFontOfSize(16));
}
