#pragma once
// A camera page's bar title held clear of the bar's items, as the bar lays
// it out: its text starts after every left item (the back arrow) and ends
// before every right item, and is cut short only when the room between
// them is too short for the whole of it.
//
//   testsupport::expectTitleClearOfItems(*title, { back }, { siren, more }, false);

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

namespace testsupport {

inline void expectTitleClearOfItems(const UIButton& title, const std::vector<std::shared_ptr<UIView>>& leftItems,
    const std::vector<std::shared_ptr<UIView>>& rightItems, bool cut)
{
    auto label = title.titleLabel();
    ASSERT_TRUE(label);
    CGRect text = label->convertRect_toView(label->bounds(), nullptr);
    for (const auto& item : leftItems) {
        ASSERT_TRUE(item);
        CGRect at = item->convertRect_toView(item->bounds(), nullptr);
        EXPECT_GE(text.minX(), at.maxX() + 0.5) << "clear of the item on its left at " << at.minX();
    }
    for (const auto& item : rightItems) {
        ASSERT_TRUE(item);
        CGRect at = item->convertRect_toView(item->bounds(), nullptr);
        EXPECT_LE(text.maxX(), at.minX() - 0.5) << "clear of the item on its right at " << at.minX();
    }
    CGSize whole = label->sizeThatFits({ 1000, 44 });
    EXPECT_EQ(label->frame().width() < whole.width - 0.5, cut) << "cut only when the room is short";
}

} // namespace testsupport
