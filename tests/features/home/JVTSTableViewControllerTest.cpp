/*
 * Puts table controllers with stub delegates into a window and checks the rows they show. The
 * view's load asks the request delegate, and its answer makes the table read the provider through
 * the view configuration, build its row source and reload the list; forceReload goes to the
 * provider directly. Components get data, place and display events from the table, and talk back
 * through a handler that serves the table first and the screen second. Further cases cover partial
 * reloads, the static table and the home page.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/home/skeleton/JVSTDataSource.h"
#include "features/home/skeleton/JVTSBaseCallbackHandler.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSStaticTableViewController.h"
#include "features/home/skeleton/JVTSTableViewController.h"
#include "features/home/skeleton/JVTSViewConfig.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// SetUp registers these names. kRowView must match the C++ class below, and the restacking test
// also uses it as the cells' reuse identifier.
constexpr const char* kRowData = "JVTSTestRowData";
constexpr const char* kRowComponent = "JVTSTestRowIViewComponent";
constexpr const char* kRowView = "JVTSTestRowView";

struct RowData : JVTSIViewData {
    explicit RowData(std::string t, double h = 44) : title(std::move(t)), height(h) { }
    // The registered class name, not the C++ type's name; SetUp declares kRowData for it, which is
    // what gives such data a row.
    std::string dataClassName() const override { return "JVTSTestRow"; }
    std::string title;
    double height;
};

// Data of a class that answers no row protocol.
struct StrangerData : JVTSIViewData {
    std::string dataClassName() const override { return "JVTSTestStranger"; }
};

// A component's own event protocol, reached through the table's handler.
struct RowCallback {
    virtual ~RowCallback() = default;
    virtual void rowTapped(const std::string& title) = 0;
};

class JVTSTestRowView : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVTSTestRowView, UIView)
public:
    void refreshWithData(const JVTSViewDataPtr& data) override
    {
        auto row = std::dynamic_pointer_cast<RowData>(data);
        // Data of another type blanks the title, but the refresh is still counted.
        shown = row ? row->title : "";
        ++refreshes;
    }
    // Held weakly, so a component does not keep the table's handler alive.
    void setEventDelegate(std::weak_ptr<JVTSViewCallbackProtocol> d) override { delegate = std::move(d); }
    void setIndexPath(long, long row) override { this->row = row; }
    void cellWillDisplayAtIndexPath(long, long row) override { events.push_back("show " + std::to_string(row)); }
    void cellDidEndDisplayAtIndexPath(long, long row) override { events.push_back("gone " + std::to_string(row)); }
    void cellDidSelectRowAtIndexPath(long, long row) override { events.push_back("select " + std::to_string(row)); }
    void tap()
    {
        // Finds whoever answers RowCallback, the delegate or the screen behind it; with nobody
        // there the tap does nothing.
        if (auto callback = JVTSCallbackAs<RowCallback>(delegate))
            callback->rowTapped(shown);
    }

    std::weak_ptr<JVTSViewCallbackProtocol> delegate;
    std::string shown;
    long row { -1 };
    int refreshes { 0 };
    std::vector<std::string> events;
};
JV_REGISTER_CLASS(JVTSTestRowView);

// Ignores the ids, so the items of a configuration share the one list and the one single object.
struct RowsProvider : JVTSIViewDataProvider {
    JVTSViewDataPtr single;
    std::vector<JVTSViewDataPtr> list;
    JVTSViewDataPtr getViewData(const std::string&, const std::string&) override { return single; }
    std::vector<JVTSViewDataPtr> getGroupViewData(const std::string&, const std::string&) override { return list; }
};

struct Config : JVTSViewConfigProtocol {
    bool multiple { true };
    std::shared_ptr<JVTSViewConfig> getViewConfig() override
    {
        // Built anew on each call, so a change of multiple counts from the next time a table asks.
        auto config = JVTSViewConfig::configInstance();
        config->addNextConfigItem(JVTSViewConfigItem::configInstance()
                                      ->setViewIndentify()("rows")
                                      ->setViewClass()(kRowView)
                                      ->setDataProtocol()(kRowData)
                                      ->setIsMultipleInstance()(multiple));
        return config;
    }
};

// The screen's own delegate: hears the skeleton events after the table
// did its part, and the components' own events.
struct Screen : JVTSViewCallbackProtocol, RowCallback {
    std::vector<std::string> heard;
    void viewComponentNeedsUpdateSize(UIView&) override { heard.push_back("size"); }
    void viewComponentNeedsReload(UIView&) override { heard.push_back("reload"); }
    void rowTapped(const std::string& title) override { heard.push_back("tapped " + title); }
};

// A fetch that answers at once, for the cases about something else.
struct AnsweringRequest : JVTSViewRequestProtocol {
    void fetchDataByType(std::int64_t, std::function<void()> success, std::function<void()>) override
    {
        ++fetches;
        // Called before fetchDataByType returns, so the answer has been handled by the time the
        // fetch call ends.
        success();
    }
    int fetches { 0 };
};

class ComponentTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        JVTSProtocolTable::shared().registerProtocol(kRowComponent, { JVTSProtocolTable::kIViewComponent });
        JVTSProtocolTable::shared().registerProtocol(kRowData, {});
        JVTSProtocolTable::shared().registerClass(kRowView, { kRowComponent });
        JVTSProtocolTable::shared().registerClass("JVTSTestRow", { kRowData });
        // The width is the one offered and the height comes from the data, so a test sets a row's
        // height through RowData; other data gets 0.
        JVTSComponentClasses::registerComponent(kRowView,
            { [] { return std::make_shared<JVTSTestRowView>(); }, [](const JVTSViewDataPtr& data, CGSize prefer) {
                 auto row = std::dynamic_pointer_cast<RowData>(data);
                 return CGSize { prefer.width, row ? row->height : 0 };
             } });
        provider = std::make_shared<RowsProvider>();
        config = std::make_shared<Config>();
        screen = std::make_shared<Screen>();
        request = std::make_shared<AnsweringRequest>();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        // The order matters: the window lets go of its controllers first, then the run loop
        // finishes work still queued, so that it does not run during the next test.
        window.reset();
        NSRunLoop::runUntilIdle();
        UIScreen::mainScreen()->reset();
    }

    // The delegates go in before setRootViewController, since the view's load starts the first
    // fetch and would find nobody to ask. With autoLoad on, the request answers at once, so the
    // rows and their cells exist when this returns. With autoLoad off the table stays empty until
    // a test reloads it.
    template <class Table = JVTSTableViewController>
    std::shared_ptr<Table> show(bool autoLoad = true)
    {
        auto table = std::make_shared<Table>();
        table->setConfigDelegate(config);
        table->setDataProviderDelegate(provider);
        table->setRequestDelegate(request);
        table->setCallbackDelegate(screen);
        table->setDisableFirstAutoRequst(!autoLoad);
        window->setRootViewController(table);
        table->view()->setFrame(CGRect::make(0, 0, 375, 667));
        window->layoutIfNeeded();
        return table;
    }

    // Changes the provider only; a table on show keeps its old rows until it loads again.
    void rows(std::initializer_list<const char*> titles, double height = 44)
    {
        provider->list.clear();
        for (const char* t : titles)
            provider->list.push_back(std::make_shared<RowData>(t, height));
    }

    // Null when the row has no component view or one of another class.
    std::shared_ptr<JVTSTestRowView> rowView(JVTSTableViewController& table, std::size_t row)
    {
        return std::dynamic_pointer_cast<JVTSTestRowView>(table.componentViewAtRow(row));
    }

    std::shared_ptr<RowsProvider> provider;
    std::shared_ptr<Config> config;
    std::shared_ptr<Screen> screen;
    std::shared_ptr<AnsweringRequest> request;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ComponentTable, BeforeTheFirstLoadThereAreNoRowsAndACellAskedForIsEmpty)
{
    rows({ "Lamp", "Plug" });
    auto table = show(false);
    auto list = table->tableView();
    EXPECT_EQ(list->numberOfRowsInSection(0), 0);
    // Asked for directly, though the list has no rows: the table must give an empty cell, not
    // null, and a height of 0 for a row it does not have.
    auto cell = table->tableView_cellForRowAtIndexPath(*list, NSIndexPath::indexPathForRow_inSection(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->contentView()->subviews().empty());
    EXPECT_EQ(table->tableView_heightForRowAtIndexPath(*list, NSIndexPath::indexPathForRow_inSection(3, 0)), 0.0);

    // Reads the provider without a fetch, which is how a table with auto load off gets its first
    // rows.
    table->forceReload();
    window->layoutIfNeeded();
    EXPECT_EQ(list->numberOfRowsInSection(0), 2);
}

// Records the fetch's steps and holds its answers until the test gives one.
struct HeldRequest : JVTSViewRequestProtocol {
    void fetchDataByType(std::int64_t type, std::function<void()> success, std::function<void()> failure) override
    {
        log.push_back("fetch " + std::to_string(type));
        // Both callbacks are kept, so a test can choose the answer and when it comes, even after
        // the screen is gone.
        answers.push_back({ std::move(success), std::move(failure) });
    }
    void onRequestbefore() override { log.push_back("before"); }
    void onRequestAfter() override { log.push_back("after"); }
    std::vector<std::string> log;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> answers;
};

// Writes its hooks into the request's log, which puts both objects' steps in one sequence. The
// request field must be set before the view loads, because the hooks use it unchecked.
struct HookedTable : JVTSTableViewController {
    void afterViewDidLoad() override { request->log.push_back("view loaded"); }
    // The row count is taken inside the hook, so the log proves that the list was reloaded before
    // the hook ran.
    void afterRequestFinshed() override { request->log.push_back("finished " + std::to_string(tableView()->numberOfRowsInSection(0))); }
    std::shared_ptr<HeldRequest> request;
};

TEST_F(ComponentTable, AFetchShowsTheProvidersRowsOnlyOnceItIsAnsweredEitherWay)
{
    rows({ "Lamp", "Plug" });
    auto request = std::make_shared<HeldRequest>();
    auto table = std::make_shared<HookedTable>();
    table->request = request;
    table->setConfigDelegate(config);
    table->setDataProviderDelegate(provider);
    table->setRequestDelegate(request);
    window->setRootViewController(table);
    window->layoutIfNeeded();
    // The fetch starts before afterViewDidLoad is called, and the first load has type 0.
    EXPECT_EQ(request->log, (std::vector<std::string> { "before", "fetch 0", "view loaded" })) << "the view's load starts the fetch";
    EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), 0) << "nothing before the answer";

    struct Answer {
        const char* name;
        bool good;
        std::vector<const char*> rows;
    };
    // The first pass answers the fetch that the view's load left open; the second starts its own
    // with forceReloadData and lets it fail. A failure reads the provider all the same, so the
    // list changes from two rows to the one Fan.
    for (const Answer& a : { Answer { "a good answer", true, { "Lamp", "Plug" } }, Answer { "a failure", false, { "Fan" } } }) {
        SCOPED_TRACE(a.name);
        provider->list.clear();
        for (const char* title : a.rows)
            provider->list.push_back(std::make_shared<RowData>(title, 44));
        if (a.good == false) {
            request->log.clear();
            table->forceReloadData();
            EXPECT_EQ(request->log, (std::vector<std::string> { "before", "fetch 0" }));
        }
        ASSERT_EQ(request->answers.size(), 1u);
        auto answer = request->answers.back();
        request->answers.clear();
        request->log.clear();
        (a.good ? answer.first : answer.second)();
        window->layoutIfNeeded();
        EXPECT_EQ(request->log, (std::vector<std::string> { "after", "finished " + std::to_string(a.rows.size()) }));
        EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), long(a.rows.size()));
    }

    // A fetch of another type skips the before hook and ends the same way.
    request->log.clear();
    table->doRequestByType(3);
    EXPECT_EQ(request->log, (std::vector<std::string> { "fetch 3" }));
    ASSERT_EQ(request->answers.size(), 1u);
    // The exchange empties the list first; the callbacks live on in the temporary until the
    // statement ends. The provider still holds Fan, hence finished 1.
    std::exchange(request->answers, {}).back().first();
    EXPECT_EQ(request->log, (std::vector<std::string> { "fetch 3", "after", "finished 1" }));

    // An answer for a screen already gone does nothing.
    table->startLoadData();
    ASSERT_EQ(request->answers.size(), 1u);
    // A copy of the callback outlives the controller, which the window and the test both release
    // below. The callback must not keep the controller alive, or the late answer would still reach
    // the log.
    auto late = request->answers.back().first;
    window->setRootViewController(nullptr);
    table.reset();
    NSRunLoop::runUntilIdle();
    request->log.clear();
    late();
    EXPECT_TRUE(request->log.empty());
}

TEST_F(ComponentTable, WithoutARequestDelegateNoFetchStartsAndTheRowsStay)
{
    struct Case {
        const char* name;
        bool setThenGone;
    };
    for (const Case& c : { Case { "never given", false }, Case { "given, then gone", true } }) {
        SCOPED_TRACE(c.name);
        rows({ "Lamp", "Plug" });
        auto table = std::make_shared<HookedTable>();
        // This request serves as a log only; it is never given to the table as its delegate.
        table->request = std::make_shared<HeldRequest>();
        table->setConfigDelegate(config);
        table->setDataProviderDelegate(provider);
        auto gone = std::make_shared<HeldRequest>();
        if (c.setThenGone) {
            table->setRequestDelegate(gone);
            // Drops the test's own reference. The table holds its request delegate weakly, so the
            // delegate is now gone for the table as well.
            gone.reset();
        }
        window->setRootViewController(table);
        window->layoutIfNeeded();
        EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), 0) << "the view's load shows nothing";
        EXPECT_EQ(table->request->log, (std::vector<std::string> { "view loaded" })) << "and finishes nothing";

        // forceReload needs no request delegate and shows Lamp and Plug. The provider is then cut
        // to Fan, so a count of 2 after the two fetch calls proves that neither of them read it.
        table->forceReload();
        rows({ "Fan" });
        table->startLoadData();
        table->doRequestByType(2);
        window->layoutIfNeeded();
        EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), 2) << "the rows shown stay";
        EXPECT_EQ(table->request->log, (std::vector<std::string> { "view loaded" }));
        window->setRootViewController(nullptr);
    }
}

TEST_F(ComponentTable, TheRowSourceKeepsAnsweringDataInOrderAndMeasuresEachRow)
{
    auto item = [](const char* identifier, const char* viewClass, bool multiple) {
        return JVTSViewConfigItem::configInstance()
            ->setViewIndentify()(identifier)
            ->setViewClass()(viewClass)
            ->setDataProtocol()(kRowData)
            ->setIsMultipleInstance()(multiple);
    };
    auto cfg = JVTSViewConfig::configInstance();
    cfg->addNextConfigItem(item("rows", kRowView, true));
    cfg->addNextConfigItem(item("single", kRowView, false));
    // Three entries give two rows: the stranger is left out, while the row of height 0 stays and
    // keeps its index.
    provider->list = { std::make_shared<RowData>("Lamp", 44), std::make_shared<StrangerData>(), std::make_shared<RowData>("Fan", 0) };
    provider->single = std::make_shared<RowData>("Plug", 60);
    auto ds = JVSTDataSource::initWithEntity_andConfig(provider, cfg);
    auto titles = [&] {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < ds->getCellItemCount(); ++i)
            out.push_back(std::static_pointer_cast<RowData>(ds->getCellDataSourceAtRowIndex(long(i))->entity)->title);
        return out;
    };
    EXPECT_EQ(titles(), (std::vector<std::string> { "Lamp", "Fan", "Plug" })) << "the stranger gives no row";
    EXPECT_EQ(ds->getCellDataSourceAtRowIndex(2)->cfgItem->viewIndentify, "single");

    struct Height {
        long row;
        double height;
    };
    // Rows 3 and -1 lie outside the three rows and measure 0, the same as the real row 1, so a
    // height of 0 does not tell whether a row exists.
    for (const Height& h : { Height { 0, 44 }, Height { 1, 0 }, Height { 2, 60 }, Height { 3, 0 }, Height { -1, 0 } }) {
        SCOPED_TRACE(h.row);
        EXPECT_EQ(ds->getCellHeightAtRowIndex(h.row), h.height);
    }
    EXPECT_FALSE(ds->getCellDataSourceAtRowIndex(3));
    EXPECT_FALSE(ds->getCellDataSourceAtRowIndex(-1));

    // A row of an item without a view class is kept but has no height.
    ds->addCellItemLegal_configItem(std::make_shared<RowData>("Odd", 50), item("odd", "", false));
    // Having a view class does not help data that does not answer the protocol, so the count stays
    // at four.
    ds->addCellItemLegal_configItem(std::make_shared<StrangerData>(), item("odd", kRowView, false));
    EXPECT_EQ(titles(), (std::vector<std::string> { "Lamp", "Fan", "Plug", "Odd" }));
    EXPECT_EQ(ds->getCellHeightAtRowIndex(3), 0);

    ds->addCellDataSource({});
    EXPECT_EQ(ds->getCellItemCount(), 4u) << "an empty list changes nothing";
    ds->addCellDataSource({ JVSTCellDataSource::initWithEntity_andConfigItem(std::make_shared<RowData>("Heater", 40), item("x", kRowView, false)) });
    EXPECT_EQ(titles().back(), "Heater") << "added after the rows";

    auto other = std::make_shared<RowsProvider>();
    other->list = { std::make_shared<RowData>("Kettle", 30) };
    // A rebuild throws away the rows added by hand and takes the new provider as the entity. That
    // provider has no single object, so the second item gives nothing and Kettle is alone.
    ds->reBuildCellDataSource(other);
    EXPECT_EQ(titles(), (std::vector<std::string> { "Kettle" }));
    EXPECT_EQ(ds->entity(), other);
    auto empty = JVSTDataSource::initWithEntity_andConfig(std::make_shared<RowsProvider>(), cfg);
    empty->addCellDataSource(ds->cellItems());
    EXPECT_EQ(empty->cellItems(), ds->cellItems()) << "rows given to an empty source are its rows";

    // The screen keeps the source of its last load.
    auto table = show(false);
    EXPECT_FALSE(table->ds()) << "nothing before the first load";
    rows({ "Lamp", "Plug" });
    // The row source comes into being with the load, not with the view.
    table->forceReload();
    ASSERT_TRUE(table->ds());
    EXPECT_EQ(table->ds()->getCellItemCount(), 2u);
    EXPECT_EQ(table->ds()->entity(), provider);
}

TEST_F(ComponentTable, RowsFollowTheDataThatAnswersTheProtocol)
{
    struct Case {
        const char* name;
        bool multiple;
        std::vector<JVTSViewDataPtr> list;
        JVTSViewDataPtr single;
        long rows;
    } cases[] = {
        { "a list of two", true, { std::make_shared<RowData>("a"), std::make_shared<RowData>("b") }, nullptr, 2 },
        { "a stranger in the list", true, { std::make_shared<RowData>("a"), std::make_shared<StrangerData>() }, nullptr, 1 },
        { "an empty list", true, {}, nullptr, 0 },
        { "one object", false, {}, std::make_shared<RowData>("a"), 1 },
        { "a stranger object", false, {}, std::make_shared<StrangerData>(), 0 },
        { "no object", false, {}, nullptr, 0 },
    };
    for (const auto& c : cases) {
        // Set before show, because the table reads the configuration and the provider during its
        // first load. A multiple item takes its rows from the list, a single one from the one
        // object.
        config->multiple = c.multiple;
        provider->list = c.list;
        provider->single = c.single;
        auto table = show();
        EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), c.rows) << c.name;
    }
}

TEST_F(ComponentTable, AZeroHighRowHidesItsViewAndRowsKnowTheirPlace)
{
    rows({ "Lamp" });
    provider->list.push_back(std::make_shared<RowData>("Hidden", 0));
    auto table = show();
    auto lamp = rowView(*table, 0);
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(lamp->isHidden());
    EXPECT_EQ(lamp->row, 0);
    EXPECT_EQ(lamp->shown, "Lamp");
    EXPECT_EQ(table->indexPathOfComponentView(*lamp), NSIndexPath::indexPathForRow_inSection(0, 0));
    auto list = table->tableView();
    // Asked of the table directly, so the check does not depend on the list making a cell for a
    // row without height.
    auto cell = table->tableView_cellForRowAtIndexPath(*list, NSIndexPath::indexPathForRow_inSection(1, 0));
    ASSERT_TRUE(cell && !cell->contentView()->subviews().empty());
    auto hidden = std::dynamic_pointer_cast<JVTSTestRowView>(cell->contentView()->subviews().front());
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->shown, "Hidden") << "still given its data";
    UIView stranger;
    EXPECT_FALSE(table->indexPathOfComponentView(stranger)) << "a view the table did not place has no row";
}

TEST_F(ComponentTable, RowsHearWhenTheyShowGoAndAreSelected)
{
    rows({ "Lamp", "Plug" });
    auto table = show();
    auto lamp = rowView(*table, 0);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->events, (std::vector<std::string> { "show 0" }));
    int before = lamp->refreshes;
    table->tableView_didSelectRowAtIndexPath(*table->tableView(), NSIndexPath::indexPathForRow_inSection(0, 0));
    // Row 9 does not exist; the selection must be dropped without reaching a component.
    table->tableView_didSelectRowAtIndexPath(*table->tableView(), NSIndexPath::indexPathForRow_inSection(9, 0));
    EXPECT_EQ(lamp->events.back(), "select 0");

    // With the list empty, the reload takes the lamp's cell off the screen; the test's own pointer
    // keeps the view alive so its last event can be read.
    rows({});
    table->forceReload();
    window->layoutIfNeeded();
    EXPECT_EQ(lamp->events.back(), "gone 0");
    EXPECT_GE(lamp->refreshes, before);
}

TEST_F(ComponentTable, TheHandlerAnswersSizeAndReloadThenTellsTheScreen)
{
    rows({ "Lamp", "Plug" });
    auto table = show();
    auto lamp = rowView(*table, 0);
    ASSERT_TRUE(lamp);
    auto handler = std::dynamic_pointer_cast<JVTSBaseCallbackHandler>(lamp->delegate.lock());
    ASSERT_TRUE(handler) << "components talk to the table's handler";
    EXPECT_EQ(handler->tsVC(), table);
    EXPECT_EQ(handler->outterCallbackHandler(), screen);

    // A taller row: the size request re-asks the heights.
    std::dynamic_pointer_cast<RowData>(provider->list[0])->height = 80;
    // The data object was changed in place and no load follows, so the new height can come only
    // from measuring the row again: 44 becomes 80.
    handler->viewComponentNeedsUpdateSize(*lamp);
    window->layoutIfNeeded();
    EXPECT_EQ(table->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height, 80);

    // A reload of the lamp's row shows its new title; one from a view the
    // table did not place reloads everything.
    std::dynamic_pointer_cast<RowData>(provider->list[0])->title = "Desk lamp";
    table->forceReload();
    handler->viewComponentNeedsReload(*lamp);
    window->layoutIfNeeded();
    EXPECT_EQ(rowView(*table, 0)->shown, "Desk lamp");
    UIView stranger;
    // No row is found for this view; the screen is still told, which makes the second reload in
    // its list.
    handler->viewComponentNeedsReload(stranger);
    EXPECT_EQ(screen->heard, (std::vector<std::string> { "size", "reload", "reload" }));

    // The component's own protocol reaches the screen behind the handler.
    rowView(*table, 1)->tap();
    EXPECT_EQ(screen->heard.back(), "tapped Plug");
    // The handler does not keep the screen alive. Once it is gone the search for RowCallback gives
    // null, while the handler itself can still be found.
    screen.reset();
    EXPECT_FALSE(JVTSCallbackAs<RowCallback>(lamp->delegate)) << "nobody behind the handler answers it";
    EXPECT_TRUE(JVTSCallbackAs<JVTSBaseCallbackHandler>(lamp->delegate));
}

TEST_F(ComponentTable, RestackingDrawsALowerRowOverTheRowsAbove)
{
    // Rows 200 high in a view 667 high: rows 0 to 3 are visible, as row 3 starts at 600, while row
    // 4 starts at 800, below the edge.
    rows({ "a", "b", "c", "d", "e" }, 200);
    auto table = show();
    table->setResetVisibleCellHierarchy(true);
    auto list = table->tableView();
    ASSERT_EQ(list->visibleCells().size(), 4u);
    auto visible = list->visibleCells();
    auto below = list->dequeueReusableCellWithIdentifier(kRowView);
    if (!below)
        below = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kRowView);
    // Plays a row scrolling in from below: the cell goes into the list first, then its display is
    // announced, and the stack is checked after that second step.
    list->addSubview(below);
    table->tableView_willDisplayCell_forRowAtIndexPath(*list, *below, NSIndexPath::indexPathForRow_inSection(4, 0));
    EXPECT_EQ(JVTSTableViewController::stackDepthOfCell(*below), 50.0) << "four visible cells: 10 x 4 + 10";
    for (std::size_t i = 0; i < visible.size(); ++i)
        EXPECT_EQ(JVTSTableViewController::stackDepthOfCell(*visible[i]), 10.0 * double(i) + 10) << i;
    EXPECT_EQ(list->subviews().back().get(), below.get()) << "drawn last, over the others";

    // Now rows 1 to 4 are visible, so row 0 comes in from above. It gets depth 0, which puts it
    // behind cells stacked from 10 upwards.
    list->setContentOffset({ 0, 200 });
    window->layoutIfNeeded();
    auto above = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kRowView);
    list->addSubview(above);
    table->tableView_willDisplayCell_forRowAtIndexPath(*list, *above, NSIndexPath::indexPathForRow_inSection(0, 0));
    EXPECT_EQ(JVTSTableViewController::stackDepthOfCell(*above), 0.0);
}

TEST_F(ComponentTable, TheStaticTableIsAsHighAsItsRows)
{
    rows({ "Lamp", "Plug", "Fan" }, 50);
    std::vector<double> reported;
    auto table = std::make_shared<JVTSStaticTableViewController>();
    table->setConfigDelegate(config);
    table->setDataProviderDelegate(provider);
    table->setRequestDelegate(request);
    // Set before the view loads, or the report of the first load would be missed.
    table->setViewSizeUpate([&](double height) { reported.push_back(height); });
    window->setRootViewController(table);
    window->layoutIfNeeded();
    auto root = table->staticView();
    ASSERT_TRUE(root);
    EXPECT_FALSE(table->tableView()->bounces());
    // Three rows x 50 = 150, reported once although the window was laid out as well.
    EXPECT_EQ(reported, (std::vector<double> { 150 })) << "told after the first load";
    EXPECT_EQ(root->contentHeight(), 150);
    EXPECT_EQ(root->intrinsicContentSize().height, 150);
    EXPECT_EQ(root->sizeThatFits({ 10, 10 }), root->intrinsicContentSize());

    rows({ "Lamp" }, 50);
    table->startLoadData();
    window->layoutIfNeeded();
    EXPECT_EQ(root->contentHeight(), 50);
    EXPECT_EQ(reported.back(), 50);
}

} // namespace

// A report changes one row's data: only that row is refreshed, unless its
// height or the list's shape changes, which reloads every row.
TEST_F(ComponentTable, ChangedRowsReloadAloneWhileTheListKeepsItsShape)
{
    struct Case {
        const char* name;
        double plugHeight;   // the plug's new row height
        bool addRow;
        bool covered;        // the list is off the window while it reloads
        bool onlyThePlug;    // only the plug's row refreshed
    } cases[] = {
        { "same height", 44, false, false, true },
        { "taller", 80, false, false, false },
        { "a row more", 44, true, false, false },
        { "covered", 44, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows({ "Lamp", "Plug", "Fan" });
        auto table = show();
        // Kept to compare later: a full reload shows either as a higher refresh count or as
        // another view in the row.
        auto lamp = rowView(*table, 0);
        auto fan = rowView(*table, 2);
        ASSERT_TRUE(lamp && fan);
        int lampBefore = lamp->refreshes, fanBefore = fan->refreshes;
        provider->list[1] = std::make_shared<RowData>("Plug on", c.plugHeight);
        if (c.addRow)
            provider->list.push_back(std::make_shared<RowData>("Heater"));
        auto cover = std::make_shared<UIViewController>();
        // Another root controller takes the table off the window, so the reload runs while its
        // view has no window. The result must be the same once the table is back.
        if (c.covered) {
            window->setRootViewController(cover);
            window->layoutIfNeeded();
            ASSERT_FALSE(table->view()->window());
        }
        table->reloadChangedRows();
        if (c.covered) {
            window->layoutIfNeeded();
            window->setRootViewController(table);
            table->view()->setFrame(CGRect::make(0, 0, 375, 667));
        }
        window->layoutIfNeeded();
        auto plug = rowView(*table, 1);
        ASSERT_TRUE(plug);
        EXPECT_EQ(plug->shown, "Plug on");
        bool othersKept = rowView(*table, 0)->refreshes == lampBefore && rowView(*table, 2)->refreshes == fanBefore
            && rowView(*table, 0) == lamp;
        EXPECT_EQ(othersKept, c.onlyThePlug);
        EXPECT_EQ(table->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).size.height,
            c.plugHeight);
    }
}

TEST_F(ComponentTable, ReplacedRowsReloadAloneAndOthersAreNotLookedAt)
{
    struct Case {
        const char* name;
        double plugHeight;   // the replacing data's row height
        bool stranger;       // the replacing data answers no row protocol
        bool notShown;       // the replaced data is on no row of this page
        const char* plugShows;
        bool othersKept;     // lamp and fan neither refreshed nor remade
        long rowCount;
    } cases[] = {
        { "same height", 44, false, false, "Plug on", true, 3 },
        { "taller", 80, false, false, "Plug on", false, 3 },
        { "not a row", 44, true, false, "Fan", false, 2 },
        { "not on this page", 44, false, true, "Plug", true, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows({ "Lamp", "Plug", "Fan" });
        auto table = show();
        auto lamp = rowView(*table, 0);
        auto plug = rowView(*table, 1);
        auto fan = rowView(*table, 2);
        ASSERT_TRUE(lamp && plug && fan);
        int lampBefore = lamp->refreshes, plugBefore = plug->refreshes, fanBefore = fan->refreshes;
        // With notShown this is a new object that is on no row; the provider's list is left alone,
        // and no component may be refreshed.
        JVTSViewDataPtr old = c.notShown ? std::make_shared<RowData>("Elsewhere") : provider->list[1];
        JVTSViewDataPtr now;
        if (c.stranger)
            now = std::make_shared<StrangerData>();
        else
            now = std::make_shared<RowData>("Plug on", c.plugHeight);
        // The provider is updated along with the pair, so that a reload of the whole list finds
        // the same new data.
        if (!c.notShown)
            provider->list[1] = now;
        table->reloadReplacedRows({ { old, now } });
        window->layoutIfNeeded();
        EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), c.rowCount);
        ASSERT_TRUE(rowView(*table, 1));
        EXPECT_EQ(rowView(*table, 1)->shown, c.plugShows);
        // Fan is read through the pointer taken earlier, because in the stranger case the list has
        // two rows and row 2 is gone.
        bool othersKept = rowView(*table, 0) == lamp && lamp->refreshes == lampBefore && fan->refreshes == fanBefore;
        EXPECT_EQ(othersKept, c.othersKept);
        if (c.notShown) {
            EXPECT_EQ(plug->refreshes, plugBefore);
        }
        // With a stranger, row 1 is Fan and the plug's height no longer applies.
        if (!c.stranger) {
            EXPECT_EQ(table->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).size.height,
                c.notShown ? 44 : c.plugHeight);
        }
    }
}

TEST_F(ComponentTable, ASecondReplacementFindsTheRowByItsNewData)
{
    rows({ "Lamp", "Plug", "Fan" });
    auto table = show();
    JVTSViewDataPtr first = std::make_shared<RowData>("Plug on");
    provider->list[1] = first;
    // The row has to take over first as its data; if it kept the old object, the pair below would
    // match no row and Plug off would not appear.
    table->reloadReplacedRows({ { table->rows()[1].data, first } });
    JVTSViewDataPtr second = std::make_shared<RowData>("Plug off");
    provider->list[1] = second;
    auto fan = rowView(*table, 2);
    // Counted after the first replacement, so the check covers the second one alone.
    int fanBefore = fan->refreshes;
    table->reloadReplacedRows({ { first, second } });
    window->layoutIfNeeded();
    EXPECT_EQ(rowView(*table, 1)->shown, "Plug off");
    EXPECT_EQ(table->rows()[1].data, second);
    EXPECT_EQ(fan->refreshes, fanBefore);
}

// The home screen's device page on the template table: its rows stay in
// place when the home header above them changes height, its sticky header
// is as high as the room strip it carries, and it reports its scroll only
// while there is a header to scroll away, or at and above the top.
TEST_F(ComponentTable, AHomePageHoldsItsRowsUnderAGrowingHeaderAndReportsItsScroll)
{
    // 30 rows x 44 = 1320 points, well over the view's 667, so the offsets 200 and 240 used below
    // lie within the content.
    provider->list.clear();
    for (int i = 0; i < 30; ++i)
        provider->list.push_back(std::make_shared<RowData>("Device " + std::to_string(i)));
    auto page = show<JVHomeIndexContentViewController>(false);
    page->forceReload();
    window->layoutIfNeeded();
    auto table = page->tableView();
    std::vector<double> reports;
    page->setScrollBlock([&](JVHomeIndexContentViewController&, double y) { reports.push_back(y); });

    auto header = std::make_shared<UIView>(CGRect::make(0, 0, 375, 100));
    page->updateItemHeaderView(header);
    table->setContentOffset(CGPoint { 0, 200 });
    header->setFrame(CGRect::make(0, 0, 375, 140));
    // The same view comes back with a changed frame, so the page has to know the earlier height by
    // itself. It grew by 140 - 100 = 40, and the offset moves along: 200 + 40 = 240.
    page->updateItemHeaderView(header);
    EXPECT_EQ(table->contentOffset().y, 240) << "the first row seen stays where it was";
    EXPECT_EQ(page->headerHeight(), 140);

    auto strip = std::make_shared<UIView>(CGRect::make(0, 0, 375, 44));
    page->updateItemHoverView(strip);
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, 0), 44.0);
    strip->setHidden(true);
    page->updateItemHoverView(strip);
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, 0), 0.0) << "a hidden strip takes no height";

    struct Case {
        double headerHeight;
        double offset;
        bool reported;
    };
    // With a header of 140 the page reports both 60 and -20. A header of 0.5 counts as none: the
    // offset 60 is held back, while 0 and -20, at and above the top, are still reported.
    for (const auto& c : { Case { 140, 60, true }, Case { 140, -20, true }, Case { 0.5, 60, false }, Case { 0.5, 0, true },
             Case { 0.5, -20, true } }) {
        header->setFrame(CGRect::make(0, 0, 375, c.headerHeight));
        page->updateItemHeaderView(header);
        // Cleared after the header update, which can move the offset and so leave a report of its
        // own.
        reports.clear();
        table->setContentOffset(CGPoint { 0, c.offset });
        // Called by hand, so a report does not depend on the offset change alone. There may be
        // more than one, hence only the last is compared.
        page->scrollViewDidScroll(*table);
        EXPECT_EQ(!reports.empty(), c.reported) << c.headerHeight << " / " << c.offset;
        if (!reports.empty()) {
            EXPECT_EQ(reports.back(), c.offset);
        }
    }
}
