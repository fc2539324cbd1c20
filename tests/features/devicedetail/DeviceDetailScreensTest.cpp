// The device-detail screens as drawn, against the local cloud's data, each
// compared with its reference picture: the settings of a device, a group
// and a shared device; the network check running and done; the device's
// information and edit page; a share list, the add form and the received
// shares.
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include "features/devicedetail/network/JXDeviceDetailDetectingCell.h"
#include "features/devicedetail/network/JVNetworkCommonTableViewCell.h"
#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "platform/uikit/controls/UISwitch.h"
#include "features/devicedetail/ui/JVDeviceDetailFooterView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "features/devicedetail/network/JXDeviceDetailNetworkHeaderView.h"
#include "features/devicedetail/network/JXDeviceDetailNetworkViewController.h"
#include "features/devicedetail/share/JVDeviceShareModuleImpl.h"
#include "features/devicedetail/share/JVDeviceShareScreens.h"
#include "features/devicedetail/ui/JVDeviceDetailEvents.h"
#include "features/panel/JVGroupHandleProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/table/JVTableView.h"

namespace {

// The service is registered by class name, so the test never holds the object that is called. The
// ids therefore go to a static list that does not depend on the instance, and a test must clear it
// before it compares.
class DetailEventsRecorder : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(DetailEventsRecorder, NSObject)
public:
    void event(const std::string& id, const Value&) override { recorded().push_back(id); }
    static std::vector<std::string>& recorded()
    {
        static std::vector<std::string> list;
        return list;
    }
};
JV_REGISTER_CLASS(DetailEventsRecorder);

// Adds to the base fixture what the share and information pages need: a registered share module,
// and an IP address and MAC for the lamp.
class DeviceDetailScreensTest : public DeviceDetailScreenFixture {
protected:
    void SetUp() override
    {
        DeviceDetailScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, not from this one.
        // Without the check, the lines below would go on to use a cloud that may not be there.
        if (HasFatalFailure())
            return;
        shareModule = std::make_shared<JVDeviceShareModuleImpl>();
        JVModuleManager::sharedInstance()->registRouteForImpl(shareModule);
        // These two values are the ones the information page is later expected to list as
        // jv_ip_addr and jv_mac_addr. The MAC lies one level down, in extProperties.
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp,
            Value::dict({ { "ip", "192.0.2.10" }, { "extProperties", Value::dict({ { "mac", "aa:bb:cc:00:11:22" } }) } })));
    }

    // The settings page once its cloud answers are in.
    void openSettings(const Value& params)
    {
        // A device's rows are rebuilt once the offline reminder's state is
        // known; a group's once the partner services answered.
        const char* last = params.contains("devId") ? "jarvo.m.linkage.quick.function.list" : "jarvo.m.app.third.party.info";
        // The count is read before the page opens, because a test may open several pages. If an
        // earlier page already caused 1 request, the wait below ends at 2 and cannot be met by the
        // old one.
        std::size_t listed = cloud->receivedCount(last);
        ASSERT_TRUE(open(params));
        ASSERT_TRUE(page());
        ASSERT_TRUE(until([&] { return cloud->receivedCount(last) > listed; }));
        // The wait above ends when the cloud has received the request, not when the page has used
        // the answer. The two settles give the answer time to come back and the rows time to be
        // rebuilt.
        settle();
        settle();
    }

    // The picture is of the screen at the moment of the call. Nothing is waited for here, so the
    // caller has to bring the page to the wanted state first.
    bool matches(const char* name) { return testsupport::matchesReference(snapshot(), kReferences, name); }

    // Kept in a member as well as registered, because one test takes the share routes away and has
    // to hand them back to this same object.
    std::shared_ptr<NSObject> shareModule;
};

} // namespace

TEST_F(DeviceDetailScreensTest, SettingsOfADeviceAGroupAndASharedDevice)
{
    openSettings(Value::dict({ { "devId", kLamp } }));
    EXPECT_TRUE(matches("settings_device"));
    auto separator = jv_topBarSeparatorColor(*page());
    ASSERT_TRUE(separator);
    EXPECT_TRUE(separator->isEqual(*UIColor::clearColor())) << "no line under the bar";
    // The header's pen before its arrow: the name and picture can be edited.
    auto pen = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("details_header_pen"));
    ASSERT_TRUE(pen);
    ASSERT_TRUE(pen->image()) << "the pen is in the bundle";
    EXPECT_EQ(pen->image(), UIImage::imageNamed(JVDeviceDetailHeaderTableViewCell::kPen));
    EXPECT_FALSE(pen->isHidden());

    nav->popToRootViewControllerAnimated(false);
    // The group is made before the owner's home is loaded, so that the load can bring it in.
    // Opening with a groupId instead of a devId also changes the call openSettings waits for.
    std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    openSettings(Value::dict({ { "groupId", groupId } }));
    EXPECT_TRUE(matches("settings_group"));

    nav->popToRootViewControllerAnimated(false);
    addGuest();
    // The lamp is shared before the guest's home is loaded, so that the guest has the lamp when
    // its settings are opened.
    shareWithGuest(kLamp);
    loadAs(guest, "guest-uid");
    openSettings(Value::dict({ { "devId", kLamp } }));
    // Who shares the lamp is not covered by the call openSettings waits for. Without this wait the
    // picture could be taken before that text is in.
    ASSERT_TRUE(arrived([&] { return !page()->serviceModel()->sharedBy().empty(); }));
    settle();
    EXPECT_TRUE(matches("settings_shared_device"));
}

namespace {

// The routes and group editors the page opens, by name.
class DetailOpened : public NSObject, public JVModuleRouteRegisterProtocol, public JVGroupHandleProtocol {
    // Plays two parts at once: an instance is registered for the share routes, while the group
    // editors are registered by class name. Both write to the one static list, so a test reads
    // what a row opened without knowing which object was called.
    JV_CLASS(DetailOpened, NSObject)
public:
    static std::vector<std::string>& opened()
    {
        static std::vector<std::string> names;
        return names;
    }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host, const std::string&,
        const Value& params) override
    {
        // devId is looked at first, then groupId. A route opened for lamp-1 is recorded as its
        // host, a colon and lamp-1; one opened with neither id is recorded as the bare host. A
        // test can so tell whether the id was passed on.
        std::string id = params["devId"].isString() ? params["devId"].stringValue() : params["groupId"].stringValue();
        opened().push_back(host + (id.empty() ? "" : ":" + id));
        return true;
    }
    // The question mark appears when nav is false, so an editor opened with the wrong flag fails
    // with a readable name: "group?" where "group" was expected. The three methods below do the
    // same with their own words.
    void presentGroupWithQueryData(const Value&, bool nav) override { opened().push_back(nav ? "group" : "group?"); }
    void presentMeshGroupWithQueryData(const Value&, bool nav) override { opened().push_back(nav ? "mesh" : "mesh?"); }
    void presentZigbeeGroupWithQueryData(const Value&, bool nav) override { opened().push_back(nav ? "zigbee" : "zigbee?"); }
    void presentSIGMeshGroupWithQueryData(const Value&, bool nav) override { opened().push_back(nav ? "sigmesh" : "sigmesh?"); }
};
JV_REGISTER_CLASS(DetailOpened);

} // namespace

// Which share route and which group editor a row opens follows the kind of
// device or group the page is for.
// The page's pieces where the design puts them: the header row's picture,
// texts, pen, arrow and line; a row's title, value and arrow; the removal
// button in the table's footer.
TEST_F(DeviceDetailScreensTest, TheHeaderRowsAndFooterKeepTheirPlaces)
{
    openSettings(Value::dict({ { "devId", kLamp } }));
    const double width = JV_ScreenWidth();
    auto header = std::dynamic_pointer_cast<JVDeviceDetailHeaderTableViewCell>(
        page()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(header);
    // Frames are set by layout, so it is forced before they are read. The same is done for the row
    // and the footer below.
    header->layoutIfNeeded();
    EXPECT_EQ(header->iconView()->frame(), CGRect::make(16, 16, 48, 48));
    EXPECT_EQ(header->iconView()->layer()->cornerRadius(), 8);
    EXPECT_TRUE(header->iconView()->clipsToBounds());
    EXPECT_EQ(header->nameLabel()->font()->pointSize(), 20);
    // The picture ends at 16 + 48 = 64 and the name begins 12 points later, at 76.
    EXPECT_EQ(header->nameLabel()->frame().origin.x, 76);
    EXPECT_NEAR(header->arrowView()->frame().maxX(), width - 15, 1e-6);
    EXPECT_EQ(header->arrowView()->frame().origin.y, 33);
    // The pen is measured from the arrow, not from the screen: its right edge is 8 points left of
    // the arrow's left edge. The tolerance of 1e-6 absorbs rounding in the floating point sums.
    EXPECT_NEAR(header->penView()->frame().maxX(), header->arrowView()->frame().origin.x - 8, 1e-6);
    EXPECT_EQ(header->penView()->frame().origin.y, 32);
    // An upper bound, not an exact width: a short name may end earlier, but a long one must not
    // reach past the point 20 left of the pen's right edge.
    EXPECT_LE(header->nameLabel()->frame().maxX(), header->penView()->frame().maxX() - 20 + 1e-6);
    // The line begins under the picture's left edge and runs to the right edge of the screen. It
    // covers 80.5 to 81, the last half point of a row that is 81 high.
    EXPECT_EQ(header->lineView()->frame(), CGRect::make(16, 80.5, width - 16, 0.5));
    EXPECT_TRUE(header->lineView()->backgroundColor()->isEqual(*UIColor::colorWithHex(0xEDEDED)));

    auto row = std::dynamic_pointer_cast<JVDeviceDetailItemCell>(
        page()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    EXPECT_TRUE(row->titleLabel()->textColor()->isEqual(*UIColor::colorWithHex(0x333333)));
    EXPECT_NEAR(row->arrowView()->frame().maxX(), width - 15, 1e-6);

    auto footer = std::dynamic_pointer_cast<JVDeviceDetailFooterView>(page()->tableView()->tableFooterView());
    ASSERT_TRUE(footer) << "the removal lies in the table's footer";
    EXPECT_EQ(footer->frame().size.height, 136);
    ASSERT_TRUE(footer->button());
    footer->layoutIfNeeded();
    // The button spans the full width and takes up 10 to 58 of the footer's 136 points, which
    // leaves 78 points below it.
    EXPECT_EQ(footer->button()->frame(), CGRect::make(0, 10, width, 48));
    EXPECT_EQ(footer->button()->accessibilityIdentifier(), "remove_dev");
    EXPECT_EQ(footer->button()->titleForState(UIControlStateNormal).value_or(""), jv_localized("cancel_connect"));
    EXPECT_TRUE(footer->button()->titleColorForState(UIControlStateNormal)->isEqual(*UIColor::colorWithHex(0x81828B)));

    // Built by hand rather than through a page, to reach the other branch: with an empty title the
    // footer makes no button, so code that uses button() must allow for null.
    JVDeviceDetailFooterView none(CGRect { 0, 0, width, JVDeviceDetailFooterView::kHeight }, "");
    EXPECT_FALSE(none.button()) << "no title, no button";
}

// The network check's facts: the title on the left, the value 16 in from the
// right edge, both 16 points.
TEST(NetworkCommonCell, TheValueEndsSixteenInFromTheRight)
{
    auto cell = std::make_shared<JVNetworkCommonTableViewCell>();
    // No table holds this cell, so the test does the preparation itself: it builds the views with
    // initView, then sizes both the cell and its content view before layout.
    cell->initView();
    cell->setFrame({ 0, 0, 375, 50 });
    cell->contentView()->setFrame({ 0, 0, 375, 50 });
    cell->bindTitle_subTitle("IP address", "192.0.2.10");
    cell->layoutIfNeeded();
    EXPECT_NEAR(cell->valueLabel()->frame().maxX(), 375 - 16, 1e-6);
    EXPECT_EQ(cell->titleLabel()->frame().origin.x, 16);
    EXPECT_EQ(cell->valueLabel()->font()->pointSize(), 16);
    EXPECT_TRUE(cell->valueLabel()->textColor()->isEqual(*UIColor::colorWithHex(0x81828B)));
    EXPECT_LE(cell->titleLabel()->frame().maxX(), cell->valueLabel()->frame().origin.x);
}

TEST(OfflineReminderCell, TheSwitchSitsFifteenInAndALongTitleStopsShortOfIt)
{
    auto cell = std::make_shared<JVDeviceDetailOfflineRemindTableViewCell>();
    cell->initView();
    cell->setFrame({ 0, 0, 375, 50 });
    cell->contentView()->setFrame({ 0, 0, 375, 50 });
    // Two hundred wide letters cannot fit in 375 points, so the title takes the full width it is
    // allowed and that limit can be measured.
    cell->titleLabel()->setText(std::string(200, 'W'));
    cell->layoutIfNeeded();
    const CGRect toggle = cell->switchBtn()->frame();
    EXPECT_NEAR(toggle.maxX(), 375 - 15, 1e-6);
    EXPECT_NEAR(toggle.midY(), 25, 1e-6);
    const CGRect title = cell->titleLabel()->frame();
    EXPECT_EQ(title.origin.x, 16);
    // The title starts at 16 and is 325 less the switch's width, so it ends at 341 less that
    // width. The switch starts at 360 less its width. The gap between them is thus 19 points,
    // however wide the switch is.
    EXPECT_NEAR(title.size.width, 375 - toggle.size.width - 50, 1e-6);
    EXPECT_LT(title.maxX(), toggle.origin.x);
}

TEST_F(DeviceDetailScreensTest, TheShareAndGroupRowsOpenWhatTheKindOfDeviceAsks)
{
    // The share module gives its routes to the recorder for the test.
    auto recorder = std::make_shared<DetailOpened>();
    const char* routes[] = { "JumpShareHous", "jv_single_device_share", "jv_single_group_share" };
    for (const char* route : routes) {
        // The share module was registered for these names in SetUp, so they are taken from it
        // before the recorder gets them.
        JVModule::routeService()->unregistRoute(route);
        JVModule::routeService()->registRoute(route, recorder);
    }
    JVModule::registService(DetailOpened::kClassName, JVGroupHandleProtocol::kProtocolName);
    // Hands the routes back to the share module and removes the group service. Being a destructor,
    // it also runs when an ASSERT returns early, which a plain call at the end would not. It
    // points into routes, which is declared earlier and so is destroyed later.
    struct Unregister {
        const char* const* names;
        std::shared_ptr<NSObject> module;
        ~Unregister()
        {
            // The 3 is the length of routes above. A route added there has to be counted here too,
            // or it stays with the recorder.
            for (int i = 0; i < 3; ++i) {
                JVModule::routeService()->unregistRoute(names[i]);
                JVModule::routeService()->registRoute(names[i], module);
            }
            JVModule::moduleService()->unregistServiceOfProtocol(JVGroupHandleProtocol::kProtocolName);
        }
    } unregister { routes, shareModule };
    namespace Id = JVDeviceDetailItemId;
    // Sends a choice straight to the page's handler with an item that has just its itemId set, so
    // the row need not be on screen. The list is cleared first and returned as a copy, so the next
    // selection does not touch this one's result.
    auto select = [&](int itemId) {
        DetailOpened::opened().clear();
        JVDeviceDetailItem item;
        item.itemId = itemId;
        page()->didSelectItem(item);
        settle();
        return DetailOpened::opened();
    };
    using Opened = std::vector<std::string>;

    openSettings(Value::dict({ { "devId", kLamp } }));
    ASSERT_TRUE(page());
    // The loop changes the type on the page's own device object, so the real one is remembered
    // here and set again afterwards.
    std::uint64_t deviceType = page()->device()->deviceType();
    struct DeviceCase {
        std::uint64_t type;
        const char* share;
        const char* editor;
    };
    // Type 0 is the one case with the single device share; the other five go to JumpShareHous. The
    // editor is chosen separately: 5 and 10 both get the zigbee one, and 3 gets the same editor as
    // 0 although its share route differs.
    for (const DeviceCase& c : { DeviceCase { 0, "jv_single_device_share", "group" }, DeviceCase { 6, "JumpShareHous", "mesh" },
             DeviceCase { 12, "JumpShareHous", "sigmesh" }, DeviceCase { 5, "JumpShareHous", "zigbee" },
             DeviceCase { 10, "JumpShareHous", "zigbee" }, DeviceCase { 3, "JumpShareHous", "group" } }) {
        SCOPED_TRACE(c.type);
        page()->device()->setDeviceType(c.type);
        std::string share = c.share;
        // The single share route is given the device id, so the recorded text is the route, a
        // colon and the id. JumpShareHous is expected without one.
        if (c.type == 0)
            share += std::string(":") + kLamp;
        // The whole list is compared, so a row that opens nothing, or two things, fails as well as
        // one that opens the wrong thing.
        EXPECT_EQ(select(Id::kShare), Opened { share });
        EXPECT_EQ(select(Id::kCreateGroup), Opened { c.editor });
    }
    page()->device()->setDeviceType(deviceType);

    nav->popToRootViewControllerAnimated(false);
    std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    openSettings(Value::dict({ { "groupId", groupId } }));
    ASSERT_TRUE(page() && page()->group());
    std::uint64_t groupType = page()->group()->type();
    struct GroupCase {
        std::uint64_t type;
        const char* editor;
    };
    // For a group the share route is the same for the three types and carries the group's id; the
    // type decides just the editor. The editor is reached from the kGroupDevices row here, not
    // from kCreateGroup.
    for (const GroupCase& c : { GroupCase { 0, "group" }, GroupCase { 1, "mesh" }, GroupCase { 2, "zigbee" } }) {
        SCOPED_TRACE(c.type);
        page()->group()->setType(c.type);
        EXPECT_EQ(select(Id::kShare), Opened { "jv_single_group_share:" + groupId });
        EXPECT_EQ(select(Id::kGroupDevices), Opened { c.editor });
    }
    page()->group()->setType(groupType);
}

// The header row's section has no header; the other sections' headers
// scroll away with their rows: the top inset follows the first 44 points.
TEST_F(DeviceDetailScreensTest, SectionHeadersScrollAwayAndTheHeaderRowHasNone)
{
    openSettings(Value::dict({ { "devId", kLamp } }));
    auto table = page()->tableView();
    ASSERT_GT(table->numberOfSections(), 1);
    // Under 1 point instead of exactly 0, which allows a tiny height in place of none.
    EXPECT_LT(table->rectForHeaderInSection(0).size.height, 1.0);
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).size.height, 44);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height, 81);
    struct Case {
        double offset, inset;
    };
    // Up to 44 the inset is the offset negated, so 30 gives -30; past that it stays at -44, as 120
    // shows. For -20 the expected -44 is also what the case before it left behind, so reordering
    // the cases may change what they show. The last one has the inset following again, at -10.
    for (const Case& c : { Case { 0, 0 }, Case { 30, -30 }, Case { 44, -44 }, Case { 120, -44 }, Case { -20, -44 }, Case { 10, -10 } }) {
        SCOPED_TRACE(c.offset);
        // The inset is read right after the offset is set, with no settle between, so the table
        // has to adjust it within this call.
        table->setContentOffset(CGPoint { 0, c.offset });
        EXPECT_DOUBLE_EQ(table->contentInset().top, c.inset);
    }
}

TEST_F(DeviceDetailScreensTest, InformationAndEditPages)
{
    openSettings(Value::dict({ { "devId", kLamp } }));
    ASSERT_TRUE(tap(jv_localized("jv_equipment_information")));
    auto info = std::dynamic_pointer_cast<JVDeviceInfoViewController>(nav->topViewController());
    ASSERT_TRUE(info);
    // loaded says that the data is in; the settle after it lets the rows be drawn before the
    // picture is taken.
    ASSERT_TRUE(arrived([&] { return info->loaded(); }));
    settle();
    // The record names no zone here: no zone line.
    EXPECT_EQ(info->lines(), (std::vector<JVDeviceInfoViewController::Line> { { "virtual_dev_id", kLamp },
                                 { "jv_ip_addr", "192.0.2.10" }, { "jv_mac_addr", "aa:bb:cc:00:11:22" } }));
    EXPECT_TRUE(matches("device_information"));

    // The information page is closed first, because the row tapped next is on the settings page
    // beneath it. details_list_0_0 is section 0, row 0: the header row, which leads to the edit
    // page.
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(tapId("details_list_0_0"));
    ASSERT_TRUE(std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController()));
    EXPECT_TRUE(matches("edit_page"));
}

TEST_F(DeviceDetailScreensTest, NetworkCheckRunningAndDone)
{
    auto check = std::make_shared<JXDeviceDetailNetworkViewController>();
    // The id is set before the push, because the push is what sets the check going; no other call
    // here starts it.
    check->setDevId(kLamp);
    nav->pushViewController(check, false);
    ASSERT_TRUE(arrived([&] { return check->serviceModel()->detectingTarget() == JXDeviceDetailNetworkServiceModel::Connection; }));
    // The pause is short because the check goes on by itself. A longer one could let it pass to
    // the Signal step before the picture is taken.
    settle(0.1);
    EXPECT_TRUE(matches("network_check_running"));
    // The header under the bar: the turning ring over the Wi-Fi picture on green.
    auto header = check->headerView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().size.height, JV_ScreenSafeTop() + 335);
    EXPECT_EQ(check->tableView()->frame(), check->view()->bounds()) << "the table fills the screen";
    EXPECT_EQ(header->headerState(), 0);
    for (const auto& shown : { std::static_pointer_cast<UIView>(header->tipLabel()), std::static_pointer_cast<UIView>(header->wifiImageView()),
             std::static_pointer_cast<UIView>(header->rotateImageView()), std::static_pointer_cast<UIView>(header->detectingLabel()) })
        EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(header->retryButton()->isHidden());
    // The turning is an animation on the layer, so it is looked up there by its key; that the view
    // is visible would not show that it turns.
    EXPECT_TRUE(header->rotateImageView()->layer()->animationForKey(JXDeviceDetailNetworkHeaderView::kRotationKey));
    ASSERT_EQ(header->gradientLayer()->colors().size(), 2u);
    EXPECT_TRUE(header->gradientLayer()->colors()[0]->isEqual(*JV_HexColor(0x00CC99)));
    // The running step spins; the ones after it wait, faded.
    auto step = [](int i) {
        // Looks the cell up anew at each call, so that a cell the table has replaced is not
        // examined by mistake. It gives null when the id is not found or belongs to another kind
        // of view, hence the ASSERTs before use.
        return std::dynamic_pointer_cast<JXDeviceDetailDetectingCell>(
            UITestDriver::findViewWithAccessibilityIdentifier("network_step_" + std::to_string(i)));
    };
    ASSERT_TRUE(step(0) && step(2));
    EXPECT_FALSE(step(0)->indicator()->isHidden());
    EXPECT_TRUE(step(0)->indicator()->isAnimating());
    EXPECT_TRUE(step(0)->doneIcon()->isHidden());
    // With neither the spinner nor the done icon showing, a step still to come can be told from a
    // running one and a finished one.
    EXPECT_TRUE(step(2)->indicator()->isHidden() && step(2)->doneIcon()->isHidden());
    // The service model moves on to Signal by itself. The steps are then checked again: step 0 has
    // changed from spinner to done icon, and step 1 has taken over the spinner.
    ASSERT_TRUE(until([&] { return check->serviceModel()->detectingTarget() == JXDeviceDetailNetworkServiceModel::Signal; }));
    settle(0.1);
    ASSERT_TRUE(step(0) && step(1));
    EXPECT_FALSE(step(0)->doneIcon()->isHidden()) << "the step behind shows it is done";
    EXPECT_FALSE(step(1)->indicator()->isHidden());
    // No broker here: the signal query cannot go out, and the lamp stays silent.
    ASSERT_TRUE(until([&] { return check->serviceModel()->detectingTarget() == JXDeviceDetailNetworkServiceModel::Finished
                                && !check->serviceModel()->facts().empty(); }));
    settle();
    // Without an answer the check still comes to an end, with the verdict Silent. Header state 2
    // below is how that verdict is drawn.
    EXPECT_EQ(check->serviceModel()->stateForHeader(), JXDeviceDetailNetworkServiceModel::Verdict::Silent);
    EXPECT_TRUE(matches("network_check_done"));
    // A verdict other than good: orange, its icon and the retry button.
    EXPECT_EQ(header->headerState(), 2);
    EXPECT_FALSE(header->resultIconView()->isHidden());
    EXPECT_TRUE(header->wifiImageView()->isHidden());
    EXPECT_TRUE(header->gradientLayer()->colors()[1]->isEqual(*JV_HexColor(0xFF972E)));
    // No wait stands between the tap and the checks after it, so the retry has to set the target
    // back to Connection and the header to state 0 while the tap is handled.
    ASSERT_TRUE(UITestDriver::tapView(*header->retryButton()));
    EXPECT_EQ(check->serviceModel()->detectingTarget(), JXDeviceDetailNetworkServiceModel::Connection) << "a retry starts at once";
    EXPECT_EQ(header->headerState(), 0);
}

TEST_F(DeviceDetailScreensTest, ShareListAddFormAndReceivedShares)
{
    addGuest();
    // The share exists before the owner's home is loaded and the list is opened, so the list has a
    // guest to show.
    shareWithGuest(kLamp);
    loadAs(owner, "owner-uid");
    ASSERT_TRUE(JVModule::routeService()->openRoute(JVDeviceShareModuleImpl::kDeviceShare, Value::dict({ { "devId", kLamp } })));
    settle();
    auto list = std::dynamic_pointer_cast<JVSingleDeviceShareViewController>(JV_TopViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(arrived([&] { return list->loaded(); }));
    settle();
    EXPECT_TRUE(matches("share_list"));
    ASSERT_TRUE(tapId("add_share"));
    EXPECT_TRUE(matches("share_add"));
    // The add form is presented over the list, not pushed, so it is dismissed rather than popped.
    nav->dismissViewControllerAnimated(false);
    settle();

    // The guest's side: who shares with it.
    loadAs(guest, "guest-uid");
    ASSERT_TRUE(JVModule::routeService()->openRoute(JVDeviceShareModuleImpl::kReceiveShare, Value()));
    settle();
    auto received = std::dynamic_pointer_cast<JVSHReceiveShareViewController>(JV_TopViewController());
    ASSERT_TRUE(received);
    ASSERT_TRUE(arrived([&] { return received->loaded(); }));
    settle();
    EXPECT_TRUE(matches("received_shares"));
}

TEST_F(DeviceDetailScreensTest, TheHeaderShareGroupScenesAndHelpRowsEachSendTheirEvent)
{
    DetailEventsRecorder::recorded().clear();
    // The recorder is in place before the page opens. The struct below takes it out again even if
    // an ASSERT ends the test early, so later tests do not report to it.
    JVModule::registService(DetailEventsRecorder::kClassName, "JarvoSmartAPMEventProtocol");
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    } unregister;
    openSettings(Value::dict({ { "devId", kLamp } }));
    // The page is kept here because the rows put other pages on top of it; the loop below calls
    // and returns to this same object.
    auto detail = page();
    ASSERT_TRUE(detail);
    // The header row is tapped as the user does; the others through the page's row handler.
    ASSERT_TRUE(tapId("details_list_0_0"));
    EXPECT_EQ(DetailEventsRecorder::recorded(), std::vector<std::string> { JVDeviceDetailEvents::kHeaderInfoEdit });
    nav->popViewControllerAnimated(false);
    settle();
    namespace Id = JVDeviceDetailItemId;
    struct Case {
        int itemId;
        const char* event;
    } cases[] = {
        { Id::kShare, JVDeviceDetailEvents::kShareDevice },
        { Id::kCreateGroup, JVDeviceDetailEvents::kCreateGroup },
        { Id::kScenes, JVDeviceDetailEvents::kSceneAndAutomation },
        { Id::kHelp, JVDeviceDetailEvents::kMoreFeedback },
    };
    // Each row starts with an emptied list and must send exactly its one event. A second event, or
    // one left over from the row before, would make the lists differ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemId);
        DetailEventsRecorder::recorded().clear();
        JVDeviceDetailItem item;
        item.itemId = c.itemId;
        detail->didSelectItem(item);
        settle();
        EXPECT_EQ(DetailEventsRecorder::recorded(), std::vector<std::string> { c.event });
        // A row may present its page or push it. A presented one is dismissed, then whatever was
        // pushed is popped down to the settings page, so the next row starts from the same place.
        if (nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        nav->popToViewController(detail, false);
        settle();
    }
}
