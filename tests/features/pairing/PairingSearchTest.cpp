// The product search against the local cloud: the page as a user types
// and taps (ten a page, "Load more" to the last page, nothing found, a
// failed page asked again, a pick opening its flow and counted), and the
// cloud's refusals of the search and pick calls.
#include <cmath>

#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/controls/UIImageView.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "modulekit/JVModule.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/browser/JVActivatorManualViewController.h"
#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/search/JVActivatorSearchBar.h"
#include "features/pairing/search/JVActivatorSearchCell.h"
#include "uikit/core/JVProgressHUD.h"
#include "features/pairing/search/JVActivatorSearchResultVC.h"
#include "features/pairing/search/JVActivatorSearchTextField.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudPairingFeedbackCalls.h"
#include "tools/cloud/CloudProductSearchCalls.h"

namespace {

// searchPage() is null until the search page is on top, and tapSearching(), loadMore() and rows()
// use it unchecked, so openSearch() has to succeed first. The cloud's count of received calls
// tells these helpers whether a request was really sent.
class PairingSearchTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // A fatal failure in the base SetUp() only returns from that function. Without this check
        // the catalogue would be put into a cloud that may not be there.
        if (HasFatalFailure())
            return;
        // 23 lamps, a plug and the bulb the flows pair.
        Value items = Value::array({ product(kProduct, "Wi-Fi bulb", { 1, 2 }) });
        // 23 lamps make pages of 10, 10 and 3, so a search for them has a full first page, a
        // middle one and a short last one.
        for (int i = 1; i <= 23; ++i)
            items.append(product(("lamp." + std::to_string(i)).c_str(), ("Lamp " + std::to_string(i)).c_str(), { 1 }));
        items.append(product("plug.1", "Plug", { 2 }));
        ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, Value::array({ Value::dict({ { "name", "All" },
            { "level1Code", "all" }, { "type", "1" },
            { "groups", Value::array({ Value::dict({ { "name", "undefined" }, { "level3Items", items } }) }) } }) })));
    }

    // Null when another kind of page is on top, which the tests use to check that the search page
    // opened.
    std::shared_ptr<JVActivatorSearchResultVC> searchPage()
    {
        return std::dynamic_pointer_cast<JVActivatorSearchResultVC>(nav->topViewController());
    }

    void openSearch()
    {
        ASSERT_TRUE(openRoot());
        ASSERT_TRUE(tapId("activator_search_entry"));
        ASSERT_TRUE(searchPage());
    }

    // Taps something that sends a search page; waits for its answer.
    bool tapSearching(const std::string& id)
    {
        // Read before the tap; read afterwards, the count could already include the request and
        // the wait below would never see it grow.
        std::size_t asked = cloud->receivedCount(CloudProductSearchCalls::kSearchApi);
        if (!tapId(id))
            return false;
        // Both waits are needed. The model is also not loading when nothing was ever asked, so the
        // end of loading alone would not prove that a request went out.
        bool sent = until([&] { return cloud->receivedCount(CloudProductSearchCalls::kSearchApi) > asked; });
        bool answered = NSRunLoop::runUntil([&] { return !searchPage()->model().isLoading(); }, 20.0);
        settle();
        return sent && answered;
    }

    // Scrolls the list to its end, as a finger would, where the footer asks
    // for the next page by itself; waits for its answer.
    bool loadMore()
    {
        std::size_t asked = cloud->receivedCount(CloudProductSearchCalls::kSearchApi);
        // The page is asked for as the drag reaches the end, but the cloud
        // may count it only later: a second drag after a quick failure
        // would ask again.
        for (int i = 0; i < 8 && !searchPage()->model().isLoading() && cloud->receivedCount(CloudProductSearchCalls::kSearchApi) == asked; ++i) {
            // The finger moves up 450 points, about six rows of 72 at a screen width of 375, so a
            // list of ten or twenty rows can take more than one drag.
            UITestDriver::drag(CGPoint { 187, 600 }, CGPoint { 187, 150 });
            if (cloud->receivedCount(CloudProductSearchCalls::kSearchApi) > asked || searchPage()->model().isLoading())
                break;
            settle();
        }
        bool sent = until([&] { return cloud->receivedCount(CloudProductSearchCalls::kSearchApi) > asked; });
        bool answered = NSRunLoop::runUntil([&] { return !searchPage()->model().isLoading(); }, 20.0);
        settle();
        // True means asked and answered, not succeeded: a page that the cloud fails returns true
        // as well.
        return sent && answered;
    }

    JVRefreshState footerState()
    {
        auto footer = std::dynamic_pointer_cast<JVRefreshAutoFooter>(UITestDriver::findViewWithAccessibilityIdentifier("activator_search_more"));
        // A missing footer reads as WillRefresh, a state no test here expects, so the comparison
        // fails instead of crashing on null.
        return footer ? footer->state() : JVRefreshState::WillRefresh;
    }

    // The table's rows that show their product: every row in view must
    // carry its own product (rows out of view have no cell yet).
    std::size_t rows()
    {
        auto table = searchPage()->tableView();
        const auto& devices = searchPage()->model().devices();
        long count = table->numberOfRowsInSection(0);
        std::size_t n = 0;
        for (long i = 0; i < count && std::size_t(i) < devices.size(); ++i) {
            auto cell = std::dynamic_pointer_cast<JVActivatorSearchCell>(
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(i, 0)));
            // A row without a cell counts as correct. With ten products and six cells in view,
            // four count for having no cell and six for matching, which gives 10; one cell with
            // the wrong product gives 9.
            if (!cell || (cell->model().pid == devices[std::size_t(i)].pid
                    && cell->accessibilityIdentifier() == "activator_search_item_" + devices[std::size_t(i)].pid))
                ++n;
        }
        // With no cell in view, every row would pass the test above for lack of a cell, so an
        // undrawn table is reported as 0.
        return table->visibleCells().empty() ? 0 : n;
    }
};

} // namespace

// The list is followed through one long session: 10 rows, still 10 after a failed page, 20, 23,
// still 23 after a failed new search, 10 again, then 1. Each step starts from the state the step
// before it left, so their order matters.
TEST_F(PairingSearchTest, PagesOfTenToTheLastAndAFailedPageAskedAgain)
{
    openSearch();
    ASSERT_TRUE(typeInto("activator_search_field", "  lamp "));
    // The light loading indicator covers the page while a page is asked
    // for: looked at before the main queue turns again, so the cloud's
    // answer cannot have landed yet, however long a settle would take.
    auto go = UITestDriver::findViewWithAccessibilityIdentifier("activator_search_go");
    ASSERT_TRUE(go);
    auto at = UITestDriver::tapPointOfView(*go);
    ASSERT_TRUE(at) << at.error().message();
    auto finger = UITestDriver::touchDown(*at);
    ASSERT_TRUE(finger) << finger.error().message();
    UITestDriver::touchUp(*finger);
    // Held by reference, so the later checks read the page's live model and not a copy from this
    // moment.
    auto& model = searchPage()->model();
    ASSERT_TRUE(model.isLoading());
    auto hud = JVProgressHUD::HUDForView(searchPage()->view());
    ASSERT_TRUE(hud) << "shown with the request";
    EXPECT_EQ(hud->type(), JVProgressHUDTypeLoadingLight);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !model.isLoading(); }, 20.0));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(searchPage()->view())) << "gone with the answer";
    EXPECT_EQ(model.searchText(), "lamp") << "searched trimmed";
    EXPECT_EQ(model.devices().size(), 10u);
    EXPECT_EQ(model.totalPage(), 3);
    // The index names the page to ask for next: 2 once the first has arrived. It moves on only
    // with a successful answer, which is why it is still 2 after the failure below.
    EXPECT_EQ(model.pageIndex(), 2);
    EXPECT_EQ(rows(), 10u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "search"));

    // Page 2 fails: the list stays and the next tap asks for page 2 again.
    cloud->injectFault(CloudFault::serverError(CloudProductSearchCalls::kSearchApi, "JARVO_COMMON_ERROR"));
    // The fault hits this one request; the same call a few lines down gets its page.
    ASSERT_TRUE(loadMore());
    EXPECT_EQ(model.devices().size(), 10u);
    EXPECT_EQ(model.pageIndex(), 2);
    EXPECT_EQ(footerState(), JVRefreshState::Idle) << "the footer stops refreshing";
    EXPECT_FALSE(JVProgressHUD::HUDForView(searchPage()->view())) << "no indicator left by a failed page";
    ASSERT_TRUE(loadMore());
    EXPECT_EQ(model.devices().size(), 20u);
    ASSERT_TRUE(loadMore());
    // The last page adds the three lamps left over, 10 + 10 + 3.
    EXPECT_EQ(model.devices().size(), 23u);
    EXPECT_FALSE(model.hasMore());
    EXPECT_EQ(footerState(), JVRefreshState::NoMoreData) << "the last page";
    EXPECT_TRUE(shows("No more data"));
    // Asked directly, without the footer, to show that the model itself refuses once the last page
    // is in.
    EXPECT_FALSE(model.loadMore());
    std::size_t asked = cloud->receivedCount(CloudProductSearchCalls::kSearchApi);
    UITestDriver::drag(CGPoint { 187, 600 }, CGPoint { 187, 150 });
    settle();
    EXPECT_EQ(cloud->receivedCount(CloudProductSearchCalls::kSearchApi), asked) << "no more asking";

    // A new search from the list's end shows its first page from the top;
    // one that fails leaves the list where it was.
    auto table = searchPage()->tableView();
    // The offset is kept to compare with after the failed search, which must not scroll the list.
    double atEnd = table->contentOffset().y;
    ASSERT_GT(atEnd, 0) << "scrolled down to the last page";
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("activator_search_field"));
    // Typed text is added to what the field holds, so it is emptied before each new search;
    // otherwise the old words would be searched for too.
    field->setText("");
    ASSERT_TRUE(typeInto("activator_search_field", "lamp"));
    cloud->injectFault(CloudFault::serverError(CloudProductSearchCalls::kSearchApi, "JARVO_COMMON_ERROR"));
    ASSERT_TRUE(tapSearching("activator_search_go"));
    EXPECT_EQ(model.devices().size(), 23u) << "the list stays";
    EXPECT_EQ(table->contentOffset().y, atEnd);
    field->setText("");
    ASSERT_TRUE(typeInto("activator_search_field", "lamp"));
    ASSERT_TRUE(tapSearching("activator_search_go"));
    ASSERT_EQ(model.devices().size(), 10u);
    // The top of a scroll view is minus its top inset and not always 0: with an inset of 10 the
    // first row rests at an offset of -10.
    EXPECT_EQ(table->contentOffset().y, -table->adjustedContentInset().top);

    // A new search replaces the list when its first page arrives.
    field->setText("");
    ASSERT_TRUE(typeInto("activator_search_field", "plug"));
    ASSERT_TRUE(tapSearching("activator_search_go"));
    ASSERT_EQ(model.devices().size(), 1u);
    EXPECT_EQ(model.devices()[0].pid, "plug.1");
    EXPECT_FALSE(model.hasMore()) << "one page only";
    // The footer has to reach this state from a first page alone, with no load of a further page
    // to set it.
    EXPECT_EQ(footerState(), JVRefreshState::NoMoreData) << "a first page that is the last says so at once";
}

namespace {

// Stands in for the app's event recorder and keeps whatever the pages report.
class PairingSearchEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(PairingSearchEvents, NSObject)
public:
    // The service is registered by class name and the test never holds the instance, so the list
    // is static. It outlives a test and has to be cleared before use.
    static inline std::vector<std::pair<std::string, Value>> events;
    void event(const std::string& id, const Value& attributes) override { events.emplace_back(id, attributes); }
};
JV_REGISTER_CLASS(PairingSearchEvents);

} // namespace

// A search is recorded with the text searched for; each row shows the
// product's picture (the placeholder until it comes), its name and an arrow.
TEST_F(PairingSearchTest, ASearchIsRecordedAndItsRowsShowPictureNameAndArrow)
{
    PairingSearchEvents::events.clear();
    // Registered before the page opens, because the tap that opens it already records an event.
    JVModule::registService(PairingSearchEvents::kClassName, "JarvoSmartAPMEventProtocol");
    openSearch();
    // The strip that opened the page is recorded, without attributes.
    ASSERT_EQ(PairingSearchEvents::events.size(), 1u);
    EXPECT_EQ(PairingSearchEvents::events[0].first, JVActivatorManualViewController::kSearchEntryEvent);
    // Compared as JSON: the attributes have to be an empty dictionary, not a null value.
    EXPECT_EQ(PairingSearchEvents::events[0].second.toJSON(), Value::dict().toJSON());
    // Emptied so that the search event stands alone at index 0 below.
    PairingSearchEvents::events.clear();
    ASSERT_TRUE(typeInto("activator_search_field", "  plug "));
    ASSERT_TRUE(tapSearching("activator_search_go"));
    ASSERT_EQ(PairingSearchEvents::events.size(), 1u);
    EXPECT_EQ(PairingSearchEvents::events[0].first, JVActivatorSearchResultVC::kSearchEvent);
    EXPECT_EQ(PairingSearchEvents::events[0].second.toJSON(), Value::dict({ { "searchContent", "plug" } }).toJSON());
    auto row = std::dynamic_pointer_cast<JVActivatorSearchCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("activator_search_item_plug.1"));
    ASSERT_TRUE(row) << "a search cell";
    // Sizes are given for a screen 375 wide and grow with it: 72 there, 79.488 on a screen of 414.
    EXPECT_EQ(row->frame().height(), 72 * JV_ScreenWidth() / 375);
    std::vector<std::shared_ptr<UIImageView>> pictures;
    std::shared_ptr<UILabel> name;
    for (const auto& part : row->contentView()->subviews()) {
        // Only image views with an identifier are taken, so any other image view in the row does
        // not upset the count.
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(part); picture && !picture->accessibilityIdentifier().empty())
            pictures.push_back(picture);
        if (auto label = std::dynamic_pointer_cast<UILabel>(part); label && label->text() == "Plug")
            name = label;
    }
    // Asserted, since both entries are read by index below. The order is that of the subviews: the
    // picture has to be added before the arrow.
    ASSERT_EQ(pictures.size(), 2u) << "the product's picture and the arrow";
    EXPECT_EQ(pictures[0]->accessibilityIdentifier(), "activator_search_icon_plug.1");
    EXPECT_EQ(pictures[0]->frame().width(), 48 * JV_ScreenWidth() / 375);
    EXPECT_EQ(pictures[0]->image(), UIImage::imageNamed(JVActivatorSearchResultVC::kRowPlaceholder));
    EXPECT_EQ(pictures[1]->image(), UIImage::imageNamed(JVActivatorSearchResultVC::kRowArrow));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Plug");
    // Together with the next check this fixes the order from left to right, picture, name, arrow,
    // with no overlap.
    EXPECT_GT(name->frame().minX(), pictures[0]->frame().maxX());
    EXPECT_LT(name->frame().maxX(), pictures[1]->frame().minX());
    // The registration lives in the shared module service and would otherwise outlast this test,
    // so later tests would go on reporting to this recorder.
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
}

// The browser's strip is the search bar itself, in a white box over a
// hairline; a cover over it takes every tap, the words included, and
// opens the search page, where typing happens.
TEST_F(PairingSearchTest, TheBrowsersStripIsTheSearchBarUnderACoverThatOpensTheSearch)
{
    ASSERT_TRUE(openRoot());
    auto root = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
    ASSERT_TRUE(root);
    auto manual = root->manualPage();
    ASSERT_TRUE(manual);
    ASSERT_TRUE(manual->showsSearch());
    auto bar = manual->searchBar();
    ASSERT_TRUE(bar);
    // One design point on this screen. Where it is 1, the bar takes y 4 to 40 in a box 44 high,
    // which leaves 4 above and below.
    double u = JV_ScreenWidth() / 375;
    EXPECT_EQ(bar->frame(), CGRect::make(0, 4 * u, JV_ScreenWidth(), 36 * u));
    auto box = bar->superview();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->frame(), CGRect::make(0, 0, JV_ScreenWidth(), 44 * u));
    EXPECT_EQ(box->backgroundColor()->argb(), 0xFFFFFFFFu);
    bool hairline = false;
    // The line has to lie inside the box, flush with its lower edge: y 43.5 to 44 where u is 1.
    // The alpha is compared with a tolerance, as 0.1 has no exact binary form.
    for (const auto& part : box->subviews())
        hairline = hairline || (part->frame() == CGRect::make(0, 44 * u - 0.5, JV_ScreenWidth(), 0.5)
            && part->backgroundColor() && std::abs(part->backgroundColor()->alpha() - 0.1) < 1e-6);
    EXPECT_TRUE(hairline) << "the strip's lower edge";
    // The bar as the search page has it: the magnifier and the words.
    auto field = bar->searchTextField();
    EXPECT_EQ(field->iconBtn()->imageForState(UIControlStateNormal), UIImage::imageNamed("Activator.bundle/jv_activator_search"));
    auto words = field->placeHolderLabel();
    EXPECT_EQ(words->text(), jv_localized("search_add_device_mode"));
    EXPECT_FALSE(words->isHidden());
    EXPECT_FALSE(field->isUserInteractionEnabled()) << "nothing is typed under the cover";
    // A finger on the words meets the cover.
    auto cover = bar->coverControl();
    ASSERT_TRUE(cover);
    // The cover's frame is in the bar's own coordinates, so equality with the bounds means that it
    // covers the whole bar.
    EXPECT_EQ(cover->frame(), bar->bounds());
    // Converting to a null view gives window coordinates, which the tap needs; the label's own
    // coordinates would land elsewhere on the screen.
    CGPoint middle = words->convertPoint_toView(CGPoint { words->bounds().size.width / 2, words->bounds().size.height / 2 }, nullptr);
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle));
    settle();
    ASSERT_TRUE(searchPage()) << "the search page, not the browser's field";
    // This is still the field of the browser's bar, fetched before the tap; the keyboard must not
    // have gone to it.
    EXPECT_FALSE(field->isFirstResponder());
}

// The page has no top bar: its own bar sits there, the field editing at
// once, its icon the back arrow that leaves the page; the Search button
// comes with editing and is live only for text that is not blank.
TEST_F(PairingSearchTest, TheBarsLookFollowsEditingAndItsBackArrowLeaves)
{
    // Before any editing: the magnifier, the grey placeholder, no clear
    // image and no Search button.
    auto lone = JVActivatorSearchBar::searchBar(CGRect::make(0, 0, 375, 36));
    auto loneField = lone->searchTextField();
    // This bar is in no window, so nothing lays it out by itself; both it and its field are laid
    // out by hand.
    lone->layoutIfNeeded();
    loneField->layoutIfNeeded();
    // Checked first, because with a missing image both sides of the next comparison could be null
    // and it would pass without proving anything.
    ASSERT_TRUE(UIImage::imageNamed(JVActivatorSearchTextField::kSearchIcon));
    EXPECT_EQ(loneField->iconBtn()->imageForState(UIControlStateNormal), UIImage::imageNamed(JVActivatorSearchTextField::kSearchIcon));
    EXPECT_FALSE(loneField->placeHolderLabel()->isHidden());
    EXPECT_EQ(loneField->placeHolderLabel()->text(), "Search for a device");
    EXPECT_EQ(loneField->placeHolderLabel()->textColor()->argb(), 0xFFA2A3AAu);
    EXPECT_TRUE(loneField->clearBtn()->isHidden());
    EXPECT_TRUE(lone->searchBtn()->isHidden());

    openSearch();
    // Held by a strong pointer, so the page can still be compared and asked after it has left the
    // navigation stack.
    auto page = searchPage();
    EXPECT_TRUE(jv_topBarHidden(*page)) << "the page's own bar stands in for the top bar";
    auto field = page->searchBar()->searchTextField();
    EXPECT_TRUE(field->isFirstResponder()) << "an empty page opens the keyboard";
    ASSERT_TRUE(UIImage::imageNamed(JVActivatorSearchTextField::kBackIcon)) << "the back arrow is in the bundle";
    EXPECT_EQ(field->iconBtn()->imageForState(UIControlStateNormal), UIImage::imageNamed(JVActivatorSearchTextField::kBackIcon));
    auto go = page->searchBar()->searchBtn();
    EXPECT_FALSE(go->isHidden());
    struct Typed {
        const char* text;
        bool live;
    };
    // Three blanks are text for the placeholder and the clear button but not for the Search
    // button; the second case shows that a leading blank does no harm.
    for (const auto& t : { Typed { "   ", false }, Typed { " lamp", true } }) {
        SCOPED_TRACE(t.text);
        field->setText("");
        // Types into whichever field has the focus, so this relies on the field having taken it
        // when the page opened.
        ASSERT_TRUE(UITestDriver::typeText(t.text));
        settle();
        EXPECT_EQ(go->isEnabled(), t.live);
        EXPECT_TRUE(field->placeHolderLabel()->isHidden()) << "any text hides the placeholder";
        EXPECT_FALSE(field->clearBtn()->isHidden());
    }
    ASSERT_TRUE(UIImage::imageNamed(JVActivatorSearchTextField::kClearIcon));
    EXPECT_EQ(field->clearBtn()->imageForState(UIControlStateNormal), UIImage::imageNamed(JVActivatorSearchTextField::kClearIcon));
    ASSERT_TRUE(tapId("activator_search_clear"));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->placeHolderLabel()->isHidden());
    // Clearing empties the field and must also switch the Search button off again, which the last
    // typed case had left on.
    EXPECT_FALSE(go->isEnabled());
    ASSERT_TRUE(tapId("activator_search_back"));
    settle();
    EXPECT_NE(nav->topViewController(), page) << "the back arrow leaves the page";
    EXPECT_FALSE(jv_topBarHidden(*page));
}

// Text from the emoji keyboard is refused whole; other text, symbols
// included, is typed as it comes.
TEST_F(PairingSearchTest, EmojiInputIsRefusedWhole)
{
    openSearch();
    auto field = searchPage()->searchBar()->searchTextField();
    struct Case {
        const char* typed;
        const char* after;
    };
    // The field is not emptied between the cases, so each expected text builds on the one before:
    // "lamp" outlives the second emoji, and the symbol of the last case is added to it.
    for (const auto& c : { Case { "\xF0\x9F\x98\x80", "" }, Case { "lamp", "lamp" }, Case { "\xF0\x9F\x91\x8D", "lamp" },
             Case { " \xC2\xA9", "lamp \xC2\xA9" } }) {
        SCOPED_TRACE(c.typed);
        UITestDriver::typeText(c.typed);
        settle();
        EXPECT_EQ(field->text(), c.after);
    }
    // A pasted text with an emoji in it is refused whole.
    field->insertText("ok\xF0\x9F\x98\x80");
    // The plain letters before the emoji are dropped with it; nothing of the pasted text stays.
    EXPECT_EQ(field->text(), "lamp \xC2\xA9");
    field->deleteBackward();
    // One step back removes the symbol with both its bytes and leaves the blank typed before it.
    EXPECT_EQ(field->text(), "lamp ") << "deleting is no emoji input";
}

TEST_F(PairingSearchTest, BlankTextSearchesNothingAndNothingFoundSaysSo)
{
    openSearch();
    ASSERT_TRUE(typeInto("activator_search_field", "   "));
    std::size_t asked = cloud->receivedCount(CloudProductSearchCalls::kSearchApi);
    // The button is off for blank text, so the result of the tap is not checked; what counts is
    // that the cloud receives no call.
    tapId("activator_search_go");
    // Called on the model directly, past the disabled button, to show that it refuses blank text
    // itself, with tabs and line breaks counted as blank.
    EXPECT_FALSE(searchPage()->model().search(" \n\t "));
    settle();
    EXPECT_EQ(cloud->receivedCount(CloudProductSearchCalls::kSearchApi), asked);

    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("activator_search_field"));
    field->setText("");
    ASSERT_TRUE(typeInto("activator_search_field", " kettle "));
    ASSERT_TRUE(tapSearching("activator_search_go"));
    EXPECT_TRUE(searchPage()->model().showsNoResult());
    EXPECT_TRUE(shows(JVActivatorSearchResultVC::noResultText("kettle")));
    // The check above uses the same function on both sides of the question; this one proves that
    // its text really names the searched word, in quotes.
    EXPECT_NE(JVActivatorSearchResultVC::noResultText("kettle").find("\"kettle\""), std::string::npos);
}

TEST_F(PairingSearchTest, PickedProductOpensItsFlowAndIsCounted)
{
    openSearch();
    ASSERT_TRUE(typeInto("activator_search_field", "bulb"));
    ASSERT_TRUE(tapSearching("activator_search_go"));
    std::size_t picked = cloud->receivedCount(CloudProductSearchCalls::kClickApi);
    ASSERT_TRUE(tapId(std::string("activator_search_item_") + kProduct));
    // The pick is reported to the cloud by a call of its own, so the test waits for that call and
    // does not rely on the opened page.
    ASSERT_TRUE(until([&] { return cloud->receivedCount(CloudProductSearchCalls::kClickApi) > picked; }));
    ASSERT_TRUE(flowPage());
    EXPECT_EQ(flowPage()->category().pid, kProduct);
    // The call may be counted as received before the click is stored, so the stored number is
    // waited for separately.
    ASSERT_TRUE(until([&] { return CloudProductSearchCalls::clicks(*cloud, kProduct) == 1; }));
}

TEST_F(PairingSearchTest, CloudRefusesMalformedSearchesAndUnknownPicks)
{
    // The service is used without the page, so malformed parameters reach the cloud and are not
    // stopped by the model's own checks.
    JVPairingCatalogService service;
    // An empty error code marks a case that has to succeed.
    struct Case {
        const char* name;
        Value params;
        const char* errorCode;
    } cases[] = {
        { "blank key", Value::dict({ { "searchKey", "" } }), "PARAM_ERROR" },
        { "key not text", Value::dict({ { "searchKey", 5 } }), "PARAM_ERROR" },
        { "key of 51 characters", Value::dict({ { "searchKey", std::string(51, 'a') } }), "PARAM_ERROR" },
        { "page 0", Value::dict({ { "searchKey", "lamp" }, { "pageNo", 0 } }), "PARAM_ERROR" },
        { "page size 51", Value::dict({ { "searchKey", "lamp" }, { "pageSize", 51 } }), "PARAM_ERROR" },
        { "defaults", Value::dict({ { "searchKey", "LAMP" } }), "" },
        { "past the end", Value::dict({ { "searchKey", "lamp" }, { "pageNo", 9 }, { "pageSize", 10 } }), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<JVPairingCatalogService::SearchPage> page;
        std::optional<NSError> error;
        int answers = 0;
        // Both callbacks raise the same counter, so an answer given twice, or once each way, shows
        // up as 2.
        service.getSearchResult(c.params, [&](const auto& p) { page = p, ++answers; }, [&](const NSError& e) { error = e, ++answers; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        // Leaves time for a second, unwanted answer before the count is checked.
        settle();
        EXPECT_EQ(answers, 1);
        if (*c.errorCode) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->stringCode(), c.errorCode);
            continue;
        }
        ASSERT_TRUE(page) << (error ? error->message() : "");
        // Holds for both accepted cases. 23 lamps in 3 pages also shows that the page size left
        // out in the first is not ten times off: sizes from 8 to 11 give 3, and the ten products
        // checked next settle it.
        EXPECT_EQ(page->totalPage, 3) << "case-folded match";
        // Page 9 of 3 is no error: it comes back empty and still carries the right number of
        // pages.
        EXPECT_EQ(page->productList.size(), page->pageNo == 1 ? 10u : 0u);
    }

    // Unknown and known picks.
    for (const auto& [pid, counted] : std::vector<std::pair<std::string, bool>> { { "nope", false }, { "lamp.3", true } }) {
        std::size_t asked = cloud->receivedCount(CloudProductSearchCalls::kClickApi);
        // This call takes no callbacks, so its arrival can only be watched at the cloud.
        service.pushProductInfo(pid);
        ASSERT_TRUE(until([&] { return cloud->receivedCount(CloudProductSearchCalls::kClickApi) > asked; }));
        settle();
        // The unknown product's call did arrive, as the wait above shows; a count of 0 therefore
        // means that the cloud did not record it.
        EXPECT_EQ(CloudProductSearchCalls::clicks(*cloud, pid), counted ? 1 : 0) << pid;
    }
}

TEST_F(PairingSearchTest, CloudKeepsOnlyWellFormedPairingReports)
{
    // Builds the report as a nested dictionary, so that a case differs from a good report in only
    // its codes or its content.
    auto report = [](Value codes, std::string content) {
        return Value::dict({ { "jsonInput", Value::dict({ { "content", content }, { "questionCodes", codes }, { "netwrokMode", 0 } }) } });
    };
    struct Case {
        const char* name;
        Value post;
        const char* errorCode;
    } cases[] = {
        { "no report", Value::dict(), "PARAM_ERROR" },
        { "no codes", report(Value::array({}), "x"), "PARAM_ERROR" },
        { "code 5", report(Value::array({ 5 }), "x"), "PARAM_ERROR" },
        { "empty content", report(Value::array({ 1 }), ""), "PARAM_ERROR" },
        { "content of 501", report(Value::array({ 1 }), std::string(501, 'c')), "PARAM_ERROR" },
        { "well formed", report(Value::array({ 0 }), "Report a problem:ab,[EZ]"), "" },
        { "as JSON text", Value::dict({ { "jsonInput", report(Value::array({ 1, 2 }), "t")["jsonInput"].toJSON() } }), "" },
    };
    // The last case sends jsonInput as a JSON string and not as a dictionary; the cloud has to
    // take both forms.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<JarvoSmartRequest>();
        std::optional<NSError> error;
        int answers = 0;
        request->requestWithApiName(CloudPairingFeedbackCalls::kFeedbackApi, c.post, "1.0", [&](const Value&) { ++answers; },
            [&](const NSError& e) { error = e, ++answers; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        settle();
        EXPECT_EQ(answers, 1);
        // With no error the left side is an empty string, which matches the empty code of the
        // accepted cases, so one comparison serves both kinds.
        EXPECT_EQ(error ? error->stringCode() : std::string(), c.errorCode);
    }
    // Of the seven posts only the two accepted ones may be stored; a refused post that left a
    // report behind would raise the number.
    EXPECT_EQ(CloudPairingFeedbackCalls::reports(*cloud, "owner-uid").size(), 2u);
}
