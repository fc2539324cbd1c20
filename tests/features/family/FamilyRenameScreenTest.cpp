// The rename screen other modules get from the home module's service:
// done starts disabled, a name is changed only through the alert, a blank
// confirmed name disables done, and done hands the name on as typed; the
// room facade's rename through it, against the local cloud.

#include "tests/features/family/FamilyScreenFixture.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "features/family/ui/JVUpdateNameViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

class FamilyRenameScreenTest : public FamilyScreenFixture {
protected:
    // Opens the alert from the row and types `text` over its name.
    void confirm(const std::string& text)
    {
        ASSERT_TRUE(tapId("edit_input"));
        ASSERT_TRUE(until([] { return UITestDriver::findViewWithAccessibilityIdentifier("edit_alert_field") != nullptr; }));
        settle();
        ASSERT_TRUE(tapId("edit_alert_field"));
        for (int i = 0; i < 20; ++i)
            UITestDriver::deleteBackward();
        ASSERT_TRUE(UITestDriver::typeText(text));
        settle();
        ASSERT_TRUE(tapId("edit_alert_confirm"));
    }
};

} // namespace

TEST_F(FamilyRenameScreenTest, DoneHandsOnTheConfirmedNameAsTypedAndOnlyWhenItIsNotBlank)
{
    auto family = JVModule::serviceOfProtocol<JVFamilyProtocol>();
    ASSERT_TRUE(family);
    std::vector<std::string> names;
    auto screen = family->getUpdateNameViewControllerWithOriginName("Kitchen", "Room name",
        [&](const std::string& name) { names.push_back(name); }, "Rename room", "Save");
    nav->pushViewController(screen, false);
    settle();
    auto rename = top<JVUpdateNameViewController>();
    ASSERT_TRUE(rename);
    EXPECT_TRUE(shows("Room name") && shows("Kitchen") && shows("Rename room"));
    EXPECT_FALSE(rename->doneEnabled()) << "nothing confirmed yet";

    // Cancel changes nothing.
    ASSERT_TRUE(tapId("edit_input"));
    ASSERT_TRUE(until([] { return UITestDriver::findViewWithAccessibilityIdentifier("edit_alert_field") != nullptr; }));
    ASSERT_TRUE(tap(jv_localized("cancel")));
    EXPECT_FALSE(rename->doneEnabled());

    confirm("   ");
    EXPECT_FALSE(rename->doneEnabled()) << "a blank name";
    confirm(" Pantry ");
    ASSERT_TRUE(rename->doneEnabled());
    EXPECT_TRUE(shows(" Pantry "));
    ASSERT_TRUE(tapId("edit_save"));
    ASSERT_EQ(names, std::vector<std::string> { " Pantry " }) << "as typed, not trimmed";
    EXPECT_EQ(top<JVUpdateNameViewController>(), rename) << "the caller closes it";
    // A second tap hands the same name again.
    ASSERT_TRUE(tapId("edit_save"));
    EXPECT_EQ(names.size(), 2u);
}

// The room facade's rename through that screen: one answer in all, the
// screen popped after the save, left open after a refusal, and a screen
// left without a save ends the operation too.
TEST_F(FamilyRenameScreenTest, TheRoomFacadeRenamesThroughTheScreenAndAnswersOnce)
{
    struct Outcome {
        std::vector<std::string> names;
        std::vector<long> errors;
    };
    auto outcome = std::make_shared<Outcome>();
    auto start = [&](std::int64_t roomId) {
        rooms()->gotoUpdateNameViewControllerWithRoomId(roomId, homeId,
            [outcome](const std::string& kept) { outcome->names.push_back(kept); },
            [outcome](const NSError& error) { outcome->errors.push_back(error.code()); });
        settle();
    };

    start(987654);
    EXPECT_EQ(outcome->errors, std::vector<long> { JVFamilyErrors::kRoomNotLoaded });
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "nothing pushed";

    outcome->errors.clear();
    start(kitchen);
    ASSERT_TRUE(top<JVUpdateNameViewController>());
    EXPECT_TRUE(shows("Kitchen"));
    confirm(" Pantry ");
    ASSERT_TRUE(tapSending("edit_save", "jarvo.m.room.update"));
    ASSERT_TRUE(arrived([&] { return !outcome->names.empty(); }));
    EXPECT_EQ(outcome->names, std::vector<std::string> { "Pantry" }) << "kept as the facade trims it";
    EXPECT_EQ((*store().room(kitchen))["name"].stringValue(), "Pantry");
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; })) << "popped after the save";
    settle();
    EXPECT_TRUE(outcome->errors.empty()) << "leaving after the save adds no answer";

    // A name the facade refuses: shown, the screen stays; going back ends it.
    outcome->names.clear();
    start(bedroom);
    confirm(std::string(30, 'x'));
    ASSERT_TRUE(tapId("edit_save"));
    ASSERT_TRUE(until([&] { return shows("OK"); }));
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
    EXPECT_TRUE(top<JVUpdateNameViewController>()) << "left open for another try";
    EXPECT_TRUE(outcome->errors.empty());
    nav->popViewControllerAnimated(true);
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; }));
    settle();
    EXPECT_EQ(outcome->errors, std::vector<long> { JVFamilyErrors::kCancelled });
    EXPECT_TRUE(outcome->names.empty());
    EXPECT_EQ((*store().room(bedroom))["name"].stringValue(), "Bedroom");
}

// The home facade's rename through that screen, presented in a stack of
// its own: one answer in all, the stack closed after the save, and a
// screen closed without a save ends the operation too.
TEST_F(FamilyRenameScreenTest, TheHomeFacadeRenamesThroughThePresentedScreenAndAnswersOnce)
{
    struct Outcome {
        std::vector<std::string> names;
        std::vector<long> errors;
    };
    auto outcome = std::make_shared<Outcome>();
    auto start = [&](std::int64_t id) {
        JVSmartFamilyBiz::sharedInstance()->updateFamilyNameWithHomeId(id, "Flat", jv_localized("family_name"),
            jv_localized("rename"), jv_localized("save"),
            [outcome](const std::string& kept) { outcome->names.push_back(kept); },
            [outcome](const NSError& error) { outcome->errors.push_back(error.code()); });
        settle();
    };

    start(987654);
    EXPECT_EQ(outcome->errors, std::vector<long> { JVFamilyErrors::kHomeNotLoaded });
    EXPECT_FALSE(nav->presentedViewController()) << "nothing shown";

    outcome->errors.clear();
    start(homeId);
    auto rename = top<JVUpdateNameViewController>();
    ASSERT_TRUE(rename);
    ASSERT_TRUE(rename->navigationController());
    EXPECT_EQ(rename->navigationController()->presentingViewController(), nav) << "presented in a stack of its own";
    EXPECT_TRUE(shows("Flat") && shows(jv_localized("rename")));
    confirm(" Loft ");
    ASSERT_TRUE(tapSending("edit_save", "jarvo.m.location.update"));
    ASSERT_TRUE(arrived([&] { return !outcome->names.empty(); }));
    EXPECT_EQ(outcome->names, std::vector<std::string> { "Loft" });
    EXPECT_EQ(cloud->store().home(homeId)->name, "Loft");
    ASSERT_TRUE(until([&] { return !nav->presentedViewController(); })) << "closed after the save";
    settle();
    EXPECT_TRUE(outcome->errors.empty()) << "closing after the save adds no answer";

    outcome->names.clear();
    start(homeId);
    ASSERT_TRUE(top<JVUpdateNameViewController>());
    ASSERT_TRUE(tap(jv_localized("cancel")));
    ASSERT_TRUE(until([&] { return !nav->presentedViewController(); }));
    settle();
    EXPECT_EQ(outcome->errors, std::vector<long> { JVFamilyErrors::kCancelled });
    EXPECT_TRUE(outcome->names.empty());
    EXPECT_EQ(cloud->store().home(homeId)->name, "Loft");
}
