#pragma once
// A headless key window on the manual clock with a 375 x 667 table in it,
// and a small registered cell that counts what the manager asks of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/table/JVTableView.h"

namespace table_test {

class CountingCell : public JVTableViewCell {
    JV_CLASS(CountingCell, JVTableViewCell)
public:
    void initView() override { ++initViews; }
    void cellWillAppear() override
    {
        ++appearances;
        textLabel()->setText(item() ? item()->rawModelAs<std::string>() : std::string());
    }
    void didSelectRow() override { ++selections; }

    int initViews { 0 };
    int appearances { 0 };
    int selections { 0 };
};

struct TableTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        table = std::make_shared<JVTableView>(CGRectMake(0, 0, 375, 667));
        // Rows start at the window top: no safe-area inset under the status bar.
        table->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
        window->addSubview(table);
        table->jv_config([](JVTableViewMaker& m) { m.cls("row", "CountingCell"); });
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        table->removeFromSuperview();
        window = nullptr;
    }
    // One section per entry of `layout`, named "s0", "s1", ..., with rows "r<s>.<i>".
    void describe(const std::vector<int>& layout, double rowHeight = 56)
    {
        table->jv_setup([&](JVTableViewMaker& m) {
            for (std::size_t s = 0; s < layout.size(); ++s) {
                m.section("s" + std::to_string(s));
                for (int i = 0; i < layout[s]; ++i)
                    m.cell("row").height(rowHeight).rawModel("r" + std::to_string(s) + "." + std::to_string(i));
            }
        });
        table->layoutIfNeeded();
    }
    // Row models of every section, "r0.0 r0.1 | r1.0".
    std::string order()
    {
        std::string out;
        for (const auto& section : table->manager()->sections()) {
            if (!out.empty())
                out += " | ";
            std::string rows;
            for (const auto& item : section->items())
                rows += (rows.empty() ? "" : " ") + item->rawModelAs<std::string>();
            out += rows;
        }
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVTableView> table;
};

} // namespace table_test
