// The add-home page against the local cloud: the wait for the suggested
// rooms, the ticks of the room rows and the read-only place row.

#include "tests/features/family/FamilyPictures.h"
#include "tests/features/family/FamilyScreenFixture.h"

#include "features/family/ui/JVAddFamilyCells.h"
#include "features/family/ui/JVAddFamilyViewController.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/table/JVTableView.h"
#include "uikit/theme/JVSmartTheme.h"

using familytest::showsPicture;

// Opens the add-home page through its route against the local cloud. In the page's table, section
// 0 holds the name in row 0 and the place in row 1, and section 1 holds the suggested rooms.
class FamilyAddHomeScreenCloudTest : public FamilyScreenFixture {
protected:
    void TearDown() override
    {
        // A test that stops early may leave a request held in the cloud. It is let go before the
        // base fixture takes things down, so that nothing there waits for its answer.
        cloud->releaseHeld();
        FamilyScreenFixture::TearDown();
    }

    // Gives one entry for each suggested room, in the order of defaultRooms(), so index i is the
    // same room in both. An entry is null if its row has no cell on screen or a cell of another
    // class; callers check before use.
    std::vector<std::shared_ptr<JVAddFamilyDefaultRoomTableViewCell>> roomCells(JVAddFamilyViewController& page)
    {
        std::vector<std::shared_ptr<JVAddFamilyDefaultRoomTableViewCell>> cells;
        for (std::size_t row = 0; row < page.defaultRooms().count(); ++row)
            cells.push_back(std::dynamic_pointer_cast<JVAddFamilyDefaultRoomTableViewCell>(
                page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 1))));
        return cells;
    }
};

TEST_F(FamilyAddHomeScreenCloudTest, TheSuggestedRoomsLoadUnderALoadingMessage)
{
    // Set before the page opens, because the page asks for the rooms on opening. The held request
    // keeps the loading state in place for as long as the test needs to look at it.
    cloud->injectFault(CloudFault::make("jarvo.m.room.default.list", CloudFault::Kind::Hold));
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return cloud->heldCount() > 0; }));
    // Only noted here, while the request is known to be held, and judged after the release. The
    // answer cannot arrive between the look and the note.
    bool shownWhileAsking = JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()) != nullptr;
    cloud->releaseHeld();
    EXPECT_TRUE(shownWhileAsking) << "shown while the rooms are on their way";
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    // The rooms may be in before the loading message has finished going away, so the page gets
    // time to settle before its absence is checked.
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()));
}

TEST_F(FamilyAddHomeScreenCloudTest, ARoomRowShowsItsTickInTheButtonColourAndTheEmptyMarkOtherwise)
{
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 1; }));
    settle();
    std::string first = page->defaultRooms()[0]["name"].stringValue();
    // Kept up to date by the loop, so that the tap at the end of a round can be checked as a real
    // change from the state before it.
    bool ticked = page->defaultRooms()[0]["sel"].boolValue();
    auto theme = JVTheme::theme();
    // The page's colour comes from the theme if there is one, with a fixed blue for the case
    // without; the test follows the same choice.
    auto buttonColour = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    // Both states, whichever the cloud suggests first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Fetched anew in each round, since a tap may make the table replace its cells.
        auto cells = roomCells(*page);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ASSERT_TRUE(cells[i]) << i;
            auto icon = cells[i]->iconView();
            if (page->defaultRooms()[i]["sel"].boolValue()) {
                EXPECT_TRUE(showsPicture(icon->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_2")) << i;
                // The tint colours a picture only in template mode. Without this check the tint
                // could be right while the tick still showed its own colours.
                EXPECT_EQ(icon->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate) << i;
                EXPECT_TRUE(icon->tintColor() && icon->tintColor()->isEqual(*buttonColour)) << i;
            } else {
                EXPECT_TRUE(showsPicture(icon->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_1")) << i;
                EXPECT_NE(icon->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate) << i;
            }
        }
        ASSERT_TRUE(tap(first));
        ASSERT_NE(page->defaultRooms()[0]["sel"].boolValue(), ticked);
        ticked = !ticked;
    }
}

TEST_F(FamilyAddHomeScreenCloudTest, ThePlaceRowOnlyShowsThePlaceAndOpensThePicker)
{
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    settle();
    auto cell = std::dynamic_pointer_cast<JVAddFamilyLocationTableViewCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), jv_localized("family_location"));
    EXPECT_EQ(cell->textField()->placeholder(), jv_localized("set_location"));
    EXPECT_EQ(cell->textField()->text(), "") << "nothing chosen yet";
    EXPECT_EQ(cell->textField()->accessibilityIdentifier(), "familyset_location");
    // The text field only displays the place. With touches off, a tap on it falls through to the
    // row instead of opening the keyboard.
    EXPECT_FALSE(cell->textField()->isUserInteractionEnabled()) << "never edited by hand";
    EXPECT_TRUE(showsPicture(cell->arrowImageView()->image(), "DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    EXPECT_EQ(cell->arrowImageView()->frame().size.width, 8);
    EXPECT_EQ(cell->arrowImageView()->frame().size.height, 13);

    // Sets the place directly, as a choice in the picker would. The cell fetched earlier is read
    // again afterwards, so the row on screen has to take the new text.
    page->setLocation(JVMapItem { 31.24, 121.49, "Shanghai The Bund" });
    settle();
    EXPECT_EQ(cell->textField()->text(), "Shanghai The Bund") << "the row shows the chosen place";
}

// The name row: the label takes its text's width, the star follows it,
// and the field starts 30 after the label with a thin line under it.
TEST_F(FamilyAddHomeScreenCloudTest, TheNameFieldFollowsItsLabelAndIsUnderlined)
{
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    settle();
    auto background = page->view()->backgroundColor();
    EXPECT_TRUE(background && background->isEqual(*JVSmartTheme::sharedInstance()->listBgColor())) << "the list's colour";
    auto cell = std::dynamic_pointer_cast<JVAddFamilyNameTableViewCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(cell);
    CGRect label = cell->nameLabel()->frame(), star = cell->starLabel()->frame();
    CGRect field = cell->textField()->frame(), line = cell->lineView()->frame();
    double labelEnd = label.origin.x + label.size.width;
    // Measured in a box far wider than the text, so the result is the width the text needs by
    // itself, not one cut down by the row.
    EXPECT_NEAR(label.size.width, cell->nameLabel()->sizeThatFits({ 1000, 1000 }).width, 1) << "the label's own width";
    EXPECT_NEAR(star.origin.x, labelEnd, 0.5);
    // Compares the centres, not the tops, as the two labels may differ in height: the star's
    // centre lies 3 below the label's.
    EXPECT_NEAR(star.origin.y + star.size.height / 2, label.origin.y + label.size.height / 2 + 3, 0.5);
    // With a label ending at 80, for example, the field would start at 110. From there it runs to
    // the right edge of the content view, so a longer label makes the field narrower.
    EXPECT_NEAR(field.origin.x, labelEnd + 30, 0.5);
    EXPECT_NEAR(field.origin.x + field.size.width, cell->contentView()->bounds().size.width, 0.5);
    EXPECT_EQ(line.origin.x, field.origin.x);
    EXPECT_EQ(line.size.width, field.size.width);
    EXPECT_EQ(line.size.height, 0.5);
    // The line's lower edge meets the field's, so the line lies within the field's height and not
    // below it.
    EXPECT_NEAR(line.origin.y + line.size.height, field.origin.y + field.size.height, 0.01);
    auto lineColour = cell->lineView()->backgroundColor();
    EXPECT_TRUE(lineColour && lineColour->isEqual(*JV_HexColor(0xE5E5E5)));

    // While it is edited, a clear button empties it, and Save follows.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("familyset_name"));
    ASSERT_TRUE(UITestDriver::typeText("Den"));
    settle();
    EXPECT_TRUE(page->canSave());
    auto clear = cell->textField()->clearButton();
    ASSERT_TRUE(clear && !clear->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*clear));
    settle();
    EXPECT_EQ(cell->textField()->text(), "");
    // A name is needed to save, so emptying the field with the button has to reach the page just
    // as typing does.
    EXPECT_FALSE(page->canSave());
}

// A saved home, new or the untouched one completed: "View home" puts its
// settings in the page's place and "Finish" closes the page; either way
// the home screen is told once, after the answer: of a new home, or of
// the default home completed.
TEST_F(FamilyAddHomeScreenCloudTest, ASavedHomeIsToldAfterEitherAnswerOfItsDialog)
{
    // Each way of saving is paired with each answer. "dialog_cancel" is the button that leads to
    // the home's settings and "dialog_confirm" the one that closes the page.
    struct Case {
        const char* what;
        bool complete;
        const char* action;
    } cases[] = {
        { "new home, view it", false, "dialog_cancel" },
        { "new home, finish", false, "dialog_confirm" },
        { "completed home, view it", true, "dialog_cancel" },
        { "completed home, finish", true, "dialog_confirm" },
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cloud keeps the homes of earlier rounds, so each round has its own name, "Lake House
        // 1" to "Lake House 4", and the lookup by name finds the right record.
        std::string name = "Lake House " + std::to_string(++round);
        std::int64_t editing = 0;
        if (c.complete) {
            CloudHome fresh;
            fresh.ownerUid = "owner-uid";
            // The default name marks the home as one its owner has not touched yet. It is made
            // straight in the store, so loadHomes() is needed for the app to know it before the
            // page opens.
            fresh.name = jv_localized("jv_home_default_home_name");
            editing = *cloud->store().createHome(fresh);
            loadHomes();
        }
        std::map<std::string, int> told;
        auto watcher = std::make_shared<int>(0);
        // Both notices are watched in each round, so the wrong one is caught as well as a missing
        // one.
        for (const char* notice : { JVFamilyNotifications::kFinishAddHomeDismiss, JVFamilyNotifications::kUpdateDefaultHome })
            NSNotificationCenter::defaultCenter().addObserver(watcher, notice, [&told, notice](const NSNotification&) { ++told[notice]; });
        const char* expected = c.complete ? JVFamilyNotifications::kUpdateDefaultHome : JVFamilyNotifications::kFinishAddHomeDismiss;

        // The home's id in the parameters makes the page complete that home; without parameters it
        // adds a new one. Title, request and closing message differ accordingly.
        ASSERT_TRUE(open("jvsh_family_add", c.complete ? Value::dict({ { "homeId", editing } }) : Value()));
        auto page = top<JVAddFamilyViewController>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
        settle();
        EXPECT_TRUE(shows(jv_localized(c.complete ? "family_improve_family_information" : "add_family")));
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("familyset_name"));
        ASSERT_TRUE(UITestDriver::typeText(name));
        settle();
        ASSERT_TRUE(tapSending("familyset_save", c.complete ? "jarvo.m.location.update" : "jarvo.m.location.add"));
        ASSERT_TRUE(arrived([&] { return shows(jv_localized(c.complete ? "jv_update_family_info" : "family_create_suc")); }));
        settle();
        EXPECT_TRUE(told.empty()) << "nothing is told before the dialog is answered";
        // A completed home keeps its id. For a new one the cloud chose the id, so it is looked up
        // by the name just typed.
        std::int64_t saved = editing;
        for (const auto& home : cloud->store().homes("owner-uid"))
            if (home.name == name)
                saved = home.homeId;
        ASSERT_EQ(cloud->store().home(saved)->name, name);

        ASSERT_TRUE(tapId(c.action));
        if (std::string(c.action) == "dialog_cancel") {
            auto settings = top<JVFamilySettingViewController>();
            ASSERT_TRUE(settings) << "the home's settings take the page's place";
            EXPECT_EQ(settings->homeId(), saved);
            // A stack of one shows that the settings replaced the add page. Had they been pushed
            // on top, going back would lead to the form that was already saved.
            EXPECT_EQ(settings->navigationController()->viewControllers().size(), 1u);
            EXPECT_TRUE(settings->navigationController()->presentingViewController()) << "inside the presented stack";
            // Lets the settings page finish loading its members before the round ends, so that its
            // request does not run into the next one. The outcome itself is not checked.
            arrived([&] { return !settings->memberList().empty(); });
        } else {
            ASSERT_TRUE(until([&] { return !nav->presentedViewController(); })) << "the page closes";
        }
        settle();
        // Reading a missing key adds it with 0, so a notice that never came fails here and not in
        // the size check. Another notice beside the expected one would make the size 2.
        EXPECT_EQ(told[expected], 1);
        EXPECT_EQ(told.size(), 1u) << "only the one notice";
        // After "View home" the presented stack is still up. It is closed here so that the next
        // round opens its page from the same starting point.
        if (nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
    }
}
