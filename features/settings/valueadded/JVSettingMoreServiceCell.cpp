/*
 * Shows a group title above a board of services and works out the height both need. The entries
 * are turned into models, their count gives the board's height, and the next layout pass applies
 * that height. The static height method lets a list size a row before a cell exists, so its sums
 * have to agree with the layout constants.
 */
#include "features/settings/valueadded/JVSettingMoreServiceCell.h"

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSettingMoreServiceCell);
JV_INSTANCE_VARIABLES(JVSettingMoreServiceCell, m_titleLabel, m_boardView)

namespace {

constexpr double kCellSide = 16;
constexpr double kCellTitleTop = 10;
constexpr double kCellTitleHeight = 18;
constexpr double kCellTitleWidth = 250;
constexpr double kCellBoardGap = 12;

} // namespace

JVSettingMoreServiceCell::JVSettingMoreServiceCell()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(boardView());
}

// Created on first use and then kept. The constructor already calls this, so the label is in the
// content view from the start.
std::shared_ptr<UILabel> JVSettingMoreServiceCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::systemFontOfSize(14));
        m_titleLabel->setTextColor(JV_HexAlphaColor(0xA2A3AA, 1));
    }
    return m_titleLabel;
}

std::shared_ptr<JVCollectionBoardView> JVSettingMoreServiceCell::boardView()
{
    // The board is built for the screen's width less both margins; layoutSubviews later sets its
    // frame from the cell's real width.
    if (!m_boardView)
        m_boardView = std::make_shared<JVCollectionBoardView>(float(JV_ScreenWidth() - 2 * kCellSide));
    return m_boardView;
}

void JVSettingMoreServiceCell::setTitle(const std::string& title) { titleLabel()->setText(title); }

void JVSettingMoreServiceCell::setDatas(const std::vector<Value>& entries)
{
    if (entries.empty()) {
        boardView()->setHidden(true);
        return;
    }
    boardView()->setHidden(false);
    // The models must be stored first, because updateBoardHeight takes its count from m_dataArray
    // and not from its argument.
    m_dataArray = processOriginalDatas(entries);
    updateBoardHeight(0);
    boardView()->setDataSource(m_dataArray);
}

std::vector<JVBoardCollectionCellModel> JVSettingMoreServiceCell::processOriginalDatas(const std::vector<Value>& entries)
{
    std::vector<JVBoardCollectionCellModel> models;
    for (const auto& entry : entries) {
        JVBoardCollectionCellModel model;
        model.url = entry["url"].stringValue();
        model.name = entry["name"].stringValue();
        model.iconUrl = entry["iconUrl"].stringValue();
        model.iconName = entry["iconName"].stringValue();
        model.nameKey = entry["nameKey"].stringValue();
        // Only the string "1" counts; a number 1 or a boolean true leaves the mark off.
        model.showNewIcon = entry["showNewIcon"].isString() && entry["showNewIcon"].stringValue() == "1";
        models.push_back(std::move(model));
    }
    return models;
}

void JVSettingMoreServiceCell::updateBoardHeight(float)
{
    m_boardHeight = JVCollectionBoardView::caculateHeightWithItemCount(long(m_dataArray.size()));
    // The new height takes effect only in layoutSubviews, so a layout pass has to be requested.
    setNeedsLayout();
}

float JVSettingMoreServiceCell::caculateHeightWithItemCount(long count)
{
    // The 40 is what lies above the board, 10 + 18 + 12 from the constants at the top, and the 10
    // is left free below it. Changing one of those constants means changing the 40 too.
    return JVCollectionBoardView::caculateHeightWithItemCount(count) + 40 + 10;
}

void JVSettingMoreServiceCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    titleLabel()->setFrame(CGRect { kCellSide, kCellTitleTop, kCellTitleWidth, kCellTitleHeight });
    // The board starts at 40; in a cell 390 wide it gets 358, and a cell narrower than its margins
    // gives 0 rather than a negative width.
    boardView()->setFrame(CGRect { kCellSide, kCellTitleTop + kCellTitleHeight + kCellBoardGap, std::max(0.0, width - 2 * kCellSide), m_boardHeight });
}
