/*
 * Builds small trees of styled boxes, lays them out inside a fixed outer rectangle and compares
 * the frames written into the children with frames worked out by hand. Styles are written as JSON
 * text and parsed into each node, the same way for the root and its children. One table covers a
 * single level of children, where each row isolates one layout rule. A second test goes a level
 * deeper, to pin down which box a grandchild's frame is relative to.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/script/ScriptBoxLayout.h"

namespace {

struct Child {
    const char* style;
    // Left empty, the node gets no measure function, and its size comes from its style and its
    // parent alone.
    std::optional<CGSize> content; // a measured leaf
};

struct LayoutCase {
    const char* name;
    const char* rootStyle;
    std::vector<Child> children;
    CGSize size;
    std::vector<CGRect> expected;
};

TEST(ScriptBoxLayoutTest, LaysChildrenOutAlongTheAxis)
{
    // Expected frames follow from the space left over. In the flex row 350 - 50 leaves 300, shared
    // 1:2 as 100 and 200. Space-between has 100 - 30 = 70 over two gaps, so 35 each and x at 0,
    // 45, 90. Space-around gives each of two children half of 80, 20 on either side, so x at 20
    // and 70. With padding and margin, x is 10 + 5, y is 20 + 5 and the width is 100 - 20 - 10 =
    // 70.
    const LayoutCase cases[] = {
        { "a column stretches its children across", "{}", { { R"({"height": 50})" }, { R"({"height": 30})" } },
            { 100, 200 }, { CGRect::make(0, 0, 100, 50), CGRect::make(0, 50, 100, 30) } },
        { "a row shares what is left by flex", R"({"flexDirection": "row"})",
            { { R"({"width": 50})" }, { R"({"flex": 1})" }, { R"({"flex": 2})" } }, { 350, 100 },
            { CGRect::make(0, 0, 50, 100), CGRect::make(50, 0, 100, 100), CGRect::make(150, 0, 200, 100) } },
        { "centred both ways", R"({"justifyContent": "center", "alignItems": "center"})",
            { { R"({"width": 20, "height": 20})" } }, { 100, 100 }, { CGRect::make(40, 40, 20, 20) } },
        { "space between", R"({"flexDirection": "row", "justifyContent": "space-between", "alignItems": "flex-start"})",
            { { R"({"width": 10, "height": 5})" }, { R"({"width": 10, "height": 5})" }, { R"({"width": 10, "height": 5})" } },
            { 100, 50 }, { CGRect::make(0, 0, 10, 5), CGRect::make(45, 0, 10, 5), CGRect::make(90, 0, 10, 5) } },
        { "space around", R"({"flexDirection": "row", "justifyContent": "space-around"})",
            { { R"({"width": 10})" }, { R"({"width": 10})" } }, { 100, 20 },
            { CGRect::make(20, 0, 10, 20), CGRect::make(70, 0, 10, 20) } },
        { "flex-end on both axes", R"({"justifyContent": "flex-end", "alignItems": "flex-end"})",
            { { R"({"width": 10, "height": 10})" } }, { 100, 100 }, { CGRect::make(90, 90, 10, 10) } },
        { "padding and margins inset", R"({"padding": 10, "paddingTop": 20})", { { R"({"margin": 5, "height": 20})" } },
            { 100, 100 }, { CGRect::make(15, 25, 70, 20) } },
        { "a child's alignSelf wins", R"({"alignItems": "flex-start"})",
            { { R"({"width": 10, "height": 10, "alignSelf": "center"})" }, { R"({"width": 10, "height": 10})" } },
            { 100, 100 }, { CGRect::make(45, 0, 10, 10), CGRect::make(0, 10, 10, 10) } },
        { "measured leaves keep their content size", R"({"flexDirection": "row", "alignItems": "center"})",
            { { "{}", CGSize { 40, 12 } }, { R"({"paddingHorizontal": 4})", CGSize { 30, 10 } } }, { 200, 40 },
            { CGRect::make(0, 14, 40, 12), CGRect::make(40, 15, 38, 10) } },
        { "a column sizes to its content when it does not grow", R"({"flexDirection": "row", "alignItems": "flex-start"})",
            { { R"({"padding": 2})", CGSize { 20, 8 } } }, { 100, 100 }, { CGRect::make(0, 0, 24, 12) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBoxNode root;
        root.style = *Value::fromJSON(c.rootStyle);
        for (const auto& child : c.children) {
            ScriptBoxNode node;
            node.style = *Value::fromJSON(child.style);
            if (child.content)
                node.measure = [size = *child.content](double maxWidth) {
                    // The width is capped by what the parent offers while the height stays fixed,
                    // so this leaf does not model wrapping text.
                    return CGSize { std::min(size.width, maxWidth), size.height };
                };
            root.children.push_back(node);
        }
        ScriptBoxLayout::layout(root, CGRect::make(0, 0, c.size.width, c.size.height));
        // Stops the test on a mismatch, because the loop below indexes the children by the
        // expected count.
        ASSERT_EQ(root.children.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const CGRect& got = root.children[i].frame;
            const CGRect& want = c.expected[i];
            EXPECT_NEAR(got.origin.x, want.origin.x, 0.01) << "child " << i;
            EXPECT_NEAR(got.origin.y, want.origin.y, 0.01) << "child " << i;
            EXPECT_NEAR(got.size.width, want.size.width, 0.01) << "child " << i;
            EXPECT_NEAR(got.size.height, want.size.height, 0.01) << "child " << i;
        }
    }
}

TEST(ScriptBoxLayoutTest, NestedBoxesLayOutInsideTheirParent)
{
    ScriptBoxNode root;
    root.style = *Value::fromJSON(R"({"padding": 10})");
    ScriptBoxNode row;
    row.style = *Value::fromJSON(R"({"flexDirection": "row", "height": 40})");
    ScriptBoxNode left, right;
    left.style = *Value::fromJSON(R"({"flex": 1})");
    right.style = *Value::fromJSON(R"({"width": 30})");
    // Children are copied in, so the row has to be complete before it is put into the root, and
    // the results are read from root.children rather than from these locals.
    row.children = { left, right };
    root.children = { row };
    ScriptBoxLayout::layout(root, CGRect::make(0, 0, 120, 200));
    const auto& laid = root.children[0];
    EXPECT_EQ(laid.frame.origin.x, 10);
    EXPECT_EQ(laid.frame.size.width, 100);
    EXPECT_EQ(laid.children[0].frame.size.width, 70);
    // Frames are relative to the direct parent: the row is 120 - 2 * 10 = 100 wide, the flexible
    // child takes 100 - 30 = 70, and the fixed one starts at 70, not at 80.
    EXPECT_EQ(laid.children[1].frame.origin.x, 70);
    EXPECT_EQ(laid.children[1].frame.size.height, 40);
}

} // namespace
