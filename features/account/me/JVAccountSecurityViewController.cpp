/*
 * Shows the rows computed by JVAccountSecurityRows and carries out what a tap on them asks for.
 * Each appearance, and each notice that a gesture was added, goes through loadData, which updates
 * the user's profile first and builds the table only when that succeeds. Taps are told apart by
 * row key and lead to phone binding, the password route, the gesture screens or the web page for
 * closing the account. Blocks that call back into the page hold it weakly, so a late answer after
 * the page is gone does nothing.
 */
#include "features/account/me/JVAccountSecurityViewController.h"

#include "features/account/me/JVAccountSecurityRows.h"
#include "features/account/me/JVGesturePasswordViewController.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "features/account/login/JVLoginProtocol.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "modulekit/navigation/render/JVNavigationController.h"

JV_REGISTER_CLASS(JVAccountSecurityViewController);
JV_INSTANCE_VARIABLES(JVAccountSecurityViewController, m_tableView)

std::shared_ptr<JVTableView> JVAccountSecurityViewController::tableView()
{
    // Made on first use, so layout and loading can ask for the table in either order and get the
    // same one.
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        // These names are the row keys that loadTableViewData passes to cell(), so a new key in
        // JVAccountSecurityRows needs its cell class registered here too.
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("account", "JVAccountInfoAccountViewCell")
                .cls("thirdAccount", "JVAccountInfoViewCell")
                .cls("region", "JVAccountInfoRegionViewCell")
                .cls("password", "JVAccountInfoPwdViewCell")
                .cls("gesture", "JVAccountInfoGestureViewCell")
                .cls("gestureSwitch", "JVAccountInfoGesureSwitchViewCell")
                .cls("gestureSetting", "JVAccountInfoGestureViewCell")
                .cls("gestureChange", "JVAccountInfoGestureViewCell")
                .cls("close", "JVAccountInfoCloseViewCell");
        },
            "JVUserCenterModule");
    }
    return m_tableView;
}

void JVAccountSecurityViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("account_security")) });
    view()->addSubview(tableView());
    // The notification center keeps the block; a strong pointer in it would keep the page alive
    // with it.
    std::weak_ptr<JVAccountSecurityViewController> weak = weakFromThis<JVAccountSecurityViewController>();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kJXNotificationAddGesture,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->loadData();
        });
}

void JVAccountSecurityViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table starts below the navigation bar. The max keeps the height from going negative: a
    // view 40 high under a bar of 64 gives 0, not -24.
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVAccountSecurityViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Runs on return from a pushed screen as well, so a phone or pattern set there shows up
    // without any message back.
    loadData();
}

void JVAccountSecurityViewController::loadData()
{
    std::weak_ptr<JVAccountSecurityViewController> weak = weakFromThis<JVAccountSecurityViewController>();
    // The rows are read from the shared user, so they are built only after it has been updated. A
    // failed update leaves the table as it was.
    JarvoSmartUser::sharedInstance()->updateUserInfo(
        [weak] {
            if (auto self = weak.lock())
                self->loadTableViewData();
        },
        [](const NSError&) {});
}

void JVAccountSecurityViewController::loadTableViewData()
{
    auto rows = JVAccountSecurityRows::rowsFor(JVAccountSecurityRows::factsOfSignedInUser());
    std::weak_ptr<JVAccountSecurityViewController> weak = weakFromThis<JVAccountSecurityViewController>();
    // This block borrows the local rows by reference, while the select blocks inside run later, on
    // a tap, and therefore copy key and type.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        std::string section;
        for (const auto& row : rows) {
            // section starts empty, so the first row opens one. Rows of user-info, user-info,
            // region open two sections; a section name that came back later in the list would open
            // a second section of the same name.
            if (row.section != section) {
                section = row.section;
                m.section(section).headerHeight(16);
            }
            auto& cell = m.cell(row.key).height(56).customData(row.data);
            std::string key = row.key;
            // Only gestureSetting and gestureChange carry a type; the other rows never use it.
            std::string type = row.data["type"].stringValue();
            cell.selectBlock([weak, key, type](const std::shared_ptr<JVTableViewCellItem>&) {
                auto self = weak.lock();
                if (!self)
                    return;
                // The phone number is read at the tap, not when the row was built. Once a number
                // is bound, the account row matches no branch and the tap does nothing, as with
                // the thirdAccount, region and gestureSwitch rows.
                if (key == "account" && JarvoSmartUser::sharedInstance()->phoneNumber().empty())
                    gotoBindingViewController();
                else if (key == "password")
                    self->changePassword();
                else if (key == "gestureSetting" || key == "gestureChange")
                    self->openGesture(type);
                else if (key == "close")
                    self->closeAccount();
            });
        }
    });
}

void JVAccountSecurityViewController::gotoBindingViewController()
{
    // Without a login module the tap has no effect.
    if (auto login = JVModule::serviceOfProtocol<JVLoginProtocol>())
        login->gotoMobileBindingViewController(nullptr, jv_localized("mobile_binding"));
}

void JVAccountSecurityViewController::showBindPhoneAlert()
{
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_bind_phone_num"),
        jv_localized("jv_not_bind_phone_num"), jv_localized("action_cancel"), { jv_localized("jv_bind_phone_num_now") },
        [](const JVAlertView::Ptr&, long index) {
            // Only index 1 goes on to binding; any other choice ends here.
            if (index == 1)
                gotoBindingViewController();
        });
}

void JVAccountSecurityViewController::changePassword()
{
    auto user = JarvoSmartUser::sharedInstance();
    // Either a phone number or an e-mail is enough to go on; an account with neither, such as one
    // known only by its social sign-in, is asked to bind a phone instead.
    if (user->phoneNumber().empty() && user->email().empty())
        return showBindPhoneAlert();
    if (auto routes = JVModule::routeService())
        routes->openRoute("modifyPassword", Value());
}

void JVAccountSecurityViewController::openGesture(const std::string& type)
{
    auto user = JarvoSmartUser::sharedInstance();
    // The change row is shown only when a pattern exists, so it goes straight on. Setting a first
    // pattern needs a phone number or an e-mail, otherwise the binding alert comes up. Any other
    // type does nothing.
    if (type == "change")
        JVGesturePasswordViewController::pushWithType(JVGesturePasswordViewController::Mode::Change);
    else if (type == "setting" && (!user->phoneNumber().empty() || !user->email().empty()))
        JVGesturePasswordViewController::pushWithType(JVGesturePasswordViewController::Mode::Create);
    else if (type == "setting")
        showBindPhoneAlert();
}

void JVAccountSecurityViewController::closeAccount()
{
    // Looked up before the loading sign goes up, since without the service no answer would come to
    // take it down again.
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return;
    auto container = std::make_shared<JVHybridContainerVC>();
    // Kept for both answers, so the loading sign is removed from the very window it was put on,
    // even if another window has become the main one by then.
    auto window = JV_MainWindow();
    JXProgressUtils::showMessag(jv_localized("loading"), window);
    // Neither block touches this page, so the answer is handled even if the page has gone; the
    // success block keeps the container alive until then. A failure only takes the loading sign
    // down.
    domains->getDomainWithBizCode("faq", std::string("logoff"),
        [window, container](const std::shared_ptr<JVDomainQueryModel>& entry) {
            JXProgressUtils::hideHUDForView(window, false);
            // A region without the page still gets the container: it says the
            // page did not load, and its cancel item leads back.
            if (entry)
                container->setUrl(entry->urlStringWithParams(
                    Value::dict({ { "lang", JV_SystemLanguageCode().value_or("en") } })));
            // Asked for when the answer arrives, because the user may have moved to another screen
            // since the tap.
            if (auto top = JV_TopViewController())
                top->presentViewController(JVNavigationController::initWithRootViewController(container), true);
        },
        [window](const NSError&) { JXProgressUtils::hideHUDForView(window, false); });
}
