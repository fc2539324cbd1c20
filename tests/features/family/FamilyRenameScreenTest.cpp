// The rename screen other modules get from the home module's service:
// done starts disabled, a name is changed only through the alert, a blank
// confirmed name disables done, and done hands the name on as typed.

#include "tests/features/family/FamilyScreenFixture.h"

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
