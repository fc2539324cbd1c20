/*
 * Lets the user tick notice ways and turns the ticks into actions of the edited scene. viewDidLoad
 * takes the first ticks from the actions already there, builds the views and starts the manager,
 * whose later answers come back as reloads. A tap flips push directly, while turning on a paid way
 * goes through selectPaidWay, which may lead to phone binding or the purchase card instead. The
 * scene's action list stays as it is until Next, which compares ticks with existing actions and
 * applies only the differences. Rows index the manager's list, which can grow between reloads.
 */
#include "features/scene/action/JVSelectNotifyViewController.h"

#include <algorithm>
#include <string>

#include "features/account/login/JVLoginProtocol.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/action/JVNoticePurchaseCard.h"
#include "features/scene/action/JVSelectNotifyCell.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/web/JXBaseWebViewController.h"

JV_REGISTER_CLASS(JVSelectNotifyViewController);
JV_INSTANCE_VARIABLES(JVSelectNotifyViewController, m_tableView, m_fromView, m_fromLabel)

namespace {

// Both tables are indexed by the way's type. existingNotice does not clamp its index, so its
// callers must keep to 0, 1 and 2.
const char* kNoticeExecutors[] = { "appPushTrigger", "mobileVoiceSend", "smsSend" };
const char* kNoticeRowIds[] = { "send_message_center", "send_phone", "send_sms" };

// Any type other than 0 and 1 makes an SMS action.
JVSelectNotifyViewController::ActionPtr newNotice(unsigned type)
{
    return type == 0 ? JarvoSmartSceneActionFactory::createSendNotificationAction()
        : type == 1  ? JarvoSmartSceneActionFactory::createCallAction()
                     : JarvoSmartSceneActionFactory::createSmsAction();
}

// The last action of the edited rule with the way's executor.
JVSelectNotifyViewController::ActionPtr existingNotice(unsigned type)
{
    // The loop runs to the end so that the last match wins, the same choice the cell makes for its
    // expiry note.
    JVSelectNotifyViewController::ActionPtr found;
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (const auto& action : scene->actions)
            if (action && action->actionExecutor == kNoticeExecutors[type])
                found = action;
    return found;
}

} // namespace

// The question mark is always appended, so the origin must not already carry a query. With
// language "en", home 12 and app 7 the origin gains "?lang=en&homeId=12&appId=7"; without a home
// the homeId part is left out.
std::string JVSelectNotifyViewController::urlWithOriginUrl(const std::string& origin)
{
    // An empty origin stays empty, which lets gotoBuyService recognise that there is still no
    // page.
    if (origin.empty())
        return {};
    std::string lang = JV_SystemLanguageCode().value_or("");
    auto home = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    std::int64_t homeId = home ? home->homeId() : 0;
    auto oem = JVCustomConfig::sharedInstance();
    std::string appId = std::to_string(oem ? oem->appId() : 0);
    return origin + "?lang=" + lang + (homeId != 0 ? "&homeId=" + std::to_string(homeId) : std::string()) + "&appId=" + appId;
}

bool JVSelectNotifyViewController::purchasePageAllowed(const std::string& url)
{
    // rfind from position 0 is a prefix test, and 8 is the length of that prefix, so a bare scheme
    // is refused. The comparison is case sensitive.
    return url.rfind("https://", 0) == 0 && url.size() > 8;
}

const std::shared_ptr<JVSelectNotifyManager>& JVSelectNotifyViewController::notifyManager()
{
    if (!m_notifyManager) {
        m_notifyManager = std::make_shared<JVSelectNotifyManager>();
        // The controller owns the manager, so the way back is weak; a strong one would keep both
        // alive for good.
        m_notifyManager->setRefreshDelegate(weakFromThis<JVSelectNotifyViewController>());
    }
    return m_notifyManager;
}

void JVSelectNotifyViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    // Runs before the bar exists: the button colouring inside setSelected returns early on a null
    // m_next, and initTopBar colours the button later from these ticks.
    initData();
    initTopBar();
    initTableView();
    initFromView();
    // Must stay last, because it calls the delegate before it returns, and that call reloads the
    // table and fills the label built above.
    notifyManager()->refreshServiceInfo();
}

void JVSelectNotifyViewController::initData()
{
    ActionPtr* kept[] = { &m_messageActionModel, &m_callActionModel, &m_smsActionModel };
    for (unsigned type = 0; type < 3; ++type) {
        // An existing action is kept as the scene's own shared object, not a copy, so changing it
        // here changes the scene too.
        ActionPtr existing = existingNotice(type);
        *kept[type] = existing ? existing : newNotice(type);
        setSelected(type, existing != nullptr);
    }
}

void JVSelectNotifyViewController::initTopBar()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_select_notice_way")));
    m_next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    m_next->setAccessibilityIdentifier("send_message_next");
    m_next->setTargetAction(sharedFromThis<JVSelectNotifyViewController>(), &JVSelectNotifyViewController::jv_naviRightItemAction);
    setJv_topBarRightItem(*this, m_next);
    setNextButtonStatus(false);
}

void JVSelectNotifyViewController::initTableView()
{
    const double top = JV_NaviBarHeight();
    // The table ends where the bottom panel starts: top plus height is the screen height less
    // kFromViewHeight. The clamp guards against a negative height on a very short screen.
    m_tableView = std::make_shared<UITableView>(
        CGRect::make(0, top, JV_ScreenWidth(), std::max(0.0, JV_ScreenHeight() - top - kFromViewHeight)), UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->registerClass<JVSelectNotifyCell>(JVSelectNotifyCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedFromThis<JVSelectNotifyViewController>());
    m_tableView->setDelegate(sharedFromThis<JVSelectNotifyViewController>());
    view()->addSubview(m_tableView);
}

void JVSelectNotifyViewController::initFromView()
{
    m_fromView = std::make_shared<UIView>(
        CGRect::make(0, JV_ScreenHeight() - kFromViewHeight, JV_ScreenWidth(), kFromViewHeight));
    m_fromView->setHidden(true);
    m_fromLabel = std::make_shared<UILabel>();
    m_fromLabel->setFont(UIFont::systemFontOfSize(12));
    m_fromLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_fromLabel->setNumberOfLines(3);
    m_fromLabel->setTextAlignment(NSTextAlignment::Center);
    // Uses the screen's safe bottom inset where there is one and 16 points otherwise, so the text
    // keeps clear of the screen's edge.
    const double bottom = JV_ScreenSafeBottom() > 0 ? JV_ScreenSafeBottom() : 16;
    m_fromLabel->setFrame(CGRect::make(16, 0, JV_ScreenWidth() - 32, std::max(20.0, kFromViewHeight - bottom)));
    m_fromView->addSubview(m_fromLabel);
    view()->addSubview(m_fromView);
}

void JVSelectNotifyViewController::refreshFromText()
{
    // Until initFromView has run there is no label, and the call does nothing.
    if (!m_fromLabel)
        return;
    auto& manager = notifyManager();
    const std::string& callUser = manager->callServiceModel()->callPackageUser;
    const std::string& smsUser = manager->smsServiceModel()->smsPackageUser;
    std::string text;
    // With both paid ways ticked, payers A and A give one shared line, and A and B give two parts
    // joined by ";". If either payer is still unknown the text stays empty rather than naming only
    // one.
    if (m_callSelected && m_smsSelected) {
        if (!callUser.empty() && callUser == smsUser)
            text = jv_localized("scene_service_from_account") + callUser;
        else if (!callUser.empty() && !smsUser.empty())
            text = jv_localized("scene_call_service_from") + callUser + ";" + jv_localized("scene_sms_service_from") + smsUser;
    } else if (m_callSelected || m_smsSelected) {
        // Exactly one of the two is ticked in this branch, so testing the call alone is enough to
        // choose the payer.
        const std::string& user = m_callSelected ? callUser : smsUser;
        if (!user.empty())
            text = jv_localized("scene_service_from_account") + user;
    }
    m_fromLabel->setText(text);
}

// The argument is not read: the colour follows canClickNext(), so turning one way off does not by
// itself grey the button.
void JVSelectNotifyViewController::setNextButtonStatus(bool)
{
    // Ticks are first set before the bar item exists.
    if (!m_next)
        return;
    // Through the bar's own handle, so the bar redraws it.
    auto shown = jv_topBarRightItem(*this);
    (shown ? shown : m_next)
        ->setNormalTintColor(canClickNext() ? JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF) : JV_HexColor(0xC4C6CD));
}

bool JVSelectNotifyViewController::selectedWay(unsigned type) const
{
    return type == 0 ? m_pushMessageSelected : type == 1 ? m_callSelected : type == 2 ? m_smsSelected : false;
}

// Types other than 0 and 1 write the SMS tick, whereas selectedWay answers false above 2, so
// callers must keep to 0, 1 and 2.
void JVSelectNotifyViewController::setSelected(unsigned type, bool selected)
{
    (type == 0 ? m_pushMessageSelected : type == 1 ? m_callSelected : m_smsSelected) = selected;
    setNextButtonStatus(selected);
}

// These three set the tick directly: they skip the phone number and quota checks of selectPaidWay
// and do not reload the table.
void JVSelectNotifyViewController::setPushMessageSelected(bool selected) { setSelected(0, selected); }
void JVSelectNotifyViewController::setCallSelected(bool selected) { setSelected(1, selected); }
void JVSelectNotifyViewController::setSmsSelected(bool selected) { setSelected(2, selected); }

// Reloads the whole table because a tick changes the row's height as well as its look, and the
// account line depends on the same ticks.
void JVSelectNotifyViewController::reload()
{
    if (m_tableView)
        m_tableView->reloadData();
    refreshFromText();
}

void JVSelectNotifyViewController::JVSelectNotifyManager_shouldRefreshData(JVSelectNotifyManager&,
    const std::vector<std::shared_ptr<JVSceneNotityModel>>&)
{
    reload();
}

long JVSelectNotifyViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(notifyManager()->notifyList().size());
}

std::shared_ptr<UITableViewCell> JVSelectNotifyViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVSelectNotifyCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVSelectNotifyCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVSelectNotifyCell>();
    // Has to precede setNofityModel and setChecked, which use the labels and image views that
    // initView creates.
    cell->jv_initViewIfNeeded();
    const auto& list = notifyManager()->notifyList();
    // The list may have changed since the table last asked for its row count, so the index is
    // checked before use; a stale row gets a blank cell.
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= list.size())
        return cell;
    const auto& way = list[std::size_t(indexPath.row())];
    cell->setNofityModel(way);
    cell->setChecked(selectedWay(way->type));
    cell->setAccessibilityIdentifier(kNoticeRowIds[std::min(way->type, 2u)]);
    return cell;
}

std::optional<double> JVSelectNotifyViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto& list = notifyManager()->notifyList();
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= list.size())
        return JVSelectNotifyCell::kHeight;
    const auto& way = list[std::size_t(indexPath.row())];
    // Takes the same model and tick as the cell does; a different tick would cut off the second
    // line or leave a gap.
    return JVSelectNotifyCell::calculateHeightWith_checked(way, selectedWay(way->type));
}

std::optional<double> JVSelectNotifyViewController::tableView_heightForHeaderInSection(UITableView&, long) { return kHeaderHeight; }

std::shared_ptr<UIView> JVSelectNotifyViewController::tableView_viewForHeaderInSection(UITableView&, long)
{
    auto header = std::make_shared<UIView>(CGRect::make(0, 0, JV_ScreenWidth(), kHeaderHeight));
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(JV_HexColor(0x81828B));
    label->setText(jv_localized("scene_message_support_multix"));
    // The height is measured at the width the label is given, so a long translation is measured as
    // it will wrap.
    label->setFrame(CGRect::make(16, 20, JV_ScreenWidth() - 32, std::ceil(label->sizeThatFits({ JV_ScreenWidth() - 32, 1e6 }).height)));
    header->addSubview(label);
    return header;
}

std::optional<double> JVSelectNotifyViewController::tableView_heightForFooterInSection(UITableView&, long) { return 0.0; }

void JVSelectNotifyViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    const auto& list = notifyManager()->notifyList();
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= list.size())
        return;
    // The type is copied out, so nothing below depends on the row still standing at this index.
    unsigned type = list[std::size_t(indexPath.row())]->type;
    // Taking a way off needs no number and no quota.
    if (type == 0 || selectedWay(type))
        setSelected(type, !selectedWay(type));
    else
        selectPaidWay(type);
    reload();
}

// Two checks in a fixed order: an account without a phone number is asked to bind one, and only
// with a number does the quota count. Either refusal leaves the tick off and reloads the rows.
void JVSelectNotifyViewController::selectPaidWay(unsigned type)
{
    auto user = JarvoSmartUser::sharedInstance();
    if (!user || user->phoneNumber().empty()) {
        setSelected(type, false);
        reload();
        std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
        // Only index 1, the bind button, leads on; any other answer just ends the alert. The weak
        // handle covers a screen closed while the alert is up.
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("scene_usage_tip"),
            jv_localized(type == 1 ? "scene_bind_phone_tips" : "scene_bind_note_tips"), jv_localized("action_cancel"),
            { jv_localized("jv_bind_phone_num_now") }, [weak](const JVAlertView::Ptr&, long index) {
                // Coming back changes nothing by itself: the user taps again.
                if (auto self = weak.lock(); self && index == 1)
                    self->gotoBindingViewController();
            });
        return;
    }
    const auto& manager = notifyManager();
    // The quota is 0 until its answer arrives, so a tap made before then opens the purchase card.
    std::uint64_t left = type == 1 ? manager->callServiceModel()->callRemainingTimes : manager->smsServiceModel()->smsRemainingTimes;
    if (left == 0) {
        setSelected(type, false);
        reload();
        showPurchaseServiceViewWithNotifyType(type);
        return;
    }
    // The action kept by initData may be the scene's own, which the cell reads for its red line.
    // Clearing its display data therefore lets the ticked row fall back to the receivers' names.
    setSelected(type, true);
    // Picked again with a quota: the saved action's expiry note goes.
    if (const ActionPtr& action = type == 1 ? m_callActionModel : m_smsActionModel)
        action->actionDisplayNew = Value();
}

void JVSelectNotifyViewController::gotoBindingViewController()
{
    if (auto login = JVModule::serviceOfProtocol<JVLoginProtocol>())
        login->gotoMobileBindingViewController([] {}, jv_localized("mobile_binding"));
}

void JVSelectNotifyViewController::showPurchaseServiceViewWithNotifyType(unsigned type)
{
    // Kept because the buy button calls back later without a type, and gotoBuyService needs to
    // know which way was meant.
    m_perchaseType = type;
    // The card is built once and shown again for either way. It belongs to this controller, so its
    // buy action holds the controller weakly to avoid a cycle.
    if (!m_dimView) {
        m_dimView = std::make_shared<JVNoticePurchaseCard>();
        std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
        m_dimView->setBuyAction([weak] {
            if (auto self = weak.lock())
                self->gotoBuyService();
        });
    }
    m_dimView->showInView(JXProgressUtils::getKeyWindow(), type);
}

// Null until the purchase card has been shown for the first time.
std::shared_ptr<UILabel> JVSelectNotifyViewController::purchaseTitleLabel() const
{
    return m_dimView ? m_dimView->titleLabel() : nullptr;
}

std::shared_ptr<UIImageView> JVSelectNotifyViewController::purchaseBgImageView() const
{
    return m_dimView ? m_dimView->pictureView() : nullptr;
}

void JVSelectNotifyViewController::closePurchaseServiceView()
{
    if (m_dimView)
        m_dimView->dismiss();
}

void JVSelectNotifyViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // Back from a purchase: the quotas and receivers again, not the list of
    // services. The phone call's quota decides for both ways.
    auto call = notifyManager()->model(1);
    bool none = !call || call->callRemainingTimes == 0;
    // The click flag keeps an ordinary appearance, such as the first one, from asking the cloud
    // again.
    if (none && m_hadClickedBuyButton)
        notifyManager()->refreshServiceInfo();
    // Cleared on every appearance, so one buy click leads to at most one refresh.
    m_hadClickedBuyButton = false;
}

void JVSelectNotifyViewController::gotoBuyService()
{
    m_hadClickedBuyButton = true;
    closePurchaseServiceView();
    // A way that is not listed ends here, with the card already closed and no page opened.
    auto way = notifyManager()->model(m_perchaseType);
    if (!way)
        return;
    std::string url = way->serviceInfoUrl;
    // Without an address one is looked up and this method runs again. It is re-entered only when
    // the address has been filled, so the second run skips this branch and cannot loop.
    if (url.empty()) {
        JXProgressUtils::showMessag(jv_localized("jv_loading"), view());
        std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
        getDomainWithNofityType_success_failure(m_perchaseType,
            [weak] {
                auto self = weak.lock();
                if (!self)
                    return;
                JXProgressUtils::hideHUDForView(self->view(), true);
                // Still no address (the list has no page for it): said, not retried.
                if (auto again = self->notifyManager()->model(self->m_perchaseType); again && !again->serviceInfoUrl.empty())
                    self->gotoBuyService();
                else
                    JXProgressUtils::showError(jv_localized("scene_buy_unavailable"));
            },
            [weak](const std::optional<NSError>& error) {
                auto self = weak.lock();
                if (!self)
                    return;
                JXProgressUtils::hideHUDForView(self->view(), true);
                // No error value means there was nothing to look up for this way; the loading sign
                // goes and no message is shown.
                if (error)
                    JXProgressUtils::showError(*error);
            });
        return;
    }
    // A purchase page is someone else's: only over https, and in a plain
    // web screen that gives it no bridge into the app.
    if (!purchasePageAllowed(url)) {
        JXProgressUtils::showError(jv_localized("scene_buy_unavailable"));
        return;
    }
    auto page = std::make_shared<JXBaseWebViewController>();
    page->setUrl(url);
    JVSmartSceneUtil::push(page);
}

void JVSelectNotifyViewController::getDomainWithNofityType_success_failure(unsigned type, std::function<void()> success,
    std::function<void(const std::optional<NSError>&)> failure)
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    // Only the phone call has an address lookup. SMS, or an app without the domain service, fails
    // at once with no error value.
    if (type != 1 || !domains) {
        if (failure)
            failure(std::nullopt);
        return;
    }
    std::weak_ptr<JVSelectNotifyViewController> weak = weakFromThis<JVSelectNotifyViewController>();
    domains->getDomainWithBizCode("mobile_alarm", std::string("telAlarm_transit"),
        [weak, success](const std::shared_ptr<JVDomainQueryModel>& entry) {
            auto self = weak.lock();
            if (!self)
                return;
            // Written into the manager's shared model, where gotoBuyService finds it on its second
            // run. A missing entry leaves the address empty, yet `success` still runs so the
            // caller can tell the user.
            self->notifyManager()->callServiceModel()->serviceInfoUrl
                = urlWithOriginUrl(entry ? entry->urlStringWithParams(Value::dict()) : std::string());
            if (success)
                success();
        },
        [weak, failure](const NSError& error) {
            // Once the screen has gone neither callback runs, so the callers' closures are not
            // reached after it.
            if (weak.lock() && failure)
                failure(error);
        });
}

void JVSelectNotifyViewController::jv_naviRightItemAction(JVNavigationBarItem&)
{
    // The grey colour does not by itself stop a tap, so the condition is tested again here.
    if (!canClickNext())
        return;
    bool inGuide = JVAddSceneGuideManager::isInGuide();
    auto session = JVSceneEditManager::sharedInstance();
    std::vector<ActionPtr> made;
    for (unsigned type = 0; type < 3; ++type) {
        ActionPtr existing = existingNotice(type);
        // A way that is ticked and already present is left alone and so keeps its place and
        // settings. With push present and only the call ticked, the call is added and push
        // removed; a way neither ticked nor present needs nothing.
        if (selectedWay(type) && !existing) {
            if (inGuide)
                made.push_back(newNotice(type));
            else
                session->addAction(newNotice(type), -1);
        } else if (!selectedWay(type) && existing) {
            // Removals go to the edit session at once in the guide as well; only additions are
            // collected there.
            session->removeAction(existing);
        }
    }
    // The guide receives just the new actions, in the order push, call, SMS. The list is empty
    // when each ticked way already had its action.
    if (inGuide) {
        JVAddSceneGuideManager::sharedInstance()->takeActions(std::move(made));
        return;
    }
    // Reached only outside the guide, after the session holds all the changes, so the editor
    // returns to the updated actions.
    JVSmartSceneUtil::backToEditor();
}
