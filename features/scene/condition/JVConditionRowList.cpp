/*
 * Stacks full-width rows in one scroll view by keeping a running y. The row builders end in
 * place(), which sets the frame, keeps the view and moves y down by the row's height. A rebuild is
 * therefore clear(), then the rows from top to bottom. The ready-made rows are a UIControl with a
 * table cell laid over it: the control takes the tap, the cell gives the look.
 */
#include "features/scene/condition/JVConditionRowList.h"

#include <algorithm>
#include <cmath>

#include "features/scene/condition/JVSceneSelectWeekdayTableViewCell.h"
#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"
#include "features/scene/edit/JVSceneSimpleSwitchTableViewCell.h"
#include "features/scene/edit/JVSceneSubTitleTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

std::shared_ptr<UILabel> label(const std::string& text, double size, unsigned colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(JV_HexColor(colour));
    l->setText(text);
    return l;
}

} // namespace

// Paints the host too, over whatever background it had before the list was made.
JVConditionRowList::JVConditionRowList(const std::shared_ptr<UIView>& host)
    : m_scroll(std::make_shared<UIScrollView>())
{
    double top = JV_NaviBarHeight();
    m_scroll->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    host->setBackgroundColor(JV_HexColor(0xF5F6F7));
    host->addSubview(m_scroll);
}

// Takes the placed views out of the scroll view and starts again at y 0. The content size stays as
// it was until the next place() sets it.
void JVConditionRowList::clear()
{
    for (const auto& v : m_views)
        v->removeFromSuperview();
    m_views.clear();
    m_y = 0;
}

void JVConditionRowList::place(const std::shared_ptr<UIView>& view, double height)
{
    view->setFrame(CGRect::make(0, m_y, JV_ScreenWidth(), height));
    m_scroll->addSubview(view);
    m_views.push_back(view);
    m_y += height;
    // Leaves 16 points of room under the last row: after rows of 48 and 50 points y is 98 and the
    // content is 114 high.
    m_scroll->setContentSize({ JV_ScreenWidth(), m_y + 16 });
}

void JVConditionRowList::header(const std::string& title, double height)
{
    auto h = std::make_shared<UIView>();
    // An empty title still takes up the height, as a plain gap. A title sits 8 points above the
    // bottom edge: in a 48-point header its 20-point label starts at 20.
    if (!title.empty()) {
        auto l = label(title, 14, 0x9B9B9B);
        l->setFrame(CGRect::make(16, height - 28, JV_ScreenWidth() - 32, 20));
        h->addSubview(l);
    }
    place(h, height);
}

std::shared_ptr<UIControl> JVConditionRowList::baseRow(const std::string& identifier, std::function<void()> tap, double height)
{
    auto row = std::make_shared<UIControl>();
    row->setBackgroundColor(JV_HexColor(0xFFFFFF));
    row->setAccessibilityIdentifier(identifier);
    // Calling an empty std::function throws, so a row without a tap, such as a switch row, gets no
    // target.
    if (tap)
        row->addTarget([tap](UIControl&) { tap(); }, UIControlEventTouchUpInside);
    place(row, height);
    return row;
}

namespace {

// A scene row cell standing for a row of the list: the row under it takes
// the taps, but for the cell's own controls (a switch).
template<class Cell> class RowCell final : public Cell {
public:
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override
    {
        // A hit on a label or an image becomes null, so the search falls back to the row around
        // the cell and its target fires. A hit on a UIControl is kept, which lets a switch work.
        auto hit = Cell::hitTest(point, event);
        return std::dynamic_pointer_cast<UIControl>(hit) ? hit : nullptr;
    }
};

// The row's look is the cell filling it, shown once as a table would show it.
template<class Cell> std::shared_ptr<Cell> hostCell(UIControl& row, Value data, double height)
{
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setHeight(height);
    item->setCustomData(std::move(data));
    auto cell = std::make_shared<RowCell<Cell>>();
    cell->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), height));
    // The item goes in before the views are made and before the appearance call, so both can read
    // its height and data.
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->cellWillAppear();
    row.addSubview(cell);
    cell->layoutIfNeeded();
    return cell;
}

} // namespace

std::shared_ptr<UIControl> JVConditionRowList::arrowRow(const std::string& title, const std::string& detail,
    const std::string& identifier, std::function<void()> tap, double height)
{
    auto row = baseRow(identifier, std::move(tap), height);
    hostCell<JVSceneLeftRightLabelTableViewCell>(*row, Value::dict({ { "title", title }, { "subTitle", detail } }), height);
    return row;
}

std::shared_ptr<UIControl> JVConditionRowList::tickRow(const std::string& title, const std::string& detail, bool ticked,
    const std::string& identifier, std::function<void()> tap, double height)
{
    auto row = baseRow(identifier, std::move(tap), height);
    auto cell = hostCell<JVSceneSubTitleTableViewCell>(
        *row, Value::dict({ { "title", title }, { "subTitle", detail }, { "isSelect", ticked } }), height);
    // The tick's identifier carries the state: "time_period_allday" gives "time_period_allday_on"
    // when ticked, else "time_period_allday_off".
    cell->checkImageView()->setAccessibilityIdentifier(identifier + (ticked ? "_on" : "_off"));
    return row;
}

std::shared_ptr<UIControl> JVConditionRowList::weekdayRow(const std::string& day, bool selected, const std::string& identifier,
    std::function<void()> tap, double height)
{
    auto row = baseRow(identifier, std::move(tap), height);
    // This cell's selection goes over as the text "1" or "0", under "isSelected", where tickRow()
    // passes a bool under "isSelect".
    auto cell = hostCell<JVSceneSelectWeekdayTableViewCell>(
        *row, Value::dict({ { "title", day }, { "isSelected", selected ? "1" : "0" } }), height);
    cell->checkImageView()->setAccessibilityIdentifier(identifier + (selected ? "_on" : "_off"));
    return row;
}

std::shared_ptr<UIControl> JVConditionRowList::switchRow(const std::string& title, bool enable, const std::string& identifier,
    double height)
{
    // No tap for the row itself: touches on the switch reach it through RowCell, and touches
    // beside it do nothing.
    auto row = baseRow(identifier, nullptr, height);
    auto cell = hostCell<JVSceneSimpleSwitchTableViewCell>(*row, Value::dict({ { "title", title }, { "enable", enable } }), height);
    cell->switchButton()->setAccessibilityIdentifier(identifier + "_switch");
    return row;
}

void JVConditionRowList::view(const std::shared_ptr<UIView>& view, double height) { place(view, height); }
