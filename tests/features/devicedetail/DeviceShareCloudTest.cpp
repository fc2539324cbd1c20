// Sharing between two accounts against the local cloud: the owner shares
// the lamp (and a group) from the settings page, the receiver sees it at
// once, renames the sharer and gives the lamp back; the cloud's refusals as
// a table, each shown to the owner with nothing shared; a finish button
// that is tapped twice sends one call.
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include "features/devicedetail/share/JVDeviceShareModuleImpl.h"
#include "features/devicedetail/share/JVDeviceShareScreens.h"
#include "features/devicedetail/share/cells/JVDeviceReviceHeaderCell.h"
#include "uikit/table/JVTableViewMaker.h"
#include "features/devicedetail/share/cells/JVDeviceAddShareUserCell.h"
#include "features/devicedetail/share/cells/JVDeivceShareEmptyCell.h"
#include "features/devicedetail/share/cells/JVDeviceSingleUserCell.h"
#include "features/devicedetail/share/cells/JVDeviceReciveDeviceCell.h"
#include "features/devicedetail/share/JVSHShareRemarkViewController.h"
#include "features/devicedetail/share/cells/JVDeivceShareOutHeaderCell.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "foundation/domains/JVDomainPagePresenter.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "tests/support/SdkRequestLogHost.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UITextField.h"
#include "tools/cloud/CloudCountryCalls.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

// Answers every route it gets as handled and opens nothing, so a test can see which page would
// have been asked for without having that page. It doesn't take itself off the route service: the
// tests that register it do so through a local guard whose destructor also runs when an ASSERT
// leaves the test early.
class RouteRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(RouteRecorder, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host, const std::string&,
        const Value& params) override
    {
        // The scheme and the other string are dropped, so tests compare the bare host, such as
        // "jvsh_family_setting", and the params exactly as they were handed over.
        opened.push_back({ host, params });
        return true;
    }
    // Oldest first and not cleared between steps, so the counts add up: the hint test expects one
    // entry after the tap on the hint and two after the tap on the help page.
    std::vector<std::pair<std::string, Value>> opened;
};
JV_REGISTER_CLASS(RouteRecorder);

// What the domain service asks of the app's UI: its busy note, its error
// alert and the routes it opens. The add form's "contact" needs none.
class DomainPagesSeen : public JVDomainPagePresenter {
public:
    // The count only grows and hideLoading leaves it alone, so a busy note that was shown and
    // hidden again before the check still shows up as a number other than 0.
    void showLoading() override { ++loadings; }
    void hideLoading() override {}
    void showError(const NSError& error) override { errors.push_back(error.message()); }
    void openRoute(const std::string& url, const Value&) override { routes.push_back(url); }
    // A test starts afresh by assigning a new DomainPagesSeen over the installed object. The
    // presenter pointer then stays valid while the count and both lists go back to empty.
    int loadings { 0 };
    std::vector<std::string> errors, routes;
};

// The app's host of the domain lookups, in the signed-in owner's region.
class RegionLogHost : public testsupport::SdkRequestLogHost {
public:
    explicit RegionLogHost(std::string region)
        : m_region(std::move(region))
    {
    }
    // Must give the same region the test passes to CloudDomainCalls::setDomains, because the
    // domain list is set for one region and the lookup has to ask for that one.
    std::optional<std::string> regionCode() const override { return m_region; }

private:
    std::string m_region;
};

// Adds to the base fixture a guest account, the share module's routes and the helpers that lead to
// each share page. A test body starts with the owner signed in. The helpers that return a page
// report their own failure and give nullptr, so the caller has to ASSERT the result before using
// it.
class DeviceShareCloudTest : public DeviceDetailScreenFixture {
protected:
    void SetUp() override
    {
        DeviceDetailScreenFixture::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function alone and control comes
        // back here. Without this check the module would be registered and accounts loaded on a
        // half-built fixture.
        if (HasFatalFailure())
            return;
        shareModule = std::make_shared<JVDeviceShareModuleImpl>();
        // Registers the routes and leaves the service out. Tests that need the service call
        // registerShareService, and one test relies on it being absent until then.
        JVModuleManager::sharedInstance()->registRouteForImpl(shareModule);
        addGuest();
        // The owner comes last, so tests begin on the sharing side; those about the receiving side
        // call loadAs again for the guest once the share exists.
        loadAs(owner, "owner-uid");
    }

    void TearDown() override
    {
        // The module service is reached through a static call and isn't part of the fixture, so
        // what a test registered there has to be taken off by hand. The flag keeps this from
        // unregistering a service that the test did not ask for, and it runs before the base takes
        // down its own state.
        if (m_shareServiceRegistered)
            JVModule::moduleService()->unregistServiceOfProtocol(JVDeviceShareProtocol::kProtocolName);
        DeviceDetailScreenFixture::TearDown();
    }

    // The share service as the app registers it, through the module; gone
    // again when the test ends.
    std::shared_ptr<JVDeviceShareProtocol> registerShareService()
    {
        // The flag is set before the lookup, so TearDown removes the registration even when the
        // lookup gives null and the calling test stops at its ASSERT.
        JVModuleManager::sharedInstance()->registServiceForImpl(shareModule);
        m_shareServiceRegistered = true;
        return JVModule::serviceOfProtocol<JVDeviceShareProtocol>();
    }

    // Null when the page in front is of another class, so it serves both to fetch a page and to
    // ask whether that page is in front. A derived page matches too: asking for
    // JVSingleDeviceShareViewController also finds the group's JVGroupShareViewController.
    template<class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(JV_TopViewController()); }

    // While a call is held the clock moves without waiting for it (settle
    // would wait for the load): enough for an alert to come or go.
    void letAnimationsRun()
    {
        // Ten steps of 0.1 move the clock by 1 in all. The run loop is drained after each step so
        // that work started by one step is done before the clock moves on.
        for (int i = 0; i < 10; ++i) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    }

    // The form's country line opens the picker of the cloud's two
    // countries; `name` is picked and the form is back in front.
    void pickCountry(const std::shared_ptr<JVSHAddShareUserViewController>& form, const char* name)
    {
        // An ASSERT in a helper ends the helper and not the test, so callers wrap this in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(tapId("share_country"));
        auto picker = top<JXSelectCountryViewController>();
        ASSERT_TRUE(picker);
        // The picker fills from the cloud, so the wait is for exactly two countries. A test that
        // uses this helper first sets a list of two with CloudCountryCalls::setList; with any
        // other number the wait fails.
        ASSERT_TRUE(arrived([&] { return picker->allDataList().size() == 2; }));
        settle();
        ASSERT_TRUE(tap(name));
        // Compares with the form passed in and not just with its class, so a second form opened in
        // its place would not pass.
        ASSERT_TRUE(until([&] { return top<JVSHAddShareUserViewController>() == form; }));
    }

    // A row swiped away, and the question it asks (text key) confirmed.
    void deleteRowAndConfirm(UITableView& table, long row, const char* question)
    {
        // Calls the data source with the Delete style, as the table does at the end of a swipe, so
        // no gesture has to be played. The row counts the header where the page has one: on the
        // received detail the first device is row 1, while in the list of sharers the first person
        // is row 0.
        table.dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(table, UITableViewCellEditingStyle::Delete,
            NSIndexPath::indexPathForRow_inSection(row, 0));
        letAnimationsRun();
        ASSERT_TRUE(shows(jv_localized(question))) << question;
        // Tapped through the driver, with letAnimationsRun around it, because the callers confirm
        // a second row while the first row's call is still held in the cloud. Settling at that
        // point would wait for the held call.
        ASSERT_TRUE(bool(UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm"))));
        letAnimationsRun();
    }

    // The lamp's share page, from its settings' share row, once it lists
    // `members` people; nullptr when it did not.
    std::shared_ptr<JVSingleDeviceShareViewController> openLampSharePage(std::size_t members)
    {
        // The second tap is tried only when the settings page opened. Both failures end in the
        // same message and nullptr.
        if (!open(Value::dict({ { "devId", kLamp } })) || !tap(jv_localized("menu_title_share"))) {
            ADD_FAILURE() << "the share row did not open";
            return nullptr;
        }
        std::shared_ptr<JVSingleDeviceShareViewController> list;
        // The lambda stores the page it looked at, so when the wait succeeds `list` is the very
        // page that met the condition. loaded() matters when `members` is 0: a page that has not
        // read its list yet has no members either and would pass at once.
        if (!arrived([&] {
                list = top<JVSingleDeviceShareViewController>();
                return list && list->loaded() && list->members().size() == members;
            })) {
            ADD_FAILURE() << "the share page did not list " << members;
            return nullptr;
        }
        settle();
        return list;
    }

    // "Shared with me" opened by its route, once its list came; nullptr
    // when it did not open or load.
    std::shared_ptr<JVSHReceiveShareViewController> openReceivedShares()
    {
        // An unhandled route is noted by EXPECT and the code goes on; the check below then decides
        // whether there is a page to hand back.
        EXPECT_TRUE(JVModule::routeService()->openRoute(JVDeviceShareModuleImpl::kReceiveShare, Value()));
        settle();
        auto received = top<JVSHReceiveShareViewController>();
        // The null check comes first, so the lambda may use `received` without testing it. The
        // page is returned as soon as its list is loaded and without settling, which is why tests
        // that read its cells or labels call settle first.
        if (!received || !arrived([&] { return received->loaded(); })) {
            ADD_FAILURE() << "the received shares did not load";
            return nullptr;
        }
        return received;
    }

    // From the lamp's settings page to the add form, through the share row.
    std::shared_ptr<JVSHAddShareUserViewController> openAddForm(const Value& settingsParams, const std::string& listApi)
    {
        // The settings are for a device or for a group, and the presence of "groupId" decides
        // which share row is tapped and what the button is expected to be called. `listApi` has to
        // be the member list call of the same kind, since its count is checked.
        EXPECT_TRUE(open(settingsParams));
        EXPECT_TRUE(page());
        // Taken before the tap, because opening the share page is what sends the read. Taken
        // later, the count could already include it and the EXPECT_GT below would fail.
        std::size_t before = cloud->receivedCount(listApi);
        const char* row = settingsParams.contains("groupId") ? "jv_panel_share_group" : "menu_title_share";
        EXPECT_TRUE(tap(jv_localized(row)));
        EXPECT_TRUE(arrived([&] { auto list = top<JVSingleDeviceShareViewController>(); return list && list->loaded(); }));
        EXPECT_GT(cloud->receivedCount(listApi), before);
        // The device page's button has a name; the group page's only its text.
        const bool group = settingsParams.contains("groupId");
        auto list = top<JVSingleDeviceShareViewController>();
        EXPECT_TRUE(list && list->addShareBtn());
        // The EXPECT above doesn't stop the helper, so this guard keeps a missing page or button
        // from being dereferenced.
        if (list && list->addShareBtn()) {
            EXPECT_EQ(list->addShareBtn()->accessibilityIdentifier(), group ? "" : "add_share");
        }
        // Tapped by its text, which both pages share, because the group page's button has no
        // identifier to find it by. On failure the error on screen and the class in front are
        // printed, which tells a refused load from a wrong page.
        EXPECT_TRUE(tap(jv_localized("new_share"))) << JXProgressUtils::shownErrorText() << " top "
                                                    << (JV_TopViewController() ? JV_TopViewController()->className() : "none");
        return top<JVSHAddShareUserViewController>();
    }

    // Puts the text in as it is, with its spaces, tabs and line breaks, so any trimming a test
    // sees was done by the form. The form has to be in front, since the field is looked up on
    // screen. If it isn't found, the failure is fatal for this helper alone and the test goes on.
    void typeAccount(const std::string& text)
    {
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("addshare_account"));
        ASSERT_TRUE(field);
        field->setText(text);
    }

    // Reads the cloud's store and not the app, so the answer is the same whoever is signed in and
    // whatever page is open. A device shared through two relations would be listed twice. Groups
    // are not listed here; the group test asks groupsOf for them.
    std::vector<std::string> guestDevices()
    {
        CloudShareRelations shares(cloud->store());
        std::vector<std::string> all;
        for (const auto& relation : shares.relationsTo("guest-uid"))
            for (const auto& id : shares.devicesOf(relation["id"].intValue()))
                all.push_back(id);
        return all;
    }

    // Kept as NSObject, the form the module manager is given it in; the registration test casts it
    // back to read what the module declares.
    std::shared_ptr<NSObject> shareModule;
    bool m_shareServiceRegistered { false };
};

} // namespace

// One story in which each part needs the state the part before it left: the share made by the
// owner, the remark saved by the guest, and then the lamp given back. A failure early on therefore
// stops the test by ASSERT.
TEST_F(DeviceShareCloudTest, OwnerSharesTheLampAndTheReceiverRenamesAndGivesItBack)
{
    auto form = openAddForm(Value::dict({ { "devId", kLamp } }), "jarvo.m.sharing.device.member.list");
    ASSERT_TRUE(form);
    // Spaces and tabs around the account are not sent.
    typeAccount(" \tguest-uid@example.com  ");
    ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.device.account.add"));
    // Back on the list, which shows the new member after reloading.
    ASSERT_TRUE(until([&] {
        auto list = top<JVSingleDeviceShareViewController>();
        return list && list->members().size() == 1;
    }));
    EXPECT_EQ(form->account(), "guest-uid@example.com");
    EXPECT_EQ(guestDevices(), std::vector<std::string> { kLamp });

    // The receiver sees it at once, with the sharer's name.
    nav->dismissViewControllerAnimated(false);
    settle();
    // The owner's pages are dismissed before the account changes, so what is looked up from here
    // on, beginning with the lamp in the home cache, is read as the guest.
    loadAs(guest, "guest-uid");
    auto lamp = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp);
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(lamp->isShare());
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    ASSERT_EQ(received->sharers().size(), 1u);
    ASSERT_TRUE(tapId("received_0"));
    auto detail = top<JVSHReceiveShareDetailViewController>();
    ASSERT_TRUE(detail);
    // The detail has no value until its read is answered. Without this wait the next lines would
    // dereference an empty optional.
    ASSERT_TRUE(arrived([&] { return detail->detail().has_value(); }));
    settle();
    ASSERT_EQ(detail->detail()->devices.size(), 1u);
    EXPECT_EQ(detail->detail()->devices[0].devId, kLamp);

    // Renames the sharer on the remark page, which opens with the keyboard
    // up and closes after the save; a refused save keeps the page and text.
    ASSERT_TRUE(tapId("received_remark"));
    auto remark = top<JVSHShareRemarkViewController>();
    ASSERT_TRUE(remark);
    settle();
    auto field = remark->remarkTextField();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(shows("Note"));
    // The space at the end is there on purpose: a remark goes out as typed, unlike the account on
    // the add form, whose spaces and tabs are trimmed.
    field->setText("Landlord ");
    // The fault meets one call. The second save below goes through although no fault is cleared in
    // between.
    cloud->injectFault(CloudFault::serverError("jarvo.m.sharing.sharer.name.update", "SYSTEM_ERROR", "storage is down"));
    ASSERT_TRUE(tapSending("remark_save", "jarvo.m.sharing.sharer.name.update"));
    ASSERT_TRUE(arrived([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    settle();
    EXPECT_EQ(top<JVSHShareRemarkViewController>(), remark) << "a refused save keeps the page";
    EXPECT_EQ(field->text(), "Landlord ");
    // The error alert has to go before the save is tapped again, so that the second tap meets the
    // remark page and not the alert over it.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(tapSending("remark_save", "jarvo.m.sharing.sharer.name.update"));
    ASSERT_TRUE(until([&] { return top<JVSHReceiveShareDetailViewController>() == detail; })) << "saved: back on the detail";
    // Both sides are checked: the open detail page has taken over the new remark, and further down
    // the relation in the store holds the same text under "receiverRemark".
    EXPECT_EQ(detail->detail()->remarkName, "Landlord ") << "sent as typed";
    EXPECT_TRUE(shows("Landlord "));
    CloudShareRelations shares(cloud->store());
    EXPECT_EQ(shares.relationsTo("guest-uid").front()["receiverRemark"].stringValue(), "Landlord ");

    // A remark emptied is saved empty, and the header then shows no remark,
    // not the sharer's own name in its place.
    settle(3);
    ASSERT_TRUE(tapId("received_remark"));
    // Opening the remark again makes a new page, so the variable is set anew; the one held from
    // before has already closed.
    remark = top<JVSHShareRemarkViewController>();
    ASSERT_TRUE(remark);
    settle();
    remark->remarkTextField()->setText("");
    ASSERT_TRUE(tapSending("remark_save", "jarvo.m.sharing.sharer.name.update"));
    ASSERT_TRUE(until([&] { return top<JVSHReceiveShareDetailViewController>() == detail; }));
    settle();
    EXPECT_EQ(shares.relationsTo("guest-uid").front()["receiverRemark"].stringValue(), "");
    // Row 0 is the header and the devices follow, so device i sits at row i + 1. That is why the
    // lamp, the one device here, is row 1 below.
    auto header = std::dynamic_pointer_cast<JVDeviceReviceHeaderCell>(
        detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->remarkName(), "");
    EXPECT_FALSE(shows("Landlord "));

    // Gives the lamp back with a sideways swipe on its row, once the "Saved"
    // note has gone: asked first, and the row goes on the spot.
    settle(3);
    auto table = detail->tableView();
    auto lampRow = NSIndexPath::indexPathForRow_inSection(1, 0);
    // A table asks its delegate for the style and the button title before it offers a swipe. Both
    // are checked here because the lambda below goes straight to the data source and would work
    // without them.
    EXPECT_EQ(table->tableDelegate()->tableView_editingStyleForRowAtIndexPath(*table, lampRow),
        std::optional(UITableViewCellEditingStyle::Delete));
    EXPECT_EQ(table->tableDelegate()->tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(*table, lampRow),
        std::optional(jv_localized("jv_delete_share")));
    // Read while the lamp is still listed: the header and one device make 2, so 1 is expected once
    // it has been given back.
    const int rows = int(table->numberOfRowsInSection(0));
    // Used twice, once to cancel and once to confirm, which also shows that a cancelled question
    // can be asked again for the same row.
    auto swipe = [&] {
        table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, lampRow);
        return until([&] { return shows(jv_localized("personal_device_receive_share_delete_tips")); });
    };
    const char* giveBack = "jarvo.m.sharing.sharer.remove.res";
    std::size_t before = cloud->receivedCount(giveBack);
    ASSERT_TRUE(swipe());
    ASSERT_TRUE(tap(jv_localized("cancel")));
    settle();
    EXPECT_EQ(cloud->receivedCount(giveBack), before) << "cancelled: nothing sent";
    ASSERT_TRUE(swipe());
    // The button is named by its text here, which goes with the third argument true; calls that
    // name a button by its identifier, such as "remark_save", leave it out.
    ASSERT_TRUE(tapSending(jv_localized("jv_alert_confirm"), giveBack, true));
    ASSERT_TRUE(arrived([&] { return detail->detail()->devices.empty(); }));
    EXPECT_EQ(table->numberOfRowsInSection(0), rows - 1) << "the row went, the header stays";
    EXPECT_TRUE(guestDevices().empty());
    // Giving back ends the share and nothing more: the lamp itself is still in the cloud for its
    // owner.
    EXPECT_TRUE(cloud->store().device(kLamp).has_value());
}

// The receiver removes a sharer with a sideways swipe: asked first, a
// refusal keeps the row, the last one gone leaves the empty view on the
// next load.
// The received list groups its rows; the other share pages are plain
// lists, whose headers stay while their rows scroll.
TEST(DeviceShareScreens, OnlyTheReceivedListIsGrouped)
{
    // The screens are made and asked directly, with no cloud, window or sign-in, hence a plain
    // TEST without the fixture.
    struct Case {
        const char* name;
        std::shared_ptr<JVShareTableScreen> screen;
        UITableViewStyle style;
    } cases[] = {
        { "device or group shares", std::make_shared<JVSingleDeviceShareViewController>(), UITableViewStyle::Plain },
        { "add a share", std::make_shared<JVSHAddShareUserViewController>(), UITableViewStyle::Plain },
        { "received", std::make_shared<JVSHReceiveShareViewController>(), UITableViewStyle::Grouped },
        { "received detail", std::make_shared<JVSHReceiveShareDetailViewController>(), UITableViewStyle::Plain },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.screen->tableView()->style(), c.style) << c.name;
}

// A sharer is listed by one title: the nickname, else the account, shown
// once and whole, with the arrow that leads to the detail.
TEST_F(DeviceShareCloudTest, AReceivedSharerIsListedOnceByTheWholeAccount)
{
    // The share is in the cloud before the guest signs in, so the list the guest opens next
    // already has it.
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    ASSERT_EQ(received->sharers().size(), 1u);
    const auto& sharer = received->sharers()[0];
    // Works out the expected title by the same rule as the page, so the test holds whether the
    // owner's account has a nickname or not. The ASSERT after it rules out an empty name, which
    // would make the comparisons below meaningless.
    const std::string name = sharer.nickName.empty() ? sharer.userName : sharer.nickName;
    ASSERT_FALSE(name.empty());
    auto cell = std::dynamic_pointer_cast<JVSHTitleTableViewCell>(
        received->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(cell) << "a title row";
    EXPECT_EQ(cell->titleLabel()->text(), name);
    // Searches the whole screen and not just the cell, so a row that repeated the name in a second
    // label would be caught.
    EXPECT_EQ(UITestDriver::findViewsWithText(name).size(), 1u) << "the sharer is named once";
    // The label's bounds are settled by layout, so it is forced before the width is read.
    cell->layoutIfNeeded();
    const CGSize needed = cell->titleLabel()->intrinsicContentSize();
    // Half a point is allowed for rounding: a name that needs 120.3 still passes in a label 120
    // wide, since 120.5 is not less than 120.3.
    EXPECT_GE(cell->titleLabel()->bounds().size.width + 0.5, needed.width) << "the name is not cut off";
}

// A sharer the cloud sends with a name is listed by it; one sent without a
// name is listed by the account instead of a blank row.
TEST_F(DeviceShareCloudTest, ASharerWithoutANameIsListedByTheAccount)
{
    struct Case {
        const char* name;
        const char* account;
        const char* listed;
    } cases[] = {
        { "Landlord", "owner@example.com", "Landlord" },
        { "", "neighbour@example.com", "neighbour@example.com" },
    };
    // Builds the cloud's answer from the table, one sharer for each case in the same order, with
    // ids 7001 and 7002. Row i of the list can then be checked against case i.
    Value::Array answer;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        answer.push_back(Value::dict({ { "id", 7001 + int(i) }, { "memberName", cases[i].name },
            { "username", cases[i].account }, { "headPic", "" } }));
    loadAs(guest, "guest-uid");
    // Set after the sign-in and just before the list is opened, so that the list's read is the
    // call that gets this answer. No share has to exist in the store.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.sharing.sharer.list", answer));
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    ASSERT_EQ(received->sharers().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].account);
        // The empty nickname stays empty in what the page holds; the account takes its place when
        // the row is shown, as the title check below proves.
        EXPECT_EQ(received->sharers()[i].nickName, cases[i].name);
        auto cell = std::dynamic_pointer_cast<JVSHTitleTableViewCell>(
            received->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(i), 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), cases[i].listed);
    }
}

// The detail's "Shared by" names the sharer's account as the cloud gives
// it (a phone number here), not its user name.
TEST_F(DeviceShareCloudTest, TheReceivedDetailsHeaderShowsTheSharersAccount)
{
    // The account is read, changed and then written back with updateAccount, before the share is
    // made and before the guest reads the detail that shows the number.
    auto ownerAccount = cloud->store().account("owner-uid");
    ASSERT_TRUE(ownerAccount);
    ownerAccount->mobile = "13800000009";
    ASSERT_TRUE(cloud->store().updateAccount(*ownerAccount));
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    ASSERT_TRUE(tapId("received_0"));
    auto detail = top<JVSHReceiveShareDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(arrived([&] { return detail->detail().has_value(); }));
    settle();
    // Found by its identifier, so the text is checked on the header's own account label and not on
    // some other view that happens to show the number.
    auto account = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("received_account"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->text(), "13800000009");
    EXPECT_TRUE(shows(jv_localized("user_share_oren_from")));
}

// A member the cloud sends without a name is shown, and asked about, by
// its account rather than by a blank.
TEST_F(DeviceShareCloudTest, AMemberWithoutANameIsShownAndAskedAboutByTheAccount)
{
    shareWithGuest(kLamp);
    const std::string account = "guest-uid@example.com";
    // The share in the store is real, but the page reads this answer in its place: one member with
    // an empty name. openLampSharePage then waits for exactly that one member.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.sharing.device.member.list",
        Value::array({ Value::dict({ { "id", 4711 }, { "memberName", "" }, { "username", account }, { "headPic", "" } }) })));
    auto list = openLampSharePage(1);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->members()[0].nickName.empty());
    EXPECT_EQ(UITestDriver::findViewsWithText(account).size(), 2u) << "the account as the name and under it";

    std::string message = jv_localized("delete_member_tips");
    // Puts the account in place of the two characters "%@". The translated text must contain them:
    // otherwise find gives npos and replace throws std::out_of_range, which fails the test.
    message.replace(message.find("%@"), 2, account);
    auto table = list->tableView();
    // Row 0 is the hint header, so the one member is row 1. The question is cancelled at the end,
    // so no removal is sent for the made-up id 4711.
    table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
        NSIndexPath::indexPathForRow_inSection(1, 0));
    settle();
    EXPECT_TRUE(until([&] { return shows(message); })) << message;
    ASSERT_TRUE(tap(jv_localized("ipc_confirm_cancel")));
}

// Each page names its rows by its own identifiers: the received detail's
// "header" is the sharer's header, where the share page's is the hint.
TEST(DeviceShareScreens, EachPageNamesItsRowsByItsOwnIdentifiers)
{
    // `rows` maps an identifier to the class name of the cell expected under it. "header" appears
    // for two screens with two different classes, which is the point of the test.
    struct Case {
        const char* name;
        std::shared_ptr<JVShareTableScreen> screen;
        std::map<std::string, std::string> rows;
    } cases[] = {
        { "device or group shares", std::make_shared<JVSingleDeviceShareViewController>(),
            { { "header", JVDeivceShareOutHeaderCell::kClassName }, { "user", JVDeviceSingleUserCell::kClassName },
                { "empty", JVDeivceShareEmptyCell::kClassName } } },
        { "add a share", std::make_shared<JVSHAddShareUserViewController>(), { { "add_share", JVDeviceAddShareUserCell::kClassName } } },
        { "received", std::make_shared<JVSHReceiveShareViewController>(), { { "item", JVSHTitleTableViewCell::kClassName } } },
        { "received detail", std::make_shared<JVSHReceiveShareDetailViewController>(),
            { { "header", JVDeviceReviceHeaderCell::kClassName }, { "dev", JVDeviceReciveDeviceCell::kClassName } } },
    };
    for (const auto& c : cases) {
        // A new maker for each screen collects just that screen's registrations. Sharing one would
        // let the two "header" entries meet in the same map.
        JVTableViewMaker maker;
        c.screen->cellClasses(maker);
        for (const auto& [identifier, cell] : c.rows) {
            auto at = maker.cellMap().find(identifier);
            // Has to be an ASSERT: the next line reads through the iterator, which must not be
            // done with end(). Identifiers a screen registers beyond those in the table are not
            // looked at.
            ASSERT_NE(at, maker.cellMap().end()) << c.name << ": " << identifier;
            EXPECT_EQ(at->second, cell) << c.name << ": " << identifier;
        }
    }
}

// Three rounds on the same row, in this order: cancelled, refused by the cloud, and accepted. The
// first two must leave the row where it was, or the next round would have nothing to swipe.
TEST_F(DeviceShareCloudTest, TheReceiverRemovesASharerBySwipingTheirRow)
{
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    ASSERT_EQ(received->sharers().size(), 1u);
    EXPECT_TRUE(shows("Devices other people share with you"));
    auto table = received->tableView();
    // This page has no header row, so the first sharer is row 0, where the device pages start
    // their entries at row 1.
    auto row = NSIndexPath::indexPathForRow_inSection(0, 0);
    EXPECT_EQ(table->tableDelegate()->tableView_editingStyleForRowAtIndexPath(*table, row),
        std::optional(UITableViewCellEditingStyle::Delete));
    auto swipe = [&] {
        table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, row);
        return until([&] { return shows("Remove what this person shares with you?"); });
    };
    const char* api = "jarvo.m.sharing.sharer.remove";
    // Read once, before the cancelled round. The two confirmed rounds are followed by tapSending
    // and by what the page shows.
    std::size_t before = cloud->receivedCount(api);
    ASSERT_TRUE(swipe());
    ASSERT_TRUE(tap(jv_localized("cancel")));
    settle();
    EXPECT_EQ(cloud->receivedCount(api), before) << "cancelled: nothing sent";

    // Spent on the next removal; the one after it is accepted without the faults being cleared.
    cloud->injectFault(CloudFault::serverError(api, "SYSTEM_ERROR", "storage is down"));
    ASSERT_TRUE(swipe());
    ASSERT_TRUE(tapSending(jv_localized("jv_alert_confirm"), api, true));
    ASSERT_TRUE(arrived([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    EXPECT_EQ(received->sharers().size(), 1u) << "refused: the row stays";
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(swipe());
    ASSERT_TRUE(tapSending(jv_localized("jv_alert_confirm"), api, true));
    // The row goes with the answer, before any new read: the table is down to 0 rows here while
    // the empty view is expected only after the list has been shown again.
    ASSERT_TRUE(until([&] { return received->sharers().empty(); }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(guestDevices().empty());
    // Shown again, the list finds nobody and shows the empty view.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    // A blank page pushed and popped makes the list appear once more, which is when it reads
    // again. The detail page is different: it reads once and keeps what it has.
    settle();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return shows("Not shared with anyone yet"); }));
}

TEST_F(DeviceShareCloudTest, OwnerSharesAGroupAndStopsTheShare)
{
    std::string groupId = makeGroup("Lights");
    // Signs the owner in again so that the app loads the home with the group that was just made;
    // SetUp loaded it before the group existed.
    loadAs(owner, "owner-uid");
    auto form = openAddForm(Value::dict({ { "groupId", groupId } }), "jarvo.m.sharing.device.group.member.list");
    ASSERT_TRUE(form);
    typeAccount("guest-uid@example.com");
    ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.device.group.account.add"));
    std::shared_ptr<JVSingleDeviceShareViewController> list;
    ASSERT_TRUE(until([&] {
        list = top<JVSingleDeviceShareViewController>();
        return list && list->members().size() == 1;
    }));
    // Asks the store what was shared. The relation is copied here while the share exists, and its
    // id is used again at the end to show that no group is left under it.
    CloudShareRelations shares(cloud->store());
    auto relation = shares.relationsTo("guest-uid");
    ASSERT_EQ(relation.size(), 1u);
    EXPECT_EQ(shares.groupsOf(relation.front()["id"].intValue()), std::vector<std::string> { groupId });

    // A sideways swipe on the member offers the removal, which asks first.
    auto table = list->tableView();
    auto memberRow = NSIndexPath::indexPathForRow_inSection(1, 0);
    // The member can be deleted and the header cannot, so the delegate has to tell row 1 from row
    // 0.
    EXPECT_EQ(table->tableDelegate()->tableView_editingStyleForRowAtIndexPath(*table, memberRow),
        std::optional(UITableViewCellEditingStyle::Delete));
    EXPECT_EQ(table->tableDelegate()->tableView_editingStyleForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(0, 0)),
        std::optional(UITableViewCellEditingStyle::None)) << "the hint header stays";
    const std::size_t before = cloud->receivedCount("jarvo.m.sharing.device.group.remove");
    table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, memberRow);
    ASSERT_TRUE(until([&] { return shows("Stop sharing"); }));
    // The share page's question is answered with "ipc_confirm_cancel" and "jv_confirm", while the
    // received pages use "cancel" and "jv_alert_confirm". A tap by text needs the pair of the
    // right page.
    ASSERT_TRUE(tap(jv_localized("ipc_confirm_cancel")));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.sharing.device.group.remove"), before) << "cancelled: nothing sent";
    EXPECT_EQ(list->members().size(), 1u);
    // Same row again: the cancelled question left the member at row 1.
    table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, memberRow);
    settle();
    ASSERT_TRUE(until([&] { return shows("Stop sharing"); }));
    ASSERT_TRUE(tapSending(jv_localized("jv_confirm"), "jarvo.m.sharing.device.group.remove", true));
    ASSERT_TRUE(until([&] { return list->loaded() && list->members().empty(); }));
    EXPECT_TRUE(shares.groupsOf(relation.front()["id"].intValue()).empty());
    // Waits for the view by its identifier. The page puts it up in place of the last member
    // without being opened again.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("share_empty") != nullptr; }))
        << "the last member gone: the list says nobody has it";
}

// With two members, stopping one share takes only that member's row: the
// other row stays as it was and the list is not read again.
TEST_F(DeviceShareCloudTest, StoppingOneOfTwoSharesTakesOnlyItsRow)
{
    // The fixture brings one guest, so a second receiver is made here. Its share is written into
    // the store directly, which needs no second pass through the add form.
    CloudAccount friendAccount;
    friendAccount.uid = "friend-uid";
    friendAccount.username = "friend@example.com";
    ASSERT_TRUE(cloud->createAccount(friendAccount, "password"));
    shareWithGuest(kLamp);
    CloudShareRelations shares(cloud->store());
    auto toFriend = shares.relationFor(homeId, "owner-uid", "friend-uid", false);
    ASSERT_TRUE(toFriend.has_value());
    ASSERT_TRUE(shares.shareDevice(*toFriend, kLamp));

    auto list = openLampSharePage(2);
    ASSERT_TRUE(list);
    auto table = list->tableView();
    auto row = [](long r) { return NSIndexPath::indexPathForRow_inSection(r, 0); };
    // Member i is at row i + 1, so row 2 belongs to members()[1], the one that stays. The item is
    // kept to compare its address later: a rebuilt row would show the same text but be another
    // object.
    auto kept = table->manager()->itemAtIndexPath(row(2));
    ASSERT_TRUE(kept);
    const std::int64_t keptId = list->members()[1].memberId;
    // Counted after the page has opened, so its own first read is included and any further read
    // makes the numbers differ.
    const std::size_t reads = cloud->receivedCount("jarvo.m.sharing.device.member.list");
    table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, row(1));
    settle();
    ASSERT_TRUE(until([&] { return shows("Stop sharing"); }));
    ASSERT_TRUE(tapSending(jv_localized("jv_confirm"), "jarvo.m.sharing.device.remove", true));
    ASSERT_TRUE(until([&] { return list->members().size() == 1; }));
    settle();
    EXPECT_EQ(list->members()[0].memberId, keptId);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2) << "the header and the member left";
    // With row 1 removed, the item that was at row 2 is now at row 1. The same pointer proves that
    // the row moved and was not made anew.
    EXPECT_EQ(table->manager()->itemAtIndexPath(row(1)).get(), kept.get()) << "the other member's row is the one it was";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.sharing.device.member.list"), reads) << "not read again";
    // Adds up the devices shared with both people. Two shares were made and one was stopped, so 1
    // is left; which one it is follows from keptId above.
    std::size_t stillShared = 0;
    for (const char* uid : { "guest-uid", "friend-uid" })
        for (const auto& relation : shares.relationsTo(uid))
            stillShared += shares.devicesOf(relation["id"].intValue()).size();
    EXPECT_EQ(stillShared, 1u);
}

TEST_F(DeviceShareCloudTest, RefusedSharesAreShownAndShareNothing)
{
    // An account of another region, "AY", for the last case. The other accounts in the table need
    // nothing more than the fixture's own.
    CloudAccount far;
    far.uid = "far-uid";
    far.username = "far@example.com";
    far.regionCode = "AY";
    ASSERT_TRUE(cloud->createAccount(far, "password"));

    // `asMember` picks who is signed in when the share is tried. `code` names the refusal and is
    // compared just once, to tell the refusal that brings two buttons from those that bring an
    // error text.
    struct Case {
        const char* name;
        bool asMember;
        std::string account;
        std::string code;
    };
    for (const auto& c : std::vector<Case> {
             { "to oneself", false, "owner-uid@example.com", "SHARE_TO_SELF" },
             { "to an unknown account", false, "nobody@example.com", "USER_NOT_EXISTS" },
             { "by an ordinary member", true, "guest-uid@example.com", "PERMISSION_DENIED" },
             { "to another region", false, "far@example.com", "USER_DIFFIENT_COUNTRY_URL" },
         }) {
        SCOPED_TRACE(c.name);
        // Signed in anew for each case, since the one before may have left the other account in
        // the app.
        loadAs(c.asMember ? member : owner, c.asMember ? "member-uid" : "owner-uid");
        // The member has no share row: it opens the form as a route would.
        auto add = std::make_shared<JVSHAddShareUserViewController>();
        // The form gets what the settings page would have given it: the devices to share and their
        // home.
        add->setDevIds({ kLamp });
        add->setHomeId(homeId);
        nav->pushViewController(add, false);
        settle();
        typeAccount(c.account);
        // Calls from earlier cases stay in the count, so it is read again each time and one more
        // is expected.
        std::size_t before = cloud->receivedCount("jarvo.m.sharing.device.account.add");
        ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.device.account.add"));
        ASSERT_TRUE(arrived([&] { return !add->inFlight(); }));
        settle();
        EXPECT_EQ(cloud->receivedCount("jarvo.m.sharing.device.account.add"), before + 1);
        // The form stays open for another try.
        EXPECT_EQ(nav->topViewController(), add);
        // The refusal for another region comes as a question with "got_it" and "contact"; the
        // others come as an error text. Tapping "got_it" closes the question before the clean-up
        // below.
        if (c.code == "USER_DIFFIENT_COUNTRY_URL") {
            EXPECT_TRUE(showsId("got_it"));
            EXPECT_TRUE(showsId("contact"));
            ASSERT_TRUE(tapId("got_it"));
        } else {
            EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
        }
        EXPECT_TRUE(guestDevices().empty());
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // The form stayed open, so it is taken off by hand. The next case then pushes its own form
        // on the root page.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Refused for another region, the form's "contact" looks the help centre's
// page up in the cloud's domain list and opens it on the web, with a message
// naming the account and the device. A list that lacks the page, or cannot
// be read, opens nothing and says nothing: no busy note, no alert.
TEST_F(DeviceShareCloudTest, ContactAfterARegionRefusalOpensTheHelpPageAboutTheAccount)
{
    CloudAccount far;
    far.uid = "far-uid";
    far.username = "far@example.com";
    far.regionCode = "AY";
    ASSERT_TRUE(cloud->createAccount(far, "password"));
    auto ownerAccount = cloud->store().account("owner-uid");
    ASSERT_TRUE(ownerAccount);
    // Used twice, as the region the domain list is set for and as the one the host reports. Taking
    // both from the owner's account keeps them equal.
    const std::string region = ownerAccount->regionCode;
    auto pages = std::make_shared<DomainPagesSeen>();
    std::vector<std::shared_ptr<UIViewController>> pushed;
    // Its members take the present presenter and host when it is made, so it must come before the
    // lines that replace them. The destructor puts them back also after a failed ASSERT. Being
    // declared after `pushed`, it is destroyed first, and so the push hook that refers to `pushed`
    // is gone before the vector is.
    struct Restore {
        std::shared_ptr<JVDomainPagePresenter> presenter = JVDomainQueryProtocolImpl::presenter();
        std::shared_ptr<JVLogLibraryHost> host = JVLogLibraryHost::installed();
        ~Restore()
        {
            // The domain list is cached under a key of its own; left there, it could answer a
            // lookup in a later test.
            JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
            JVModule::moduleService()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
            JVDomainQueryProtocolImpl::setPresenter(presenter);
            JVLogLibraryHost::install(host);
            JVHybridContainerVC::resetEnvironment();
        }
    } restore;
    JVModule::registService(JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
    JVDomainQueryProtocolImpl::setPresenter(pages);
    JVLogLibraryHost::install(std::make_shared<RegionLogHost>(region));
    // Collects the web page in place of showing it, so the form stays in front and the same form
    // can serve all three cases.
    JVHybridContainerVC::environment().push = [&pushed](const std::shared_ptr<UIViewController>& screen) {
        pushed.push_back(screen);
    };

    auto form = openAddForm(Value::dict({ { "devId", kLamp } }), "jarvo.m.sharing.device.member.list");
    ASSERT_TRUE(form);
    typeAccount("  far@example.com\t");
    // The expected message carries the trimmed account although it was typed with spaces and a tab
    // around it. The first "%@" is replaced, and the text has to contain one or replace throws.
    std::string message = jv_localized("not_share_device_to_user");
    message.replace(message.find("%@"), 2, "far@example.com");
    // A listed page has its address in three parts, appDomain, appPort and uri, which are expected
    // joined behind https. `elsewhere` has the same shape and the same group, "help_center", but
    // another uri and key, so the wanted page is absent from an otherwise readable list.
    const Value helpCentre = Value::dict({ { "help_center", Value::array({ Value::dict({ { "appDomain", "127.0.0.1" },
        { "appPort", "8443" }, { "uri", "/help/categorie" }, { "key", "categorie" } }) }) } });
    const Value elsewhere = Value::dict({ { "help_center", Value::array({ Value::dict({ { "appDomain", "127.0.0.1" },
        { "appPort", "8443" }, { "uri", "/help/main" }, { "key", "main_page" } }) }) } });
    struct Case {
        const char* name;
        Value domains;
        bool listFails;
        // The expected link adds three values to the listed page: hdId with the lamp's id, hdMsg
        // with the URL-encoded message, and hdType 2. The message must go through jv_urlEncode
        // here as well, or its spaces would make the comparison fail.
        std::string opened; // empty: nothing opens
    } cases[] = {
        { "the page is listed", helpCentre, false,
            "https://127.0.0.1:8443/help/categorie?hdId=" + std::string(kLamp) + "&hdMsg=" + jv_urlEncode(message) + "&hdType=2" },
        { "the list has no such page", elsewhere, false, "" },
        { "the list cannot be read", helpCentre, true, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the list read in the first case could still be in the cache, and the second
        // and third would be answered from it without asking the cloud.
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
        CloudDomainCalls::setDomains(*cloud, region, c.domains);
        if (c.listFails)
            cloud->injectFault(CloudFault::serverError(JVDomainQueryRequest::kDomainApi, "SYSTEM_BUSY", "Domains are resting"));
        // Both records start empty for each case, so a page pushed or an error shown by an earlier
        // case cannot be taken for this one's.
        pushed.clear();
        *pages = DomainPagesSeen();
        ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.device.account.add"));
        ASSERT_TRUE(arrived([&] { return !form->inFlight(); }));
        settle();
        ASSERT_TRUE(showsId("contact"));
        // The lookup has to reach the cloud in every case. Waiting for the count to rise means
        // that "nothing opened" is seen after a lookup and not because the tap did nothing.
        const std::size_t asked = cloud->receivedCount(JVDomainQueryRequest::kDomainApi);
        ASSERT_TRUE(tapId("contact"));
        ASSERT_TRUE(until([&] { return cloud->receivedCount(JVDomainQueryRequest::kDomainApi) > asked; }));
        settle();
        if (c.opened.empty()) {
            EXPECT_TRUE(pushed.empty());
        } else {
            // An ASSERT, because front() on an empty vector is undefined behaviour.
            ASSERT_EQ(pushed.size(), 1u);
            auto web = std::dynamic_pointer_cast<JVHybridContainerVC>(pushed.front());
            ASSERT_TRUE(web) << "the web container";
            EXPECT_EQ(web->url(), c.opened);
        }
        EXPECT_EQ(pages->loadings, 0) << "no busy note";
        EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty());
        EXPECT_TRUE(pages->errors.empty()) << "no alert";
        EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
        EXPECT_TRUE(pages->routes.empty()) << "no route";
        EXPECT_EQ(top<JVSHAddShareUserViewController>(), form) << "the form stays for another try";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // Takes away whatever fault is left, so the next case begins with a cloud that answers
        // normally.
        cloud->clearFaults();
    }
}

// Only a web link opens, in the web container; a link of another kind,
// an app route among them, opens nothing at all.
TEST_F(DeviceShareCloudTest, TheFormOpensOnlyWebLinks)
{
    std::vector<std::shared_ptr<UIViewController>> pushed;
    // Stands behind the app route "jv_help". Two of the links name that route, and the recorder
    // staying empty proves that the form didn't hand them to the route service.
    auto recorder = std::make_shared<RouteRecorder>();
    JVModule::routeService()->registRoute("jv_help", recorder);
    // Takes off the route and the push hook however the test ends. It is declared after `pushed`,
    // so the hook is gone before the vector it refers to.
    struct Restore {
        ~Restore()
        {
            JVModule::routeService()->unregistRoute("jv_help");
            JVHybridContainerVC::resetEnvironment();
        }
    } restore;
    JVHybridContainerVC::environment().push = [&pushed](const std::shared_ptr<UIViewController>& screen) {
        pushed.push_back(screen);
    };
    auto form = std::make_shared<JVSHAddShareUserViewController>();
    form->setDevIds({ kLamp });
    nav->pushViewController(form, false);
    settle();
    // The refused links differ in why they are refused: an app route with its scheme, the bare
    // route name, a scheme that isn't http or https, and an empty string.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        { "https://help.example.com/a?b=c", true },
        { "http://help.example.com/a", true },
        { "jarvoSmart://jv_help?id=1", false },
        { "jv_help", false },
        { "ftp://help.example.com/a", false },
        { "", false },
    };
    for (const auto& c : cases) {
        pushed.clear();
        form->gotoWebWithURL(c.url);
        settle();
        // Checked by ASSERT so that front() below is reached only when there is a page in the
        // vector.
        ASSERT_EQ(pushed.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            auto web = std::dynamic_pointer_cast<JVHybridContainerVC>(pushed.front());
            ASSERT_TRUE(web) << c.url;
            EXPECT_EQ(web->url(), c.url);
        }
        EXPECT_TRUE(recorder->opened.empty()) << c.url;
        EXPECT_EQ(top<JVSHAddShareUserViewController>(), form) << c.url;
    }
}

TEST_F(DeviceShareCloudTest, AnEmptyAccountSendsNothingAndTwoTapsSendOneCall)
{
    auto add = std::make_shared<JVSHAddShareUserViewController>();
    add->setDevIds({ kLamp });
    add->setHomeId(homeId);
    nav->pushViewController(add, false);
    settle();
    // Not empty as typed, but nothing is left once spaces and tabs come off, so it must be treated
    // like an empty account.
    typeAccount(" \t ");
    // Called directly and not through tapSending, which is for taps that send a call; here none is
    // expected.
    add->rightBtnAction();
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.sharing.device.account.add"), 0u);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Enter the account to share with");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    typeAccount("guest-uid@example.com");
    // The second call follows before the run loop has had a turn, so the first share is still on
    // its way. The count of 1 below shows that the second one was dropped and not queued.
    add->rightBtnAction();
    add->rightBtnAction();
    ASSERT_TRUE(arrived([&] { return !add->inFlight(); }));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.sharing.device.account.add"), 1u);
    EXPECT_EQ(guestDevices(), std::vector<std::string> { kLamp });
}

// A share route without its id, or with an empty one, opens nothing and
// still counts as handled; the help page needs none.
TEST_F(DeviceShareCloudTest, RoutesOpenOnlyWithTheirIds)
{
    auto routes = JVModule::routeService();
    // Two sets of three, one for each route: no id, an empty id, and the id of the other kind. The
    // last shows that a device route does not fall back on a groupId, nor a group route on a
    // devId.
    struct Case {
        const char* route;
        Value params;
    } cases[] = {
        { JVDeviceShareModuleImpl::kDeviceShare, Value::dict() },
        { JVDeviceShareModuleImpl::kDeviceShare, Value::dict({ { "devId", "" } }) },
        { JVDeviceShareModuleImpl::kDeviceShare, Value::dict({ { "groupId", "7" } }) },
        { JVDeviceShareModuleImpl::kGroupShare, Value::dict() },
        { JVDeviceShareModuleImpl::kGroupShare, Value::dict({ { "groupId", "" } }) },
        { JVDeviceShareModuleImpl::kGroupShare, Value::dict({ { "devId", kLamp } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.route << " " << c.params.toJSON());
        EXPECT_TRUE(routes->openRoute(c.route, c.params));
        settle();
        EXPECT_FALSE(nav->presentedViewController());
        EXPECT_EQ(JV_TopViewController().get(), root.get());
        // A page opened by mistake goes, so the next case starts clean.
        if (nav->presentedViewController()) {
            nav->dismissViewControllerAnimated(false);
            settle();
        }
    }
    EXPECT_TRUE(routes->openRoute(JVDeviceShareModuleImpl::kShareHelp, Value()));
    settle();
    EXPECT_TRUE(top<JVJXShareHelpViewController>());
}

// On a top screen outside any navigation stack no share page opens, neither
// presented in a stack of its own nor pushed, and the route still counts as
// handled.
TEST_F(DeviceShareCloudTest, NothingOpensOverATopScreenWithoutANavigationStack)
{
    std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    // Presented without a stack of its own, so its navigationController is null although there is
    // a stack underneath. The two ASSERTs below confirm that starting point before any route is
    // tried.
    auto bare = std::make_shared<UIViewController>();
    nav->presentViewController(bare, false);
    settle();
    ASSERT_EQ(JV_TopViewController(), bare);
    ASSERT_FALSE(bare->navigationController());
    // The ids are given and valid here, so a page that doesn't open can be put down to the missing
    // stack and not to the params.
    struct Case {
        const char* route;
        Value params;
    } cases[] = {
        { JVDeviceShareModuleImpl::kDeviceShare, Value::dict({ { "devId", kLamp } }) },
        { JVDeviceShareModuleImpl::kGroupShare, Value::dict({ { "groupId", groupId } }) },
        { JVDeviceShareModuleImpl::kReceiveShare, Value() },
        { JVDeviceShareModuleImpl::kShareHelp, Value() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        EXPECT_TRUE(JVModule::routeService()->openRoute(c.route, c.params));
        settle();
        EXPECT_EQ(JV_TopViewController().get(), bare.get());
        EXPECT_FALSE(bare->presentedViewController());
        // The stack underneath still holds its root alone, so the page wasn't pushed there out of
        // sight.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        if (bare->presentedViewController()) {
            bare->dismissViewControllerAnimated(false);
            settle();
        }
    }
    bare->dismissViewControllerAnimated(false);
    settle();
}

// The framework finds the module whatever the host's case, but the module
// opens a page only for the exact name; every such route counts as handled.
TEST_F(DeviceShareCloudTest, RouteNamesOpenTheirPagesOnlyInTheirExactCase)
{
    auto routes = JVModule::routeService();
    // The page in front before any route is opened; all four names have to leave exactly this one
    // there.
    const auto shown = JV_TopViewController();
    for (const char* host : { "JUMPSHAREHOUS", "jumpsharehous", "JV_SINGLE_DEVICE_SHARE", "Jvsh_Receive_Share" }) {
        // The device route needs a devId to open at all, so it gets one. Otherwise it would open
        // nothing for that reason, and the spelling of its name would not be tested.
        Value params = std::string(host) == "JV_SINGLE_DEVICE_SHARE" ? Value::dict({ { "devId", kLamp } }) : Value();
        EXPECT_TRUE(routes->openRoute(host, params)) << host;
        settle();
        EXPECT_EQ(JV_TopViewController(), shown) << host << " opens nothing";
        EXPECT_FALSE(nav->presentedViewController()) << host;
    }
    // The exact name opens the help page, so the refusals above are not due to a route that is
    // missing altogether.
    EXPECT_TRUE(routes->openRoute(JV_URL_SMARTHOUSE_JUMPSHAREHOUS, Value()));
    settle();
    EXPECT_TRUE(top<JVJXShareHelpViewController>());
}

// The sharing service opens the form for several devices at once, which
// sends them all in one share of the home.
TEST_F(DeviceShareCloudTest, TheShareServiceSharesSeveralDevicesInOneCall)
{
    auto service = registerShareService();
    ASSERT_TRUE(service);
    // The devices and the home are passed in directly, so no settings page comes first and the
    // form is pushed on the page in front.
    service->gotoAddShareUserForHomeIndexShareWithDevIds({ kLamp, kPlug }, homeId);
    settle();
    auto form = top<JVSHAddShareUserViewController>();
    ASSERT_TRUE(form) << "pushed on the page shown";
    EXPECT_EQ(form->navigationController(), nav);
    typeAccount("guest-uid@example.com");
    ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.member.add"));
    ASSERT_TRUE(arrived([&] { return !form->inFlight(); }));
    auto sent = cloud->receivedCalls("jarvo.m.sharing.member.add").back();
    EXPECT_EQ(sent.params["devIds"], Value::array({ kLamp, kPlug }));
    // "groupId" in this call holds the home's id; a group of devices goes under "devGroupId" in
    // the group's own call.
    EXPECT_EQ(sent.params["groupId"].intValue(), homeId);
    EXPECT_EQ(sent.params["userAccount"].stringValue(), "guest-uid@example.com");
    EXPECT_EQ(cloud->receivedCount("jarvo.m.sharing.device.account.add"), 0u) << "not one device's share";
    auto shared = guestDevices();
    // Both lists are sorted because the order in which the store gives the devices is not what
    // this test is about.
    std::sort(shared.begin(), shared.end());
    std::vector<std::string> both { kLamp, kPlug };
    std::sort(both.begin(), both.end());
    EXPECT_EQ(shared, both);
}

// The module declares the share service, one instance for every caller.
TEST_F(DeviceShareCloudTest, TheModuleRegistersTheShareService)
{
    auto module = std::dynamic_pointer_cast<JVDeviceShareModuleImpl>(shareModule);
    ASSERT_TRUE(module);
    auto declared = module->registModuleServices();
    ASSERT_TRUE(declared);
    ASSERT_EQ(declared->size(), 1u);
    EXPECT_EQ(declared->front().protocol(), JVDeviceShareProtocol::kProtocolName);
    EXPECT_EQ(declared->front().implClass(), JVDeviceShareProtocolImpl::kClassName);
    EXPECT_TRUE(declared->front().isSingleton());

    // Holds because SetUp registers the module's routes and not its services, and because TearDown
    // removes the service after a test that did register it.
    ASSERT_FALSE(JVModule::serviceOfProtocol<JVDeviceShareProtocol>()) << "not there before the module";
    auto service = registerShareService();
    ASSERT_TRUE(service);
    EXPECT_TRUE(std::dynamic_pointer_cast<JVDeviceShareProtocolImpl>(service));
    // A second lookup has to give the same object, which is what the singleton flag checked above
    // promises.
    EXPECT_EQ(JVModule::serviceOfProtocol<JVDeviceShareProtocol>(), service);
}

// The module's helpers: a push on the top screen's stack with the flag
// given; a presentation from the top screen, animated whatever the flag,
// of the screen itself.
TEST_F(DeviceShareCloudTest, TheModulePushesWithTheFlagAndAlwaysPresentsAnimated)
{
    auto still = std::make_shared<UIViewController>();
    JVDeviceShareModuleImpl::pushViewController(still, false);
    EXPECT_EQ(nav->topViewController(), still);
    // A transition coordinator exists while an animated transition runs. It has to be read before
    // settle, after which an animated push would look just like one made at once.
    EXPECT_FALSE(nav->transitionCoordinator()) << "pushed at once";
    auto moving = std::make_shared<UIViewController>();
    JVDeviceShareModuleImpl::pushViewController(moving, true);
    EXPECT_TRUE(nav->transitionCoordinator()) << "pushed animated";
    settle();
    EXPECT_EQ(nav->topViewController(), moving);

    auto shown = std::make_shared<UIViewController>();
    JVDeviceShareModuleImpl::presentViewController(shown, false);
    // Drains the run loop without moving the clock, so the presentation has begun but cannot have
    // finished; that is the moment at which isBeingPresented tells an animated one from one made
    // at once.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(shown->isBeingPresented()) << "animated, though asked not to be";
    settle();
    EXPECT_FALSE(shown->isBeingPresented());
    EXPECT_EQ(nav->presentedViewController(), shown);
    EXPECT_FALSE(shown->navigationController()) << "not wrapped in a stack";
    EXPECT_EQ(JV_TopViewController(), shown);
}

// Opened for several devices on a stack presented of its own, the form
// closes that whole stack once the share is made, rather than stepping back.
TEST_F(DeviceShareCloudTest, TheSeveralDevicesFormClosesItsStackOnSuccess)
{
    auto service = registerShareService();
    ASSERT_TRUE(service);
    // Held by the test, so its pages can still be counted after it has been closed. It begins with
    // one page, and the form pushed on it makes two.
    auto presented = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    nav->presentViewController(presented, false);
    settle();
    service->gotoAddShareUserForHomeIndexShareWithDevIds({ kLamp, kPlug }, homeId);
    settle();
    auto form = top<JVSHAddShareUserViewController>();
    ASSERT_TRUE(form);
    ASSERT_EQ(form->navigationController(), presented);
    typeAccount("guest-uid@example.com");
    ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.member.add"));
    ASSERT_TRUE(arrived([&] { return !form->inFlight(); }));
    settle();
    EXPECT_FALSE(guestDevices().empty()) << "shared";
    EXPECT_FALSE(nav->presentedViewController()) << "the stack is closed";
    // Had the form stepped back as it does for a single device, one page would be left here. Two
    // means that the stack was dismissed as it stood.
    EXPECT_EQ(presented->viewControllers().size(), 2u) << "closed whole, the form not popped off it";
    EXPECT_EQ(JV_TopViewController(), root);
}

// Only spaces and tabs come off the account's ends: a line break stays in
// what is sent, at either end.
TEST_F(DeviceShareCloudTest, ALineBreakStaysInTheAccountSent)
{
    // The first case loses its leading space and tab but keeps the line break at the end. In the
    // second the line break comes first, so trimming stops there and the space after it stays as
    // well; the space and tab at the end come off.
    struct Case {
        const char* typed;
        const char* sent;
    } cases[] = {
        { " \tguest-uid@example.com\n", "guest-uid@example.com\n" },
        { "\n guest-uid@example.com \t", "\n guest-uid@example.com" },
    };
    const char* api = "jarvo.m.sharing.device.account.add";
    for (const auto& c : cases) {
        auto form = std::make_shared<JVSHAddShareUserViewController>();
        form->setDevIds({ kLamp });
        form->setHomeId(homeId);
        nav->pushViewController(form, false);
        settle();
        typeAccount(c.typed);
        ASSERT_TRUE(tapSending("share_finish", api)) << c.typed;
        ASSERT_TRUE(arrived([&] { return !form->inFlight(); })) << c.typed;
        // What is checked is the text that was sent. The share itself isn't looked at, and an
        // alert that its answer may bring is cleared below before the next form.
        EXPECT_EQ(cloud->receivedCalls(api).back().params["userAccount"].stringValue(), c.sent);
        EXPECT_EQ(form->account(), c.sent);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A refused read or removal on the device's share page shows the cloud's
// message, hides the busy note and leaves the member's row as it was.
TEST_F(DeviceShareCloudTest, TheSharePageKeepsItsRowsWhenTheCloudRefuses)
{
    shareWithGuest(kLamp);
    auto list = openLampSharePage(1);
    ASSERT_TRUE(list);
    auto table = list->tableView();
    auto memberRow = NSIndexPath::indexPathForRow_inSection(1, 0);
    // Kept to compare addresses: reading the list with the same result would give an equal row,
    // but a rebuilt one would be another object.
    const auto memberItem = table->manager()->itemAtIndexPath(memberRow);
    // `run` sets off the call by itself, so the loop below can treat a reload and a confirmed
    // removal alike. An ASSERT inside it leaves the lambda and not the test; the wait for the
    // message then fails in its turn.
    struct Case {
        const char* name;
        const char* api;
        std::function<void()> run;
    } cases[] = {
        { "the list read again", "jarvo.m.sharing.device.member.list", [&] { list->loadData(); } },
        { "the removal", "jarvo.m.sharing.device.remove",
            [&] {
                table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
                    memberRow);
                ASSERT_TRUE(until([&] { return shows("Stop sharing"); }));
                ASSERT_TRUE(tap(jv_localized("jv_confirm")));
            } },
    };
    for (const auto& c : cases) {
        // The text names the case, so an alert left over from the case before could not satisfy
        // the wait for this one.
        const std::string message = std::string("refused: ") + c.name;
        cloud->injectFault(CloudFault::serverError(c.api, "SYSTEM_ERROR", message));
        const std::size_t before = cloud->receivedCount(c.api);
        c.run();
        ASSERT_TRUE(arrived([&] { return JXProgressUtils::shownErrorText() == message; })) << c.name;
        EXPECT_EQ(cloud->receivedCount(c.api), before + 1) << c.name;
        settle();
        EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty()) << c.name;
        EXPECT_EQ(list->members().size(), 1u) << c.name;
        EXPECT_EQ(table->numberOfRowsInSection(0), 2) << c.name;
        EXPECT_EQ(table->manager()->itemAtIndexPath(memberRow).get(), memberItem.get()) << c.name << ": the row as it was";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // Asked of the store at the end: the refused removal left the lamp shared, so the page and the
    // cloud agree.
    EXPECT_EQ(guestDevices(), std::vector<std::string> { kLamp });
}

// The received list, its detail and the give-back, each refused: the
// cloud's message, and the rows as they were (none for a detail that
// could not be read).
TEST_F(DeviceShareCloudTest, TheReceivedPagesKeepWhatTheyShowWhenTheCloudRefuses)
{
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    ASSERT_EQ(received->sharers().size(), 1u);
    // Sets the fault, runs the action, then waits for that very message and for one call more. The
    // fault must be in place before `run`, which sends the call. The alert is left open, so the
    // case or the loop closes it.
    auto refused = [&](const char* api, const std::string& message, const std::function<void()>& run) {
        cloud->injectFault(CloudFault::serverError(api, "SYSTEM_ERROR", message));
        const std::size_t before = cloud->receivedCount(api);
        run();
        EXPECT_TRUE(arrived([&] { return JXProgressUtils::shownErrorText() == message; })) << message;
        EXPECT_EQ(cloud->receivedCount(api), before + 1) << message;
        settle();
    };
    auto closeAlert = [&] {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    };
    // Outside the table because the second and third case both set it through their lambdas, which
    // take it by reference.
    std::shared_ptr<JVSHReceiveShareDetailViewController> detail;
    struct Case {
        const char* name;
        const char* api;
        std::function<void(const std::string&)> check;
    } cases[] = {
        { "the list read again", "jarvo.m.sharing.sharer.list",
            [&](const std::string& message) {
                refused("jarvo.m.sharing.sharer.list", message, [&] { received->loadData(); });
                EXPECT_EQ(received->sharers().size(), 1u);
                EXPECT_EQ(received->tableView()->numberOfRowsInSection(0), 1);
            } },
        { "the detail read", "jarvo.m.sharing.sharer.detail.get",
            [&](const std::string& message) {
                // Opening the detail is what sends its read, so the tap itself is the action.
                refused("jarvo.m.sharing.sharer.detail.get", message, [&] { ASSERT_TRUE(tapId("received_0")); });
                detail = top<JVSHReceiveShareDetailViewController>();
                ASSERT_TRUE(detail);
                EXPECT_FALSE(detail->detail().has_value());
                // No sections at all and not a section with no rows, since without the detail
                // there is no header to show either.
                EXPECT_EQ(detail->tableView()->numberOfSections(), 0) << "the table stays empty";
                // Closed here before the page is popped; the loop's own closeAlert after the case
                // then finds nothing more to close.
                closeAlert();
                detail->navigationController()->popViewControllerAnimated(false);
                settle();
            } },
        { "the give-back", "jarvo.m.sharing.sharer.remove.res",
            [&](const std::string& message) {
                // The detail is opened afresh. The page that could not be read was popped, and no
                // fault is waiting for this second read.
                ASSERT_TRUE(tapId("received_0"));
                detail = top<JVSHReceiveShareDetailViewController>();
                ASSERT_TRUE(detail);
                ASSERT_TRUE(arrived([&] { return detail->detail().has_value(); }));
                settle();
                auto table = detail->tableView();
                ASSERT_EQ(table->numberOfRowsInSection(0), 2);
                refused("jarvo.m.sharing.sharer.remove.res", message, [&] {
                    table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table,
                        UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow_inSection(1, 0));
                    ASSERT_TRUE(until([&] { return shows(jv_localized("personal_device_receive_share_delete_tips")); }));
                    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
                });
                EXPECT_EQ(detail->detail()->devices.size(), 1u);
                EXPECT_EQ(table->numberOfRowsInSection(0), 2) << "the device's row stays";
            } },
    };
    for (const auto& c : cases) {
        c.check(std::string("refused: ") + c.name);
        // An ASSERT that fails inside a check returns from its lambda alone. This stops the test
        // there, since the next case counts on the page the failed one should have left.
        if (HasFatalFailure())
            return;
        closeAlert();
    }
    EXPECT_EQ(guestDevices(), std::vector<std::string> { kLamp });
}

// The remark page saves through the call of its side: the receiver's
// rename for a sharer, the sharer's rename for a member; any other kind
// sends nothing and stays open.
TEST_F(DeviceShareCloudTest, TheRemarkPageSavesThroughTheCallOfItsSide)
{
    shareWithGuest(kLamp);
    CloudShareRelations shares(cloud->store());
    auto relation = shares.relationsTo("guest-uid");
    ASSERT_EQ(relation.size(), 1u);
    // Both sides save against the same relation. Its id goes to the page as the member id, and the
    // two calls differ in which of its remarks they write.
    const std::int64_t id = relation.front()["id"].intValue();
    struct Case {
        unsigned type;
        const char* uid;
        const char* api; // nullptr: nothing is sent
        const char* stored;
    } cases[] = {
        { JVSHShareRemarkViewController::kSharedByMe, "owner-uid", "jarvo.m.sharing.member.name.update", "sharerRemark" },
        { JVSHShareRemarkViewController::kSharedWithMe, "guest-uid", "jarvo.m.sharing.sharer.name.update", "receiverRemark" },
        { 2, "owner-uid", nullptr, nullptr },
    };
    const char* apis[] = { "jarvo.m.sharing.member.name.update", "jarvo.m.sharing.sharer.name.update" };
    for (const auto& c : cases) {
        loadAs(std::string(c.uid) == "owner-uid" ? owner : guest, c.uid);
        const std::string text = "Remark " + std::to_string(c.type);
        // Optional, so that "success was not reported" can be told from "reported with an empty
        // text".
        std::optional<std::string> saved;
        auto remark = std::make_shared<JVSHShareRemarkViewController>();
        remark->setRemarkType(c.type);
        remark->setMemberId(id);
        remark->setRemarkName("before");
        remark->setSuccess([&saved](const std::string& t) { saved = t; });
        nav->pushViewController(remark, false);
        settle();
        remark->remarkTextField()->setText(text);
        // Both calls are counted in each case, not just the expected one, so a save that used the
        // other side's call, or both, would be noticed.
        std::size_t before[2];
        for (int i = 0; i < 2; ++i)
            before[i] = cloud->receivedCount(apis[i]);
        if (c.api) {
            ASSERT_TRUE(tapSending("remark_save", c.api)) << c.type;
            ASSERT_TRUE(until([&] { return top<JVSHShareRemarkViewController>() != remark; })) << c.type << ": closes";
            // The id is a number in the page and goes out as a string, so the comparison is with
            // the string's Value.
            EXPECT_EQ(cloud->receivedCalls(c.api).back().params["relationId"], Value(std::to_string(id))) << c.type;
            EXPECT_EQ(saved, std::optional(text)) << c.type;
            EXPECT_EQ((*shares.relation(id))[c.stored].stringValue(), text) << c.type;
            for (int i = 0; i < 2; ++i) {
                if (std::string(apis[i]) != c.api) {
                    EXPECT_EQ(cloud->receivedCount(apis[i]), before[i]) << c.type << ": not " << apis[i];
                }
            }
        } else {
            ASSERT_TRUE(tapId("remark_save"));
            settle();
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(cloud->receivedCount(apis[i]), before[i]) << "type " << c.type << " sends nothing";
            EXPECT_EQ(top<JVSHShareRemarkViewController>(), remark) << "and stays open";
            EXPECT_FALSE(saved);
            // Nothing was saved, so the page does not close by itself and is taken off here.
            nav->popViewControllerAnimated(false);
        }
        settle(3);
    }
}

// A group's route opens the group page, a device's the device page.
TEST_F(DeviceShareCloudTest, EachShareRouteOpensThePageOfItsKind)
{
    std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    auto routes = JVModule::routeService();
    struct Case {
        const char* route;
        Value params;
        bool group;
    } cases[] = {
        { JVDeviceShareModuleImpl::kGroupShare, Value::dict({ { "groupId", groupId } }), true },
        { JVDeviceShareModuleImpl::kDeviceShare, Value::dict({ { "devId", kLamp } }), false },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(routes->openRoute(c.route, c.params)) << c.route;
        settle();
        auto shown = top<JVSingleDeviceShareViewController>();
        ASSERT_TRUE(shown) << c.route;
        // The group page is derived from the device page, so top() finds either of them and this
        // cast is what tells them apart.
        EXPECT_EQ(std::dynamic_pointer_cast<JVGroupShareViewController>(shown) != nullptr, c.group) << c.route;
        // The id of the other kind has to stay empty, so a page cannot hold both a group and a
        // device.
        EXPECT_EQ(shown->groupId(), c.group ? groupId : "") << c.route;
        EXPECT_EQ(shown->devId(), c.group ? "" : kLamp) << c.route;
        // The page's first read is awaited before it is dismissed, so its answer doesn't arrive in
        // the middle of the next case.
        ASSERT_TRUE(arrived([&] { return shown->loaded(); })) << c.route;
        nav->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(DeviceShareCloudTest, TheCountryPickedOnTheFormIsTheOneTheShareIsSentUnder)
{
    // Set before the form opens, with exactly two countries, which is what pickCountry waits for.
    CloudCountryCalls::setList(*cloud, "en",
        Value::array({ Value::dict({ { "c", "49" }, { "a", "DE" }, { "n", "Germany" } }),
            Value::dict({ { "c", "44" }, { "a", "GB" }, { "n", "United Kingdom" } }) }));
    CloudAccount kim;
    kim.uid = "kim-uid";
    kim.username = "kim@example.com";
    // Registered under "44" while the form starts with something else, so the share depends on the
    // country picked. The region is the owner's own, which keeps the refusal for another region
    // out of the way.
    kim.countryCode = "44";
    kim.regionCode = cloud->store().account("owner-uid")->regionCode;
    ASSERT_TRUE(cloud->createAccount(kim, "password"));
    auto form = openAddForm(Value::dict({ { "devId", kLamp } }), "jarvo.m.sharing.device.member.list");
    ASSERT_TRUE(form);
    // If the form began with "44", the pick would change nothing and the checks after it would
    // prove nothing.
    ASSERT_NE(form->countryCode(), "44");
    ASSERT_NO_FATAL_FAILURE(pickCountry(form, "United Kingdom"));
    EXPECT_EQ(form->countryCode(), "44");
    EXPECT_TRUE(shows("United Kingdom +44"));
    typeAccount("kim@example.com");
    ASSERT_TRUE(tapSending("share_finish", "jarvo.m.sharing.device.account.add"));
    auto sent = cloud->receivedCalls("jarvo.m.sharing.device.account.add").back();
    EXPECT_EQ(sent.params["countryCode"].stringValue(), "44");
    // Asks the store with a new reader each time round. If the relation doesn't appear, the
    // outcome of the call is printed.
    ASSERT_TRUE(until([&] { return !CloudShareRelations(cloud->store()).relationsTo("kim-uid").empty(); }))
        << sent.outcome;
}

TEST_F(DeviceShareCloudTest, TheHintLinksToTheHomeAndTheHelpPageToAddingAMember)
{
    auto recorder = std::make_shared<RouteRecorder>();
    // Static, because the local struct below uses it in its destructor and a local class may not
    // use an automatic variable of the function around it.
    static constexpr const char* kRoutes[] = { "jvsh_family_setting", "jvsh_family_add_member" };
    for (const char* route : kRoutes)
        JVModule::routeService()->registRoute(route, recorder);
    struct Unregister {
        ~Unregister()
        {
            for (const char* route : kRoutes)
                JVModule::routeService()->unregistRoute(route);
        }
    } unregister;
    // Hides the fixture's member of the same name for the rest of the test. This one is the app's
    // current home, which is what the links are expected to pass on.
    const std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    ASSERT_NE(homeId, 0);

    // The band that titles the list is as high as its heading plus its gap.
    EXPECT_DOUBLE_EQ(JVDeivceShareOutHeaderCell::getCellHeightWithListIsEmpty(false)
            - JVDeivceShareOutHeaderCell::getCellHeightWithListIsEmpty(true), 48);
    ASSERT_TRUE(JVModule::routeService()->openRoute(JVDeviceShareModuleImpl::kDeviceShare, Value::dict({ { "devId", kLamp } })));
    auto list = top<JVSingleDeviceShareViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(arrived([&] { return list->loaded(); }));
    settle();
    ASSERT_TRUE(showsId("share_empty")) << "nobody has the lamp yet";
    // The recorder answers the link, so no page opens over the list and it can be dismissed
    // afterwards.
    ASSERT_TRUE(tapId("share_header"));
    settle();
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened[0].first, "jvsh_family_setting");
    EXPECT_EQ(recorder->opened[0].second["homeId"].intValue(), homeId);
    list->navigationController()->dismissViewControllerAnimated(false);
    settle();

    auto help = std::make_shared<JVJXShareHelpViewController>();
    nav->pushViewController(help, false);
    settle();
    EXPECT_TRUE(shows("Why this device cannot be shared"));
    EXPECT_TRUE(shows("How to share it"));
    // A long reason wraps inside the margins and pushes the next heading down.
    auto reason = UITestDriver::findViewWithAccessibilityIdentifier("cant_share_reason");
    ASSERT_TRUE(reason);
    // The right edge must stay 24 or more from the screen's edge: on a screen 390 wide it may
    // reach 366 at most.
    EXPECT_LE(reason->frame().maxX(), JV_ScreenWidth() - 24);
    auto second = UITestDriver::findViewWithText("How to share it");
    ASSERT_TRUE(second);
    // The gap is measured from the end of the reason and not from a fixed place: if the reason
    // ends at 200 the heading starts at 228, and one more line of text moves both down together.
    EXPECT_DOUBLE_EQ(second->frame().origin.y, reason->frame().maxY() + 28);
    ASSERT_TRUE(tap(jv_localized("goto_family_make")));
    settle();
    ASSERT_EQ(recorder->opened.size(), 2u);
    EXPECT_EQ(recorder->opened[1].first, "jvsh_family_add_member");
    EXPECT_EQ(recorder->opened[1].second["homeid"].intValue(), homeId) << "the add-member route reads \"homeid\"";
}

// A removal the cloud answers only after the share page was closed and
// released still takes its busy note off the window.
TEST_F(DeviceShareCloudTest, ARemovalAnsweredAfterThePageWasReleasedLeavesNoBusyNote)
{
    shareWithGuest(kLamp);
    const char* api = "jarvo.m.sharing.device.remove";
    // Weak, so that the test can see the page go without keeping it alive.
    std::weak_ptr<JVSingleDeviceShareViewController> released;
    {
        // The page and its table are held in this inner block alone. At its end the test's
        // references are dropped, and the page can be released while the removal is still waiting.
        auto list = openLampSharePage(1);
        ASSERT_TRUE(list);
        released = list;
        auto table = list->tableView();
        cloud->injectFault(CloudFault::make(api, CloudFault::Kind::Hold));
        table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete,
            NSIndexPath::indexPathForRow_inSection(1, 0));
        ASSERT_TRUE(until([&] { return shows("Stop sharing"); }));
        // Held by the cloud, the call is counted only once answered; the
        // clock moves without waiting for it (it would wait for the load).
        settle();
        ASSERT_TRUE(bool(UITestDriver::tapViewWithText(jv_localized("jv_confirm"))));
        ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
        NSRunLoop::runUntilIdle();
        // Proves that there is a busy note before the page goes; otherwise finding none at the end
        // would say nothing.
        EXPECT_FALSE(JVProgressHUD::allHUDForView(window).empty()) << "busy while the removal runs";
        list->navigationController()->dismissViewControllerAnimated(false);
    }
    // Moves the clock far enough for the dismissal to end. The call is still held, so settle would
    // wait for it here.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    // Must hold before the call is released: with the page still alive, the answer could be dealt
    // with by the page itself and the case under test would not arise.
    ASSERT_TRUE(released.expired()) << "the closed page is not held";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return guestDevices().empty(); })) << "the cloud removed the share";
    // Waits for the answer to reach the app.
    settle();
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty()) << "no busy note stays";
}

// The list's grey band and its heading show only over members: a device
// shared with nobody shows the note alone.
TEST_F(DeviceShareCloudTest, TheListHeadingShowsOnlyOverMembers)
{
    struct Case {
        const char* name;
        bool shared;
    } cases[] = { { "shared with nobody", false }, { "shared with the guest", true } };
    // The order counts: a share made in the second case stays in the cloud, so the case with
    // nobody has to come first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shared)
            shareWithGuest(kLamp);
        auto list = openLampSharePage(c.shared ? 1 : 0);
        ASSERT_TRUE(list);
        auto header = std::dynamic_pointer_cast<JVDeivceShareOutHeaderCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
        ASSERT_TRUE(header);
        // The cell's own flag and the text on screen are both checked, since a hidden band alone
        // would not show that the heading isn't drawn somewhere else.
        EXPECT_EQ(header->headerContentView()->isHidden(), !c.shared);
        EXPECT_EQ(shows(jv_localized("device_share_note_title")), c.shared) << jv_localized("device_share_note_title");
        EXPECT_TRUE(showsId("share_hint")) << "the note shows either way";
        list->navigationController()->dismissViewControllerAnimated(false);
        settle();
    }
}

// The form's country lives in its cell: the picker's answer goes there and
// is what the page sends; shown anew, the row starts from the device's
// region again.
TEST_F(DeviceShareCloudTest, TheFormsCellKeepsTheCountryUntilTheRowIsShownAnew)
{
    CloudCountryCalls::setList(*cloud, "en",
        Value::array({ Value::dict({ { "c", "49" }, { "a", "DE" }, { "n", "Germany" } }),
            Value::dict({ { "c", "44" }, { "a", "GB" }, { "n", "United Kingdom" } }) }));
    auto form = std::make_shared<JVSHAddShareUserViewController>();
    form->setDevIds({ kLamp });
    form->setHomeId(homeId);
    nav->pushViewController(form, false);
    settle();
    // Fetches the cell anew on each call, because after a reload the row may be another cell than
    // the one held before.
    auto cellAt = [&] {
        return std::dynamic_pointer_cast<JVDeviceAddShareUserCell>(
            form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    };
    auto cell = cellAt();
    ASSERT_TRUE(cell);
    // Read from the cell when the form has just opened, and used at the end as the value the row
    // has to go back to.
    const std::string region = cell->countryCode();
    ASSERT_NE(region, "44");
    EXPECT_EQ(form->countryCode(), region);
    ASSERT_NO_FATAL_FAILURE(pickCountry(form, "United Kingdom"));
    // The cell and the page are asked separately: the page's country must follow the cell's after
    // the pick as it did before.
    EXPECT_EQ(cell->countryCode(), "44");
    EXPECT_EQ(cell->countryName(), "United Kingdom");
    EXPECT_EQ(form->countryCode(), "44");

    // Reloading shows the row anew, which drops the country picked; a test or a page that reloads
    // this table has to expect the first value again.
    form->tableView()->reloadData();
    settle();
    cell = cellAt();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->countryCode(), region) << "the device's region again";
    EXPECT_FALSE(shows("United Kingdom +44"));
}

// A give-back still on its way does not hold up the next: both devices
// confirmed one after the other reach the cloud, and each answer takes its
// own device's row, wherever the other's answer left it.
TEST_F(DeviceShareCloudTest, TwoGiveBacksInARowBothReachTheCloudAndBothRowsGo)
{
    shareWithGuest(kLamp);
    shareWithGuest(kPlug);
    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    ASSERT_TRUE(tapId("received_0"));
    auto detail = top<JVSHReceiveShareDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(arrived([&] { return detail->detail().has_value(); }));
    settle();
    ASSERT_EQ(detail->detail()->devices.size(), 2u);
    auto table = detail->tableView();
    // The header and the two devices. Device i is at row i + 1, so devices()[1] is given back
    // through row 2.
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    const char* api = "jarvo.m.sharing.sharer.remove.res";
    const std::size_t before = cloud->receivedCount(api);
    auto giveBack = [&](long row) { deleteRowAndConfirm(*table, row, "personal_device_receive_share_delete_tips"); };
    // The second device's give-back waits in the cloud while the first's is
    // confirmed and answered; the first's row going moves the second's up.
    const std::string kept = detail->detail()->devices[1].devId;
    // Catches the next give-back and no more: the one for row 2 is held, while the one confirmed
    // after it is answered at once.
    cloud->injectFault(CloudFault::make(api, CloudFault::Kind::Hold));
    // Lets go of a held call also when an ASSERT ends the test early. On the normal path the call
    // has been released by then.
    struct Release {
        LocalCloud& cloud;
        ~Release() { cloud.releaseHeld(); }
    } release { *cloud };
    giveBack(2);
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    giveBack(1);
    // A held call is counted when it is answered, so the rise by one belongs to the second
    // give-back and the first is still waiting.
    ASSERT_TRUE(until([&] { return cloud->receivedCount(api) == before + 1; })) << "sent while the other waits";
    ASSERT_TRUE(until([&] { return detail->detail()->devices.size() == 1; }));
    // The device whose give-back is held has moved from row 2 to row 1. When its answer comes, a
    // row number remembered from the swipe would point past the end; the row has to be found by
    // its device.
    EXPECT_EQ(detail->detail()->devices[0].devId, kept);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cloud->receivedCount(api) == before + 2; })) << "both reached the cloud";
    ASSERT_TRUE(arrived([&] { return detail->detail()->devices.empty(); }));
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1) << "both rows went, the header stays";
    EXPECT_TRUE(guestDevices().empty());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
}

// Shared with nobody yet, the device's and the group's share pages both
// hold, under the hint, one empty row half the page high.
TEST_F(DeviceShareCloudTest, TheEmptyRowIsHalfThePageHigh)
{
    const std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    struct Case {
        const char* route;
        const char* key;
        std::string id;
    } cases[] = {
        { JVDeviceShareModuleImpl::kDeviceShare, "devId", kLamp },
        { JVDeviceShareModuleImpl::kGroupShare, "groupId", groupId },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        // The route and the name of its id go together in the table, so each page is opened with
        // the one parameter it needs.
        ASSERT_TRUE(JVModule::routeService()->openRoute(c.route, Value::dict({ { c.key, c.id } })));
        auto list = top<JVSingleDeviceShareViewController>();
        ASSERT_TRUE(list);
        ASSERT_TRUE(arrived([&] { return list->loaded(); }));
        settle();
        ASSERT_TRUE(list->members().empty());
        auto table = list->tableView();
        ASSERT_EQ(table->numberOfRowsInSection(0), 2) << "the hint and the empty row";
        auto emptyRow = NSIndexPath::indexPathForRow_inSection(1, 0);
        EXPECT_TRUE(std::dynamic_pointer_cast<JVDeivceShareEmptyCell>(table->cellForRowAtIndexPath(emptyRow)));
        const double pageHeight = list->view()->bounds().size.height;
        // Checked first, so that half the page is also half the screen: on a window 800 high the
        // empty row has to be 400.
        EXPECT_DOUBLE_EQ(pageHeight, window->bounds().size.height) << "the page fills the screen";
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(emptyRow).size.height, pageHeight / 2);
        list->navigationController()->dismissViewControllerAnimated(false);
        settle();
    }
}

// Each add call carries only what it shares: the lamp alone as a
// one-element device list, with no word on sharing later devices; the
// group by its id, with that sharing off and no device list beside it.
TEST_F(DeviceShareCloudTest, EachAddCallCarriesOnlyWhatItShares)
{
    const std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    // `shared` lists what the call must carry, with value and type; `absent` lists the names that
    // must not appear at all, not even empty.
    struct Case {
        const char* name;
        Value settings;
        const char* listApi;
        const char* addApi;
        Value shared;
        std::vector<const char*> absent;
    } cases[] = {
        { "one device", Value::dict({ { "devId", kLamp } }), "jarvo.m.sharing.device.member.list",
            "jarvo.m.sharing.device.account.add", Value::dict({ { "devIds", Value::array({ kLamp }) } }),
            { "autoSharing", "devGroupId", "devGroupIds" } },
        { "group", Value::dict({ { "groupId", groupId } }), "jarvo.m.sharing.device.group.member.list",
            "jarvo.m.sharing.device.group.account.add",
            Value::dict({ { "devGroupId", groupId }, { "autoSharing", false } }), { "devIds", "devGroupIds" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = openAddForm(c.settings, c.listApi);
        ASSERT_TRUE(form);
        typeAccount("guest-uid@example.com");
        const std::size_t before = cloud->receivedCount(c.addApi);
        ASSERT_TRUE(tapSending("share_finish", c.addApi));
        // The list page comes back in front once the share is accepted, so from here the call has
        // been answered and can be read.
        ASSERT_TRUE(until([&] { return top<JVSingleDeviceShareViewController>() != nullptr; })) << "added: back on the list";
        auto calls = cloud->receivedCalls(c.addApi);
        ASSERT_EQ(calls.size(), before + 1);
        const Value& params = calls.back().params;
        EXPECT_EQ(params["groupId"].intValue(), homeId) << "the home, under the cloud's word for it";
        EXPECT_EQ(params["userAccount"].stringValue(), "guest-uid@example.com");
        // Walks the expected entries and not the sent ones, so parameters outside both lists pass
        // unnoticed.
        for (const auto& [key, value] : c.shared.dictionaryValue()) {
            ASSERT_TRUE(params.contains(key)) << key;
            // A flag sent as 0 is not the flag false.
            EXPECT_EQ(int(params[key].kind()), int(value.kind())) << key;
            EXPECT_TRUE(params[key] == value) << key;
        }
        for (const char* key : c.absent)
            EXPECT_FALSE(params.contains(key)) << key;
        nav->dismissViewControllerAnimated(false);
        settle();
    }
}

// The detail is read once, when it opens. Shown again after a page that
// covered it, or back from a saved remark, it keeps what it read; the
// header shows the new remark all the same.
TEST_F(DeviceShareCloudTest, TheReceivedDetailIsReadOnceAndTheSavedRemarkShowsInPlace)
{
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    const char* api = "jarvo.m.sharing.sharer.detail.get";
    // Counted before the row is tapped, because the detail's single read is sent by opening it.
    const std::size_t before = cloud->receivedCount(api);
    ASSERT_TRUE(tapId("received_0"));
    auto detail = top<JVSHReceiveShareDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(arrived([&] { return detail->detail().has_value(); }));
    settle();
    EXPECT_EQ(cloud->receivedCount(api), before + 1) << "read when it opens";

    // The cover is pushed on the detail's own stack, so popping it brings the same detail back and
    // shows it a second time.
    auto stack = detail->navigationController();
    ASSERT_TRUE(stack);
    stack->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    stack->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(top<JVSHReceiveShareDetailViewController>(), detail);
    EXPECT_EQ(cloud->receivedCount(api), before + 1) << "shown again: not read again";

    ASSERT_TRUE(tapId("received_remark"));
    auto remark = top<JVSHShareRemarkViewController>();
    ASSERT_TRUE(remark);
    settle();
    remark->remarkTextField()->setText("Landlord");
    ASSERT_TRUE(tapSending("remark_save", "jarvo.m.sharing.sharer.name.update"));
    ASSERT_TRUE(until([&] { return top<JVSHReceiveShareDetailViewController>() == detail; }));
    settle();
    auto header = std::dynamic_pointer_cast<JVDeviceReviceHeaderCell>(
        detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->remarkName(), "Landlord");
    EXPECT_TRUE(shows("Landlord"));
    // The read count has not moved since the page opened, so the remark in the header can't have
    // come from the cloud's detail; it was handed over by the remark page.
    EXPECT_EQ(cloud->receivedCount(api), before + 1) << "saved: the header changed in place";
}

// A sharer's removal still on its way does not hold up the next: both
// sharers confirmed one after the other reach the cloud, and each answer
// takes its own sharer's row, wherever the other's answer left it.
TEST_F(DeviceShareCloudTest, TwoSharerRemovalsInARowBothReachTheCloudAndBothRowsGo)
{
    CloudAccount friendAccount;
    friendAccount.uid = "friend-uid";
    friendAccount.username = "friend@example.com";
    ASSERT_TRUE(cloud->createAccount(friendAccount, "password"));
    // A share belongs to a home, so the second sharer needs one before a relation to the guest can
    // be made.
    CloudHome friendHome;
    friendHome.ownerUid = "friend-uid";
    friendHome.name = "Friend's flat";
    auto friendHomeId = cloud->store().createHome(friendHome);
    ASSERT_TRUE(friendHomeId);
    shareWithGuest(kLamp);
    // With the owner's share from the lines before, the guest now has two sharers. Both are in the
    // store before the guest signs in and opens the list.
    CloudShareRelations shares(cloud->store());
    auto fromFriend = shares.relationFor(*friendHomeId, "friend-uid", "guest-uid", false);
    ASSERT_TRUE(fromFriend.has_value());
    ASSERT_TRUE(shares.shareDevice(*fromFriend, kPlug));

    loadAs(guest, "guest-uid");
    auto received = openReceivedShares();
    ASSERT_TRUE(received);
    settle();
    ASSERT_EQ(received->sharers().size(), 2u);
    auto table = received->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    const char* api = "jarvo.m.sharing.sharer.remove";
    const std::size_t before = cloud->receivedCount(api);
    // No header on this page: sharer i is row i, so the second sharer is row 1 and the first is
    // row 0.
    auto remove = [&](long row) { deleteRowAndConfirm(*table, row, "jv_delete_share_pop"); };
    // The second sharer's removal waits in the cloud while the first's is
    // confirmed and answered; the first's row going moves the second's up.
    const std::int64_t kept = received->sharers()[1].memberId;
    cloud->injectFault(CloudFault::make(api, CloudFault::Kind::Hold));
    // Releases the held call if the test stops early at an ASSERT, so that it isn't left waiting
    // in the cloud.
    struct Release {
        LocalCloud& cloud;
        ~Release() { cloud.releaseHeld(); }
    } release { *cloud };
    remove(1);
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    remove(0);
    ASSERT_TRUE(until([&] { return received->sharers().size() == 1; })) << "answered while the other waits";
    EXPECT_EQ(received->sharers()[0].memberId, kept);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    // Still 1, so the row that went belongs to the removal that was answered and not to the one
    // that is held.
    EXPECT_EQ(cloud->heldCount(), 1u);
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cloud->receivedCount(api) == before + 2; })) << "both reached the cloud";
    // The late answer has to take the row that is now at 0. Had the page kept the old row number
    // 1, it would find no such row and the sharer would stay listed.
    ASSERT_TRUE(arrived([&] { return received->sharers().empty(); }));
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "both rows went";
    EXPECT_TRUE(guestDevices().empty());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
}
