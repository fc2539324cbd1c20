/*
 * Turns a gateway id into something the user can pair: the id gives a capability kind, the kind
 * gives a cloud query and a filter, and the filtered list ends as a pushed page or an error toast.
 * openCategories and prepareSubDevice both go through loadCategories and differ in what they do
 * with the list. Their success blocks hold the context strongly, and the navigation controller is
 * looked up when the answer arrives, not when the request starts.
 */
#include "features/pairing/gateway/JVActivatorSubDeviceContext.h"

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/gateway/JVZigbeeCategoryViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Null when there is no top controller or it sits in no navigation stack, so callers must test it.
std::shared_ptr<UINavigationController> topNavigation()
{
    auto top = JV_TopViewController();
    return top ? top->navigationController() : nullptr;
}

} // namespace

std::int64_t JVActivatorSubDeviceContext::kindOf(std::uint64_t capability)
{
    // Both bits must be set: 0x5001 gives 0x4000, while 0x4000 without bit 0 falls to 0x1000.
    return (capability & 0x4001) == 0x4001 ? kWifiGatewayKind : kZigbeeKind;
}

std::optional<std::int64_t> JVActivatorSubDeviceContext::kindOfGateway(const std::string& gwId)
{
    auto device = gwId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(gwId);
    auto model = device ? device->deviceModel() : nullptr;
    // A null model stands for three cases: an empty id, a device not found, and a device without a
    // model.
    if (!model)
        return std::nullopt;
    return kindOf(model->capability());
}

std::shared_ptr<JarvoSmartRequest> JVActivatorSubDeviceContext::request()
{
    // A request given through setRequest serves each call; otherwise a new one is made per call
    // and not kept.
    return m_request ? m_request : std::make_shared<JarvoSmartRequest>();
}

void JVActivatorSubDeviceContext::loadCategories(const std::string& gwId,
    std::function<void(const Categories&)> completion, Failure failure)
{
    auto kind = kindOfGateway(gwId);
    if (!kind) {
        NSError error(kErrorDomain, NoGateway, jv_localized("jv_activator_no_gateway"));
        // Queued rather than called directly, so a caller on the main queue gets its failure after
        // loadCategories has returned, as with a cloud answer.
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    std::int64_t mask = *kind;
    request()->requestWithApiName(kSubDeviceApi, Value::dict({ { "capability", mask } }), "1.0",
        [completion, mask](const Value& answer) {
            Categories list;
            for (const Value& item : answer.arrayValue()) {
                // The kind is a single bit, so the test below is for that bit: with mask 0x1000 a
                // capability of 0x5000 stays and 0x4001 is dropped.
                auto category = JVDeviceCategoryModel::fromJSON(item);
                // The cloud may answer more than the kind; the gateway takes only its own.
                if (category.capability & mask)
                    list.push_back(std::move(category));
            }
            if (completion)
                completion(list);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

std::shared_ptr<UIViewController> JVActivatorSubDeviceContext::categoryPage(std::int64_t kind,
    const std::string& gwId, const Categories& list, bool help)
{
    // Both branches meet as a pointer to the base page, so the same setters serve either kind;
    // they run before the page loads.
    auto page = kind == kWifiGatewayKind ? std::make_shared<JVWifiGatewayCategoryViewController>()
                                         : std::make_shared<JVZigbeeCategoryViewController>();
    page->setDevId(gwId);
    page->setSubDeviceList(list);
    page->setIsGotoHelp(help);
    return page;
}

std::optional<NSError> JVActivatorSubDeviceContext::startFlow(const std::shared_ptr<UINavigationController>& nav,
    const JVDeviceCategoryModel& category, const std::string& gwId)
{
    // Checked before the navigation, so a refused product reports its own error. No value returned
    // means the page was pushed.
    if (auto error = JVActivatorRouter::checkProduct(category))
        return error;
    if (!nav)
        return NSError(JVActivatorRouter::kErrorDomain, JVActivatorRouter::NoNavigation,
            jv_localized("jv_activator_mode_not_available"));
    auto page = std::make_shared<JVActivatorVC>(category);
    page->setGatewayId(gwId);
    nav->pushViewController(page, true);
    return std::nullopt;
}

void JVActivatorSubDeviceContext::openCategories(const std::string& gwId, bool help)
{
    JXProgressUtils::showMessag({}, nullptr);
    auto self = shared_from_this();
    loadCategories(
        gwId,
        [self, gwId, help](const Categories& list) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto nav = topNavigation();
            // Exactly one product skips the list. An empty answer still opens the page, with no
            // rows.
            if (!help && list.size() == 1) {
                if (auto error = startFlow(nav, list.front(), gwId))
                    JXProgressUtils::showError(*error);
                return;
            }
            // The kind is looked up again here; the fallback covers a gateway that left the cache
            // during the load.
            if (nav)
                nav->pushViewController(categoryPage(kindOfGateway(gwId).value_or(kZigbeeKind), gwId, list, help), true);
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

void JVActivatorSubDeviceContext::prepareSubDevice(const std::string& gwId, const std::string& subProductId)
{
    JXProgressUtils::showMessag({}, nullptr);
    auto self = shared_from_this();
    loadCategories(
        gwId,
        [self, gwId, subProductId](const Categories& list) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            // Searches the filtered list, so a product of another kind ends in NoSubProduct too.
            // The first match wins.
            for (const auto& category : list)
                if (category.pid == subProductId) {
                    if (auto error = startFlow(topNavigation(), category, gwId))
                        JXProgressUtils::showError(*error);
                    return;
                }
            JXProgressUtils::showError(
                NSError(kErrorDomain, NoSubProduct, jv_localized("jv_activator_mode_not_available")));
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}
