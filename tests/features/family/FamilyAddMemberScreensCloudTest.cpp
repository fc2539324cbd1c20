// The add-member and link-account screen against the local cloud, reached
// from a home's settings by taps: a member added by name only, then an
// account linked to it; a custom member added with a room chosen on the
// rooms page; an account of another region; rights saves that fail or
// never answer, each ending on the platform clock's time limit with the
// screen saying what was saved. Reference images of the add and link
// screens and of the rooms and scenes pages.

#include "tests/features/family/FamilyPictures.h"
#include "tests/features/family/FamilyScreenFixture.h"
#include "tests/foundation_config/CloudHostFixture.h"

#include "features/family/ui/JVAddMemberViewController.h"
#include "features/family/ui/JVFamilyMemberCells.h"
#include "features/family/ui/JVFAvailableRoomViewCell.h"
#include "features/family/ui/JVFamilySceneRightCard.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "uikit/core/JVProgressHUD.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "features/family/ui/JVFamilyAvailableRightsViewControllers.h"
#include "features/family/ui/JVFamilyJurisdictionViewController.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "tools/cloud/CloudSceneRules.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "modulekit/JVModuleServiceManager.h"
#include "tools/cloud/CloudCountryCalls.h"
#include "tools/cloud/CloudSettingsCalls.h"
#include "uikit/country/JXCountryService.h"
#include "uikit/country/JXSelectCountryViewController.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "uikit/table/JVTableView.h"

namespace {

// Stands for the web container: records the pages it is asked to show.
class WebRouteRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(WebRouteRecorder, NSObject)
public:
    // The manager is told here which route this object answers. With the web route claimed, a tap
    // that would open a web page ends in this recorder, so a test can read the address without any
    // container.
    std::optional<std::vector<std::string>> registModuleRoutes() override
    {
        return std::vector<std::string> { JVModuleRouteManager::kWebRoute };
    }
    // Returning true reports the route as handled. The three unnamed arguments are ignored, and
    // what is kept is the address found in the parameters.
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&, const std::string&,
        const Value& params) override
    {
        urls.push_back(params[JVModuleRouteManager::kWebURLKey].stringValue());
        return true;
    }
    // Addresses in the order they were asked for. A test waits until this is no longer empty
    // before it reads the front, since front() on an empty vector is undefined.
    std::vector<std::string> urls;
};

// Shared ground for the screen tests: SetUp seeds two accounts and one scene rule, openAdd walks
// to the screen by taps, and the other helpers fill it in or read back what the cloud stored. Role
// numbers run through the tests as -1 for custom, 0 for ordinary and 1 for administrator.
class FamilyAddMemberScreensCloudTest : public FamilyScreenFixture {
protected:
    void SetUp() override
    {
        FamilyScreenFixture::SetUp();
        // A fatal assertion inside the base SetUp leaves only that function, not this one. Without
        // this check the lines below would go on with a cloud or a home that was never set up.
        if (HasFatalFailure())
            return;
        // The account row offers the device's region; the people to add
        // live there too, but for one of another region.
        auto region = JXCountryService::getCurrentCountryModel();
        // The code is stored because the seeded accounts must sit under the same country the
        // account row will offer. When the device names no current country, 86 takes its place.
        country = region ? region->countryCode : "86";
        for (auto [uid, regionCode] : { std::pair { "pat-uid", "EU" }, std::pair { "far-uid", "AZ" } }) {
            CloudAccount account;
            account.uid = uid;
            account.username = std::string(uid).substr(0, 3) + "@example.com";
            account.countryCode = country;
            account.regionCode = regionCode;
            ASSERT_TRUE(cloud->createAccount(account, "password"));
        }
        // This rule is what the scenes page lists as Movie. It belongs to the test's home and has
        // a colour of its own, FF8800, which the card's gradient is compared with later. Its id is
        // what the member's rights must hold at the end.
        ASSERT_TRUE(cloud->store().putDocument(CloudSceneRules::kRuleKind, "rule-movie",
            Value::dict({ { "id", "rule-movie" }, { "homeId", homeId }, { "name", "Movie" }, { "conditions", Value::array() },
                { "actions", Value::array() }, { "order", 1 }, { "displayColor", "FF8800" } })));
    }

    void TearDown() override
    {
        // Calls still held by a fault are let go first, while the cloud and the rest of the
        // fixture exist. A test that stops early on a failed assertion may leave one behind.
        cloud->releaseHeld();
        FamilyScreenFixture::TearDown();
    }

    // With ownRecordFails the viewer's own member record cannot be read.
    std::shared_ptr<JVAddMemberViewController> openAdd(bool ownRecordFails = false)
    {
        // This helper returns a value, and the ASSERT macros work only in functions returning
        // void. So it uses EXPECT and returns null when the settings page did not open, and each
        // caller has to assert the pointer before using it.
        EXPECT_TRUE(open("jvsh_family_setting", Value::dict({ { "homeId", homeId } })));
        auto page = top<JVFamilySettingViewController>();
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        EXPECT_TRUE(arrived([&] { return !page->memberList().empty(); }));
        settle();
        // The row sits below the hand-over, under the fold with four members.
        page->tableView()->setContentOffset(CGPoint { 0, 200 });
        settle();
        // The fault goes in after the settings page has its member list and before the tap, so
        // that it meets the lookup made by the add screen and not the loading of the page below.
        if (ownRecordFails)
            cloud->injectFault(CloudFault::serverError("jarvo.m.group.member.get", "SYSTEM_ERROR"));
        EXPECT_TRUE(tapId("familyset_memberadd"));
        auto add = top<JVAddMemberViewController>();
        EXPECT_TRUE(add);
        if (add) {
            EXPECT_TRUE(arrived([&] { return add->loaded(); }));
            // The screen counts as loaded even when the lookup of the viewer's own record failed;
            // what differs is that the role stays empty. The check holds both ways: a role without
            // the fault, none with it.
            EXPECT_EQ(add->ownRole().has_value(), !ownRecordFails);
        }
        settle();
        return add;
    }

    void typeInto(const std::string& identifier, const std::string& text)
    {
        // Text is added to what the field already holds, since nothing is cleared first. A failed
        // assertion here leaves only this helper, and the test that called it carries on, so a
        // later failure in the same test may be a consequence of this one.
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(identifier)) << identifier;
        ASSERT_TRUE(UITestDriver::typeText(text));
        settle();
    }

    // Role custom through the sheet, once the cloud's switch answered.
    void chooseCustom(const std::shared_ptr<JVAddMemberViewController>& add)
    {
        ASSERT_TRUE(tapId("addmember_role"));
        auto sheet = add->jurisdictionSheet();
        ASSERT_TRUE(sheet);
        // The custom row depends on an answer from the cloud. A tap before that answer could look
        // for a row that is not there yet, so the wait comes before the tap.
        ASSERT_TRUE(arrived([&] { return !sheet->iotHidenCustom(); }));
        settle();
        // The row's identifier ends in the role number itself, so -1 here is the same -1 that the
        // screen then reports as the chosen role.
        ASSERT_TRUE(tapId("member_role_-1"));
        EXPECT_EQ(add->addedMemberRole(), -1);
    }

    std::optional<Value> memberNamed(const std::string& name)
    {
        // The name is compared as stored, leading spaces included, and the home must match too.
        // The search stops at the first hit, so it cannot tell one member from two of the same
        // name; the test that needs a count makes its own loop.
        for (const auto& [key, record] : cloud->store().documents("member"))
            if (record["name"].stringValue() == name && record["homeId"].intValue() == homeId)
                return record;
        return std::nullopt;
    }

    // A rights page opens as the root of a navigation stack presented over
    // the screen, so its bar offers Cancel.
    static bool presentedInAStackOfItsOwn(UIViewController& page)
    {
        // All the conditions matter: a page pushed on an existing stack would fail on the size,
        // and a stack that is not presented would fail on its presenter. The search for Cancel
        // covers the whole screen, so call this while the page is in front.
        auto stack = page.navigationController();
        return stack && stack->viewControllers().size() == 1 && stack->viewControllers().front().get() == &page
            && stack->presentingViewController() && UITestDriver::findViewWithText(jv_localized("cancel"));
    }

    // The country code under which SetUp creates its accounts. The country test also compares it
    // with the code of the country it picks.
    std::string country;
};

} // namespace

// Runs both halves of one member's life: first a record with a name and no account, then the link
// that ties an account to that same record. Both halves also check that no rights calls leave the
// device.
TEST_F(FamilyAddMemberScreensCloudTest, ANameAloneAddsAMemberWhoIsLinkedToAnAccountLater)
{
    auto add = openAdd();
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->saveEnabled());
    typeInto("addfamily_name", "   ");
    EXPECT_FALSE(add->saveEnabled()) << "a blank name saves nothing";
    typeInto("addfamily_name", "Gran");
    EXPECT_TRUE(add->saveEnabled());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "add_member"));
    ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add"));
    // The field was filled twice without clearing, so the three spaces and Gran make up the name.
    // Spaces alone do not enable saving, yet they are kept in the stored name, and the lookup has
    // to include them.
    ASSERT_TRUE(arrived([&] { return memberNamed("   Gran").has_value(); }));
    ASSERT_TRUE(until([&] { return !top<JVAddMemberViewController>(); }));
    // Reading through the optional is sound here because the wait above has already seen the
    // record; that assertion would have ended the test otherwise.
    Value gran = *memberNamed("   Gran");
    EXPECT_EQ(gran["role"].intValue(), 0);
    // No rights were sent for an ordinary member.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.auth.room.save"), 0u);

    // The link screen for Gran, by its route as the detail opens it.
    ASSERT_TRUE(open("jvsh_family_associate_member",
        Value::dict({ { "memberId", gran["id"] }, { "homeId", homeId }, { "associatedRole", 0 } })));
    auto link = top<JVAddMemberViewController>();
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->isLinking());
    ASSERT_TRUE(arrived([&] { return link->ownRole().has_value(); }));
    settle();
    EXPECT_FALSE(link->saveEnabled());
    EXPECT_TRUE(shows(jv_localized("family_relation_account")));
    auto done = UITestDriver::findViewWithAccessibilityIdentifier("relevance_confirm");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->visibleText(), jv_localized("done"));
    typeInto("addmember_account", "pat@example.com");
    EXPECT_TRUE(link->saveEnabled());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "link_account"));
    ASSERT_TRUE(tapSending("relevance_confirm", "jarvo.m.group.member.account.add"));
    // The add created a member without an account, so a lookup by uid can succeed only once the
    // link has reached the store. This is what makes it a fitting sign that the link is done.
    ASSERT_TRUE(arrived([&] { return store().memberRecord(homeId, "pat-uid").has_value(); }));
    ASSERT_TRUE(until([&] { return !top<JVAddMemberViewController>(); }));
    // The same id before and after proves that linking fills in the existing member. A second
    // record made for the account would have an id of its own and fail here.
    EXPECT_EQ((*store().memberRecord(homeId, "pat-uid"))["id"].intValue(), gran["id"].intValue());
    // The link changed no rights: none were sent.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.auth.room.save") + cloud->receivedCount("jarvo.m.auth.rule.save"), 0u);
}

// The name row: the label keeps its own width and the field starts 30
// after it, running to 8 before the row's end.
TEST_F(FamilyAddMemberScreensCloudTest, TheNameFieldStartsThirtyAfterItsLabel)
{
    auto add = openAdd();
    ASSERT_TRUE(add);
    // The cell is found by its type, and exactly one must be on screen. A second cell of this type
    // would make the measurements below depend on which one came first.
    auto found = UITestDriver::findViewsMatching([](const UIView& v) { return dynamic_cast<const JVAddMemberInfoTableViewCell*>(&v); });
    ASSERT_EQ(found.size(), 1u);
    auto cell = std::dynamic_pointer_cast<JVAddMemberInfoTableViewCell>(found.front());
    CGRect label = cell->nameLabel()->frame(), field = cell->textField()->frame();
    EXPECT_EQ(cell->nameLabel()->text(), jv_localized("family_menber_name"));
    EXPECT_EQ(label.origin.x, 16);
    EXPECT_NEAR(label.size.width, cell->nameLabel()->sizeThatFits({ 1000, 1000 }).width, 1) << "the label's own width";
    // Measured from the label's end and not from a fixed column, so the field moves with the
    // language. With a label 60 wide, 16 + 60 + 30 puts the field at 106.
    EXPECT_NEAR(field.origin.x, label.origin.x + label.size.width + 30, 0.5);
    // The end is tied to the cell's content width: at 390 wide the field must stop at 382, however
    // long the label is.
    EXPECT_NEAR(field.origin.x + field.size.width, cell->contentView()->bounds().size.width - 8, 0.5);
    EXPECT_EQ(cell->textField()->placeholder(), jv_localized("family_menber_name_input"));
    EXPECT_EQ(cell->textField()->clearButtonMode(), UITextFieldViewMode::WhileEditing);
}

// The rooms are taken out of the store before the screen opens, so the page gets a genuine empty
// answer. That differs from a refused answer, which leaves no empty view at all.
TEST_F(FamilyAddMemberScreensCloudTest, AHomeWithoutRoomsShowsTheRoomsPagesEmptyView)
{
    ASSERT_TRUE(store().removeRoom(kitchen));
    ASSERT_TRUE(store().removeRoom(bedroom));
    auto add = openAdd();
    ASSERT_TRUE(add);
    typeInto("addfamily_name", "Pat");
    typeInto("addmember_account", "pat@example.com");
    chooseCustom(add);
    ASSERT_TRUE(tapId("addmember_rooms"));
    auto rooms = top<JVFamilyAvailableRoomViewController>();
    ASSERT_TRUE(rooms);
    ASSERT_TRUE(arrived([&] { return rooms->loaded(); }));
    settle();
    ASSERT_TRUE(rooms->listEmptyView());
    // Having the view is not enough: it must also be attached to a parent, or it could exist
    // without ever being on screen.
    EXPECT_TRUE(rooms->listEmptyView()->superview());
    EXPECT_TRUE(shows("This home has no rooms yet"));
    auto picture = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("authroom_empty_picture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(familytest::showsPicture(picture->image(), "JVSmartFamilyDefaultUISkin.bundle/images/family_room_list_empty"));
    EXPECT_FALSE(rooms->saveEnabled());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_rooms_empty"));
}

// The viewer's own record decides only whether administrators may be made:
// without it the role can still be chosen, every role offered.
TEST_F(FamilyAddMemberScreensCloudTest, WithoutTheViewersOwnRecordTheRoleIsStillChosen)
{
    auto add = openAdd(true);
    ASSERT_TRUE(add);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("alert_0")) << "the lookup's failure is only logged";
    typeInto("addfamily_name", "Pat");
    typeInto("addmember_account", "pat@example.com");
    ASSERT_TRUE(tapId("addmember_role"));
    auto sheet = add->jurisdictionSheet();
    ASSERT_TRUE(sheet) << "the role row opens its sheet";
    ASSERT_TRUE(arrived([&] { return !sheet->iotHidenCustom(); }));
    settle();
    // The roles are read from the sheet once the custom switch has answered, so the list is the
    // final one. The search ending at end() would mean that the administrator role was left out.
    auto roles = sheet->shownRoles();
    EXPECT_NE(std::find(roles.begin(), roles.end(), 1), roles.end()) << "the administrator role is offered";
    ASSERT_TRUE(tapId("member_role_1"));
    EXPECT_EQ(add->addedMemberRole(), 1);
}

// The link screen opened for a custom member: done waits for an account
// with a visible character; clearing the account makes the member
// ordinary, and typing again keeps it so.
TEST_F(FamilyAddMemberScreensCloudTest, ClearingTheLinksAccountMakesTheMemberOrdinary)
{
    ASSERT_TRUE(open("jvsh_family_associate_member",
        Value::dict({ { "memberId", kCustomNumber }, { "homeId", homeId }, { "associatedRole", -1 } })));
    auto link = top<JVAddMemberViewController>();
    ASSERT_TRUE(link && link->isLinking());
    ASSERT_TRUE(arrived([&] { return link->loaded(); }));
    settle();
    // The rooms row stands in for the rights rows as a whole, and it is looked up anew at each
    // call because the rows are rebuilt while typing.
    auto rightsShown = [] { return UITestDriver::findViewWithAccessibilityIdentifier("addmember_rooms") != nullptr; };
    EXPECT_EQ(link->addedMemberRole(), -1);
    EXPECT_TRUE(shows(jv_localized("family_custom_member")));
    EXPECT_FALSE(rightsShown()) << "no rights rows before an account";
    // The steps share one field and build on each other; in each, erasing comes before typing. Two
    // spaces leave the role at -1 and done disabled. Erasing those 2 characters empties the field
    // and turns the role to 0. Typing the address enables done, and the role stays 0 and does not
    // return to -1.
    struct Step {
        const char* typed;
        std::size_t erase;
        bool done;
        std::int64_t role;
    } steps[] = {
        { "  ", 0, false, -1 },
        { "", 2, false, 0 },
        { "pat@example.com", 0, true, 0 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "\"" << step.typed << "\" after erasing " << step.erase);
        // Each keystroke rebuilds the rows: the field is tapped again for the next.
        for (std::size_t i = 0; i < step.erase; ++i) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("addmember_account"));
            ASSERT_TRUE(UITestDriver::deleteBackward());
        }
        // Looks at the first character, so a step without text only erases.
        if (*step.typed) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("addmember_account"));
            ASSERT_TRUE(UITestDriver::typeText(step.typed));
        }
        settle();
        EXPECT_EQ(link->saveEnabled(), step.done);
        EXPECT_EQ(link->addedMemberRole(), step.role);
    }
    EXPECT_FALSE(rightsShown()) << "an ordinary member has no rights rows";
    EXPECT_TRUE(shows(jv_localized("family_ordinary_member")));
}

// Handing the rooms over before the page is pushed is what spares the request; the count of list
// calls must still be zero after both rounds. The page is pushed on the test's own stack here, as
// the opener's part is played by the setters.
TEST_F(FamilyAddMemberScreensCloudTest, TheRoomsPagesSaveItemTakesItsOpenersTitle)
{
    for (const char* title : { "Keep", "" }) {
        SCOPED_TRACE(title);
        auto page = std::make_shared<JVFamilyAvailableRoomViewController>();
        page->setHomeID(homeId);
        page->setRightTitle(title);
        JVSmartMemberAuthRoomModel kitchenRight;
        kitchenRight.roomId = kitchen;
        kitchenRight.name = "Kitchen";
        // The page lists records of type 1. A record of type 0 is dropped, as the test of loaded
        // rights shows, so without this the row would be missing.
        kitchenRight.type = 1;
        page->setJurisdictionRooms({ kitchenRight });
        nav->pushViewController(page, false);
        settle();
        EXPECT_TRUE(shows(*title ? title : "OK")) << "an empty title keeps the default";
        EXPECT_EQ(cloud->receivedCount("jarvo.m.auth.room.list"), 0u) << "a list handed over is not asked for";
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// Follows the rights all the way: chosen on two pages, confirmed on each, carried back to the add
// screen, and sent only after the member itself has been added. Each stage checks what the next
// one relies on.
TEST_F(FamilyAddMemberScreensCloudTest, ACustomMemberGetsTheRoomAndSceneChosenOnTheRightsPages)
{
    auto add = openAdd();
    ASSERT_TRUE(add);
    typeInto("addfamily_name", "Pat");
    typeInto("addmember_account", "pat@example.com");
    chooseCustom(add);
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("addmember_rooms"));

    ASSERT_TRUE(tapId("addmember_rooms"));
    auto rooms = top<JVFamilyAvailableRoomViewController>();
    ASSERT_TRUE(rooms);
    EXPECT_TRUE(presentedInAStackOfItsOwn(*rooms));
    ASSERT_TRUE(arrived([&] { return rooms->loaded(); }));
    settle();
    EXPECT_FALSE(rooms->saveEnabled());
    // The mark follows the right: a yellow tick, or the empty ring.
    auto kitchenMark = [&] {
        // The cell is searched for at each call, so the picture is read from the row now on screen
        // even if a tap replaced it. The result is null when no such row is visible, and for that
        // reason the assertions on it come before each use.
        auto cells = UITestDriver::findViewsMatching([](const UIView& v) {
            return v.accessibilityIdentifier() == "authroom_Kitchen" && dynamic_cast<const JVFAvailableRoomViewCell*>(&v);
        });
        auto cell = cells.empty() ? nullptr : std::dynamic_pointer_cast<JVFAvailableRoomViewCell>(cells.front());
        return cell ? cell->markImageView() : nullptr;
    };
    ASSERT_TRUE(kitchenMark());
    EXPECT_TRUE(familytest::showsPicture(kitchenMark()->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_1"));
    ASSERT_TRUE(tapId("authroom_Kitchen"));
    EXPECT_TRUE(rooms->saveEnabled());
    ASSERT_TRUE(kitchenMark());
    EXPECT_TRUE(familytest::showsPicture(kitchenMark()->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_2"));
    // A tint colours an image only in template mode. Without this check the yellow tint below
    // could be set and the tick still be drawn in its own colours.
    EXPECT_EQ(kitchenMark()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_TRUE(kitchenMark()->tintColor()->isEqual(*JV_HexColor(0xFFC400)));
    {
        // The mark sits two levels below its cell. If the nesting changes, the cast gives null and
        // the assertion stops the test before the title is measured.
        auto cell = std::dynamic_pointer_cast<JVFAvailableRoomViewCell>(kitchenMark()->superview()->superview());
        ASSERT_TRUE(cell);
        CGRect title = cell->titleLabel()->frame();
        EXPECT_NEAR(title.origin.y + title.size.height / 2, cell->contentView()->bounds().size.height / 2, 0.5)
            << "the name sits in the middle of the row";
    }
    // The kitchen is tapped three times in all: granted, withdrawn, granted again. The middle
    // state equals the starting set and disables saving; the last one leaves the kitchen chosen
    // for the picture and for the save.
    ASSERT_TRUE(tapId("authroom_Kitchen"));
    EXPECT_FALSE(rooms->saveEnabled()) << "back to where it started";
    ASSERT_TRUE(tapId("authroom_Kitchen"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_rooms"));
    ASSERT_TRUE(tapId("authroom_save"));
    // The save item only raises a question; the choice goes back to the opener once it is
    // confirmed.
    ASSERT_TRUE(tapId("rights_confirm"));
    ASSERT_TRUE(until([&] { return top<JVAddMemberViewController>() != nullptr; }));
    // The whole list is compared, so this also proves that the bedroom, which was never tapped,
    // has not been granted along with the kitchen.
    EXPECT_EQ(JVSmartMemberRights::grantedRoomIds(add->authRoomList()), std::vector<std::int64_t> { kitchen });

    ASSERT_TRUE(tapId("addmember_scenes"));
    auto scenes = top<JVFamilyAvailableSceneViewController>();
    ASSERT_TRUE(scenes);
    EXPECT_TRUE(presentedInAStackOfItsOwn(*scenes));
    ASSERT_TRUE(arrived([&] { return scenes->loaded(); }));
    settle();
    EXPECT_EQ(scenes->currentPage(), 0) << "the tap-to-run scenes first";
    {
        auto theme = JVTheme::theme();
        auto separator = jv_topBarSeparatorColor(*scenes);
        ASSERT_TRUE(separator);
        // Mirrors the fallback for a missing theme: with one, the separator takes its status
        // background colour, and without one it is white.
        EXPECT_TRUE(separator->isEqual(*(theme ? theme->status_bg_color() : UIColor::whiteColor())));
    }
    EXPECT_FALSE(scenes->emptyViewOfPage(0));
    // Looked up afresh for the same reason as the kitchen's mark: the card after the tap need not
    // be the one from before it.
    auto movie = [] {
        return std::dynamic_pointer_cast<JVFamilySceneRightCard>(UITestDriver::findViewWithAccessibilityIdentifier("authscene_Movie"));
    };
    ASSERT_TRUE(movie());
    {
        auto card = movie();
        EXPECT_TRUE(familytest::showsPicture(card->markImageView()->image(),
            "JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected"));
        EXPECT_EQ(card->markImageView()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
        EXPECT_TRUE(card->markImageView()->tintColor()->isEqual(*UIColor::whiteColor()));
        EXPECT_FALSE(card->nameLabel()->font()->isBold());
        // The rule's colour, opaque at the left and a little lighter at the right.
        auto layer = card->colourLayer();
        ASSERT_TRUE(layer);
        ASSERT_EQ(layer->colors().size(), 2u);
        EXPECT_TRUE(layer->colors()[0]->isEqual(*JV_HexAlphaColor(0xFF8800, 0.9)));
        EXPECT_TRUE(layer->colors()[1]->isEqual(*JV_HexAlphaColor(0xFF8800, 1.0)));
        // The gradient runs from x 1 to x 0, from right to left. So the first colour, with alpha
        // 0.9, lies at the right edge and the second, fully opaque, at the left. Swapping either
        // the colours or the points alone would turn the card round.
        EXPECT_EQ(layer->startPoint().x, 1);
        EXPECT_EQ(layer->endPoint().x, 0);
    }
    ASSERT_TRUE(tapId("authscene_Movie"));
    EXPECT_TRUE(scenes->saveEnabled());
    ASSERT_TRUE(movie());
    EXPECT_TRUE(familytest::showsPicture(movie()->markImageView()->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_2"));
    EXPECT_TRUE(movie()->markImageView()->tintColor()->isEqual(*JV_HexColor(0xFFC400)));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_scenes"));
    // The automations page, by its segment: this home has none.
    ASSERT_TRUE(tap("Automation"));
    settle();
    EXPECT_EQ(scenes->currentPage(), 1);
    ASSERT_TRUE(scenes->emptyViewOfPage(1));
    {
        auto picture = std::dynamic_pointer_cast<UIImageView>(
            UITestDriver::findViewWithAccessibilityIdentifier("authscene_empty_automations_picture"));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(familytest::showsPicture(picture->image(), "DURezadIviverirArovudeVir.bundle/jv_scene_auto_empty"));
    }
    EXPECT_TRUE(shows("No automations in this home yet"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_automations_empty"));
    // Going to the other page and back also shows that the choice outlives the change of page:
    // Movie is not tapped again, yet it must be among the rights saved at the end.
    ASSERT_TRUE(tap("Tap-to-run"));
    settle();
    EXPECT_EQ(scenes->currentPage(), 0);
    // The scenes page names its save item differently from the rooms page, which uses
    // authroom_save.
    ASSERT_TRUE(tapId("addroom_save"));
    ASSERT_TRUE(tapId("rights_confirm"));
    ASSERT_TRUE(until([&] { return top<JVAddMemberViewController>() != nullptr; }));

    ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add"));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.auth.rule.save") > 0; }));
    ASSERT_TRUE(until([&] { return !top<JVAddMemberViewController>(); }));
    // The rooms and the scenes go in calls of their own beside each other:
    // either may still be under way when the page has gone.
    EXPECT_TRUE(arrived([&] { return store().roomsGranted(homeId, "pat-uid") == std::vector<std::int64_t> { kitchen }; }))
        << "the kitchen is granted";
    auto rightsDocument = [&] {
        // Read from the store at every poll. A copy taken once, before the rule save had landed,
        // would never change and the wait would run out.
        return cloud->store().document(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, "pat-uid"));
    };
    EXPECT_TRUE(arrived([&] {
        auto rights = rightsDocument();
        // The comparison is with the full JSON text of the list, so one more rule or a repeated
        // one would fail as well as a missing one.
        return rights && (*rights)["ruleIds"].toJSON() == "[\"rule-movie\"]";
    })) << "the Movie scene is granted";
    EXPECT_EQ((*store().memberRecord(homeId, "pat-uid"))["role"].intValue(), -1);
    // The shared pointer keeps the controller alive after it has left the stack, so its report can
    // still be read. An empty report means that there was nothing to tell about failed saves.
    EXPECT_TRUE(add->savedReport().empty());
}

TEST_F(FamilyAddMemberScreensCloudTest, AnAccountOfAnotherRegionGetsItsOwnAlertAndTheScreenStays)
{
    // The support page as the cloud names it, and the web route that would show it.
    CloudSettingsCalls::publishPages(*cloud, "EU");
    auto host = std::make_shared<CloudRequestHost>();
    host->setRegion("EU");
    JVLogLibraryHost::install(host);
    JVModuleManager::sharedInstance()->registService(JVDomainQueryProtocolImpl::kClassName, JVDomainQueryProtocol::kProtocolName);
    // The host and the service are shared by the whole process. The destructor undoes them also
    // when a failed assertion returns from the test early, so the tests after this one do not
    // inherit them.
    struct Unregister {
        ~Unregister()
        {
            JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName);
            JVDomainQueryProtocolImpl::setPresenter(nullptr);
            JVLogLibraryHost::install(nullptr);
        }
    } unregister;
    ASSERT_TRUE(JVModule::serviceOfProtocol<JVDomainQueryProtocol>());
    auto web = std::make_shared<WebRouteRecorder>();
    JVModuleManager::sharedInstance()->registRouteForImpl(web);

    auto add = openAdd();
    ASSERT_TRUE(add);
    typeInto("addfamily_name", "Far");
    typeInto("addmember_account", "far@example.com");
    ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("contact") != nullptr; }));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("got_it"));
    // The refusal must leave no trace: no member record for this account, and the screen still
    // there for another try.
    EXPECT_FALSE(store().memberRecord(homeId, "far-uid"));
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.group.member.add").back().outcome, "USER_DIFFIENT_COUNTRY_URL");
    ASSERT_TRUE(tapId("contact"));
    ASSERT_TRUE(until([&] { return !web->urls.empty(); }));
    const std::string& url = web->urls.front();
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_NE(url.find("/pages/help"), std::string::npos) << url;
    // The support message names the home and the account typed.
    std::string message = jv_localized("not_share_family_to_user");
    for (const char* part : { "Flat", "far@example.com" }) {
        // Each round searches from the start, and the placeholder just filled is gone, so the next
        // search finds the following one. The home's name therefore takes the first place and the
        // account the second.
        auto at = message.find("%@");
        ASSERT_NE(at, std::string::npos) << message;
        message.replace(at, 2, part);
    }
    auto query = url.find("hdMsg=");
    ASSERT_NE(query, std::string::npos) << url;
    // The value begins 6 characters after the key's start, the length of hdMsg=, and ends before
    // the next ampersand or at the end of the address. With the key at 40 and an ampersand at 60,
    // it starts at 46 and is 14 long. The search starts at the key because an earlier ampersand
    // belongs to another parameter.
    std::string value = url.substr(query + 6, url.find('&', query) == std::string::npos ? std::string::npos : url.find('&', query) - query - 6);
    EXPECT_EQ(jv_urlDecode(value).value_or(""), message) << url;
    // Goes back to the same add screen with its fields still filled, which is why the second save
    // needs no typing.
    nav->popToViewController(add, false);
    settle();

    // Again, and this time only acknowledged.
    ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add"));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("got_it") != nullptr; }));
    ASSERT_TRUE(tapId("got_it"));
    EXPECT_EQ(top<JVAddMemberViewController>(), add);
    EXPECT_TRUE(add->saveEnabled()) << "a new tap starts a new save";
    EXPECT_FALSE(add->saving());
}

// Rights saves that are refused or never answer: each ends on its own time
// limit, the member stays added, and the screen reports what was saved.
TEST_F(FamilyAddMemberScreensCloudTest, RightsSavesThatFailOrNeverAnswerAreReportedAndTheSequenceEnds)
{
    // Each case breaks one of the two rights calls and leaves the other to succeed. The text
    // expected in the report is the server's own message for the refusal and a phrase about time
    // for the call that gets no answer.
    struct Case {
        const char* what;
        CloudFault fault;
        const char* inReport;
    } cases[] = {
        { "refused", CloudFault::serverError("jarvo.m.auth.room.save", "JARVO_COMMON_ERROR", "rooms are busy"), "rooms are busy" },
        { "never answered", CloudFault::make("jarvo.m.auth.rule.save", CloudFault::Kind::Hold), "in time" },
    };
    int n = 0;
    for (auto& c : cases) {
        cloud->injectFault(c.fault);
        auto add = openAdd();
        ASSERT_TRUE(add) << c.what;
        // A new name for each round, Pat0 and then Pat1, so the wait for the member cannot be
        // satisfied by a record of the earlier round.
        std::string name = "Pat" + std::to_string(n++);
        typeInto("addfamily_name", name);
        typeInto("addmember_account", "pat@example.com");
        chooseCustom(add);
        ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add")) << c.what;
        ASSERT_TRUE(arrived([&] { return memberNamed(name).has_value(); })) << c.what;
        // Both saves are out: one answered, the other refused or held.
        ASSERT_TRUE(arrived([&] { return !add->saving() || cloud->heldCount() > 0; })) << c.what;
        NSRunLoop::runUntilIdle();
        // The limit passes on the platform clock; nothing waits for ever.
        clock->advance(JVAddMemberViewController::kStepLimit + 1);
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(arrived([&] { return !add->saving(); })) << c.what;
        EXPECT_NE(add->savedReport().find(c.inReport), std::string::npos) << c.what << ": " << add->savedReport();
        // The held save is let go only after the report has been checked, so its late answer
        // cannot be what ended the sequence.
        cloud->releaseHeld();
        ASSERT_TRUE(until([&] { return !top<JVAddMemberViewController>(); })) << c.what;
        // An alert left from this round would still lie over the screen when the next round starts
        // to tap.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // Ready for the next case: the invitation goes again.
        ASSERT_TRUE(store().removeMember(homeId, "pat-uid"));
        cloud->releaseHeld();
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A retry after a time-out must not add the member a second time, whether
// the first add is still on its way or has succeeded late in the meantime.
TEST_F(FamilyAddMemberScreensCloudTest, ASaveAfterATimeOutUsesTheFirstAddAndAddsTheMemberOnce)
{
    // The two cases differ in when the first add gets through: in one it is still held as the
    // second tap comes, in the other it has already created the member.
    struct Case {
        const char* what;
        bool lateSuccessBeforeRetry;
    } cases[] = { { "retry while the first add is on its way", false }, { "retry after its late success", true } };
    int n = 0;
    for (const auto& c : cases) {
        cloud->injectFault(CloudFault::make("jarvo.m.group.member.add", CloudFault::Kind::Hold));
        auto add = openAdd();
        ASSERT_TRUE(add) << c.what;
        std::string name = "Lou" + std::to_string(n++);
        typeInto("addfamily_name", name);
        // While the add is held the clock moves by hand: settling waits
        // for loads to end, and this one does not until released.
        auto step = [&](double seconds) {
            clock->advance(seconds);
            NSRunLoop::runUntilIdle();
        };
        // The cloud's count runs on through both rounds, so later checks compare with this
        // starting point and not with zero.
        std::size_t sent = cloud->receivedCount("jarvo.m.group.member.add");
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("addmember_next")) << c.what;
        // Held before it is counted: the wait stays well inside the limit.
        ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return cloud->heldCount() > 0; }, 0.05, 5.0)) << c.what;
        // One second beyond the limit, so that the time-out has surely fired and the check does
        // not depend on what happens exactly at the limit.
        step(JVAddMemberViewController::kStepLimit + 1);
        ASSERT_TRUE(arrived([&] { return !add->saving(); })) << c.what;
        EXPECT_EQ(top<JVAddMemberViewController>(), add) << c.what << ": a time-out keeps the screen open";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        step(1.0);
        if (c.lateSuccessBeforeRetry) {
            cloud->releaseHeld();
            // Waiting for the record makes sure that the late success has really happened before
            // the retry; otherwise this round could turn into the other case.
            ASSERT_TRUE(arrived([&] { return memberNamed(name).has_value(); })) << c.what;
            settle();
        }
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("addmember_next")) << c.what;
        step(0.6);
        // A held call is not counted until it is released. While the first add is on its way, the
        // count is still what it was before the tap. After a late success it is one more, from the
        // first add. A second add sent by the retry would raise the number in the latter case.
        EXPECT_EQ(cloud->receivedCount("jarvo.m.group.member.add"), sent + (c.lateSuccessBeforeRetry ? 1 : 0))
            << c.what << ": nothing new is sent";
        cloud->releaseHeld();
        ASSERT_TRUE(until([&] { return !top<JVAddMemberViewController>(); })) << c.what;
        // Counted in full, because a lookup by name stops at the first record and would hide a
        // duplicate.
        std::size_t members = 0;
        for (const auto& [key, record] : cloud->store().documents("member"))
            if (record["name"].stringValue() == name && record["homeId"].intValue() == homeId)
                ++members;
        EXPECT_EQ(members, 1u) << c.what;
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Panel mode: the page's name rides along and the result is posted for it.
TEST_F(FamilyAddMemberScreensCloudTest, APanelsAddScreenPostsItsResultForThatPage)
{
    // The recorder has to exist before the save, since a notification reaches only those already
    // listening when it is posted.
    Recorder added(JVSmartFamilyBiz::kNotificationSendAddMemberInfo);
    // The route counts as handled even though no screen appears, so its result alone does not tell
    // whether the page opened; the check on the top screen does.
    EXPECT_TRUE(open("jvsh_family_add_member_rn", Value::dict({ { "homeId", homeId } })));
    EXPECT_FALSE(top<JVAddMemberViewController>()) << "no page named: nothing opens";
    ASSERT_TRUE(open("jvsh_family_add_member_rn", Value::dict({ { "homeId", homeId }, { "panelPage", "panel-page-3" } })));
    auto add = top<JVAddMemberViewController>();
    ASSERT_TRUE(add);
    ASSERT_TRUE(arrived([&] { return add->ownRole().has_value(); }));
    settle();
    typeInto("addfamily_name", "Kid");
    ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add"));
    ASSERT_TRUE(arrived([&] { return added.all().size() == 1; }));
    EXPECT_EQ(added.all()[0]["panelPage"].stringValue(), "panel-page-3");
    EXPECT_EQ(added.all()[0]["nickName"].stringValue(), "Kid");
}

// The country is picked in the cloud's list; the row shows it across
// rebuilds, and the add finds the account under that country.
TEST_F(FamilyAddMemberScreensCloudTest, TheCountryPickedIsShownAcrossRebuildsAndSentWithTheAccount)
{
    // The list is put in place before the picker opens and holds two countries, so a count of 2
    // later shows that the picker has this list and not another.
    CloudCountryCalls::setList(*cloud, "en",
        Value::array({ Value::dict({ { "c", "49" }, { "a", "DE" }, { "n", "Germany" } }),
            Value::dict({ { "c", "44" }, { "a", "GB" }, { "n", "United Kingdom" } }) }));
    CloudAccount kim;
    kim.uid = "kim-uid";
    kim.username = "kim@example.com";
    kim.countryCode = "44";
    kim.regionCode = "EU";
    ASSERT_TRUE(cloud->createAccount(kim, "password"));
    auto add = openAdd();
    ASSERT_TRUE(add);
    typeInto("addfamily_name", "Kim");
    typeInto("addmember_account", "kim@example.com");
    // When the device's own country is 44, Kim's account does exist under it and the check would
    // fail, so it is skipped there.
    if (country != "44") {
        // Under the device region's country the account is someone else's, or no one's.
        EXPECT_FALSE(cloud->store().accountByName(country, "kim@example.com"));
    }
    ASSERT_TRUE(tapId("addmember_country"));
    auto picker = top<JXSelectCountryViewController>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(arrived([&] { return picker->allDataList().size() == 2; }));
    settle();
    EXPECT_TRUE(shows("Choose country/region"));
    ASSERT_TRUE(tap("United Kingdom"));
    // Compared with the very same controller: a new add screen would have lost the name and the
    // account typed before the picker opened.
    ASSERT_TRUE(until([&] { return top<JVAddMemberViewController>() == add; }));
    // The row joins the name and the code with a plus sign: United Kingdom and 44 give United
    // Kingdom+44.
    EXPECT_TRUE(shows("United Kingdom+44"));
    // The rows are built again (the role row opens): the choice stays.
    add->loadData();
    settle();
    EXPECT_TRUE(shows("United Kingdom+44"));
    ASSERT_TRUE(tapSending("addmember_next", "jarvo.m.group.member.add"));
    ASSERT_TRUE(arrived([&] { return store().memberRecord(homeId, "kim-uid").has_value(); }));
    auto calls = cloud->receivedCalls("jarvo.m.group.member.add");
    ASSERT_FALSE(calls.empty());
    // The last call is the one this save made. The stored member alone shows that some account was
    // found; this shows which country was asked for.
    EXPECT_EQ(calls.back().params["countryCode"].stringValue(), "44");
}

// The download links show only in the maker's own app; a tap copies the
// link and says so.
TEST_F(FamilyAddMemberScreensCloudTest, TheTipsRowCopiesTheAppLinkOnlyInTheMakersApp)
{
    {
        auto add = openAdd();
        ASSERT_TRUE(add);
        EXPECT_FALSE(shows(jv_localized("jv_iOS_app_share"))) << "not the maker's app";
        EXPECT_FALSE(shows(jv_localized("jv_android_app_share")));
        nav->popToRootViewControllerAnimated(false);
        if (nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
    }
    // The maker's app: its key in the brand's configuration.
    auto brand = dir / "Maker.app";
    std::filesystem::create_directories(brand);
    // Starts from the app's real configuration and changes a single key, so everything else the
    // screen reads stays as it was. value() throws if the file cannot be parsed, which ends the
    // test at once.
    Value config = Value::fromJSON(testsupport::readFile(testsupport::sourceDir() / "app" / "bundle" / "custom.json")).value();
    config.set("appEncryptKeyProd", "10");
    testsupport::writeFile(brand / "custom.json", config.toJSON());
    auto previous = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.string()));
    // The order counts: the bundle is exchanged first and the shared configuration dropped after
    // it, so the next use builds it from the new bundle. The restore below keeps the same order.
    JVCustomConfig::resetSharedInstance();
    // Runs on any way out of the test, including a failed assertion, and puts back both the bundle
    // and the configuration made from it.
    struct Restore {
        std::shared_ptr<NSBundle> bundle;
        ~Restore()
        {
            NSBundle::setMainBundle(bundle);
            JVCustomConfig::resetSharedInstance();
        }
    } restore { previous };
    // Checks the premise: if the altered key did not make this the maker's app, missing links
    // below would say nothing about the row.
    ASSERT_TRUE(JVCustomConfig::sharedInstance()->isJarvoApp());
    // Emptied first, so that a link found later must come from the tap.
    UIPasteboard::generalPasteboard().setString(std::nullopt);
    auto add = openAdd();
    ASSERT_TRUE(add);
    ASSERT_TRUE(shows(jv_localized("jv_iOS_app_share")));
    ASSERT_TRUE(tap(jv_localized("jv_android_app_share")));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string().value_or(""), "https://apps.kalvor.example/smart/android");
    ASSERT_TRUE(until([&] { return shows(jv_localized("jv_copied")); }));
    // The message has to be closed before the next link is tapped, and closing it also lets the
    // second wait prove that a new message came up.
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
    ASSERT_TRUE(tap(jv_localized("jv_iOS_app_share")));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string().value_or(""), "https://apps.kalvor.example/smart/ios");
    ASSERT_TRUE(until([&] { return shows(jv_localized("jv_copied")); }));
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
}

TEST(FamilyAppLink, TheLinkFollowsTheLanguageAndThePlatform)
{
    testsupport::ScopedAppResources resources;
    auto previous = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    struct Restore {
        std::shared_ptr<NSBundle> bundle;
        ~Restore()
        {
            // The language choice is global as well, so it is cleared together with the bundle; a
            // later test would otherwise run in the last language of this table.
            NSLocale::setPreferredLanguages(std::nullopt);
            NSBundle::setMainBundle(bundle);
        }
    } restore { previous };
    struct Case {
        const char* language;
        const char* platform;
        const char* link;
    };
    // The web row shows that, in English, a platform other than iOS gets the android link. In
    // Chinese the platform makes no difference.
    const Case cases[] = {
        { "en", "iOS", "https://apps.kalvor.example/smart/ios" },
        { "en", "android", "https://apps.kalvor.example/smart/android" },
        { "en", "web", "https://apps.kalvor.example/smart/android" },
        // A Chinese user gets the one page for every phone.
        { "zh-Hans", "iOS", "https://apps.kalvor.example/smart" },
        { "zh-Hans", "android", "https://apps.kalvor.example/smart" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.platform);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        // Makes sure the switch of language took effect before the link is judged, so a failure
        // there is not mistaken for a wrong link.
        ASSERT_EQ(JV_IsChineseLanguage(), std::string(c.language) == "zh-Hans");
        // Both Chinese cases expect the same link. Without clearing, the second would pass on what
        // the first had copied, even if nothing were copied at all.
        UIPasteboard::generalPasteboard().setString(std::nullopt);
        JVSmartFamilyBiz::copyTheAppDownloadLink(c.platform);
        EXPECT_EQ(UIPasteboard::generalPasteboard().string().value_or(""), c.link);
    }
}

// The rights pages ask the cloud when nothing is handed over: a refused
// list is said and leaves the page blank with nothing to save; the rooms
// page keeps only rooms; a change of set, not of count, may be saved; the
// confirmation's cancel keeps the page and the choice.
TEST_F(FamilyAddMemberScreensCloudTest, TheRightsPagesLoadWhatTheyShowAndSaveOnlyAChangedSet)
{
    // The two pages offer the same questions without a shared type for them, so each entry brings
    // functions of its own. The static casts hold because a function is given only the page that
    // its own entry has made.
    struct Page {
        const char* api;
        std::function<std::shared_ptr<UIViewController>()> make;
        std::function<bool(const UIViewController&)> saveEnabled;
        std::function<bool(const UIViewController&)> blank;
    } pages[] = {
        { "jarvo.m.auth.room.list",
            [&] {
                auto page = std::make_shared<JVFamilyAvailableRoomViewController>();
                page->setHomeID(homeId);
                page->setMemberID(kCustomNumber);
                return std::static_pointer_cast<UIViewController>(page);
            },
            [](const UIViewController& c) { return static_cast<const JVFamilyAvailableRoomViewController&>(c).saveEnabled(); },
            [](const UIViewController& c) {
                auto& page = static_cast<const JVFamilyAvailableRoomViewController&>(c);
                return !page.loaded() && !page.listEmptyView();
            } },
        { "jarvo.m.auth.rule.list",
            [&] {
                auto page = std::make_shared<JVFamilyAvailableSceneViewController>();
                page->setHomeID(homeId);
                page->setMemberID(kCustomNumber);
                return std::static_pointer_cast<UIViewController>(page);
            },
            [](const UIViewController& c) { return static_cast<const JVFamilyAvailableSceneViewController&>(c).saveEnabled(); },
            [](const UIViewController& c) {
                auto& page = static_cast<const JVFamilyAvailableSceneViewController&>(c);
                return !page.loaded() && !page.emptyViewOfPage(0) && !page.emptyViewOfPage(1);
            } },
    };
    for (auto& p : pages) {
        SCOPED_TRACE(p.api);
        cloud->injectFault(CloudFault::serverError(p.api, "SYSTEM_ERROR", "rights are down"));
        auto page = p.make();
        nav->pushViewController(page, false);
        ASSERT_TRUE(arrived([&] { return JXProgressUtils::shownErrorText() == "rights are down"; }));
        settle();
        // A refused load must look different from an empty one: the page is neither loaded nor
        // showing an empty view, so nobody reads the failure as a home without rooms or scenes.
        EXPECT_TRUE(p.blank(*page)) << "no rows and no empty view";
        EXPECT_FALSE(p.saveEnabled(*page));
        EXPECT_FALSE(UITestDriver::findViewWithText("Kitchen"));
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }

    // Rooms: a record that is not a room is left out; one room off and
    // another on is a new set.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.auth.room.list",
        Value::array({ Value::dict({ { "roomId", kitchen }, { "name", "Kitchen" }, { "auth", true }, { "type", 1 } }),
            Value::dict({ { "roomId", 777 }, { "name", "Whole home" }, { "auth", true }, { "type", 0 } }),
            Value::dict({ { "roomId", bedroom }, { "name", "Bedroom" }, { "auth", false }, { "type", 1 } }) })));
    auto rooms = std::make_shared<JVFamilyAvailableRoomViewController>();
    rooms->setHomeID(homeId);
    rooms->setMemberID(kCustomNumber);
    int done = 0;
    // Counts how often the page hands its choice back, which tells a cancelled save (0) from a
    // confirmed one (1).
    rooms->setDoneCallback([&] { ++done; });
    nav->pushViewController(rooms, false);
    ASSERT_TRUE(arrived([&] { return rooms->loaded(); }));
    settle();
    // Three records come from the cloud and two remain: 777 has type 0 and is dropped although it
    // is granted. It must not count towards the granted set either.
    ASSERT_EQ(rooms->jurisdictionRooms().size(), 2u);
    EXPECT_FALSE(UITestDriver::findViewWithText("Whole home")) << "only rooms are listed";
    ASSERT_TRUE(tapId("authroom_Kitchen"));
    EXPECT_TRUE(rooms->saveEnabled()) << "one fewer";
    // The set began as the kitchen alone. The first tap leaves it empty, this one leaves the
    // bedroom alone. The size is 1 again, as at the start, so comparing sizes would wrongly
    // disable the save.
    ASSERT_TRUE(tapId("authroom_Bedroom"));
    EXPECT_TRUE(rooms->saveEnabled()) << "as many as before, but another room";
    ASSERT_TRUE(tapId("authroom_save"));
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithAccessibilityIdentifier("rights_confirm") != nullptr; }));
    ASSERT_TRUE(tap(jv_localized("jv_cancel")));
    settle();
    EXPECT_EQ(done, 0) << "cancel hands nothing back";
    EXPECT_EQ(top<JVFamilyAvailableRoomViewController>(), rooms) << "and keeps the page";
    EXPECT_EQ(JVSmartMemberRights::grantedRoomIds(rooms->jurisdictionRooms()), std::vector<std::int64_t> { bedroom });
    ASSERT_TRUE(tapId("authroom_save"));
    ASSERT_TRUE(tapId("rights_confirm"));
    EXPECT_EQ(done, 1);
    nav->popToRootViewControllerAnimated(false);
    settle();
}

// The scenes and the automations are chosen on two pages that count
// together; a swipe between the pages moves the segment with it.
TEST_F(FamilyAddMemberScreensCloudTest, ScenesAndAutomationsCountTogetherAndTheSegmentFollowsASwipe)
{
    // The genre decides the page: 1 puts a rule among the scenes on page 0, 2 among the
    // automations on page 1.
    auto rule = [](const char* id, const char* name, bool auth, std::int64_t genre) {
        JVSmartMemberAuthSceneModel r;
        r.ruleId = id;
        r.name = name;
        r.auth = auth;
        r.ruleGenre = genre;
        r.displayColor = "FF8800";
        return r;
    };
    auto scenes = std::make_shared<JVFamilyAvailableSceneViewController>();
    scenes->setHomeID(homeId);
    scenes->setAuthRuleList({ rule("rule-movie", "Movie", false, 1), rule("rule-dusk", "Dusk", true, 2) });
    nav->pushViewController(scenes, false);
    settle();
    // Asserted without waiting for an answer, as a list handed over is complete as soon as the
    // page is up.
    ASSERT_TRUE(scenes->loaded());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.auth.rule.list"), 0u) << "a list handed over is not asked for";
    ASSERT_TRUE(tapId("authscene_Movie"));
    EXPECT_TRUE(scenes->saveEnabled());
    ASSERT_TRUE(tap("Automation"));
    settle();
    ASSERT_EQ(scenes->currentPage(), 1);
    // The starting set is Dusk alone. Movie made it two, and this tap takes Dusk out, leaving
    // Movie alone: one rule as at the start, but a different one. Adding Dusk back gives both, and
    // only taking Movie out later restores the start.
    ASSERT_TRUE(tapId("authscene_Dusk"));
    EXPECT_TRUE(scenes->saveEnabled()) << "one scene for one automation: another set";
    ASSERT_TRUE(tapId("authscene_Dusk"));
    EXPECT_TRUE(scenes->saveEnabled()) << "the scene is still new";

    // A swipe back to the scenes: the segment follows.
    CGRect pages = scenes->view()->bounds();
    double y = JV_NaviBarHeight() + 50 + 200;
    // The finger moves from left to right, which brings back the page before. At a width of 390 it
    // runs from 40 to 370, and its height lies below the navigation bar, clear of the bar's
    // buttons.
    ASSERT_TRUE(UITestDriver::drag({ 40, y }, { pages.size.width - 20, y }, 10, 0.2));
    ASSERT_TRUE(until([&] { return scenes->currentPage() == 0; }));
    settle();
    // Checked after the page has changed and settled. The swipe never touches the segment, so its
    // index can be 0 only if the page has told it.
    EXPECT_EQ(scenes->segment()->selectedIndex(), 0) << "the segment follows the page";
    // Dusk was switched back on page 1 and Movie goes off here, so the two pages together hold the
    // first set again. A page that compared only its own rules would not catch a change left on
    // the other.
    ASSERT_TRUE(tapId("authscene_Movie"));
    EXPECT_FALSE(scenes->saveEnabled()) << "back to where it started on both pages";
}
