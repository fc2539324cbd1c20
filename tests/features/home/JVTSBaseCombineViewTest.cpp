/*
 * Drives a combine view with a stub provider and a stub request, and checks which component views
 * it makes, where it puts them and which size it asks for. The fixture registers one test
 * component whose size callback returns what the data object says, so each test steers the layout
 * through its data. Creating the view already builds its components, so a test fills the provider
 * before it calls make; later edits show after a layout or a reload.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "features/home/skeleton/JVTSBaseCombineView.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

// A data object that reports the size its view needs.
struct SizedData : JVTSIViewData {
    SizedData(CGSize s, std::string cls = "JVTSTestSizedData") : size(s), className(std::move(cls)) { }
    std::string dataClassName() const override { return className; }
    void setIsRefresh(bool value) override { isRefresh = value; }
    CGSize size;
    std::string className;
    bool isRefresh { false };
};

// The count tells a view that was kept and refreshed from one made anew, whose count starts again
// at 0.
struct CountingView : UIView, JVTSIViewComponent {
    void refreshWithData(const JVTSViewDataPtr&) override { refreshes++; }
    int refreshes { 0 };
};

struct ComponentsProvider : JVTSIViewDataProvider {
    JVTSViewDataPtr getViewData(const std::string&, const std::string& id) override
    {
        // Uses find, so an unknown id gives null and adds no entry to the map.
        auto it = single.find(id);
        return it == single.end() ? nullptr : it->second;
    }
    // An unknown id gives an empty list, because operator[] adds an empty entry for it.
    std::vector<JVTSViewDataPtr> getGroupViewData(const std::string&, const std::string& id) override { return groups[id]; }
    std::map<std::string, JVTSViewDataPtr> single;
    std::map<std::string, std::vector<JVTSViewDataPtr>> groups;
};

struct Request : JVTSViewRequestProtocol {
    void fetchDataByType(std::int64_t, std::function<void()> success, std::function<void()> failure) override
    {
        // Answers inside the call, so the whole fetch, with its before and after hooks, is over
        // when fetchAndReloadData returns.
        log.push_back("fetch");
        (fail ? failure : success)();
    }
    void onRequestbefore() override { log.push_back("before"); }
    void onRequestAfter() override { log.push_back("after"); }
    std::vector<std::string> log;
    bool fail { false };
};

class CombineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JVTSProtocolTable::shared().registerProtocol("JVTSTestSizedProtocol", {});
        JVTSProtocolTable::shared().registerClass("JVTSTestSizedData", { "JVTSTestSizedProtocol" });
        // The size callback ignores the size it is offered and gives zero for data that is no
        // SizedData.
        JVTSComponentClasses::registerComponent("JVTSTestSizedView",
            { [] { return std::make_shared<CountingView>(); }, [](const JVTSViewDataPtr& data, CGSize) {
                 auto sized = std::dynamic_pointer_cast<SizedData>(data);
                 return sized ? sized->size : CGSize {};
             } });
        // Saved before the change so that TearDown can restore it; the names registered above are
        // not taken back.
        m_screen = UIScreen::mainScreen()->bounds();
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 414, 896));
    }
    void TearDown() override { UIScreen::mainScreen()->setBounds(m_screen); }

    static JVTSViewConfigItem::Self item(std::string id, bool multiple = false)
    {
        return JVTSViewConfigItem::configInstance()->setViewIndentify()(std::move(id))->setViewClass()("JVTSTestSizedView")
            ->setDataProtocol()("JVTSTestSizedProtocol")
            ->setIsMultipleInstance()(multiple);
    }

    std::shared_ptr<JVTSBaseCombineView> make(std::vector<JVTSViewConfigItem::Self> items, CGFloat width = 375)
    {
        auto config = JVTSViewConfig::configInstance();
        for (auto& i : items)
            config->addNextConfigItem(i);
        return JVTSBaseCombineView::create(provider, config, request, {}, width);
    }

    std::shared_ptr<ComponentsProvider> provider { std::make_shared<ComponentsProvider>() };
    std::shared_ptr<Request> request { std::make_shared<Request>() };
    CGRect m_screen;
};

struct HeightCase {
    CGFloat width;
    CGSize reported;
    CGFloat height;
};

class LayoutHeights : public ::testing::TestWithParam<HeightCase> { };

TEST_P(LayoutHeights, KeepTheAspectRatioAndNeverDivideByZero)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(JVTSBaseCombineView::layoutHeight(c.width, c.reported), c.height);
}

// With both sizes known the height scales with the width: 60 x 375 / 300 = 75. A reported width of
// 0 cannot be a divisor, so 44 stays as it is. A reported height of 0 becomes 1, while a view of
// width 0 gets 0.
INSTANTIATE_TEST_SUITE_P(Skeleton, LayoutHeights,
    ::testing::Values(HeightCase { 375, { 375, 80 }, 80 }, HeightCase { 375, { 300, 60 }, 75 }, HeightCase { 375, { 200, 0 }, 1 },
        HeightCase { 375, { 0, 44 }, 44 }, HeightCase { 0, { 300, 60 }, 0 }, HeightCase { 375, { 0, 0 }, 1 }));

TEST_F(CombineViewTest, StacksViewsAtFullWidthAndDropsZeroHeights)
{
    provider->single["top"] = std::make_shared<SizedData>(CGSize { 375, 80 });
    provider->single["mid"] = std::make_shared<SizedData>(CGSize { 300, 60 });
    provider->groups["list"] = { std::make_shared<SizedData>(CGSize { 375, 10 }), std::make_shared<SizedData>(CGSize { 375, 0 }),
        std::make_shared<SizedData>(CGSize { 375, 20 }) };
    // Five data objects make four views, as the middle list entry is 0 high. In layout, top ends
    // at 80, mid at 80 + 75 = 155 and the first list view at 155 + 10 = 165, where the last one
    // starts.
    auto view = make({ item("top"), item("mid"), item("list", true) });
    EXPECT_EQ(view->viewCount(), 4u);
    ASSERT_TRUE(view->getGroupViewByViewIndentify("list", 0));
    EXPECT_FALSE(view->getGroupViewByViewIndentify("list", 1)) << "a zero height keeps its position as a gap";
    ASSERT_TRUE(view->getGroupViewByViewIndentify("list", 2));

    view->setFrame(CGRectMake(0, 0, 375, 0));
    view->layoutSubviews();
    EXPECT_EQ(view->getViewByViewIndentify("top")->frame(), CGRectMake(0, 0, 375, 80));
    EXPECT_EQ(view->getViewByViewIndentify("mid")->frame(), CGRectMake(0, 80, 375, 75));
    EXPECT_EQ(view->getGroupViewByViewIndentify("list", 2)->frame(), CGRectMake(0, 165, 375, 20));

    // Reported later as (200, 0): laid out 1 point high until the next rebuild.
    std::static_pointer_cast<SizedData>(provider->single["mid"])->size = { 200, 0 };
    // The data object was changed in place, so the new height can appear only if layout asks for
    // the sizes again.
    view->layoutSubviews();
    EXPECT_EQ(view->getViewByViewIndentify("mid")->frame().size.height, 1);
    view->reloadData();
    EXPECT_FALSE(view->getViewByViewIndentify("mid")) << "a view made earlier is removed at height 0";
    EXPECT_EQ(view->getViewByViewIndentify("top")->superview(), view);
}

TEST_F(CombineViewTest, ReusesViewsAndOnlyAdoptingDataGetsOne)
{
    provider->single["top"] = std::make_shared<SizedData>(CGSize { 375, 80 });
    // The same C++ type under a class name with no protocol declared: adoption goes by the
    // registered name, not by the type.
    provider->single["alien"] = std::make_shared<SizedData>(CGSize { 375, 80 }, "JVTSTestOtherData");
    auto view = make({ item("top"), item("alien") });
    auto top = std::dynamic_pointer_cast<CountingView>(view->getViewByViewIndentify("top"));
    ASSERT_TRUE(top);
    EXPECT_FALSE(view->getViewByViewIndentify("alien"));
    view->reloadData();
    EXPECT_EQ(view->getViewByViewIndentify("top"), top) << "kept under its key";
    // Once when the view was created and once by reloadData.
    EXPECT_EQ(top->refreshes, 2);
}

TEST_F(CombineViewTest, ExpectedSizeAndRefreshMarks)
{
    auto wide = std::make_shared<SizedData>(CGSize { 500, 30 });
    provider->single["a"] = std::make_shared<SizedData>(CGSize { 320, 40 });
    provider->single["b"] = wide;
    auto view = make({ item("a"), item("b") });
    // The width is the widest one reported, 500, cut to the screen's 414. The height is the plain
    // sum 40 + 30, not scaled to the width.
    EXPECT_EQ(view->getExpectSize(), (CGSize { 414, 70 })) << "capped at the screen";
    EXPECT_EQ(view->frame().size, (CGSize { 414, 70 })) << "sized to fit after a reload";

    request->fail = true;
    view->fetchAndReloadData();
    EXPECT_EQ(request->log, (std::vector<std::string> { "before", "fetch", "after" }));
    EXPECT_TRUE(wide->isRefresh) << "a failed fetch rebuilds like a good one";
    view->reloadData();
    EXPECT_FALSE(wide->isRefresh);
}

TEST_F(CombineViewTest, ZeroWidthViewWithoutConfigurationIsEmpty)
{
    auto view = JVTSBaseCombineView::create(provider, nullptr, {}, {}, 0);
    EXPECT_EQ(view->viewCount(), 0u);
    EXPECT_EQ(view->getExpectSize(), (CGSize { 0, 0 }));
    // With neither a request nor a configuration, both calls must simply return.
    view->fetchAndReloadData();
    view->layoutSubviews();
}

} // namespace
