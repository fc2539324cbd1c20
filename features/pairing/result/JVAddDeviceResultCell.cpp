#include "features/pairing/result/JVAddDeviceResultCell.h"

#include <algorithm>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddDeviceResultCell);

namespace {

double cellUnit()
{
    return JV_ScreenWidth() / 375;
}

} // namespace

JVAddDeviceResultCell::JVAddDeviceResultCell()
    : JVAddDeviceResultCell(UITableViewCellStyle::Default, kClassName)
{
}

JVAddDeviceResultCell::JVAddDeviceResultCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JVActivatorBaseCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

std::shared_ptr<JVAddDeviceResultCell> JVAddDeviceResultCell::make()
{
    return std::make_shared<JVAddDeviceResultCell>(UITableViewCellStyle::Default, identifier<JVAddDeviceResultCell>());
}

std::vector<CGRect> JVAddDeviceResultCell::chipFrames(const std::vector<double>& titleWidths, double screenWidth, double unit)
{
    double margin = 20 * unit;
    double rowEnd = screenWidth - 30 - 2 * margin;
    std::vector<CGRect> frames;
    double x = margin, y = margin;
    for (double title : titleWidths) {
        double width = std::max(0.0, std::min(title + 28 * unit, rowEnd));
        if (!frames.empty() && x + width > rowEnd) {
            x = margin;
            y += 12 * unit + 30 * unit;
        }
        frames.push_back(CGRect::make(x, y, width, 30 * unit));
        x += width + 18 * unit;
    }
    return frames;
}

void JVAddDeviceResultCell::styleChip(UIButton& chip, bool selected)
{
    chip.setSelected(selected);
    chip.setTitleColor(JV_HexColor(selected ? 0xFFFFFF : 0x81828B), UIControlStateNormal);
    chip.setBackgroundImage(UIImage::imageWithColor(selected ? JV_HexColor(0x666666) : UIColor::whiteColor()), UIControlStateNormal);
}

std::shared_ptr<UIButton> JVAddDeviceResultCell::getBtn(std::size_t index, const std::string& title)
{
    auto chip = UIButton::buttonWithType(UIButtonType::Custom);
    chip->setTag(int(index));
    chip->setAccessibilityIdentifier(kChipIdentifier);
    chip->setTitle(title, UIControlStateNormal);
    chip->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    chip->layer()->setCornerRadius(15 * cellUnit());
    chip->setClipsToBounds(true);
    chip->layer()->setBorderWidth(1);
    chip->layer()->setBorderColor(UIColor::blackColor()->colorWithAlphaComponent(0.1));
    styleChip(*chip, false);
    std::weak_ptr<JVAddDeviceResultCell> weak = weakFromThis<JVAddDeviceResultCell>();
    std::weak_ptr<UIButton> weakChip = chip;
    chip->addTarget([weak, weakChip](UIControl&) {
        auto self = weak.lock();
        auto tapped = weakChip.lock();
        if (self && tapped)
            self->btnClick(*tapped);
    }, UIControlEventTouchUpInside);
    return chip;
}

void JVAddDeviceResultCell::setResultModel(const JVAddDeviceResultModel& model)
{
    m_model = model;
    setAccessibilityIdentifier("activator_result_rooms_" + model.devId);
    if (m_itemArr.size() != model.itemModes.size()) {
        for (auto& chip : m_itemArr)
            chip->removeFromSuperview();
        m_itemArr.clear();
        for (std::size_t i = 0; i < model.itemModes.size(); ++i) {
            auto chip = getBtn(i, model.itemModes[i].name);
            contentView()->addSubview(chip);
            m_itemArr.push_back(chip);
        }
    }
    for (std::size_t i = 0; i < m_itemArr.size(); ++i) {
        const auto& room = model.itemModes[i];
        m_itemArr[i]->setTitle(room.name, UIControlStateNormal);
        // The list keeps the choice; a row shown again marks it.
        styleChip(*m_itemArr[i], model.selectedIndex == std::int64_t(i));
    }
    setNeedsLayout();
}

void JVAddDeviceResultCell::btnClick(UIButton& chip)
{
    bool selected = !chip.isSelected();
    for (auto& other : m_itemArr)
        styleChip(*other, other.get() == &chip && selected);
    m_model.selectedIndex = selected ? chip.tag() : -1;
    if (m_onSelect)
        m_onSelect(m_model.selectedIndex);
}

double JVAddDeviceResultCell::contentHeight() const
{
    if (m_itemArr.empty())
        return 0;
    std::vector<double> widths;
    for (const auto& chip : m_itemArr)
        widths.push_back(chip->titleLabel()->sizeThatFits({ 1000, 30 }).width);
    auto frames = chipFrames(widths, JV_ScreenWidth(), cellUnit());
    return frames.back().maxY();
}

void JVAddDeviceResultCell::layoutSubviews()
{
    JVActivatorBaseCell::layoutSubviews();
    std::vector<double> widths;
    for (const auto& chip : m_itemArr)
        widths.push_back(chip->titleLabel()->sizeThatFits({ 1000, 30 }).width);
    auto frames = chipFrames(widths, JV_ScreenWidth(), cellUnit());
    for (std::size_t i = 0; i < m_itemArr.size(); ++i)
        m_itemArr[i]->setFrame(frames[i]);
}
