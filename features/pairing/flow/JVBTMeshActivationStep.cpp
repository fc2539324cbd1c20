/*
 * Keeps the list of activated mesh nodes and takes the user from the first result to leaving the
 * page. The view's row list is the one record of success: its length drives the title, the button,
 * the missing count and the way the step ends. Search results come in through nodeResult, while
 * taps come back through handlers that hold the step weakly. Every way out goes through finish,
 * which ends the run before it navigates.
 */
#include "features/pairing/flow/JVBTMeshActivationStep.h"

#include <algorithm>
#include <cstdio>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so the name limit does not
// punish non-Latin names. "é" is the two bytes C3 A9 and counts as 1; an emoji joined from several
// code points counts as several.
std::size_t characterCount(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void JVActivatorOpenMeshHelp()
{
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
        domains->gotoWebViewWithBizCode("faq", std::string("mesh4"), "", Value(), std::nullopt, nullptr,
            [](const NSError& error) { JXProgressUtils::showError(error); });
}

std::shared_ptr<JVBTMeshActivationStep> JVBTMeshActivationStep::make(std::weak_ptr<JVActivatorVC> page,
    std::size_t expected, std::uint64_t kind, std::function<void()> endRun)
{
    auto step = std::make_shared<JVBTMeshActivationStep>();
    step->m_kind = kind;
    step->m_page = std::move(page);
    step->m_expected = expected;
    step->m_endRun = std::move(endRun);
    step->m_view = JVAActivatorMeshBleActiveView::make();
    // The step owns the view and the view keeps these handlers, so a strong capture would be a
    // cycle that frees neither.
    std::weak_ptr<JVBTMeshActivationStep> weak = step;
    step->m_view->setOnDone([weak] {
        if (auto self = weak.lock())
            self->doneTapped();
    });
    step->m_view->setOnRename([weak](std::size_t row) {
        if (auto self = weak.lock())
            self->askName(row);
    });
    return step;
}

void JVBTMeshActivationStep::nodeResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error)
{
    // A failure, or an entry without a device record, adds no row and leaves the view's timer
    // alone; the node simply stays among the missing.
    if (error || !entry || !entry->deviceModel) {
        reloadData();
        return;
    }
    const auto& device = *entry->deviceModel;
    auto& rows = m_view->devList();
    // The same device can be reported again. A second row would raise the count and could make the
    // run look complete with a node still missing.
    bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.devId == device.devId(); });
    if (!listed) {
        std::string name = !device.name().empty() ? device.name() : entry->name;
        rows.push_back({ name, std::nullopt, device.nodeId(), device.devId(), false });
    }
    m_view->timerStop();
    reloadData();
}

void JVBTMeshActivationStep::reloadData()
{
    // With 2 nodes expected, one row gives "1/2" and the stop title, two rows give "2/2" and the
    // done title. With no rows the button is hidden.
    std::size_t n = activated();
    if (n > 0) {
        char count[48];
        std::snprintf(count, sizeof count, "%zu/%zu", n, m_expected);
        m_view->setTitle_btnText_btnHidden(jv_pairingFormat(jv_localized("bluemesh_deal_with"), count),
            jv_localized(n == m_expected ? "done" : "bluemesh_stop_config"), false);
    } else {
        m_view->setTitle_btnText_btnHidden(jv_localized("jv_mesh_ble_add_device"), jv_localized("done"), true);
    }
    m_view->loadData();
}

void JVBTMeshActivationStep::doneTapped()
{
    // The button is made usable again first, because the user may stay on this step after the
    // alert.
    m_view->endActivityIndicating();
    std::size_t n = activated();
    // Returning here also keeps the unsigned subtraction below from wrapping. With 5 expected and
    // 3 activated the alert names 2.
    if (n >= m_expected)
        return finish();
    std::weak_ptr<JVBTMeshActivationStep> weak = weak_from_this();
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(
        jv_pairingFormat(jv_localized("bluemesh_config_fail_tip"), std::to_string(m_expected - n)), "",
        jv_localized("cancel_tip"), { jv_localized("jv_ez_help") }, [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            // Help leaves the step and its run as they are, so Done can be tapped again. Any other
            // choice ends the step with the nodes added so far.
            if (index == 1)
                return JVActivatorOpenMeshHelp();
            self->finish();
        });
}

void JVBTMeshActivationStep::finish()
{
    // Done can be tapped again during the delay before leaving; the flag keeps the run from being
    // ended, and the pages from being popped, twice.
    if (m_finished)
        return;
    m_finished = true;
    if (m_endRun)
        m_endRun();
    auto page = m_page.lock();
    auto nav = page ? page->navigationController() : nullptr;
    // The count is read now and not taken from the alert, since the run went on while the alert
    // was up and may have added nodes.
    if (activated() == 0) {
        if (nav)
            nav->popViewControllerAnimated(true);
        return;
    }
    // The user's own mesh is looked for again: its new nodes answer there.
    if (auto mesh = JVCurrentMesh::meshModel())
        JVBLEMeshManager::sharedInstance()->startScanWithName(mesh->code(), mesh->password(), false, 0, 0);
    m_view->showProgress(true);
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // The new nodes reach the home before the home shows again.
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([](const auto&) {}, [](const NSError&) {});
    // The delayed block holds the step strongly, so the view is still there to have its progress
    // cleared, but the navigation controller only weakly: if that is gone by then, the pop is
    // skipped.
    std::weak_ptr<UINavigationController> weakNav = nav;
    auto self = shared_from_this();
    DispatchQueue::main()->after(kLeaveDelay, [self, weakNav] {
        self->m_view->showProgress(false);
        if (auto nav = weakNav.lock())
            nav->popToRootViewControllerAnimated(true);
    });
}

void JVBTMeshActivationStep::askName(std::size_t row)
{
    if (row >= activated())
        return;
    std::string current = m_view->devList()[row].name;
    // A shared box carries the text field from the set-up callback, which fills it, to the save
    // handler, which reads it later. The pointer inside is weak, so the handler does not keep the
    // field alive.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename_device"), "", 1,
        [field, current](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current);
        },
        {}, "", nullptr);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("name_cancel");
    std::weak_ptr<JVBTMeshActivationStep> weak = weak_from_this();
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [weak, field, row] {
            auto self = weak.lock();
            auto textField = field->lock();
            if (!self || !textField)
                return;
            textField->setAccessibilityIdentifier("name_info");
            self->renameRow(row, textField->text());
        });
    save->setAccessibilityIdentifier("name_confirm");
    alert->addAlertActions({ cancel, save });
    alert->show();
}

void JVBTMeshActivationStep::renameRow(std::size_t row, const std::string& name)
{
    // This is public and can be called without the rename alert, so the row is checked here as
    // well.
    if (row >= activated())
        return;
    if (name.empty())
        return JXProgressUtils::showError(jv_localized("device_name_is_null"));
    // A name of exactly 25 characters passes, 26 is refused; nothing has been sent at this point.
    if (characterCount(name) > kNameLimit)
        return JXProgressUtils::showError(jv_localized("jv_modify_device_name_length_limit"));
    std::string devId = m_view->devList()[row].devId;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // The row kind picks which of the home's meshes the request goes to: the SIG mesh for that
    // kind, the other one for any other kind.
    auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId,
        m_kind == JVActivatorKindSigMesh);
    std::string meshId = mesh ? mesh->meshId() : "";
    m_view->showProgress(true);
    std::weak_ptr<JVBTMeshActivationStep> weak = weak_from_this();
    JarvoSmartBleMesh::bleMeshWithMeshId(meshId, homeId)
        ->renameMeshSubDevice(devId, name,
            [weak, row, name] {
                auto self = weak.lock();
                if (!self)
                    return;
                self->m_view->showProgress(false);
                // The list takes the new name only once the rename has succeeded, so a failure
                // leaves the old one showing. The row is checked again because the reply comes
                // later, and only that row is redrawn.
                if (row < self->activated()) {
                    self->m_view->devList()[row].name = name;
                    self->m_view->loadDataAtIndexPaths({ NSIndexPath::indexPathForRow_inSection(long(row), 0) });
                }
            },
            [weak](const NSError& error) {
                // The error is shown even when the step is already gone; only the progress display
                // needs it alive.
                if (auto self = weak.lock())
                    self->m_view->showProgress(false);
                JXProgressUtils::showError(error);
            });
}
