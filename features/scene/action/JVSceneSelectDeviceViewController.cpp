#include "features/scene/action/JVSceneSelectDeviceViewController.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controllers/UINavigationController.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneActionRows.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVSceneSelectDeviceViewController);
JV_INSTANCE_VARIABLES(JVSceneSelectDeviceViewController, m_strip)

namespace {
constexpr double kStripHeight = 44;
// A device or group chosen for its functions.
constexpr const char* kEventDeviceChosen = "43zQ6Z5ko64Ba47eCFsrf";
}

void JVSceneSelectDeviceViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    // Only the actions' picker is about operating a device; the conditions'
    // pickers say what they wait for.
    const char* title = m_deviceType == 2 ? "jv_scene_when_device"
        : m_deviceType == 3              ? "scene_recognize_face"
        : m_deviceType == 4              ? "scene_family_member_go"
                                         : "scene_action_device";
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(title)));
    m_source = std::make_shared<JVSceneSelectDeviceDataSource>();
    m_source->setDeviceType(m_deviceType);
    m_source->setSceneExtraInfo(m_extra);
    m_source->setEntitySubIds(m_subIds);
    m_source->setHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    double top = JV_NaviBarHeight();
    m_strip = std::make_shared<UIScrollView>();
    m_strip->setFrame(CGRect::make(0, top, JV_ScreenWidth(), kStripHeight));
    m_strip->setBackgroundColor(JV_HexColor(0xFFFFFF));
    view()->addSubview(m_strip);
    m_rows = std::make_shared<JVSceneActionRows>(view(), top + kStripHeight);
    showLoadingView();
    std::weak_ptr<JVSceneSelectDeviceViewController> weak = weakFromThis<JVSceneSelectDeviceViewController>();
    m_source->updateDeviceComplete(
        [weak] {
            if (auto self = weak.lock()) {
                self->hideLoadingView();
                self->m_loaded = true;
                self->updatePages();
            }
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneSelectDeviceViewController::updatePages()
{
    for (const auto& tab : m_tabs)
        tab->removeFromSuperview();
    m_tabs.clear();
    double x = 18;
    std::weak_ptr<JVSceneSelectDeviceViewController> weak = weakFromThis<JVSceneSelectDeviceViewController>();
    const auto& titles = m_source->roomsShowArray();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto tab = std::make_shared<UIButton>();
        tab->setTitle(titles[i], UIControlStateNormal);
        tab->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        double width = 24 + 9.0 * double(titles[i].size());
        tab->setFrame(CGRect::make(x, 0, width, kStripHeight));
        tab->setAccessibilityIdentifier("setaction_devicelist_tab_" + std::to_string(i));
        tab->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->selectPage(i);
        }, UIControlEventTouchUpInside);
        m_strip->addSubview(tab);
        m_tabs.push_back(tab);
        x += width + 8;
    }
    m_strip->setContentSize({ x + 18, kStripHeight });
    showPage();
}

void JVSceneSelectDeviceViewController::selectPage(std::size_t page)
{
    if (page >= m_source->roomsShowArray().size())
        return;
    m_page = page;
    showPage();
}

void JVSceneSelectDeviceViewController::showPage()
{
    auto accent = JVTheme::theme() ? JVTheme::theme()->primary_button_bg_color() : nullptr;
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setTitleColor(i == m_page && accent ? accent : JV_HexColor(i == m_page ? 0x22242C : 0x444444), UIControlStateNormal);
    m_rows->clear();
    auto rows = m_source->devicesAtRoomIndex(m_page);
    if (rows.empty()) {
        m_rows->addEmpty(jv_localized("devicelist_nodevice"));
        return;
    }
    std::weak_ptr<JVSceneSelectDeviceViewController> weak = weakFromThis<JVSceneSelectDeviceViewController>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        JVSceneActionRows::Row row;
        row.title = rows[i]->name;
        row.subtitle = rows[i]->type == 1 ? jv_localized("group_item_flag") : rows[i]->room;
        row.iconUrl = !rows[i]->iconUrl.empty() ? rows[i]->iconUrl
            : !rows[i]->localIcon.empty()       ? rows[i]->localIcon
                                                : std::string(JVJXSceneDataMappingService::kEmptyDeviceIcon);
        if (rows[i]->type == 0 && rows[i]->model && !rows[i]->model->isOnline())
            row.badge = jv_localized("jv_smart_scene_device_offline");
        row.identifier = "setaction_devicelist_item";
        row.height = 72;
        row.tap = [weak, i] {
            if (auto self = weak.lock())
                self->tapRow(i);
        };
        m_rows->add(row);
    }
}

void JVSceneSelectDeviceViewController::tapRow(std::size_t index)
{
    auto step = m_source->selectedDeviceAtRoomIndex(m_page, index);
    using Jump = JVSceneSelectDeviceDataSource::Jump;
    switch (step.kind) {
    case Jump::GroupEmpty:
        JXProgressUtils::showError(jv_localized("scene_group_none"));
        break;
    case Jump::Offline:
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("scene_zigbee_offline"), "", JVAlertViewStyle::Alert,
            jv_localized("cancel_tip"));
        break;
    case Jump::Panel:
        JVSmartSceneUtil::gotoSelectActionWithUiid(step.uiid, step.devId, Value::dict({ { "taskPosition", -1 } }));
        break;
    case Jump::Functions:
        JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(step.devId, false, step.groupId, step.executorProperty,
            step.allowMultiDP);
        jv_usageEvent(kEventDeviceChosen);
        break;
    case Jump::LockMembers:
        JVSmartSceneUtil::gotoSelectMemberInLockWithEntityId(step.devId, m_source->entitySubIds());
        break;
    case Jump::Faces:
        JVSmartSceneUtil::gotoSelectFaceForHomeIndexSceneWithEntityId(step.devId);
        break;
    case Jump::ConditionPoints:
        // A device may hold several conditions on one point ("above 30 or below 10").
        JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(step.devId, true, "", Value::dict(), true);
        jv_usageEvent(kEventDeviceChosen);
        break;
    case Jump::Nothing:
        break;
    }
}
