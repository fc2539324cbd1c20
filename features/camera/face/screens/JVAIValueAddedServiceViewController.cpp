#include "features/camera/face/screens/JVAIValueAddedServiceViewController.h"

#include "features/camera/face/screens/JVAIFacePurchaseLink.h"
#include "features/camera/face/views/JVAIServiceRows.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAIValueAddedServiceViewController);
JV_INSTANCE_VARIABLES(JVAIValueAddedServiceViewController, m_table)

namespace {
constexpr const char* kDetailCell = "JVAIServiceDetailTableViewCell";
constexpr const char* kStateCell = "JVAIServiceStateTableViewCell";
} // namespace

std::shared_ptr<JarvoSmartDevice> JVAIValueAddedServiceViewController::device()
{
    if (!m_device && !m_devId.empty()) {
        auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
        if (device && device->deviceModel())
            m_device = device;
    }
    return m_device;
}

void JVAIValueAddedServiceViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    m_models.clear();
    setJv_enableJVNaviRender(*this, true);
    setUpCurrentCenterItem();
    setUpUI();
}

void JVAIValueAddedServiceViewController::setUpCurrentCenterItem()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_ai_fr_service_status")).userInteractionEnabled(false);
    }));
}

void JVAIValueAddedServiceViewController::setUpUI()
{
    double top = JV_NaviBarHeight();
    CGRect b = view()->bounds();
    m_table = std::make_shared<UITableView>(CGRect { 0, top, b.size.width, std::max(0.0, b.size.height - top) }, UITableViewStyle::Grouped);
    m_table->setDataSource(sharedFromThis<JVAIValueAddedServiceViewController>());
    m_table->setDelegate(sharedFromThis<JVAIValueAddedServiceViewController>());
    auto footer = std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), 50 });
    footer->setBackgroundColor(UIColor::whiteColor());
    auto button = std::make_shared<UIButton>(CGRect { 0, 0, JV_ScreenWidth(), 50 });
    button->setTitle(jv_localized("ipc_ai_fr_subscribe_now"), UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->setAccessibilityIdentifier("jarvo_ai_face_buy");
    std::weak_ptr<JVAIValueAddedServiceViewController> weak = sharedFromThis<JVAIValueAddedServiceViewController>();
    button->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->jumpToBuyVC();
    }, UIControlEventTouchUpInside);
    footer->addSubview(button);
    m_btn = button;
    m_table->setTableFooterView(footer);
    view()->addSubview(m_table);
}

void JVAIValueAddedServiceViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    requestAIState();
}

void JVAIValueAddedServiceViewController::requestAIState()
{
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    auto model = device() ? device()->deviceModel() : nullptr;
    Value params = Value::dict({ { "clientId", model ? model->productId() : std::string() },
        { "instanceId", model ? model->uuid() : std::string() }, { "serveType", "ai_vision" } });
    std::weak_ptr<JVAIValueAddedServiceViewController> weak = sharedFromThis<JVAIValueAddedServiceViewController>();
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.customer.serve.type.instance.served.get", params, "1.0",
        [request, weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->m_models.clear();
            // The cloud answers an empty record when nothing was bought.
            auto record = result.isDictionary() && !result.isEmpty() ? JVAIServiceDetailModel::fromJSON(result) : nullptr;
            if (record)
                self->m_models.push_back(record);
            std::string status = record ? record->servedStatus : std::string();
            self->m_serviceState = status == "running" ? 1 : status == "expire" ? 2 : -1;
            if (auto button = self->m_btn.lock())
                button->setTitle(jv_localized(self->m_serviceState > 0 ? "ipc_ai_fr_renewal" : "ipc_ai_fr_subscribe_now"),
                    UIControlStateNormal);
            self->m_table->reloadData();
        },
        [request, weak](const NSError&) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->m_serviceState = -1;
            self->m_table->reloadData();
        });
    JVAIFacePurchaseLink::fetch(model,
        [weak](const std::optional<std::string>& url) {
            if (auto self = weak.lock(); self && url)
                self->m_purchaseUrl = *url;
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVAIValueAddedServiceViewController::jumpToBuyVC()
{
    if (!m_purchaseUrl.empty())
        JVHybridContainerVC::pushHybridVCWithUrl(m_purchaseUrl);
}

std::shared_ptr<UITableViewCell> JVAIValueAddedServiceViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath&)
{
    if (!m_models.empty()) {
        auto cell = std::dynamic_pointer_cast<JVAIServiceDetailTableViewCell>(table.dequeueReusableCellWithIdentifier(kDetailCell));
        if (!cell)
            cell = std::make_shared<JVAIServiceDetailTableViewCell>(UITableViewCellStyle::Default, kDetailCell);
        cell->setModel(m_models.front());
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<JVAIServiceStateTableViewCell>(table.dequeueReusableCellWithIdentifier(kStateCell));
    if (!cell)
        cell = std::make_shared<JVAIServiceStateTableViewCell>(UITableViewCellStyle::Default, kStateCell);
    cell->setModel(nullptr);
    cell->setShowRightArrow(false);
    return cell;
}

std::optional<double> JVAIValueAddedServiceViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return m_models.empty() ? 50 : 150;
}

void JVAIValueAddedServiceViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    table.deselectRowAtIndexPath_animated(ip, false);
}
