// The member detail and the role sheet against the local cloud, reached by
// taps from a home's settings: what each viewer may change follows its own
// role as the cloud lists it; a role chosen in the sheet reaches the cloud
// and the rows; a viewer whose own record is missing sees the error and
// may change nothing. Reference images of the detail as owner, admin and
// self, and of the role sheet.

#include "tests/features/family/FamilyScreenFixture.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneRules.h"
#include "platform/uikit/controls/UITextField.h"

#include "foundation/localization/NSStringJVLocalized.h"

#include "features/family/biz/JVFamilyMemberLoader.h"
#include "features/family/ui/JVFamilyJurisdictionViewController.h"
#include "features/family/ui/JVFamilyMemberCells.h"
#include "features/family/ui/JVFamilyMemberInfoViewController.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "uikit/table/JVTableView.h"

namespace {

class FamilyMemberScreensCloudTest : public FamilyScreenFixture {
protected:
    void as(const CloudSession& session, const char* uid)
    {
        signInAs(session, uid);
        bool done = false;
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        manager->getHomeListWithSuccess([&](const auto&) { done = true; }, [&](const NSError&) { done = true; });
        ASSERT_TRUE(arrived([&] { return done; }));
        settle();
    }

    // The settings page, then the member's row by its name.
    std::shared_ptr<JVFamilyMemberInfoViewController> openMember(const std::string& name)
    {
        EXPECT_TRUE(open("jvsh_family_setting", Value::dict({ { "homeId", homeId } })));
        auto page = top<JVFamilySettingViewController>();
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        EXPECT_TRUE(arrived([&] { return !page->memberList().empty(); }));
        settle();
        EXPECT_TRUE(tap(name)) << name;
        auto detail = top<JVFamilyMemberInfoViewController>();
        EXPECT_TRUE(detail) << name;
        if (detail) {
            EXPECT_TRUE(arrived([&] { return detail->loadsFinished() > 0; }));
            settle();
        }
        return detail;
    }

    bool showsId(const std::string& id) { return UITestDriver::findViewWithAccessibilityIdentifier(id) != nullptr; }
};

} // namespace

// Who may do what on the detail, by viewer and member.
TEST_F(FamilyMemberScreensCloudTest, EditableRowsFollowTheViewersRoleFromTheCloud)
{
    struct Case {
        const char* viewer;
        std::string member;
        std::int64_t viewerRole;
        bool name, role, remove, rights;
    } cases[] = {
        { "owner-uid", "Cy", 2, true, true, true, true },
        { "owner-uid", "Ada", 2, true, true, true, false },
        { "admin-uid", "Cy", 1, true, true, true, true },
        { "admin-uid", "Ada", 1, true, false, false, false },  // itself
        { "admin-uid", "Olivia", 1, false, false, false, false }, // the owner
        { "member-uid", "Cy", 0, false, false, false, false },
        { "custom-uid", "Cy", -1, true, false, false, false },   // itself: no rights rows
    };
    CloudAccount ownerAccount = *cloud->store().account("owner-uid");
    ownerAccount.nickname = "Olivia";
    ASSERT_TRUE(cloud->store().updateAccount(ownerAccount));
    for (const auto& c : cases) {
        const CloudSession* sessions[] = { &owner, &admin, &member, &custom };
        const char* uids[] = { "owner-uid", "admin-uid", "member-uid", "custom-uid" };
        for (int i = 0; i < 4; ++i)
            if (std::string(uids[i]) == c.viewer)
                as(*sessions[i], uids[i]);
        nav->popToRootViewControllerAnimated(false);
        settle();
        auto detail = openMember(c.member);
        ASSERT_TRUE(detail) << c.viewer << " on " << c.member;
        std::string what = std::string(c.viewer) + " on " + c.member;
        EXPECT_EQ(detail->viewerRole(), c.viewerRole) << what;
        EXPECT_EQ(!detail->cannotEditMemberName(), c.name) << what;
        EXPECT_EQ(!detail->cannotEditMemberRole(), c.role) << what;
        EXPECT_EQ(showsId("member_details_remove"), c.remove) << what;
        EXPECT_EQ(showsId("member_details_rooms"), c.rights) << what;
        if (std::string(c.viewer) == "owner-uid" && c.member == "Cy") {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_detail_owner"));
        }
        if (std::string(c.viewer) == "admin-uid" && c.member == "Cy") {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_detail_admin"));
        }
        if (std::string(c.viewer) == "admin-uid" && c.member == "Ada") {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "member_detail_self"));
        }
        // A role row that may not change opens no sheet.
        if (!c.role && showsId("member_details_role")) {
            EXPECT_TRUE(tapId("member_details_role"));
            EXPECT_FALSE(detail->jurisdictionSheet()) << what;
        }
    }
}

// The owner on an ordinary member: the devices the member has, grouped by
// product; a rename shown at once; a removal asked first, a refused one
// said and the page kept, a done one back on the home's settings.
TEST_F(FamilyMemberScreensCloudTest, TheOwnerRenamesAndRemovesAMemberAndSeesTheirDevices)
{
    auto detail = openMember("Mia");
    ASSERT_TRUE(detail);
    auto devices = UITestDriver::findViewsMatching([](const UIView& v) {
        return dynamic_cast<const UITableViewCell*>(&v) && v.accessibilityIdentifier() == "member_details_product";
    });
    EXPECT_EQ(devices.size(), 2u) << "the lamp and the plug, in their product's section";

    ASSERT_TRUE(tapId("member_details_name"));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("member_details_name_field"));
    ASSERT_TRUE(field);
    field->setText("Mia Rose");
    ASSERT_TRUE(tapSending("member_details_name_confirm", "jarvo.m.group.member.update"));
    ASSERT_TRUE(arrived([&] { return detail->member().name == "Mia Rose"; }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Mia Rose"));
    EXPECT_EQ((*store().memberRecord(homeId, "member-uid"))["name"].stringValue(), "Mia Rose");

    detail->tableView()->setContentOffset(CGPoint { 0, 400 });
    settle();
    cloud->injectFault(CloudFault::serverError("jarvo.m.group.member.remove", "SYSTEM_ERROR", "storage is down"));
    ASSERT_TRUE(tapId("member_details_remove"));
    ASSERT_TRUE(tapSending("member_details_remove_confirm", "jarvo.m.group.member.remove"));
    ASSERT_TRUE(arrived([&] { return JXProgressUtils::shownErrorText() == "storage is down"; }));
    EXPECT_EQ(top<JVFamilyMemberInfoViewController>(), detail) << "a refused removal keeps the page";
    EXPECT_EQ(store().roleOf(homeId, "member-uid"), CloudHomeStore::Role::Member);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(tapId("member_details_remove"));
    ASSERT_TRUE(tapSending("member_details_remove_confirm", "jarvo.m.group.member.remove"));
    ASSERT_TRUE(arrived([&] { return store().roleOf(homeId, "member-uid") == CloudHomeStore::Role::None; }));
    ASSERT_TRUE(until([&] { return top<JVFamilySettingViewController>() != nullptr; })) << "back on the home's settings";
}

TEST_F(FamilyMemberScreensCloudTest, TheRoleSheetOffersWhatTheViewerMayGiveAndSavesTheChoice)
{
    struct Case {
        const CloudSession* session;
        const char* uid;
        std::vector<std::int64_t> rows;
    } cases[] = {
        { &owner, "owner-uid", { 1, 0, -1 } },
        { &admin, "admin-uid", { 0, -1 } },
    };
    for (const auto& c : cases) {
        as(*c.session, c.uid);
        nav->popToRootViewControllerAnimated(false);
        settle();
        auto detail = openMember("Mia");
        ASSERT_TRUE(detail);
        ASSERT_TRUE(tapId("member_details_role"));
        auto sheet = detail->jurisdictionSheet();
        ASSERT_TRUE(sheet) << c.uid;
        // The custom row waits for the cloud's switch.
        ASSERT_TRUE(arrived([&] { return !sheet->iotHidenCustom(); }));
        settle();
        EXPECT_EQ(sheet->shownRoles(), c.rows) << c.uid;
        int touchedBack = 0;
        sheet->setTouchBackDismissCallback([&] { ++touchedBack; });
        if (std::string(c.uid) == "owner-uid") {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "role_sheet"));
            // A hard line under the title; a list that never bounces.
            auto title = UITestDriver::findViewWithText(jv_localized("family_role_setting"));
            ASSERT_TRUE(title && title->superview());
            EXPECT_DOUBLE_EQ(title->superview()->layer()->shadowRadius(), 0);
            EXPECT_FALSE(sheet->tableView()->bounces());
            EXPECT_FALSE(sheet->tableView()->alwaysBounceVertical());
            // A touch on the sheet's header leaves it open; one above it,
            // on the veil, closes it.
            ASSERT_TRUE(UITestDriver::tapViewWithText("Role"));
            settle();
            EXPECT_TRUE(sheet->presentingViewController()) << "the header keeps it";
            ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 150 }));
            ASSERT_TRUE(until([&] { return !sheet->presentingViewController(); }));
            EXPECT_EQ(touchedBack, 1);
        } else {
            sheet->dismissPopupViewControllerAnimated(false, nullptr);
            settle();
            EXPECT_EQ(touchedBack, 0) << "closed by its owner, not by a touch";
        }
        settle();
    }

    // The admin makes Mia a custom member: the cloud has it, the sheet
    // closes and the rights rows appear after the reload.
    auto detail = top<JVFamilyMemberInfoViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tapId("member_details_role"));
    auto sheet = detail->jurisdictionSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(arrived([&] { return !sheet->iotHidenCustom(); }));
    settle();
    ASSERT_TRUE(tapSending("member_role_-1", "jarvo.m.group.member.update"));
    ASSERT_TRUE(arrived([&] { return (*store().memberRecord(homeId, "member-uid"))["role"].intValue() == -1; }));
    ASSERT_TRUE(until([&] { return showsId("member_details_rooms"); }));
    EXPECT_EQ(detail->member().role, -1);
    EXPECT_TRUE(until([&] {
        auto open = detail->jurisdictionSheet();
        return !open || !open->presentingViewController();
    })) << "the sheet closes after the change";
}

TEST_F(FamilyMemberScreensCloudTest, WithoutItsOwnRecordTheViewerSeesTheErrorAndChangesNothing)
{
    // The admin's record goes while its app still shows the home.
    auto detail = std::make_shared<JVFamilyMemberInfoViewController>();
    detail->setHomeId(homeId);
    JarvoSmartHomeMemberModel cy;
    cy.memberId = kCustomNumber;
    detail->setMember(cy);
    as(admin, "admin-uid");
    ASSERT_TRUE(store().removeMember(homeId, "admin-uid"));
    nav->pushViewController(detail, false);
    ASSERT_TRUE(arrived([&] { return detail->loadsFinished() > 0; }));
    settle();
    EXPECT_EQ(detail->viewerRole(), JVFamilyMemberInfoViewController::kNoRole);
    EXPECT_TRUE(detail->cannotEditMemberName());
    EXPECT_TRUE(detail->cannotEditMemberRole());
    EXPECT_FALSE(detail->showRemoveMember());
    EXPECT_FALSE(showsId("member_details_rooms"));
    // The list's refusal is shown.
    EXPECT_TRUE(until([&] { return shows("no such home"); }));
}


// The owner on a custom member: each rights page comes up in its own
// stack; a refused save is said and the page kept, a done one granted in
// the cloud, the page gone and the count on the detail's row.
TEST_F(FamilyMemberScreensCloudTest, ACustomMembersRightsPagesSaveThroughTheDetail)
{
    ASSERT_TRUE(cloud->store().putDocument(CloudSceneRules::kRuleKind, "rule-movie",
        Value::dict({ { "id", "rule-movie" }, { "homeId", homeId }, { "name", "Movie" }, { "conditions", Value::array() },
            { "actions", Value::array() }, { "order", 1 }, { "displayColor", "FF8800" } })));
    auto rightsDocument = [&] {
        return cloud->store().document(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, "custom-uid"));
    };
    struct Case {
        const char* row;
        const char* choice;
        const char* save;
        const char* api;
        std::function<bool()> granted;
    } cases[] = {
        { "member_details_rooms", "authroom_Kitchen", "authroom_save", "jarvo.m.auth.room.save",
            [&] { return store().roomsGranted(homeId, "custom-uid") == std::vector<std::int64_t> { kitchen }; } },
        { "member_details_scenes", "authscene_Movie", "addroom_save", "jarvo.m.auth.rule.save",
            [&] {
                auto rights = rightsDocument();
                return rights && (*rights)["ruleIds"].toJSON() == "[\"rule-movie\"]";
            } },
    };
    auto detail = openMember("Cy");
    ASSERT_TRUE(detail);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(tapId(c.row));
        std::shared_ptr<UIViewController> page;
        ASSERT_TRUE(until([&] {
            page = JV_TopViewController();
            return page && page != detail && page->isViewLoaded();
        }));
        auto stack = page->navigationController();
        ASSERT_TRUE(stack);
        EXPECT_TRUE(stack->presentingViewController()) << "presented in a stack of its own";
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier(c.choice) != nullptr; }));
        settle();
        ASSERT_TRUE(tapId(c.choice));

        cloud->injectFault(CloudFault::serverError(c.api, "SYSTEM_ERROR", "storage is down"));
        ASSERT_TRUE(tapId(c.save));
        ASSERT_TRUE(tapSending("rights_confirm", c.api));
        ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "storage is down"; }));
        EXPECT_EQ(JV_TopViewController(), page) << "a refused save keeps the page";
        EXPECT_FALSE(c.granted());
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();

        ASSERT_TRUE(tapId(c.save));
        ASSERT_TRUE(tapSending("rights_confirm", c.api));
        ASSERT_TRUE(arrived(c.granted));
        ASSERT_TRUE(until([&] { return JV_TopViewController() == detail; })) << "the page goes after the save";
        settle();
        std::string id = c.row;
        auto rows = UITestDriver::findViewsMatching([id](const UIView& v) {
            auto cell = dynamic_cast<const JVFamilyJurisdictionTypeTableCell*>(&v);
            return cell && cell->contentView()->accessibilityIdentifier() == id;
        });
        ASSERT_EQ(rows.size(), 1u);
        auto row = std::dynamic_pointer_cast<JVFamilyJurisdictionTypeTableCell>(rows.front());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->detailLabel()->text(), "1") << "one right granted";
    }
}

// A step the cloud never answers ends on the platform clock's limit: the
// page is built from what came and the loading indicator goes.
TEST_F(FamilyMemberScreensCloudTest, ALoadStepThatNeverAnswersEndsOnItsLimit)
{
    cloud->injectFault(CloudFault::make("jarvo.m.group.member.device.list", CloudFault::Kind::Hold));
    // As the member route opens it: the member's id alone.
    auto detail = std::make_shared<JVFamilyMemberInfoViewController>();
    detail->setHomeId(homeId);
    JarvoSmartHomeMemberModel mia;
    mia.memberId = kMemberNumber;
    detail->setMember(mia);
    nav->pushViewController(detail, false);
    ASSERT_TRUE(arrived([&] { return cloud->heldCount() > 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(detail->loadsFinished(), 0) << "still waiting for the devices";
    clock->advance(JVFamilyMemberLoader::kStepLimit - 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(detail->loadsFinished(), 0) << "the limit has not passed";
    clock->advance(1.5);
    ASSERT_TRUE(until([&] { return detail->loadsFinished() > 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(detail->view())) << "the loading indicator goes";
    // The late answer changes nothing.
    cloud->releaseHeld();
    settle();
    EXPECT_EQ(detail->loadsFinished(), 1);
    EXPECT_EQ(detail->member().name, "Mia") << "the member record that came is shown";
    EXPECT_TRUE(UITestDriver::findViewsMatching([](const UIView& v) {
        return dynamic_cast<const UITableViewCell*>(&v) && v.accessibilityIdentifier() == "member_details_product";
    }).empty()) << "no devices came";
    EXPECT_TRUE(showsId("member_details_remove"));
}

// A blank name is not sent, one with spaces around it is sent as typed;
// a refused role is said and the sheet stays for another try.
TEST_F(FamilyMemberScreensCloudTest, ABlankNameIsNotSentAndARefusedRoleKeepsTheSheet)
{
    auto detail = openMember("Mia");
    ASSERT_TRUE(detail);
    const char* update = "jarvo.m.group.member.update";
    for (const char* typed : { "   ", " Mia " }) {
        SCOPED_TRACE(std::string("\"") + typed + "\"");
        std::size_t before = cloud->receivedCount(update);
        ASSERT_TRUE(tapId("member_details_name"));
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("member_details_name_field"));
        ASSERT_TRUE(field);
        field->setText(typed);
        ASSERT_TRUE(tapId("member_details_name_confirm"));
        settle();
        if (std::string(typed) == "   ") {
            EXPECT_EQ(cloud->receivedCount(update), before) << "nothing sent";
            EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("alert_0")) << "and nothing said";
            EXPECT_EQ(detail->member().name, "Mia");
        } else {
            ASSERT_TRUE(arrived([&] { return detail->member().name == typed; }));
            EXPECT_EQ((*store().memberRecord(homeId, "member-uid"))["name"].stringValue(), typed) << "sent as typed";
        }
    }

    ASSERT_TRUE(tapId("member_details_role"));
    auto sheet = detail->jurisdictionSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(arrived([&] { return !sheet->iotHidenCustom(); }));
    settle();
    cloud->injectFault(CloudFault::serverError(update, "SYSTEM_ERROR", "roles are down"));
    ASSERT_TRUE(tapSending("member_role_1", update));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "roles are down"; }));
    settle();
    EXPECT_TRUE(sheet->presentingViewController()) << "the sheet stays";
    EXPECT_EQ(detail->member().role, 0);
    EXPECT_EQ((*store().memberRecord(homeId, "member-uid"))["role"].intValue(), 0);
}
