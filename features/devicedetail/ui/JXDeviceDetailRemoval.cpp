// The settings page's removal flows: dismiss a group, stop receiving a
// share, remove a device, remove it with its data cleared.
#include "features/devicedetail/ui/JXDeviceDetailViewController.h"

#include "features/devicedetail/model/JVDeviceDetailMeshGroupLeave.h"
#include "features/panel/screens/JVBasePanelViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Builds one alert button in the page's style. The title is localized from the key, while the
// accessibility identifier is passed through as given, so it stays the same in every language.
std::shared_ptr<JVAlertAction> action(const char* key, const char* identifier, std::function<void()> run)
{
    auto a = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized(key), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), std::move(run));
    a->setAccessibilityIdentifier(identifier);
    return a;
}

// An empty id becomes a null value, so whoever reads the exit info sees "no id" rather than an id
// of zero length.
Value idOrNull(const std::string& id)
{
    return id.empty() ? Value::null() : Value(id);
}

} // namespace

// Asks footerTitleKey again at the moment of the tap, so the flow follows the model as it is now,
// not as it was when the button was drawn. An empty key matches no branch and the tap does
// nothing.
void JXDeviceDetailViewController::footerTapped()
{
    const std::string key = footerTitleKey();
    if (key == "group_dismiss")
        dismissGroup();
    else if (key == "jv_share_delete")
        removeSharedDevice();
    else if (key == "cancel_connect")
        unbindAction();
}

// The road all the removal flows take once the user has confirmed. It runs the call with a
// callback that takes null for success or a pointer to the error, and posts exitInfo only on
// success. The callback reads the error before it returns and does not keep the pointer, so
// callers may pass the address of a local.
void JXDeviceDetailViewController::runRemoval(const Value& exitInfo, const std::function<void(Finish)>& call)
{
    // A second removal started before the first has answered is dropped here, and its call is
    // never run.
    if (m_removing)
        return;
    m_removing = true;
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    // The flag is shared because the callback is copied into both the success and the failure
    // handler; a bool held by value would be a separate one in each copy.
    auto answered = std::make_shared<bool>(false);
    call([weak, exitInfo, answered](const NSError* error) {
        // One answer per removal, whatever the road behind it does.
        if (*answered)
            return;
        *answered = true;
        // If the page is gone the removal still stands; there is just no progress to hide and no
        // exit to post.
        auto self = weak.lock();
        if (!self)
            return;
        // Cleared on failure as well as success, so that the user can try again after an error.
        self->m_removing = false;
        // The flows show their progress in two ways, as a HUD over the view or through
        // showProgressView, so both are taken down here.
        JVProgressHUD::hideAllHUDFor(self->view());
        self->hideProgressView();
        if (error) {
            JXProgressUtils::showError(*error);
            return;
        }
        self->handleExitCurrentViewControllerWithUserInfo(exitInfo);
    });
}

// Does not close the page itself: it posts the notification with the page as sender, and leaves
// the exit to those who observe it. The info carries "devId" or "groupId", with "isGroup" and
// "isShare" set to 1 where they apply.
void JXDeviceDetailViewController::handleExitCurrentViewControllerWithUserInfo(const Value& userInfo)
{
    NSNotificationCenter::defaultCenter().post(kNotificationPanelDidRemoveDevice, shared_from_this(), userInfo);
}

namespace {

// Once the cloud has let the device or group go.
void reportNodesNotTold(const NSError& error)
{
    JXProgressUtils::showError(jv_localized("jv_device_detail_mesh_nodes_not_told") + " " + error.localizedDescription());
}

// The cloud's dismissal: a proprietary mesh group's own call, else the
// group's. Beside it a mesh group's nodes are told to leave its address.
// The cloud alone decides the outcome, and the page leaves as soon as it
// has answered: the panel under it hears the group is gone from the cache
// then, and would take a page still waiting for the nodes for a removal
// made elsewhere. Nodes that could not be told are reported once the group
// is gone, whenever their answer comes, rather than left unsaid.
void dismissWithNodes(const std::shared_ptr<JarvoSmartGroup>& group, const std::function<void(const NSError*)>& done)
{
    auto record = group->groupModel();
    // Shared by two answers that may come in either order. The first two flags say who has
    // answered; left and reported make sure that done and the message about the nodes each happen
    // once.
    struct Join {
        bool cloudAnswered { false }, nodesAnswered { false }, left { false }, reported { false };
        std::optional<NSError> cloudError, nodesError;
    };
    auto join = std::make_shared<Join>();
    // Runs after either answer. Say the nodes fail first: the cloud has not answered, so nothing
    // happens yet. When the cloud then succeeds, done(nullptr) is called and the stored node error
    // is reported in the same pass. If the cloud succeeds first, the report waits for the later
    // pass.
    auto finish = [join, done] {
        if (!join->cloudAnswered)
            return;
        if (!join->left) {
            join->left = true;
            // The pointer leads into the shared state, which this closure keeps alive during the
            // call. After a cloud error the nodes' error is not shown, since the group still
            // exists.
            if (join->cloudError)
                return done(&*join->cloudError);
            done(nullptr);
        }
        if (!join->cloudError && join->nodesAnswered && join->nodesError && !join->reported) {
            join->reported = true;
            reportNodesNotTold(*join->nodesError);
        }
    };
    auto cloudDone = [join, finish](const NSError* e) {
        join->cloudAnswered = true;
        if (e)
            join->cloudError = *e;
        finish();
    };
    if (record && JVDeviceDetailMeshGroupLeave::concerns(*record)) {
        // The members are read before the dismissal takes them from the cache.
        JVDeviceDetailMeshGroupLeave::tell(*record, [join, finish](std::optional<NSError> e) {
            join->nodesAnswered = true;
            join->nodesError = std::move(e);
            finish();
        });
    } else {
        // With no nodes to tell, their part counts as answered without an error. finish is not
        // called, because the cloud has not been asked yet.
        join->nodesAnswered = true;
    }
    if (record && record->type() == 1) {
        auto meshCloud = std::make_shared<JVMeshGroupCloud>();
        // Both handlers hold meshCloud, which no one else here owns, so that it lives until the
        // request has answered.
        meshCloud->dismiss(record->groupIdValue(), [meshCloud, cloudDone] { cloudDone(nullptr); },
            [meshCloud, cloudDone](const NSError& e) { cloudDone(&e); });
        return;
    }
    group->dismissGroup([cloudDone] { cloudDone(nullptr); }, [cloudDone](const NSError& e) { cloudDone(&e); });
}

} // namespace

// Asks for confirmation, then reads the group id when the button is pressed and looks the group up
// again by that id. The alert holds the page weakly, so an open alert does not keep a closed page
// alive.
void JXDeviceDetailViewController::dismissGroup()
{
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("group_dismiss_dialog_title"), "", JVAlertViewStyle::Alert);
    auto cancel = action("cancel", "remove_group_cancel", [] {});
    cancel->setIsCancel(true);
    alert->addAlertAction(cancel);
    alert->addAlertAction(action("Confirm", "remove_group_confirm", [weak] {
        auto self = weak.lock();
        if (!self || !self->m_group)
            return;
        const std::string groupId = self->m_group->groupId();
        JXProgressUtils::showMessag(jv_localized("loading"), self->view());
        self->runRemoval(Value::dict({ { "isGroup", 1 }, { "groupId", idOrNull(groupId) } }), [groupId](Finish done) {
            auto group = JarvoSmartGroup::groupWithGroupId(groupId);
            if (!group) {
                NSError missing = NSError::errorWithDomain("JVDeviceDetail", 1501, "group id invalid");
                // A group that can't be found ends through done like any other failure, so the
                // progress is hidden and the page is free for another try.
                done(&missing);
                return;
            }
            dismissWithNodes(group, done);
        });
    }));
    alert->show();
}

// Stops receiving a shared group or device. The same flow serves both: m_group decides the
// question, the request and the exit info, and a page with a group is treated as a group even if
// it has a device too.
void JXDeviceDetailViewController::removeSharedDevice()
{
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized(m_group ? "jv_panel_group_confirm_remove" : "device_confirm_removeshare"), "", nullptr,
        JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            // Only the button at index 1 goes on; any other answer leaves the share as it was.
            if (!self || index != 1)
                return;
            self->openRoute("markPanelContextActiveDelete");
            self->showProgressView();
            auto share = self->m_model->shareService();
            if (self->m_group) {
                const std::string groupId = self->m_group->groupId();
                self->runRemoval(Value::dict({ { "isShare", 1 }, { "isGroup", 1 }, { "groupId", idOrNull(groupId) } }),
                    [share, groupId](Finish done) {
                        share->removeShareGroupWithGroupId(groupId, [done](const Value&) { done(nullptr); },
                            [done](const NSError& e) { done(&e); });
                    });
            } else {
                const std::string devId = self->m_device ? self->m_device->devId() : "";
                self->runRemoval(Value::dict({ { "isShare", 1 }, { "devId", idOrNull(devId) } }), [share, devId](Finish done) {
                    share->removeReceiveDeviceShareWithDevId(devId, [done] { done(nullptr); },
                        [done](const NSError& e) { done(&e); });
                });
            }
        });
}

// Tells whether removal with data clearing is offered. It is refused for groups, for mesh devices
// and device type 12, and for a user whose role in the current home is 0 or less, or who has no
// current home.
bool JXDeviceDetailViewController::needShowReset() const
{
    if (m_group || !m_model)
        return false;
    if (isMeshDevice() || (m_device && m_device->deviceType() == 12))
        return false;
    auto home = m_model->currentHome();
    if (!home || home->role() <= 0)
        return false;
    auto device = m_model->device();
    auto group = m_model->group();
    const bool shared = (device && device->isShare()) || (group && group->isShare());
    // Only a shared device outside the current home is refused here: false || !true is false. An
    // own device outside it gives false || !false, which is true.
    return m_model->inCurrentHome() || !shared;
}

// Neither entry removes anything yet, as each opens its own confirmation. The entry that also
// clears data is added only if needShowReset holds when the sheet is built.
void JXDeviceDetailViewController::unbindAction()
{
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto cancel = action("cancel", "cancel", [] {});
    cancel->setIsCancel(true);
    sheet->addAlertAction(cancel);
    sheet->addAlertAction(action("jv_remove_binding", "remove", [weak] {
        if (auto self = weak.lock())
            self->removeDevice();
    }));
    if (needShowReset())
        sheet->addAlertAction(action("jv_remove_binding_and_clean_data", "select_from_camera", [weak] {
            if (auto self = weak.lock())
                self->resetFactory();
        }));
    sheet->show();
}

// Confirms, then removes the device found by the model's id. An unknown id ends as a local error
// through done, without a request.
void JXDeviceDetailViewController::removeDevice()
{
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("jv_panel_confirm_unbind_device"), jv_localized("device_confirm_remove"), nullptr,
        JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self || index != 1)
                return;
            self->openRoute("markPanelContextActiveDelete");
            self->showProgressView();
            const std::string devId = self->m_model->devId();
            self->runRemoval(Value::dict({ { "devId", idOrNull(devId) } }), [devId](Finish done) {
                auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
                if (!device) {
                    NSError missing = NSError::errorWithDomain("JVDeviceDetail", 1501, "device id invalid");
                    done(&missing);
                    return;
                }
                // A proprietary mesh node is kicked out beside the cloud's
                // removal, which alone decides; a kick-out that could not
                // be sent is reported once the device is gone.
                if (auto meshNode = std::dynamic_pointer_cast<JarvoSmartBLEMeshDevice>(device->batchedDevice())) {
                    // The cast gives null for a device with no batched device or one of another
                    // kind, and those take the general removal below.
                    meshNode->removeTellingNode(
                        [done](const std::optional<NSError>& kickError) {
                            // done comes first, so the progress is down and the exit posted before
                            // the message about the node is shown. The removal counts as a success
                            // even when the kick-out failed.
                            done(nullptr);
                            if (kickError)
                                reportNodesNotTold(*kickError);
                        },
                        [done](const NSError& e) { done(&e); });
                    // Without this return the general removal would be sent as well.
                    return;
                }
                // The device object picks the road (cloud, gateway, radio).
                device->remove([done] { done(nullptr); }, [done](const NSError& e) { done(&e); });
            });
        });
}

// Works like removeDevice, but asks the device for a factory reset and shows a text of its own
// while it runs. The exit info is the same, so observers can't tell the two apart by it.
void JXDeviceDetailViewController::resetFactory()
{
    std::weak_ptr<JXDeviceDetailViewController> weak = weakFromThis<JXDeviceDetailViewController>();
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("jv_panel_confirm_unbind_and_remove_data"), jv_localized("jv_control_panel_factory_reset_info"),
        nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self || index != 1)
                return;
            JVProgressHUD::showSimpleMessage(jv_localized("jv_control_panel_factory_reseting"), self->view());
            const std::string devId = self->m_model->devId();
            self->runRemoval(Value::dict({ { "devId", idOrNull(devId) } }), [devId](Finish done) {
                auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
                if (!device) {
                    NSError missing = NSError::errorWithDomain("JVDeviceDetail", 1501, "device id invalid");
                    done(&missing);
                    return;
                }
                device->resetFactory([done] { done(nullptr); }, [done](const NSError& e) { done(&e); });
            });
        });
}
