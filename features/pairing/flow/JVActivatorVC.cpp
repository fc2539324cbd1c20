/*
 * Runs a pairing from its first step to the end of the result list. The page owns one flow object
 * at a time, created by class name from the link mode, and stops the old one before starting the
 * next, carrying the network details over. The flow reports its step to the page, which shows the
 * step views in a container and adapts the bar. Devices that were added land in a shared result
 * step; its done button leads to finish, which loads the home, applies names and rooms, and then
 * leaves the page. Callbacks that may outlive the page or flow hold weak pointers and check them.
 */
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/result/JVAResultFeedback.h"
#include "features/pairing/result/JVAResultRename.h"
#include "features/pairing/result/JVAResultRoomFailures.h"

#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "platform/uikit/app/UIApplication.h"

#include "features/panel/JVPanelProtocol.h"
#include "features/pairing/feedback/JVADeviceFailureAlertView.h"
#include "features/pairing/feedback/JVActivatorFeedbackVC.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "features/pairing/service/JVActivatorJumpH5Tool.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/log/JVLogger.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

// Flows are created by name through ClassRegistry, so they have to be registered; the base class
// is too, since factoryNameForLinkMode can return it.
JV_REGISTER_CLASS(JVLinkModeFactory);
JV_REGISTER_CLASS(JVActivatorVC);

void JVLinkModeFactory::setup(const std::shared_ptr<JVActivatorVC>& page, JVDeviceCategoryModel category,
    JVLinkModeConfig config)
{
    m_page = page;
    m_category = std::move(category);
    m_config = std::move(config);
}

void JVLinkModeFactory::setStep(int step)
{
    m_step = step;
    // The step is passed on only while this is the page's current flow, so a flow that was already
    // replaced cannot change the bar of its successor. The page must therefore store the flow
    // before starting it.
    if (auto page = this->page(); page && page->flow().get() == this)
        page->setCurrentStep(step);
}

void JVLinkModeFactory::start()
{
    // This base version runs when a mode has no flow class of its own, so the user gets a message
    // instead of a blank page.
    JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
}

void JVLinkModeFactory::pushFailurePage(const std::function<void(JVActivatorFeedbackVC&)>& setUp)
{
    auto page = this->page();
    auto nav = page ? page->navigationController() : nullptr;
    // Without a page in a navigation stack there is nowhere to push, and setUp is not called.
    if (!nav)
        return;
    auto failure = std::make_shared<JVActivatorFeedbackVC>();
    failure->setLinkMode(linkMode());
    failure->setFlowPage(page);
    // setUp runs here, before the push, so the page has its data when it appears. It also runs
    // before this method returns, which is why callers may capture their arguments by reference.
    setUp(*failure);
    nav->pushViewController(failure, true);
}

void JVLinkModeFactory::showFailure(const std::optional<NSError>& error, int otherMode, bool overResult)
{
    pushFailurePage([&](JVActivatorFeedbackVC& failure) {
        failure.setOtherMode(otherMode);
        failure.setError(error);
        // A failure shown over the result step must not close to the root, as that would drop the
        // results behind it.
        failure.setClosesToRoot(!overResult);
    });
}

void JVLinkModeFactory::showDeviceFailure(std::uint64_t type)
{
    pushFailurePage([type](JVActivatorFeedbackVC& failure) { failure.customViewWithErrorCode(type); });
}

void JVLinkModeFactory::showFailureAlertView(int linkMode, const std::string& title)
{
    auto page = this->page();
    if (!page)
        return;
    // The content is 15 points short of the screen on each side when centred: a 375 point screen
    // gives 345. An empty title falls back to the general failure text.
    auto content = JVADeviceFailureAlertView::failureViewWithFrame(CGRect::make(0, 0, JV_ScreenWidth() - 30, 0),
        JVADeviceFailureAlertView::kDefaultIcon, title.empty() ? jv_localized("jv_ez_status_failed") : title);
    std::weak_ptr<JVActivatorVC> weakPage = page;
    auto alert = JVAlertView::initWithViewAndTitle("", "", content, JVAlertViewStyle::Alert,
        { jv_localized("jv_ez_status_failed_know") }, jv_localized("jv_ez_help"),
        [weakPage, linkMode](const JVAlertView::Ptr& shown, long index) {
            // Index 0 opens the FAQ and leaves the alert up; any other index dismisses it and
            // leaves the flow.
            if (index == 0)
                return JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::Faq, linkMode);
            shown->dismiss();
            auto page = weakPage.lock();
            if (JVActivatorRouter::popToAddDevicePage(page ? page->navigationController() : nullptr, true))
                return;
            // With no add-device page in the stack, or the page already gone, one screen is popped
            // from whatever navigation controller is on top.
            auto top = JV_TopViewController();
            if (auto topNav = top ? top->navigationController() : nullptr)
                topNav->popViewControllerAnimated(true);
        });
    // The alert must not close itself on a tap, or the user would come back from the FAQ to a page
    // without it; the handler dismisses it where wanted.
    alert->setDismissOnAction(false);
    alert->showInView(page->view());
}

void JVLinkModeFactory::gotoH5(const std::string& url)
{
    auto page = this->page();
    auto nav = page ? page->navigationController() : nullptr;
    if (!nav || url.empty())
        return;
    auto guide = JVIndicatorLightViewController::make(url, m_category);
    guide->setGoBack(true);
    nav->pushViewController(guide, true);
}

void JVLinkModeFactory::fillPrepare(JVAActivatorPrepareView& view)
{
    auto prepare = JVActivatorPrepareModel::forLinkMode(m_category, linkMode());
    view.setPrepareModel(prepare);
    // The view keeps this handler, so it holds the flow weakly; a tap after the flow is gone does
    // nothing.
    std::weak_ptr<JVLinkModeFactory> weak = weakFromThis<JVLinkModeFactory>();
    view.setOnHelp([weak](const std::string& url) {
        if (auto self = weak.lock())
            self->gotoH5(url);
    });
}

std::string JVLinkModeFactory::helpPageKey(int kind) { return JVActivatorJumpH5Tool::keyOfKind(kind); }

void JVLinkModeFactory::openHelpPage(int kind) { JVActivatorJumpH5Tool::gotoH5(kind); }

namespace {

// The end of pairing once the names are in: back to the navigation root,
// and the panel of the one device when exactly one came, cleanly.
void endOfPairing(const std::shared_ptr<UINavigationController>& nav, const std::vector<JVAddDeviceResultModel>& results,
    bool renamesFailed)
{
    // One clean result opens the panel. Two results, or one whose rename failed, only go back to
    // the root.
    if (results.size() == 1 && !results.front().error && !renamesFailed)
        return JVActivatorRouter::openPanelAtRoot(nav, results.front().devId);
    if (nav)
        nav->popToRootViewControllerAnimated(true);
}

} // namespace

void JVLinkModeFactory::finish(const std::vector<JVAddDeviceResultModel>& results,
    const std::function<std::string(const std::string&)>& nameFor, const std::function<std::int64_t(const std::string&)>& roomFor,
    std::function<void()> whenFailed)
{
    auto page = this->page();
    // Held weakly, since the requests below may finish after the user has left; a navigation
    // controller that is gone by then is simply not popped.
    std::weak_ptr<UINavigationController> nav = page ? page->navigationController() : nullptr;
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<std::pair<std::string, std::int64_t>> rooms;
    for (const auto& r : results) {
        // Failed results and those without an id have nothing to rename or move, but they stay in
        // results and so still count in endOfPairing.
        if (r.error || r.devId.empty())
            continue;
        // An empty or unchanged name makes no request. Without nameFor the name is compared with
        // itself, so nothing is renamed.
        if (std::string name = nameFor ? nameFor(r.devId) : r.name; !name.empty() && name != r.name)
            renames.emplace_back(r.devId, name);
        // A room id of 0 or less means no room was picked, and the device is not moved.
        if (std::int64_t roomId = roomFor ? roomFor(r.devId) : 0; roomId > 0)
            rooms.emplace_back(r.devId, roomId);
    }
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // The page waits under a progress HUD until the changes are in.
    std::weak_ptr<UIView> pageView = page ? page->view() : nullptr;
    if (page)
        JVProgressHUD::showHUDAddedTo(page->view());
    auto hideHud = [pageView] {
        if (auto view = pageView.lock())
            JVProgressHUD::hideAllHUDFor(view);
    };
    std::weak_ptr<JVLinkModeFactory> weakSelf = weakFromThis<JVLinkModeFactory>();
    // Ends the run whether or not the flow still exists. The second path ignores roomFailures,
    // which loses nothing because allDone passes failed as true whenever rooms failed.
    auto endOfRun = [weakSelf, nav, results, hideHud](int roomFailures, bool failed) {
        hideHud();
        if (auto self = weakSelf.lock())
            return self->refreshDataAndGoPanelIfNeed(nav.lock(), results, roomFailures, failed);
        endOfPairing(nav.lock(), results, failed);
    };
    // The new devices reach the home cache first, so they can be changed and opened.
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess(
        [endOfRun, hideHud, results, renames, rooms, homeId](const auto&) {
            // Shared by all the rename and room callbacks below; the shared pointer keeps it alive
            // until the last of them has run.
            struct Pending {
                std::size_t left;
                bool failed { false };
                int roomFailures { 0 };
            };
            // The full count is set before any request goes out: two renames and one room give 3.
            // A request that answers at once therefore cannot bring it to zero while others are
            // still to be sent.
            auto pending = std::make_shared<Pending>(Pending { renames.size() + rooms.size() });
            auto allDone = [endOfRun, hideHud, pending] {
                // The HUD goes before the room failure message, as endOfRun, which also hides it,
                // waits for that message to be closed.
                hideHud();
                if (pending->roomFailures == 0)
                    return endOfRun(0, pending->failed);
                // The devices stay paired; the user hears how many could not move.
                int failures = pending->roomFailures;
                jv_showRoomFailures(failures, [endOfRun, failures] { endOfRun(failures, true); });
            };
            auto oneDone = [pending, allDone](const std::optional<NSError>& error) {
                // A rename error is shown only if nothing failed before it, so several failures do
                // not stack up messages.
                if (error && !pending->failed) {
                    pending->failed = true;
                    JXProgressUtils::showError(*error);
                }
                if (--pending->left == 0)
                    allDone();
            };
            // Room errors are counted rather than shown one by one; allDone reports the number
            // once, when everything has answered.
            auto roomDone = [pending, allDone](const std::optional<NSError>& error) {
                if (error) {
                    pending->failed = true;
                    ++pending->roomFailures;
                }
                if (--pending->left == 0)
                    allDone();
            };
            // With nothing to change no callback would ever come, so the run has to end here.
            if (pending->left == 0)
                return endOfRun(0, false);
            auto missing = NSError(JVActivatorRouter::kErrorDomain, 5, jv_localized("jv_activator_failed_generic"));
            for (const auto& [devId, name] : renames) {
                auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
                if (!device) {
                    // A device missing from the cache still has to be counted as answered;
                    // skipping it silently would leave the count above zero and the HUD up for
                    // good.
                    oneDone(missing);
                    continue;
                }
                device->updateName(name, [oneDone] { oneDone(std::nullopt); }, [oneDone](const NSError& e) { oneDone(e); });
            }
            for (const auto& [devId, roomId] : rooms) {
                auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
                if (!room) {
                    roomDone(missing);
                    continue;
                }
                room->addDeviceWithDeviceId(devId, [roomDone] { roomDone(std::nullopt); }, [roomDone](const NSError& e) { roomDone(e); });
            }
        },
        [whenFailed, hideHud](const NSError& error) {
            // The home could not be loaded, so no name or room was changed. The page stays, and
            // whenFailed lets the result step be used again.
            hideHud();
            JXProgressUtils::showError(error);
            if (whenFailed)
                whenFailed();
        });
}

void JVLinkModeFactory::refreshDataAndGoPanelIfNeed(const std::shared_ptr<UINavigationController>& nav,
    const std::vector<JVAddDeviceResultModel>& results, int failureDeviceCount, bool changesFailed)
{
    // A single room failure is enough to count the run as not clean, so even a lone device then
    // ends at the root without its panel.
    endOfPairing(nav, results, changesFailed || failureDeviceCount > 0);
}

std::shared_ptr<JVAActivatorAddDeviceResultView> JVLinkModeFactory::makeResultStep()
{
    auto view = JVAActivatorAddDeviceResultView::make();
    // The flow keeps the view in m_resultStep and the view keeps these handlers; strong pointers
    // here would form a cycle that frees neither.
    std::weak_ptr<JVLinkModeFactory> weak = weakFromThis<JVLinkModeFactory>();
    std::weak_ptr<JVAActivatorAddDeviceResultView> weakView = view;
    view->setOnDone([weak, weakView] {
        auto self = weak.lock();
        auto step = weakView.lock();
        if (!self || !step)
            return;
        // The search is stopped before the results are read, so the list handed to finish is the
        // one the user confirmed.
        self->stop();
        step->startActivityIndicating();
        // The name and room lookups may hold the view strongly, since finish calls them before it
        // returns. The failure handler is kept until the home request answers, so it holds the
        // view weakly.
        self->finish(step->dataArr(), [step](const std::string& devId) { return step->nameFor(devId); },
            [step](const std::string& devId) { return step->roomFor(devId); },
            [weakView] {
                if (auto inner = weakView.lock())
                    inner->endActivityIndicating();
            });
    });
    view->setOnRename([weak, weakView](const std::string& devId) {
        auto self = weak.lock();
        auto step = weakView.lock();
        auto page = self ? self->page() : nullptr;
        if (!step || !page)
            return;
        // The device is found by id in the current list when the button is tapped; if it is not
        // there, no dialog opens. The new name goes only to the view and reaches the device later,
        // through finish.
        for (const auto& result : step->dataArr())
            if (result.devId == devId)
                return jv_resultRename(result, page->view(), [weakView, devId](const std::string& name) {
                    if (auto inner = weakView.lock())
                        inner->updateName(devId, name);
                });
    });
    view->setOnFeedback([](const JVAddDeviceResultModel& result) { jv_resultFeedback(result); });
    return view;
}

void JVLinkModeFactory::addDeviceResult(const JVAddDeviceResultModel& result,
    const std::shared_ptr<JVAActivatorSearchDeviceView>& search)
{
    auto page = this->page();
    if (!page)
        return;
    // False for the first result, which creates the step below and loads no panel ahead.
    bool later = m_resultStep != nullptr;
    if (later) {
        bool known = std::any_of(m_resultStep->dataArr().begin(), m_resultStep->dataArr().end(),
            [&](const auto& shown) { return !result.devId.empty() && shown.devId == result.devId; });
        // A device added while the results are up: its panel loads ahead, as
        // the user may open it from the home any moment.
        if (!known && !result.error && !result.devId.empty())
            if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>()) {
                auto object = JarvoSmartDevice::deviceWithDeviceId(result.devId);
                auto device = object ? object->deviceModel() : nullptr;
                // The new device may not be in the cache yet, in which case a bare model with just
                // its id and name stands in for the preload.
                if (!device) {
                    device = std::make_shared<JarvoSmartDeviceModel>();
                    device->setDevId(result.devId);
                    device->setName(result.name);
                }
                panels->preloadAdd({ device });
            }
    }
    // Only the first result stops the search view and brings up the result step; later ones are
    // just added to it. If the first one is a failure, the ring stays where it was.
    if (!m_resultStep) {
        if (search) {
            search->timerStop();
            // A device came: the ring is full and the three stages are done.
            if (!result.error) {
                search->setProgress(1);
                search->updateStatusContent();
            }
        }
        m_resultStep = makeResultStep();
        // After the new progress step the result rises over it.
        bool fromNewSearch = m_step == JVAViewTypeNewSearchDevice;
        // setStep overwrites m_step, so the search step has to be read before this call.
        setStep(JVAViewTypeAddDeviceResult);
        page->showStep(m_resultStep, fromNewSearch);
    }
    m_resultStep->addResult(result);
}

JVAddDeviceResultModel JVLinkModeFactory::resultModel(const JarvoSmartDeviceModel& device, const std::optional<NSError>& error)
{
    JVAddDeviceResultModel result;
    result.devId = device.devId();
    result.name = device.name();
    result.iconUrl = device.iconUrl();
    result.error = error;
    return result;
}

void JVLinkModeFactory::releaseKit(const JarvoSmartActivatorDelegate* flow, bool& running)
{
    auto kit = JarvoSmartActivator::sharedInstance();
    // The kit is shared, so its delegate is cleared only if it is still this flow; a flow that has
    // taken over since keeps its callbacks.
    if (kit->delegate().get() == flow)
        kit->setDelegate({});
    if (running)
        kit->stopConfigWiFi();
    // The caller's own flag is cleared, so a second release does not stop a configuration that
    // another flow has started meanwhile.
    running = false;
}

std::string JVActivatorVC::factoryNameForLinkMode(int mode)
{
    // The class name is the mode's name plus "Factory". A mode without a name gives just
    // "Factory", which falls back to the base class, as do the default and end markers.
    std::string name = NSStringFromJVLinkMode(mode) + "Factory";
    if (name == "Factory" || name == "JVLinkModeDefaultFactory" || name == "JVLinkModeEndFactory")
        return JVLinkModeFactory::kClassName;
    return name;
}

JVActivatorVC::~JVActivatorVC() { JVLOG(0, "JVActivatorModule", "JVActivatorVC dealloc"); }

void JVActivatorVC::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xDCDCDC));
    // A cancel item leaves the flow (asking first during a search); the bar
    // lets the page's grey run up behind it.
    auto cancel = JVNavigationBarItem::itemWithTitle(jv_localized("jv_cancel"));
    cancel->setTitleFont(UIFont::systemFontOfSize(16));
    cancel->setAccessibilityIdentifier("jv_back");
    cancel->setTargetAction(sharedFromThis<JVActivatorVC>(), &JVActivatorVC::cancelItemAction);
    setJv_topBarBackItem(*this, cancel);
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(m_category.name));
    // The picker is made only when there is a choice, so m_linkModeView is null for a product with
    // one mode. It is built before a flow starts, so that startLinkMode can mark the current mode
    // in it.
    if (m_category.linkModes.size() > 1) {
        m_linkModeView = JVALinkModeView::make();
        m_linkModeView->setDataArray(m_category.linkModes);
        m_linkModeView->setDelegate(weakFromThis<JVActivatorVC>());
    }
    // The default mode means no flow has started yet. A requested initial mode wins over the
    // product's first one; with neither, m_flow stays null, which is why other methods check it.
    if (m_mode == JVLinkModeDefault && m_initialMode != JVLinkModeDefault)
        startLinkMode(m_initialMode, m_initialStep, false);
    else if (m_mode == JVLinkModeDefault && !m_category.linkModes.empty())
        setLinkMode(m_category.linkModes.front().linkMode);
}

void JVActivatorVC::setLinkMode(int mode) { startLinkMode(mode, 0, false); }

void JVActivatorVC::startLinkMode(int mode, int step, bool sameRun)
{
    // The network and the typed password go on to the next flow; a token
    // belongs to one run, which a switch of mode goes on with.
    JVLinkModeConfig carried;
    carried.gwId = m_gwId;
    // This depends on the product's first mode, not on the one being started, so it stays true
    // after switching to another mode.
    carried.gwOfWC = !m_category.linkModes.empty() && m_category.linkModes.front().linkMode == JVLinkModeWC;
    // The start token is taken out as it is read, so a later start cannot use it again.
    carried.token = std::exchange(m_startToken, std::string());
    if (m_flow) {
        m_flow->stop();
        carried.isSupport5G = m_flow->config().isSupport5G;
        carried.ssid = m_flow->config().ssid;
        carried.password = m_flow->config().password;
        // A start token has priority; the old flow's token is carried on only within the same run.
        // A restart through setLinkMode passes false and drops it.
        if (sameRun && carried.token.empty())
            carried.token = m_flow->config().token;
    }
    m_mode = mode;
    auto made = ClassRegistry::shared().create(factoryNameForLinkMode(mode));
    m_flow = std::dynamic_pointer_cast<JVLinkModeFactory>(made);
    // A class that is not registered, or is not a flow, gives null here; the base flow then takes
    // its place and shows the "not available" message.
    if (!m_flow)
        m_flow = std::make_shared<JVLinkModeFactory>();
    // m_flow is already set at this point, so steps the flow reports while starting pass the check
    // in setStep.
    m_flow->setup(sharedFromThis<JVActivatorVC>(), m_category, std::move(carried));
    if (m_linkModeView)
        m_linkModeView->setCurrentLinkModel(mode);
    if (step == 0)
        m_flow->start();
    else
        m_flow->startAtStep(step);
}

int JVActivatorVC::prepareStepFor(const JVALinkModeModel& mode) const
{
    if (!m_category.nProcess)
        return JVAViewTypePrepare;
    // The new page needs both a non-empty lead list and the product's enableLead; three leads with
    // enableLead off still give the lead page.
    return mode.leadList.isArray() && mode.leadList.count() > 0 && m_category.enableLead
        ? JVAViewTypePrepareNew : JVAViewTypePrepareLead;
}

void JVActivatorVC::restartLinkMode(int mode)
{
    // Cleared on the old flow because startLinkMode copies its password from there; the network
    // name is still carried over.
    if (m_flow)
        m_flow->config().password.clear();
    setLinkMode(mode);
}

void JVActivatorVC::gotoStep(int step, const JVActivatorDeviceModels& devices, const JVLinkModeConfig& config)
{
    if (m_flow)
        m_flow->stop();
    JVLinkModeConfig carried;
    carried.isSupport5G = config.isSupport5G;
    carried.ssid = config.ssid;
    carried.password = config.password;
    // The scan step gets the whole list, any other step only the last device: from A and B it gets
    // B. With an empty list the model is left as it was.
    if (step == JVAViewTypeScanAddDevice)
        carried.dictParama.deviceModelList = devices;
    else if (!devices.empty())
        carried.dictParama.deviceModel = devices.back();
    m_mode = JVLinkModeBT;
    m_flow = std::dynamic_pointer_cast<JVLinkModeFactory>(ClassRegistry::shared().create(factoryNameForLinkMode(JVLinkModeBT)));
    if (!m_flow)
        m_flow = std::make_shared<JVLinkModeFactory>();
    m_flow->setup(sharedFromThis<JVActivatorVC>(), m_category, std::move(carried));
    if (m_linkModeView)
        m_linkModeView->setCurrentLinkModel(JVLinkModeBT);
    m_flow->startAtStep(step);
}

void JVActivatorVC::showStep(const std::shared_ptr<UIView>& step, bool modal)
{
    if (!step)
        return;
    // The container is made with the first step and kept for the later ones. It fills the page
    // below the bar: a height of 812 with a bar of 88 leaves 724, and never less than 0.
    if (!m_container) {
        double top = JV_NaviBarHeight();
        auto bounds = view()->bounds();
        m_container = JVNewAddDeviceView::initWithFrame(
            CGRect::make(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)));
        view()->addSubview(m_container);
    }
    m_stepView = step;
    auto size = m_container->bounds().size;
    step->setFrame(CGRect::make(0, 0, size.width, size.height));
    if (modal)
        m_container->modalView(step);
    else
        m_container->pushView(step);
    view()->setNeedsLayout();
}

void JVActivatorVC::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    if (!m_container)
        return;
    double top = JV_NaviBarHeight();
    auto bounds = view()->bounds();
    m_container->setFrame(CGRect::make(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)));
    // Sizes follow the page; where each view stands is the container's business.
    auto size = m_container->bounds().size;
    // All the views the container holds are resized, not just the current step, so those still
    // moving or lying underneath fit as well.
    for (const auto& step : m_container->views()) {
        auto frame = step->frame();
        step->setFrame(CGRect::make(frame.origin.x, frame.origin.y, size.width, size.height));
    }
}

bool JVActivatorVC::isPrepareStep(int step)
{
    return step == JVAViewTypePrepare || step == JVAViewTypePrepareNew || step == JVAViewTypePrepareLead;
}

void JVActivatorVC::setCurrentStep(int step)
{
    // The mode can be switched only on the prepare steps; on any other step the picker is taken
    // off the bar.
    if (!isPrepareStep(step))
        return setTopBarViewRightButtonTitleNull();
    if (m_linkModeView)
        setJv_topBarRightItem(*this, JVNavigationBarItem::itemWithCustomView(m_linkModeView));
}

void JVActivatorVC::setTopBarViewRightButtonTitleNull()
{
    setJv_topBarRightItem(*this, JVNavigationBarItem::itemWithTitle(std::string()));
}

void JVActivatorVC::selectedLinkmode(const JVALinkModeModel& chosen)
{
    // Refused before anything is stopped, so the current flow carries on after the message.
    if (!JVActivatorRouter::isSupported(chosen.linkMode))
        return JXProgressUtils::showError(jv_localized("jv_activator_mode_not_available"));
    // The choice opens on the new mode's prepare step rather than at its beginning, and true keeps
    // the token of the run.
    startLinkMode(chosen.linkMode, prepareStepFor(chosen), true);
    JVProgressHUD::showSuccessMessage(jv_pairingFormat(jv_localized("config_switch_mode"), chosen.title),
        UIApplication::sharedApplication()->keyWindow(), nullptr);
}

void JVActivatorVC::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    setJv_topBarPopGestureType(*this, 0);
}

void JVActivatorVC::viewDidDisappear(bool animated)
{
    // The gesture type set to 0 on appearing goes back to 1 here, also when another page merely
    // covers this one.
    JXBaseViewController::viewDidDisappear(animated);
    setJv_topBarPopGestureType(*this, 1);
    // Gone from the stack (not just covered by the failure page): the run ends.
    auto nav = navigationController();
    if (m_flow && !nav)
        m_flow->stop();
}

void JVActivatorVC::cancelItemAction(JVNavigationBarItem&) { jv_naviBackItemAction(nullptr); }

void JVActivatorVC::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // Only a running search is worth a question; any other step just leaves.
    int step = m_flow ? m_flow->currentStep() : 0;
    if (step != JVAViewTypeSearchDevice && step != JVAViewTypeNewSearchDevice)
        return leave();
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("jv_add_stop"), "", JVAlertViewStyle::Alert);
    std::weak_ptr<JVActivatorVC> weak = weakFromThis<JVActivatorVC>();
    auto stay = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"),
        UIColor::blackColor(), UIFont::systemFontOfSize(16), [] { });
    stay->setAccessibilityIdentifier("activator_leave_stay");
    auto go = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("Confirm"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [weak] {
            // The alert can outlive the page, so the page is held weakly and a late confirmation
            // does nothing.
            if (auto self = weak.lock())
                self->leave();
        });
    go->setAccessibilityIdentifier("activator_leave_go");
    alert->addAlertActions({ stay, go });
    alert->show();
}

void JVActivatorVC::leave()
{
    // Stopping comes before the pop. viewDidDisappear may stop the same flow again once the page
    // has left the stack, so a flow's stop has to bear being called twice.
    if (m_flow)
        m_flow->stop();
    // Back to the add-device page when the flow came from it.
    if (!JVActivatorRouter::popToAddDevicePage(navigationController(), true))
        jv_naviDefaultBackItemAction(*this);
}
