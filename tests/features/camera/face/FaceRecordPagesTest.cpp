// One person's page and the home's record list against the local cloud:
// sightings by day 30 a page, rename and person delete round trips, and
// deleting marked sightings, after which the next page starts where the
// cloud's shortened list continues, so no sighting is skipped.
#include <gtest/gtest.h>

#include "features/camera/face/JVAIFaceMarkPresenter.h"
#include "features/camera/face/JVAIFacePresenter.h"
#include "features/camera/face/screens/JVAIFaceDetailViewController.h"
#include "features/camera/face/screens/JVAIIdentificationRecordViewController.h"
#include "features/camera/face/screens/JVAIRecordDetailViewController.h"
#include "features/camera/face/screens/JVFaceDayList.h"
#include "features/camera/face/screens/JVFaceRecordPager.h"
#include "features/camera/face/views/JVAIFaceDetailCollectionViewCell.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/features/camera/face/FaceScreensFixture.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"

namespace {

// The tests call the same public actions that the bar, the menu and the cells use, then compare
// two sides: what the page shows and what the local cloud object holds. Most checks come after
// settle(), because the cloud's answers arrive later than the call that asks for them.
class FaceRecordPages : public FaceScreensFixture {
protected:
    void SetUp() override
    {
        FaceScreensFixture::SetUp();
        cacheCamera(1ull << 28);
    }

    // Opens the first entry of the acquaintance list, so a test must have put its person in the
    // cloud before calling this. The edit type is set before the push, and the presenter comes
    // from the list, as it would on a tap in the list screen. By the time it returns, the first
    // page of sightings has been answered.
    std::shared_ptr<JVAIFaceDetailViewController> openPerson(std::uint64_t editType = 0)
    {
        auto list = JVAIFacePresenter::create(homeId);
        // Two layers tell two failures apart: an empty outer optional means the callback never
        // ran, an empty inner one means it ran without an error. The check below needs the outer
        // filled and the inner empty. It is an EXPECT because the ASSERT macros return without a
        // value and can't be used in a function that returns one.
        std::optional<std::optional<NSError>> loaded;
        list->fetchAllAquaintanceFaces([&](const std::optional<NSError>& e) { loaded = e; });
        settle();
        EXPECT_TRUE(loaded && !*loaded);
        auto page = std::make_shared<JVAIFaceDetailViewController>();
        page->setEditType(editType);
        page->setPresenter(list->markPresenterForIndexPath(0));
        nav->pushViewController(page, false);
        settle();
        return page;
    }

    // Gives null when the topmost controller is not an alert. Only the top is looked at, so an
    // alert covered by another one is not found.
    std::shared_ptr<UIAlertController> alert()
    {
        return std::dynamic_pointer_cast<UIAlertController>(JV_TopViewController());
    }

    // Returns true when an action with this title was found, and false when no alert is up or the
    // title is missing. It doesn't tell whether the action had a handler.
    bool chooseAction(const std::string& title)
    {
        auto a = alert();
        if (!a)
            return false;
        for (const auto& action : a->actions())
            if (action->title() == title) {
                // As a tap does: the alert goes, then its action runs.
                a->dismissViewControllerAnimated(false, [action] {
                    // The handler runs in the completion, after the dismissal, so that it can put
                    // up an alert of its own. "Delete person" followed by "Confirm" depends on
                    // this: the second alert has to be on top when the next chooseAction looks for
                    // it.
                    if (action->handler())
                        action->handler()(*action);
                });
                // Gives the dismissal time to finish and the handler time to run. Callers check
                // results straight after chooseAction, without a settle of their own.
                advance(0.5);
                return true;
            }
        return false;
    }

    // Marks the record at the flat position (day by day) with a tap.
    void mark(JVAIFaceDetailViewController& page, long section, long item)
    {
        page.collectionView_didSelectItemAtIndexPath(*page.collectionView(), NSIndexPath::indexPathForItem_inSection(item, section));
    }
};

} // namespace

TEST_F(FaceRecordPages, APersonsSightingsComeByDayThirtyAPageAndADeletionSkipsNothingAfter)
{
    // 31 sightings: 20 on one day, 11 on the day before.
    std::int64_t ada = 0;
    // For i from 0 to 10 the time is the day before at minute i, for 11 to 30 it is the later day
    // at minutes 0 to 19. A first page of 30 therefore takes the 20 of the later day and the 10
    // latest of the earlier one, and leaves i = 0 for the second page.
    for (int i = 0; i < 31; ++i)
        ada = visit(0, std::uint64_t(i), i < 11 ? kVisit - 86400 + i * 60 : kVisit + (i - 11) * 60);
    ASSERT_TRUE(cloud->faces().confirm(homeId, ada, true));
    auto page = openPerson();
    ASSERT_EQ(page->modelArr().recordCount(), 30u);
    ASSERT_EQ(page->modelArr().days().size(), 2u);
    EXPECT_EQ(page->modelArr().days()[0].day, "2023-11-14") << "newest day first";
    EXPECT_EQ(page->modelArr().days()[0].records.size(), 20u);
    auto footer = jv_refreshFooter(*page->collectionView());
    ASSERT_TRUE(footer);
    EXPECT_NE(footer->state(), JVRefreshState::NoMoreData) << "a full page may have more behind it";
    // The offset is the number of list elements already taken from the cloud and so the position
    // where the next page starts.
    EXPECT_EQ(page->offset(), 30u);
    EXPECT_EQ(page->nameLabel()->text(), "Unnamed");
    // The last query received is the one behind the page on screen. The id has to travel as a
    // number, not as text.
    Value asked = cloud->receivedCalls("jarvo.m.ai.face.record.by.id.query").back().params;
    EXPECT_TRUE(asked["faceId"].isNumber()) << asked.toJSON();
    EXPECT_EQ(asked["limit"], Value(30));

    // Edit from the menu, mark two of the newest day and delete them.
    page->rightItemAction();
    ASSERT_TRUE(chooseAction("Edit records"));
    ASSERT_TRUE(page->isEdittingMode());
    EXPECT_FALSE(page->confirmDeleteBtn()->isHidden());
    EXPECT_FALSE(page->confirmDeleteBtn()->isEnabled());
    mark(*page, 0, 0);
    mark(*page, 0, 1);
    EXPECT_TRUE(page->confirmDeleteBtn()->isEnabled());
    ASSERT_TRUE(tap(*page->confirmDeleteBtn()));
    settle();
    // Asks the cloud's own list, with a limit well above 31, so the count doesn't depend on what
    // the page believes: 31 - 2 = 29.
    EXPECT_EQ(cloud->faces().recordsOf(homeId, ada, 0, 100)["totalCount"], Value(29));
    EXPECT_EQ(page->modelArr().recordCount(), 28u);
    EXPECT_EQ(page->offset(), 28u) << "the cloud's list is two shorter";

    // Back to normal mode, the next page brings the last sighting.
    page->jv_naviBackItemAction(nullptr);
    ASSERT_FALSE(page->isEdittingMode());
    // Starts at 28 in a list that now has 29 elements, so exactly one comes back. Had the offset
    // stayed at 30, the request would start behind the end of the list and the oldest sighting
    // would never be shown.
    page->loadMore();
    settle();
    EXPECT_EQ(page->modelArr().recordCount(), 29u) << "every sighting the cloud still has is shown once";
    // The count alone would also be 29 if one sighting came twice and another not at all. Distinct
    // identities rule that out.
    std::set<std::string> ids;
    for (const auto& day : page->modelArr().days())
        for (const auto& r : day.records)
            ids.insert(r->identity);
    EXPECT_EQ(ids.size(), 29u);
}

TEST_F(FaceRecordPages, APageThatArrivesInEditModeCanBeMarkedAtOnce)
{
    std::int64_t ada = 0;
    for (int i = 0; i < 31; ++i)
        ada = visit(0, std::uint64_t(i), kVisit + i * 60);
    ASSERT_TRUE(cloud->faces().confirm(homeId, ada, true));
    auto page = openPerson();
    ASSERT_EQ(page->modelArr().recordCount(), 30u);

    // The next page is asked for, and edit mode begins before it answers.
    page->loadMore();
    // There must be no settle between loadMore and this call. With one, the answer would arrive
    // while still browsing and the case under test would not occur.
    page->editItemClicked();
    settle();
    ASSERT_EQ(page->modelArr().recordCount(), 31u);
    // The oldest sighting came with the late page.
    long day = long(page->modelArr().days().size()) - 1;
    long last = long(page->modelArr().days().back().records.size()) - 1;
    auto late = page->modelArr().at(day, last);
    ASSERT_TRUE(late);
    // rightIconType is 0 while browsing, 1 for a record that can be marked and 2 for a marked one.
    // A 0 here would mean the late page was added as if nobody were editing.
    EXPECT_EQ(late->rightIconType, 1) << "markable like the records already shown";
    mark(*page, day, last);
    EXPECT_EQ(late->rightIconType, 2);
    EXPECT_TRUE(page->confirmDeleteBtn()->isEnabled()) << "one tap marks it";
}

// Goes through the menu and the alerts rather than calling the rename and delete actions directly,
// except for the refused name, so the titles of the actions are part of what is checked.
TEST_F(FaceRecordPages, RenameAndDeleteThePersonRoundTrip)
{
    std::int64_t bram = acquaintance(1, "", 2);
    auto page = openPerson();
    page->rightItemAction();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->actions().size(), 4u) << "edit, rename, delete, cancel";
    ASSERT_TRUE(chooseAction("Rename"));
    // The alert is fetched into a variable because its text field must be filled before "Save"
    // dismisses it.
    auto rename = alert();
    ASSERT_TRUE(rename && rename->textFields().size() == 1);
    EXPECT_EQ(rename->textFields()[0]->placeholder(), "Enter a name");
    rename->textFields()[0]->setText("Bram");
    ASSERT_TRUE(chooseAction("Save"));
    EXPECT_EQ(page->nameLabel()->text(), "Bram");
    EXPECT_EQ(cloud->faces().acquaintances(homeId)[0]["name"], Value("Bram"));

    // A name the cloud refuses keeps the old one.
    page->renameActionWithName(std::string(30, 'x'));
    settle();
    EXPECT_EQ(page->nameLabel()->text(), "Bram");
    // Clears whatever alerts are still up, since alert() sees only the topmost controller and the
    // menu is needed next.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);

    page->rightItemAction();
    ASSERT_TRUE(chooseAction("Delete person"));
    ASSERT_TRUE(chooseAction("Confirm"));
    EXPECT_EQ(cloud->faces().acquaintances(homeId).count(), 0u);
    EXPECT_NE(nav->topViewController(), page) << "a deleted person's page closes";
    // Deleting the person takes both sightings along, not only the entry in the list of
    // acquaintances.
    EXPECT_EQ(cloud->faces().recordsOf(homeId, bram, 0, 10)["totalCount"], Value(0));
}

// Edit type 1 leaves the menu with three actions where the default of 0 gives four.
TEST_F(FaceRecordPages, AnOpenerWithEditTypeOneGetsNoDeleteAndASightingOpensItsDetail)
{
    acquaintance(2, "Cleo", 1);
    auto page = openPerson(1);
    page->rightItemAction();
    ASSERT_TRUE(alert());
    std::string titles;
    for (const auto& a : alert()->actions())
        titles += a->title().value_or("?") + ",";
    EXPECT_EQ(alert()->actions().size(), 3u) << titles;
    ASSERT_TRUE(chooseAction("Cancel"));
    ASSERT_EQ(page->modelArr().recordCount(), 1u);
    // The pictures load after the records. A snapshot taken earlier would show the grey
    // placeholder, so this waits until the first visible cell has a picture other than its
    // placeholder and the header picture is there too.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        auto cells = page->collectionView()->visibleCells();
        auto thumb = cells.empty() ? nullptr : std::dynamic_pointer_cast<JVAIFaceDetailCollectionViewCell>(cells[0]);
        return thumb && thumb->faceImageView()->image() != thumb->placeholderImage() && thumb->faceImageView()->image()
            && page->faceImageView()->image();
    }, 20));
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/face/reference", "face_person",
        testsupport::kVideoPictureLevels));
    // The page is not in edit mode, so this tap opens the sighting instead of marking it.
    mark(*page, 0, 0);
    settle();
    auto detail = std::dynamic_pointer_cast<JVAIRecordDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->serviceNameValueLabel()->text(), "Cleo");
    EXPECT_EQ(detail->serviceStateValueLabel()->text(), "Porch");
    EXPECT_EQ(detail->serviceExpireValueLabel()->text(), "2023-11-14 19:26:40");
    EXPECT_EQ(detail->serviceNameLabel()->text(), "Tagged as");
    EXPECT_EQ(detail->serviceStateLabel()->text(), "Camera");
    EXPECT_EQ(detail->serviceExpireLabel()->text(), "Time");
    // Both comparisons are of pointers: the detail works on the very same presenter and record as
    // the page, not on copies.
    EXPECT_EQ(detail->presenter(), page->presenter());
    EXPECT_EQ(detail->model(), page->modelArr().at(0, 0));
}

// The same rule as on a person's page, here with a larger step: 32 sightings, 30 loaded, 3
// deleted. The offset falls to 27 and the cloud keeps 29, so the next page brings elements 27 and
// 28. An offset left at 30 would miss both.
TEST_F(FaceRecordPages, TheHomesRecordListPagesAndDeletesWithoutSkipping)
{
    // The sightings alternate between two people, 16 each, since this list covers the whole home
    // and not one face.
    for (int i = 0; i < 32; ++i)
        visit(std::size_t(i % 2), std::uint64_t(i / 2), kVisit + i * 60);
    auto list = JVAIFacePresenter::create(homeId);
    auto page = std::make_shared<JVAIIdentificationRecordViewController>();
    page->setPresenter(list);
    nav->pushViewController(page, false);
    settle();
    ASSERT_EQ(page->arr().recordCount(), 30u);
    Value asked = cloud->receivedCalls("jarvo.m.ai.face.record.by.timerange.query").back().params;
    // The lower bound of -1 lies below every sighting's time, so the query leaves out nothing old.
    // Of the upper bound only the type is checked.
    EXPECT_EQ(asked["timeGT"], Value(-1));
    EXPECT_TRUE(asked["timeLT"].isNumber());
    page->jv_naviRightItemAction(nullptr);
    ASSERT_TRUE(page->isEdittingMode());
    for (int row = 0; row < 3; ++row)
        page->tableView_didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(row, 0));
    EXPECT_TRUE(page->confirmDeleteBtn()->isEnabled());
    page->confirmDeleteBtnClicked();
    settle();
    EXPECT_EQ(page->arr().recordCount(), 27u);
    EXPECT_EQ(page->offset(), 27u);
    page->jv_naviBackItemAction(nullptr);
    page->loadMore();
    settle();
    EXPECT_EQ(page->arr().recordCount(), 29u) << "the two the first page did not hold";
    // The range from -1 to 2,000,000,000 seconds covers every visit made here, so the total is the
    // length of the whole list.
    EXPECT_EQ(cloud->faces().recordsBetween(homeId, -1, 2'000'000'000, 0, 100)["totalCount"], Value(29));
    auto footer = jv_refreshFooter(*page->tableView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->state(), JVRefreshState::NoMoreData);
}

namespace {

// What a bar item shows: its title, or the bundle picture it draws.
std::string itemShows(const JVNavigationBarItemPtr& item)
{
    if (!item)
        return "(none)";
    if (item->normalTitle())
        return *item->normalTitle();
    for (const char* name : { "JVNavigationRes.bundle/jv_navi_back", "DURezadIviverirArovudeVir.bundle/jv_home_hover_setting" })
        if (item->normalImage() && item->normalImage() == UIImage::imageNamed(name))
            return name;
    return "(an unknown picture)";
}

// Both record pages seen through one lens: their bar, their marks and a tap on a record.
struct RecordPageUnderTest {
    std::shared_ptr<UIViewController> page;
    std::function<void()> enterEditing;
    // Takes a position within the first day only, so the records used with it must all fall on one
    // day.
    std::function<void(long)> tapRecord;
    // The rightIconType of every record, in the order shown.
    std::function<std::vector<int>()> marks;
    std::function<bool()> fullSelect;
    std::function<std::shared_ptr<UIButton>()> deleteButton;
    // The text itemShows gives for the right bar item while browsing. It differs between the two
    // pages and also names the page in failure messages.
    std::string normalRight;
};

// Wraps either page in the common form. Each closure holds its own shared pointer to the page, so
// the page lives as long as the lens does. What differs in kind, entering edit mode and tapping a
// record, is handed in by the caller.
template<class Page> RecordPageUnderTest lens(const std::shared_ptr<Page>& page, std::function<void()> enterEditing,
    std::function<void(long)> tapRecord, std::string normalRight)
{
    // The values are matched to the struct's fields by position, so a field that is added or moved
    // there has to be added or moved here as well.
    return { page, std::move(enterEditing), std::move(tapRecord),
        [page] {
            std::vector<int> out;
            // The two pages name their list differently, and if constexpr keeps the branch for the
            // other page from being compiled, as that member doesn't exist there. The return type
            // is a reference, so the list is read in place and not copied.
            const auto& days = [&]() -> const auto& {
                if constexpr (std::is_same_v<Page, JVAIFaceDetailViewController>)
                    return page->modelArr();
                else
                    return page->arr();
            }();
            for (const auto& day : days.days())
                for (const auto& r : day.records)
                    out.push_back(int(r->rightIconType));
            return out;
        },
        [page] { return page->isFullSelectMode(); }, [page] { return page->confirmDeleteBtn(); }, std::move(normalRight) };
}

} // namespace

TEST_F(FaceRecordPages, BothRecordPagesPutUpTheirBarItemsForBrowsingEditingAndSelectingAll)
{
    acquaintance(0, "Ada", 3);
    std::vector<RecordPageUnderTest> pages;
    {
        auto person = openPerson();
        ASSERT_EQ(person->modelArr().recordCount(), 3u);
        // Edit mode is entered directly because the right item of this page opens a menu while
        // browsing. On the home's list the right item itself starts editing.
        pages.push_back(lens(person, [person] { person->editRecordAction(); },
            [person](long item) { person->collectionView_didSelectItemAtIndexPath(*person->collectionView(),
                                      NSIndexPath::indexPathForItem_inSection(item, 0)); },
            "DURezadIviverirArovudeVir.bundle/jv_home_hover_setting"));
    }
    {
        auto list = std::make_shared<JVAIIdentificationRecordViewController>();
        list->setPresenter(JVAIFacePresenter::create(homeId));
        nav->pushViewController(list, false);
        settle();
        ASSERT_EQ(list->arr().recordCount(), 3u);
        pages.push_back(lens(list, [list] { list->jv_naviRightItemAction(nullptr); },
            [list](long row) { list->tableView_didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow_inSection(row, 0)); },
            "Edit"));
    }
    const std::string back = "JVNavigationRes.bundle/jv_navi_back";
    // The home's list was pushed over the person's page, so for the first round the page under
    // test is not the top of the stack. Everything is therefore read through the page and not
    // through the navigation controller.
    for (const auto& p : pages) {
        auto& page = *p.page;
        SCOPED_TRACE(p.normalRight);
        auto bar = [&] { return itemShows(jv_topBarBackItem(page)) + " | " + itemShows(jv_topBarRightItem(page)); };
        // The bar actions belong to a protocol and not to UIViewController, hence the cast. A page
        // without the protocol would ignore the tap and fail at the next check of the bar. It is
        // used only in edit mode, where the right item means select or deselect all on both pages.
        auto tapRight = [&] {
            if (auto* screen = dynamic_cast<JVNavigationBarScreenProtocol*>(&page))
                screen->jv_naviRightItemAction(nullptr);
        };
        EXPECT_EQ(bar(), back + " | " + p.normalRight);

        p.enterEditing();
        EXPECT_EQ(bar(), "Cancel | Select all");
        EXPECT_EQ(p.marks(), (std::vector<int> { 1, 1, 1 }));
        EXPECT_FALSE(p.deleteButton()->isEnabled());

        tapRight();
        EXPECT_EQ(bar(), "Cancel | Deselect all");
        EXPECT_EQ(p.marks(), (std::vector<int> { 2, 2, 2 }));
        EXPECT_TRUE(p.fullSelect());
        EXPECT_TRUE(p.deleteButton()->isEnabled());

        // Unmarking one keeps the deselect item; its next tap unmarks everything.
        p.tapRecord(1);
        EXPECT_EQ(p.marks(), (std::vector<int> { 2, 1, 2 }));
        EXPECT_EQ(bar(), "Cancel | Deselect all");
        tapRight();
        EXPECT_EQ(p.marks(), (std::vector<int> { 1, 1, 1 }));
        EXPECT_EQ(bar(), "Cancel | Select all");
        EXPECT_FALSE(p.fullSelect());
        EXPECT_FALSE(p.deleteButton()->isEnabled());

        // Everything marked, then cancel: browsing again with no marks, and the next edit starts from select all.
        tapRight();
        if (auto* screen = dynamic_cast<JVNavigationBarScreenProtocol*>(&page))
            screen->jv_naviBackItemAction(nullptr);
        EXPECT_EQ(bar(), back + " | " + p.normalRight);
        EXPECT_EQ(p.marks(), (std::vector<int> { 0, 0, 0 }));
        EXPECT_FALSE(p.fullSelect());
        EXPECT_TRUE(p.deleteButton()->isHidden());
        // A second visit shows whether cancel cleared the select-all state too. If it had
        // survived, the first tap on the right item would unmark everything instead of marking it.
        p.enterEditing();
        EXPECT_EQ(bar(), "Cancel | Select all");
        EXPECT_FALSE(p.deleteButton()->isEnabled()) << "the marks of the last visit are gone";
        tapRight();
        EXPECT_EQ(p.marks(), (std::vector<int> { 2, 2, 2 }));
        if (auto* screen = dynamic_cast<JVNavigationBarScreenProtocol*>(&page))
            screen->jv_naviBackItemAction(nullptr);
    }
}

TEST_F(FaceRecordPages, APersonsPageKeepsItsSightingsThroughAFailedDeleteAndAPullWhileEditing)
{
    // One sighting the day before, one on the day.
    visit(3, 0, kVisit - 86400);
    std::int64_t dora = visit(3, 1, kVisit);
    ASSERT_TRUE(cloud->faces().confirm(homeId, dora, true));
    ASSERT_TRUE(cloud->faces().rename(homeId, dora, "Dora"));
    auto page = openPerson();
    ASSERT_EQ(page->modelArr().days().size(), 2u);
    EXPECT_EQ(page->nameLabel()->text(), "Dora");
    auto footer = jv_refreshFooter(*page->collectionView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->state(), JVRefreshState::NoMoreData) << "a short page is the last";

    // A named person's rename field starts with the name.
    page->renameAction();
    ASSERT_TRUE(alert() && alert()->textFields().size() == 1);
    EXPECT_EQ(alert()->textFields()[0]->text(), "Dora");
    ASSERT_TRUE(chooseAction("Cancel"));
    // An empty name is sent as it is; the cloud refuses a blank name and the old one stays.
    page->renameActionWithName(std::string());
    settle();
    // Checks the request itself: the empty text reaches the cloud, so the refusal comes from there
    // and not from the page.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.ai.face.aquaintance.rename").back().params["name"], Value(""));
    EXPECT_EQ(page->nameLabel()->text(), "Dora");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    advance(0.5);

    page->editRecordAction();
    EXPECT_FALSE(page->confirmDeleteBtn()->isEnabled());
    EXPECT_EQ(page->confirmDeleteBtn()->backgroundColor()->argb(), JV_HexColor(0xDEDEE0)->argb()) << "grey until a mark";
    // Section 1 is the older day, and this is its only record.
    mark(*page, 1, 0);
    EXPECT_TRUE(page->confirmDeleteBtn()->isEnabled());
    EXPECT_EQ(page->confirmDeleteBtn()->backgroundColor()->argb(), JV_HexColor(0xFF4800)->argb());

    // A pull while editing only ends its animation.
    std::size_t asked = cloud->receivedCount("jarvo.m.ai.face.record.by.id.query");
    page->initReload();
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.record.by.id.query"), asked);
    EXPECT_EQ(page->modelArr().recordCount(), 2u);
    EXPECT_EQ(page->modelArr().at(1, 0)->rightIconType, 2);

    // The fault is used up by one call: the first deletion fails with this text, and the second,
    // further down, goes through.
    cloud->injectFault(CloudFault::serverError("jarvo.m.ai.face.record.by.id.delete", "SERVER_ERROR", "Records are resting"));
    page->confirmDeleteBtnClicked();
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Records are resting");
    EXPECT_EQ(page->modelArr().days().size(), 2u) << "a failed deletion keeps every thumbnail";
    EXPECT_EQ(page->modelArr().at(1, 0)->rightIconType, 2) << "and its marks";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    advance(0.5);
    // Deletes again without marking anew, which works only because the failed attempt kept the
    // marks.
    page->confirmDeleteBtnClicked();
    settle();
    ASSERT_EQ(page->modelArr().days().size(), 1u) << "the emptied day goes";
    EXPECT_EQ(page->modelArr().days()[0].day, "2023-11-14");
    // The collection view has to agree with the list about the number of days, or it would ask for
    // a section that is no longer there.
    EXPECT_EQ(page->collectionView()->numberOfSections(), 1);
    // The deletion took the only marked record, so the button goes back to disabled although edit
    // mode goes on.
    EXPECT_FALSE(page->confirmDeleteBtn()->isEnabled());
    EXPECT_TRUE(page->isEdittingMode());
}

TEST_F(FaceRecordPages, TheHomesEmptyListHasNothingToEditAndDeletingEverythingLeavesItSo)
{
    auto page = std::make_shared<JVAIIdentificationRecordViewController>();
    page->setPresenter(JVAIFacePresenter::create(homeId));
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(page->arr().empty());
    ASSERT_TRUE(page->tableView()->tableFooterView());
    EXPECT_TRUE(UITestDriver::findViewWithText("No records yet"));
    ASSERT_TRUE(jv_topBarRightItem(*page));
    // The status is compared as a number: 2 is the disabled item, 0 the normal one.
    EXPECT_EQ(jv_topBarRightItem(*page)->status(), 2u) << "nothing to edit";
    // Calls the action directly, past the disabled item, so the page itself has to refuse edit
    // mode when the list is empty.
    page->jv_naviRightItemAction(nullptr);
    EXPECT_FALSE(page->isEdittingMode());

    visit(0, 0, kVisit - 86400);
    visit(1, 0, kVisit);
    visit(2, 0, kVisit + 60);
    // The visits were made after the page had loaded, so it learns of them only through a reload.
    page->initReload();
    settle();
    ASSERT_EQ(page->arr().recordCount(), 3u);
    EXPECT_EQ(page->arr().days().size(), 2u);
    EXPECT_FALSE(page->tableView()->tableFooterView()) << "the empty state goes with the first records";
    EXPECT_EQ(jv_topBarRightItem(*page)->status(), 0u);
    // A tap while browsing opens nothing and marks nothing.
    page->tableView_didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(0, 0));
    settle();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->arr().at(0, 0)->rightIconType, 0);

    page->jv_naviRightItemAction(nullptr);
    ASSERT_TRUE(page->isEdittingMode());
    // Both the reload and the next page are tried, and neither may send a query while editing.
    std::size_t asked = cloud->receivedCount("jarvo.m.ai.face.record.by.timerange.query");
    page->initReload();
    page->loadMore();
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.record.by.timerange.query"), asked) << "editing keeps the list";
    // The same call that started editing above now selects all, because the page is already in
    // edit mode.
    page->jv_naviRightItemAction(nullptr);
    page->confirmDeleteBtnClicked();
    settle();
    EXPECT_TRUE(page->arr().empty());
    EXPECT_EQ(page->tableView()->numberOfSections(), 0) << "every day header goes";
    EXPECT_EQ(jv_topBarRightItem(*page)->status(), 2u);
    EXPECT_EQ(cloud->faces().recordsBetween(homeId, -1, 2'000'000'000, 0, 100)["totalCount"], Value(0));
    // Back to browsing: "Edit" stays disabled over the empty list.
    page->jv_naviBackItemAction(nullptr);
    EXPECT_FALSE(page->isEdittingMode());
    ASSERT_TRUE(jv_topBarRightItem(*page)->normalTitle());
    EXPECT_EQ(*jv_topBarRightItem(*page)->normalTitle(), "Edit");
    EXPECT_EQ(jv_topBarRightItem(*page)->status(), 2u);
}

TEST_F(FaceRecordPages, ASightingsDetailTakesThePicturesShapeUpToASquareAndCutsALongCameraName)
{
    // The height is the width times the picture's height over its width, with the width as the
    // upper limit. At 375 wide, 200 x 100 gives 375 * 100 / 200 = 187.5, and 100 x 200 would give
    // 750 and is held at 375. A picture of size zero has no ratio and also gets the square.
    EXPECT_DOUBLE_EQ(JVAIRecordDetailViewController::pictureHeight({ 200, 100 }, 375), 187.5) << "twice as wide: half as high";
    EXPECT_DOUBLE_EQ(JVAIRecordDetailViewController::pictureHeight({ 100, 200 }, 375), 375) << "higher than wide: square";
    EXPECT_DOUBLE_EQ(JVAIRecordDetailViewController::pictureHeight({ 0, 0 }, 375), 375);

    // A plain picture under the grey placeholder, an unnamed person, a long camera name and no time.
    auto record = std::make_shared<JVAIFaceRecognitionModel>();
    record->positionStr = "The camera above the garden shed by the far gate";
    auto plain = std::make_shared<JVAIRecordDetailViewController>();
    plain->setPresenter(JVAIFaceMarkPresenter::create(std::to_string(homeId), std::make_shared<JVFaceAquaintanceModel>()));
    plain->setModel(record);
    nav->pushViewController(plain, false);
    settle();
    EXPECT_EQ(plain->faceImageView()->image(), plain->placeholderImage());
    EXPECT_EQ(plain->faceImageView()->frame().size.height, 375) << "square until a sealed picture says otherwise";
    EXPECT_EQ(plain->serviceNameValueLabel()->text(), "Unnamed");
    EXPECT_EQ(plain->serviceExpireValueLabel()->text(), "1970-01-01 00:00:00");
    auto name = plain->serviceStateLabel();
    auto value = plain->serviceStateValueLabel();
    EXPECT_GE(name->frame().size.width, name->sizeThatFits({ 375, 50 }).width) << "the row's name keeps its text";
    EXPECT_LT(value->frame().size.width, value->sizeThatFits({ 999, 50 }).width) << "the camera's name gives way";
    // The value starts at least 15 points right of the row's name. The half point allows for
    // rounding.
    EXPECT_GE(value->frame().origin.x, name->frame().origin.x + name->frame().size.width + 15 - 0.5);
    nav->popViewControllerAnimated(false);

    // The cloud's sealed picture (camsim's door, 320 x 180) sets the height.
    acquaintance(0, "Ada", 1);
    auto person = openPerson();
    ASSERT_EQ(person->modelArr().recordCount(), 1u);
    // The encryption text sets this record apart from the plain one above. Without it the rest of
    // the test would check the wrong case.
    ASSERT_FALSE(person->modelArr().at(0, 0)->encryption.empty());
    mark(*person, 0, 0);
    settle();
    auto detail = std::dynamic_pointer_cast<JVAIRecordDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return detail->faceImageView()->image() != nullptr; }, 20));
    CGSize shown = detail->faceImageView()->image()->size();
    // The picture has to be wider than high, or the square limit would apply and the ratio would
    // go untested. With 320 x 180 the expected height is 375 * 180 / 320, about 210.9.
    ASSERT_GT(shown.width, shown.height);
    EXPECT_NEAR(detail->faceImageView()->frame().size.height, 375 * shown.height / shown.width, 0.01);
    window->layoutIfNeeded();
    EXPECT_NEAR(detail->serviceNameLabel()->superview()->frame().origin.y,
        detail->faceImageView()->frame().origin.y + detail->faceImageView()->frame().size.height + 52, 0.01)
        << "the rows follow the picture";
}

TEST(FaceTexts, FillsLocalisedTextsWithoutReadingThemAsFormats)
{
    // Together the cases fix the rules: values fill %@, %d, %ld and %lu in order, or by number as
    // in %2$@, and %% becomes one percent sign. Specifiers outside that set stay in the text and
    // use up no value, so the "a" is dropped. A placeholder without a value becomes empty, and a
    // single % at the end stays.
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* out;
    } cases[] = {
        { "%@ seen by %@", { "10:00:00", "Porch" }, "10:00:00 seen by Porch" },
        { "%2$@ / %1$@", { "3", "1" }, "1 / 3" },
        { "%d faces", { "4" }, "4 faces" },
        { "%ld of %lu", { "1", "2" }, "1 of 2" },
        { "100%% sure, %s %n %x", { "a" }, "100% sure, %s %n %x" },
        { "%@ and %@", { "one" }, "one and " },
        { "ends with %", {}, "ends with %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jvFaceFill(c.format, c.values), c.out) << c.format;
}

TEST(FaceDayList, GroupsByDayInArrivalOrderAndRemovesEmptiedDays)
{
    // A record for the list needs no more than an identity and a rightIconType.
    struct Record {
        std::string identity;
        int rightIconType { 0 };
    };
    JVFaceDayList<Record> days;
    auto r = [](const char* id) { return std::make_shared<Record>(Record { id }); };
    auto a = r("a"), b = r("b"), c = r("c"), d = r(""), e = r("e");
    days.add("2024-01-02", a);
    days.add("2024-01-01", b);
    days.add("2024-01-02", c);
    days.add("2024-01-01", d);
    days.add("2024-01-03", e);
    // The days stand in the order in which they first arrived, 01-02, 01-01, 01-03, and are not
    // sorted by date. The newest-first order on the pages therefore depends on the order in which
    // records are added.
    ASSERT_EQ(days.days().size(), 3u);
    EXPECT_EQ(days.days()[0].records, (std::vector<std::shared_ptr<Record>> { a, c })) << "a later record joins its day";
    EXPECT_EQ(days.at(1, 1), d);
    // A day or a position past the end gives null, so callers can ask for a stale index path and
    // test the result.
    EXPECT_FALSE(days.at(3, 0));
    EXPECT_FALSE(days.at(0, 2));
    days.markAll(2);
    auto marked = days.marked();
    EXPECT_EQ(marked.size(), 4u) << "a record without an id is not sent";
    // Day 01-01 keeps d and stays, while 01-03 held only e and goes.
    days.remove({ b, e });
    ASSERT_EQ(days.days().size(), 2u);
    EXPECT_EQ(days.days()[1].records, (std::vector<std::shared_ptr<Record>> { d }));
    // Only 2 counts as marked. A record at 1 is open for marking but not chosen.
    days.markAll(1);
    EXPECT_FALSE(days.anyMarked());
}

// The function handed to the pager gives the day a record belongs to. Here it is the time text,
// and both records share one createTime, so they land in the same day.
TEST(FaceRecordPager, CountsEveryElementAndStepsBackByWhatWasDeleted)
{
    JVFaceRecordPager<JVAIFaceRecognitionModel> pager([](const JVAIFaceRecognitionModel& r) { return r.timeStr; });
    // Without a "datas" list, add returns an empty optional, which is different from a page with
    // zero elements.
    EXPECT_FALSE(pager.add(Value::dict({ { "totalCount", 3 } }), 0)) << "no list, no page";
    EXPECT_FALSE(pager.add(Value::array(), 0));
    Value page = Value::dict({ { "datas", Value::array({ Value::dict({ { "id", 1 }, { "createTime", 10 } }), Value("junk"),
                                             Value::dict({ { "id", 2 }, { "createTime", 10 } }) }) } });
    // The second argument becomes the rightIconType of the new records, which is how a page
    // arriving in edit mode can be marked at once. The result counts all three elements, though
    // only two become records. An offset of 2 would fetch the record with id 2 a second time.
    ASSERT_EQ(pager.add(page, 1), std::optional<std::size_t>(3));
    EXPECT_EQ(pager.offset(), 3u) << "the element that is no record still came from the cloud's list";
    EXPECT_EQ(pager.days().recordCount(), 2u);
    // The page size is 30: fewer elements mean the end of the list, a full page means there may be
    // more.
    EXPECT_FALSE(JVFaceRecordPager<JVAIFaceRecognitionModel>::morePagesAfter(29));
    EXPECT_TRUE(JVFaceRecordPager<JVAIFaceRecognitionModel>::morePagesAfter(30));
    auto first = pager.days().at(0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rightIconType, 1);
    // The offset steps back by the one record deleted, from 3 to 2, because the cloud's list has
    // moved up by one as well.
    pager.removed({ first });
    EXPECT_EQ(pager.offset(), 2u);
    EXPECT_EQ(pager.days().recordCount(), 1u);
    pager.reset();
    EXPECT_EQ(pager.offset(), 0u);
    EXPECT_TRUE(pager.days().empty());
}
