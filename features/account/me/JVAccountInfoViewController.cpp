/*
 * Runs the personal centre page: a table of rows for portrait, nickname, security, temperature
 * unit and time zone. Loading is a chain, first the user's details and then the time zone list,
 * and build creates the rows only when both have arrived. Each edit follows the same path: a tap
 * opens an alert, sheet or page, the shared JarvoSmartUser is updated, and the table is then
 * reloaded so the cells read the new values. Network callbacks hold the page weakly, so it can be
 * closed while one is pending.
 */
#include "features/account/me/JVAccountInfoViewController.h"

#include "features/account/me/JVAccountTimeZoneService.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVAccountInfoViewController);
JV_INSTANCE_VARIABLES(JVAccountInfoViewController, m_tableView)

JVAccountInfoViewController::~JVAccountInfoViewController()
{
    JarvoSmartUser::sharedInstance()->cancelRequest();
}

// Creates the table on first use, so callers go through this method rather than the field. The
// short names registered here are the ones build passes to m.cell, and the class names are looked
// up as strings: renaming a cell class means changing its string too.
std::shared_ptr<JVTableView> JVAccountInfoViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("head", "JVAccountInfoHeadViewCell")
                .cls("nick", "JVAccountInfoNickViewCell")
                .cls("account", "JVAccountInfoAccountViewCell")
                .cls("temp", "JVAccountInfoTempUnitViewCell")
                .cls("timeZone", "JVAccountInfoTimeZoneViewCell")
                .cls("security", "JVAccountSecurityTableViewCell");
        },
            "JVUserCenterModule");
    }
    return m_tableView;
}

// The table is added empty; its rows come once loadData has finished.
void JVAccountInfoViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("personal_center")) });
    view()->addSubview(tableView());
    loadData();
}

void JVAccountInfoViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    // Starts the table below the navigation bar. The clamp keeps the height from going negative
    // when the view is shorter than the bar.
    double top = JV_NaviBarHeight();
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

// Makes existing rows read the user again, for instance after a return from the security page. It
// fetches nothing, and the time zone text stays as build last set it, because that text is stored
// in the row data.
void JVAccountInfoViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    tableView()->reloadData();
}

// The two requests run in sequence, since the list is asked for only in the first one's success
// handler. If either fails its error is shown and build is not called, so the table keeps the rows
// it had. The page is checked only at the last step, just before building.
void JVAccountInfoViewController::loadData()
{
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    JarvoSmartUser::sharedInstance()->updateUserInfo(
        [weak] {
            JVAccountTimeZoneService::sharedInstance()->getTimeZoneList(
                [weak](const std::vector<JVTimeZoneModel>& zones) {
                    if (auto self = weak.lock())
                        self->build(JVAccountTimeZoneService::getTimeZoneDisplayWithList(zones));
                },
                [](const NSError& error) { JXProgressUtils::showError(error); });
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Declares the sections and rows anew; loadData leads here again after a time zone change, which
// is how the new display text reaches its row.
void JVAccountInfoViewController::build(const std::optional<std::string>& display)
{
    m_loaded = true;
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    // Turns a member function into a row tap handler. The page owns the table and the table keeps
    // the handlers, so they capture the page weakly to avoid a cycle. Pointer and weak reference
    // are copied, so a handler stays valid after build returns.
    auto on = [weak](void (JVAccountInfoViewController::*action)()) {
        return [weak, action](const std::shared_ptr<JVTableViewCellItem>&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    // No module of this app hides rows through a configuration service.
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("user-info").headerHeight(16);
        m.cell("head").height(56);
        m.cell("nick").height(56).selectBlock(on(&JVAccountInfoViewController::editNickname));
        m.section("account").headerHeight(16);
        m.cell("security").height(56).selectBlock([](const std::shared_ptr<JVTableViewCellItem>&) {
            // Goes by route name instead of including the security page. With no route service the
            // tap does nothing.
            if (auto routes = JVModule::routeService())
                routes->openRoute("account_and_safety", Value());
        });
        m.section("region").headerHeight(16);
        m.cell("temp").height(56).selectBlock(on(&JVAccountInfoViewController::loadUnitData));
        // The time zone cell reads "display" from this data; null makes it show its "not set"
        // text.
        m.cell("timeZone").height(56).customData(Value::dict({ { "display", display ? Value(*display) : Value::null() } }))
            .selectBlock(on(&JVAccountInfoViewController::openTimeZones));
    });
}

void JVAccountInfoViewController::editNickname()
{
    std::string current = JarvoSmartUser::sharedInstance()->nickname();
    // The confirm action needs the text field, which the alert hands over only through its
    // configuration block. Both blocks therefore share this slot: one fills it, the other reads it
    // on confirm. The slot holds the field weakly, so the action does not extend the field's life.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("edit_nickname"), "", 1,
        [field, current](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            *field = textField;
            textField->setText(current.empty() ? jv_localized("click_set_neekname") : current);
        },
        {}, "", nullptr);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("Confirm"), UIColor::blackColor(),
        UIFont::boldSystemFontOfSize(16), [weak, field] {
            auto textField = field->lock();
            // If the page or the field has gone, the confirm does nothing.
            if (auto self = weak.lock(); self && textField)
                self->updateNickname(textField->text());
        });
    alert->addAlertActions({ cancel, confirm });
    alert->setDisableButtonIfNoText(true);
    alert->show();
}

// Shows progress over the main window until the update ends, and both handlers hide it on that
// same window. A failure hides it at once and reports the error in an alert.
void JVAccountInfoViewController::updateNickname(const std::string& nickname)
{
    auto window = JV_MainWindow();
    JXProgressUtils::showMessag("", window);
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    JarvoSmartUser::sharedInstance()->updateNickname(nickname,
        [weak, window] {
            jv_userCenterEvent(JV_EVENT_MY_MODIFY_USERNAME_SUCCESS);
            NSNotificationCenter::defaultCenter().post(JXNotificationUpdateUserInfo);
            // The notification has already gone out, but the progress display stays for another
            // half second before the success text replaces it. Hiding comes first so that the two
            // do not overlap. The window work happens even if the page has closed; only the reload
            // needs the page.
            DispatchQueue::main()->after(0.5, [weak, window] {
                JXProgressUtils::hideHUDForView(window, false);
                JXProgressUtils::showError(jv_localized("nickname_edit_success"));
                if (auto self = weak.lock())
                    self->tableView()->reloadData();
            });
        },
        [window](const NSError& error) {
            JXProgressUtils::hideHUDForView(window, false);
            JXProgressUtils::showErrorWithAlertVC(error);
        });
}

// Fetches the units on offer each time the row is tapped, and the sheet opens only when the answer
// arrives. The request object is created on the first tap, then kept in a member and reused.
void JVAccountInfoViewController::loadUnitData()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    m_request->requestWithApiName("jarvo.m.location.dashboard.unit.list.get", Value::dict({ { "fieldName", "temp" } }),
        "1.0",
        [weak](const Value& result) {
            if (auto self = weak.lock())
                self->didSelectTempRow(result);
        },
        [](const NSError&) {});
}

// Builds one action per entry of "map", where the key is the text to show and the value is the
// unit to send. An entry of "°C" with 1, say, gives a "°C" action that passes 1 to reloadData.
// Without entries the sheet holds only the cancel action.
void JVAccountInfoViewController::didSelectTempRow(const Value& result)
{
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("action_cancel"),
        UIColor::blackColor(), UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("temerature_cancel");
    sheet->addAlertAction(cancel);
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    for (const auto& [text, unit] : result["map"].dictionaryValue()) {
        // The loop variable is a reference into the result, which is gone by the time the user
        // taps, so the action needs a copy of its own.
        Value value = unit;
        auto action = JVAlertAction::actionWithTitle_color_font_alertAciton(text, UIColor::blackColor(),
            UIFont::systemFontOfSize(16), [weak, value] {
                if (auto self = weak.lock())
                    self->reloadData(value);
            });
        if (text == "\xC2\xB0" "F")
            action->setAccessibilityIdentifier("temerature_F");
        else if (text == "\xC2\xB0" "C")
            action->setAccessibilityIdentifier("temerature_C");
        sheet->addAlertAction(action);
    }
    sheet->show();
}

// Nothing changes on screen until the update succeeds. The notification then tells listeners the
// new unit, and the reload makes the temperature row read it back from the user object.
void JVAccountInfoViewController::reloadData(const Value& unit)
{
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    JarvoSmartUser::sharedInstance()->updateTempUnitWithTempUnit(unit.intValue(),
        [weak, unit] {
            NSNotificationCenter::defaultCenter().post(kNotificationReloadDashboardTemperature,
                JVNotificationPayload::make(Value::dict({ { "tempUnit", unit } })));
            if (auto self = weak.lock())
                self->tableView()->reloadData();
        },
        [](const NSError&) {});
}

// Opens the search page in a navigation controller of its own, on top of whatever is showing; with
// no top controller nothing opens. The page registers itself as delegate, so didSelectTimeZone
// takes over once a zone is chosen.
void JVAccountInfoViewController::openTimeZones()
{
    auto page = std::make_shared<JVTimeZoneSearchViewController>();
    page->setDelegate(std::static_pointer_cast<JVTimeZoneSearchViewControllerDelegate>(
        sharedFromThis<JVAccountInfoViewController>()));
    auto nav = JVNavigationController::initWithRootViewController(page);
    if (auto top = JV_TopViewController())
        top->presentViewController(nav, true);
}

// The chosen zone is not used here; the page fetches the user's details again and relies on those.
void JVAccountInfoViewController::didSelectTimeZone(JVTimeZoneSearchViewController&, const JVTimeZoneModel&)
{
    std::weak_ptr<JVAccountInfoViewController> weak = weakFromThis<JVAccountInfoViewController>();
    // Runs on both outcomes, so the search page is dismissed even when the refresh fails, after
    // the error is shown. It then starts loadData, which leads to a rebuild with the current zone
    // text. The dismissal does not depend on this page still being alive.
    auto close = [weak] {
        if (auto top = JV_TopViewController())
            top->dismissViewControllerAnimated(true);
        if (auto self = weak.lock())
            self->loadData();
    };
    JarvoSmartUser::sharedInstance()->updateUserInfo(close, [close](const NSError& error) {
        JXProgressUtils::showError(error);
        close();
    });
}
