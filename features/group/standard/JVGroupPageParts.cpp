/*
 * Holds no state between calls: the query and device lookups return at once, while the dialogs
 * return before the user has chosen and go on in the block given to the alert. What a function
 * acts on is handed in, except in the announcement of a new group, which finds its navigation
 * stack through the topmost view controller and so has to run after the page is dismissed.
 */
#include "features/group/standard/JVGroupPageParts.h"

#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

// A query that is no dictionary, an absent key and a value jv_string cannot turn into text all
// give "", so a caller cannot tell them apart.
std::string jv_groupQueryText(const Value& query, const char* key)
{
    if (!query.isDictionary() || !query.contains(key))
        return {};
    return jv_string(query[key]).value_or("");
}

std::shared_ptr<JarvoSmartDeviceModel> jv_groupDevice(const std::string& devId)
{
    return devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

void jv_askGroupName(const std::string& proposed, std::function<void(const std::string&)> onName)
{
    // The field exists only once the alert sets it up, after both blocks have been made, so they
    // share this holder. It is weak so that the blocks do not own the field; if the field is gone,
    // Save does nothing.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("group_rename_dialog_title"), "", 1,
        [field, proposed](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(proposed);
            textField->setAccessibilityIdentifier("group_name_field");
        },
        { jv_localized("save") }, jv_localized("cancel"),
        [field, onName = std::move(onName)](const JVAlertView::Ptr&, long index) {
            // Index 0 is Cancel, index 1 the single other title, Save.
            auto textField = field->lock();
            if (index != 1 || !textField)
                return;
            if (textField->text().empty()) {
                JXProgressUtils::showErrorWithAlertVC(jv_localized("group_add_name_empty"));
                return;
            }
            textField->resignFirstResponder();
            onName(textField->text());
        });
    alert->setDisableButtonIfNoText(true);
    alert->show();
}

void jv_showGroupCandidates(UIView& page, UITableView& table, UILabel* tips, JVNavigationBarItem* confirm, bool empty)
{
    if (tips)
        tips->setHidden(empty);
    table.setHidden(empty);
    if (empty)
        jv_showEmptyView(page, false);
    else
        jv_hideEmptyView(page, false);
    // Status 0 goes with candidates, 2 with the empty list. Tips and Confirm may be null; the page
    // and the table are references and must exist.
    if (confirm)
        confirm->setStatus(empty ? 2 : 0);
    table.reloadData();
}

void jv_announceNewGroup(const std::string& groupId)
{
    // The pop is started before the post, so observers run with the stack already on its way to
    // the root. Without a navigation controller the notification is still posted.
    if (auto top = JV_TopViewController(); top && top->navigationController())
        top->navigationController()->popToRootViewControllerAnimated(true);
    NSNotificationCenter::defaultCenter().post(kCreateGroupComplete,
        JVNotificationPayload::make(Value::dict({ { "group", groupId } })));
}

void jv_showMeshNodeUnmanageable()
{
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_mesh_ble_group_unadmin"), "",
        jv_localized("jv_mesh_ble_open_help"), { jv_localized("cancel_tip") }, [](const JVAlertView::Ptr&, long index) {
            // The help title sits in the cancel slot, which makes it index 0; "cancel_tip" is
            // index 1 and only closes the dialog.
            if (index != 0)
                return;
            if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
                domains->gotoWebViewWithBizCode("faq", std::string("mesh2"), "", Value(), std::nullopt, nullptr, nullptr);
        });
}

std::shared_ptr<UIView> jv_meshGroupSectionHeader(long section)
{
    auto header = std::make_shared<UIView>();
    header->setBackgroundColor(UIColor::clearColor());
    auto label = std::make_shared<UILabel>();
    // On a screen 390 wide the label is 360 wide and runs from 25 to 385.
    label->setFrame(CGRect::make(25, 16, JV_ScreenWidth() - 30, 16));
    label->setFont(UIFont::systemFontOfSize(12));
    auto theme = JVTheme::theme();
    label->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    label->setText(jv_localized(section == 0 ? "jv_mesh_ble_have_add" : "jv_mesh_ble_can_add"));
    header->addSubview(label);
    return header;
}
