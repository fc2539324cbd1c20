/*
 * Draws the user center from what JVSmartUserCenterBiz supplies: one avatar row, then the entries
 * marked as shown. loadData is the single place that builds the table, and everything that changes
 * its input, from an appearance to a delegate call or a service answer, ends in a call to it. It
 * can therefore run several times per appearance and must stay repeatable. The only state it takes
 * from the screen itself is the pair of flags for the optional entries.
 */
#include "features/account/me/JVDefaultUserCenterViewController.h"

#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "features/account/me/JVUserCenterMoreServices.h"
#include "features/home/JVSmartHouseIndexProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIColor.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewControllerJVHelpers.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVDefaultUserCenterViewController);
JV_INSTANCE_VARIABLES(JVDefaultUserCenterViewController, m_tableView)

std::shared_ptr<JVTableView> JVDefaultUserCenterViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(UIColor::clearColor());
        // loadData asks for cells by these three names, so the two places have to change together.
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) {
            m.cls("avatar", "JVUserAvatarTableViewCell")
                .cls("blank", "JVUserBlackTableViewCell")
                .cls("item", "JVUserItemTableViewCell");
        },
            "JVSmartUserCenterDefaultUISkin");
    }
    return m_tableView;
}

void JVDefaultUserCenterViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // From here on the biz object can ask for a rebuild through userCenterListShouldRefresh, which
    // is loadData.
    JVSmartUserCenterBiz::sharedInstance()->setUserCenterDelegate(weakFromThis<JVDefaultUserCenterViewController>());
    std::weak_ptr<JVDefaultUserCenterViewController> weak = weakFromThis<JVDefaultUserCenterViewController>();
    // A change of home sends the user back to the first page rather than rebuilding this one.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, "kJVJXNotificationHomeIdDidChanged",
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                jv_goBackToFirstPage(*self, true);
        });
    // The bar runs into the white page without a line.
    setJv_topBarSeparatorAlpha(*this, 0);
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(tableView());
    // A good moment for the rating prompt, when its rules allow one.
    if (auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>())
        settings->showCommentDialogIfNeed();
}

void JVDefaultUserCenterViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    tableView()->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVDefaultUserCenterViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Only starts the requests or takes the cached list; the loadData after it draws at once with
    // what is known, so the screen does not wait for the network.
    refreshInBackground();
    loadData();
    // The red dots are asked for here, and the notice about them goes out only in viewDidAppear,
    // once the screen is on display.
    JVSmartUserCenterBiz::sharedInstance()->getUserNewMessageRedDot();
}

void JVDefaultUserCenterViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    JVSmartUserCenterBiz::sharedInstance()->pushRedDotRefreshNotify();
}

void JVDefaultUserCenterViewController::refreshInBackground()
{
    // The services answer on the main queue; each answer only rebuilds the
    // table, so answers in any order leave the same screen.
    std::weak_ptr<JVDefaultUserCenterViewController> weak = weakFromThis<JVDefaultUserCenterViewController>();
    auto reload = [weak] {
        if (auto self = weak.lock())
            self->loadData();
    };
    // Success and failure are treated alike: the refresh is only a signal to rebuild, and the
    // value it brings is not used.
    if (auto house = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>())
        house->refreshHousesWithSuccess_failure([reload](long) { reload(); }, [reload](const NSError&) { reload(); });
    // A cached list with entries settles the flag without a request. An empty cache counts as no
    // cache, so the list is then asked for on each appearance.
    if (JVUserCenterMoreServices::cached().count() > 0) {
        m_showMoreService = true;
        loadData();
    } else {
        JVUserCenterMoreServices::fetch(
            [weak](const Value& list) {
                if (auto self = weak.lock()) {
                    // Set before loadData, which passes the flag on to itemList. An answer with no
                    // entries hides the entry just as a failure does.
                    self->m_showMoreService = list.count() > 0;
                    self->loadData();
                }
            },
            [weak](const NSError&) {
                if (auto self = weak.lock()) {
                    self->m_showMoreService = false;
                    self->loadData();
                }
            });
    }
}

void JVDefaultUserCenterViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    auto biz = JVSmartUserCenterBiz::sharedInstance();
    // The screen reports that it handles right-item taps whatever the brand offers, and loadData
    // may leave another item in place, so the scan setting is checked again here.
    if (!biz->isConfigScan())
        return;
    jv_userCenterEvent(JV_EVENT_10000275);
    biz->gotoJVScan();
}

void JVDefaultUserCenterViewController::loadData()
{
    auto biz = JVSmartUserCenterBiz::sharedInstance();
    // A brand without scanning leaves whatever right item is there.
    if (biz->isConfigScan()) {
        // A new item is made on each rebuild and replaces the one before, so repeated calls do not
        // pile up buttons.
        auto scan = JVNavigationBarItem::itemWithImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_user_scan"));
        scan->setAccessibilityIdentifier("me_scan");
        scan->setAccessibilityLabel(jv_localized("jv_profile_scan"));
        setJv_topBarRightItem(*this, scan);
    }
    // Both values are fetched anew on every call, so a rebuild picks up whatever the biz object
    // has learned since the last one.
    Value avatar = biz->avatarItemInfo();
    Value items = biz->itemList(m_showMoreService, m_showMallOrder);
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default").headerHeight(0);
        m.cell("avatar").height(120).customData(avatar);
        for (const auto& record : items.arrayValue()) {
            // Records not marked as shown take no space at all. An ordinary record, a "blank" one
            // and a hidden one give the avatar at 120, an item at 56 and a gap of 16, 192 in
            // total.
            if (!record["show"].boolValue())
                continue;
            // A record whose text is "blank" is a spacer: it gets no data, and its clear
            // background lets the page show through.
            if (record["text"].stringValue() == "blank")
                m.cell("blank").height(16).backgroundColor(UIColor::clearColor());
            else
                m.cell("item").height(56).customData(Value::dict({ { "item", record } }));
        }
    });
}
