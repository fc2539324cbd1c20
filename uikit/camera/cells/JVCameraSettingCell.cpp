/*
 * Builds and fills two kinds of settings row. The first creates all its parts once, ties them
 * together with constraints, and then only shows, hides or refills them as its setters are called.
 * The second places its parts by hand in layoutSubviews and creates its second line on demand.
 * Rows are reused, so the setters also undo what an earlier use left behind.
 */
#include "uikit/camera/cells/JVCameraSettingCell.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraSettingCell);
JV_REGISTER_CLASS(JVCameraSettingSelectCell);

namespace {

std::shared_ptr<UILabel> label(UIColorPtr colour, UIFontPtr font)
{
    auto l = std::make_shared<UILabel>();
    l->setTextColor(std::move(colour));
    l->setFont(std::move(font));
    return l;
}

} // namespace

JVCameraSettingCell::JVCameraSettingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
    , m_titleColor(JV_HexColor(0x303030))
    , m_subTitleColor(JV_HexColor(0xA2A3AA))
{
    auto font = UIFont::systemFontOfSize(14);
    m_titleLabel = label(m_titleColor, font);
    m_subTitleLabel = label(m_subTitleColor, font);
    // This second value label serves rows without an arrow: it ends 15 points from the edge, where
    // the arrow would otherwise stand. Having two labels lets the constraints stay fixed while
    // rows change kind.
    m_subTitleLabel2 = label(m_subTitleColor, font);
    m_subTitleLabel2->setHidden(true);
    m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    m_switch = std::make_shared<UISwitch>();
    m_switch->setHidden(true);
    m_redPoint = std::make_shared<UIView>();
    m_redPoint->setBackgroundColor(JV_HexColor(0xFF5D3B));
    // Half of the 20 point side set below, which makes the badge a circle.
    m_redPoint->layer()->setCornerRadius(10);
    m_redPoint->setClipsToBounds(true);
    m_redPointLabel = label(UIColor::whiteColor(), UIFont::systemFontOfSize(12));
    m_redPointLabel->setTextAlignment(NSTextAlignment::Center);

    auto content = contentView();
    // The parts must be in the content view before the constraints below relate them to it and to
    // each other.
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_titleLabel, m_subTitleLabel, m_subTitleLabel2, m_arrow, m_switch, m_redPoint })
        content->addSubview(part);
    m_redPoint->addSubview(m_redPointLabel);

    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(15);
        make.centerY().equalTo(content);
    });
    // Hugging and resisting compression at 1000 keep the title at its natural width. The value
    // labels resist at only 250, so they give way when the two don't fit.
    m_titleLabel->setContentHuggingPriority(1000, UILayoutConstraintAxis::Horizontal);
    m_titleLabel->setContentCompressionResistancePriority(1000, UILayoutConstraintAxis::Horizontal);
    m_arrow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-15);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSize { 7, 14 });
    });
    // In a content view 320 wide the arrow spans 298 to 305, so this value ends at 284. Its left
    // edge may move right freely but stays at least 6 points from the title.
    m_subTitleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(m_arrow->mas_left()).offset(-14);
        make.left().greaterThanOrEqualTo(m_titleLabel->mas_right()).offset(6);
        make.centerY().equalTo(content);
    });
    m_subTitleLabel->setContentHuggingPriority(1000, UILayoutConstraintAxis::Horizontal);
    m_subTitleLabel->setContentCompressionResistancePriority(250, UILayoutConstraintAxis::Horizontal);
    m_subTitleLabel2->mas_makeConstraints([&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-15);
        make.left().greaterThanOrEqualTo(m_titleLabel->mas_right()).offset(6);
        make.centerY().equalTo(content);
    });
    m_subTitleLabel2->setContentCompressionResistancePriority(250, UILayoutConstraintAxis::Horizontal);
    m_switch->mas_makeConstraints([&](ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-12);
        make.centerY().equalTo(content);
    });
    // The badge hangs on the arrow's left edge, as the value does. With the arrow at 298 it spans
    // 268 to 288 and would overlap the value, which is why setRedPoint hides the value texts.
    m_redPoint->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(CGSize { 20, 20 });
        make.right().equalTo(m_arrow->mas_left()).offset(-10);
        make.centerY().equalTo(content);
    });
    m_redPointLabel->mas_makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(m_redPoint); });
}

// Chooses between the two value labels and resets the badge, but leaves the switch alone. Call it
// before setRedPoint, because it hides the badge and shows one of the value labels again.
void JVCameraSettingCell::setTitle_subTitle_showArrow(const std::string& title, const std::string& subTitle, bool showArrow)
{
    m_titleLabel->setText(title);
    m_arrow->setHidden(!showArrow);
    m_subTitleLabel->setHidden(!showArrow);
    m_subTitleLabel2->setHidden(showArrow);
    (showArrow ? m_subTitleLabel : m_subTitleLabel2)->setText(subTitle);
    m_redPoint->setHidden(true);
}

void JVCameraSettingCell::setSwitchChanged(std::function<void(UISwitch&)> action, bool isOn)
{
    // Earlier actions go first; otherwise a reused row would run the old row's action beside the
    // new one.
    m_switch->removeAllTargets();
    if (!action) {
        m_switch->setHidden(true);
        return;
    }
    // The cast holds because this action is attached to m_switch alone, so the control handed in
    // is that switch.
    m_switch->addTarget([action = std::move(action)](UIControl& control) { action(static_cast<UISwitch&>(control)); },
        UIControlEventValueChanged);
    m_switch->setOn(isOn);
    m_switch->setHidden(false);
}

void JVCameraSettingCell::setRedPoint(std::int64_t count)
{
    // Zero hides only the badge. The value labels keep their present state, and
    // setTitle_subTitle_showArrow is what shows one of them again.
    if (count == 0) {
        m_redPoint->setHidden(true);
        return;
    }
    m_redPoint->setHidden(false);
    m_redPointLabel->setText(std::to_string(count));
    m_subTitleLabel->setHidden(true);
    m_subTitleLabel2->setHidden(true);
}

void JVCameraSettingCell::setTitleColor(UIColorPtr color)
{
    // Copy first, then move: in the reverse order the member would receive an emptied pointer.
    m_titleColor = color;
    m_titleLabel->setTextColor(std::move(color));
}

void JVCameraSettingCell::setSubTitleColor(UIColorPtr color)
{
    m_subTitleColor = color;
    m_subTitleLabel->setTextColor(std::move(color));
}

void JVCameraSettingCell::setTitleFont(UIFontPtr font) { m_titleLabel->setFont(std::move(font)); }

void JVCameraSettingCell::setSubTitleFont(UIFontPtr font)
{
    m_subTitleLabel->setFont(font);
    m_subTitleLabel2->setFont(std::move(font));
}

JVCameraSettingSelectCell::JVCameraSettingSelectCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    contentView()->setBackgroundColor(UIColor::clearColor());
    m_titleLabel = label(JV_HexColor(0x303030), UIFont::systemFontOfSize(15));
    // A provisional frame: layoutSubviews replaces it with one fitted to the text.
    m_titleLabel->setFrame(CGRect::make(15, 0, JV_ScreenWidth() - 55, 50));
    contentView()->addSubview(m_titleLabel);
    m_check = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_cell_check"));
    CGSize check = m_check->image() ? m_check->image()->size() : CGSize {};
    // The x set here is final, since layoutSubviews changes only the height position and size. On
    // a screen 375 wide, a check 20 wide starts at 335. Without a picture the size counts as zero.
    m_check->setFrame(CGRect::make(JV_ScreenWidth() - 20 - check.width, (50 - check.height) / 2, check.width, check.height));
    contentView()->addSubview(m_check);
}

void JVCameraSettingSelectCell::setTitle_subTitle_isSelect(const std::string& title, const std::string& subTitle, bool selected)
{
    m_check->setHidden(!selected);
    m_titleLabel->setText(title);
    if (!subTitle.empty()) {
        if (!m_subTitleLabel) {
            // Created only when a subtitle arrives, so whether this pointer is set also tells
            // layoutSubviews which of its two arrangements to use.
            m_subTitleLabel = label(JV_HexColor(0xA2A3AA), UIFont::systemFontOfSize(12));
            contentView()->addSubview(m_subTitleLabel);
        }
        m_subTitleLabel->setText(subTitle);
    } else if (m_subTitleLabel) {
        // A reused option row must not keep another option's second line.
        m_subTitleLabel->removeFromSuperview();
        m_subTitleLabel.reset();
    }
    // The frames follow from the text sizes and the number of lines, so both changes call for a
    // new layout.
    setNeedsLayout();
}

void JVCameraSettingSelectCell::setTitleColor(UIColorPtr color)
{
    m_titleColor = color;
    m_titleLabel->setTextColor(std::move(color));
}

void JVCameraSettingSelectCell::setTitleFont(UIFontPtr font)
{
    m_titleFont = font;
    m_titleLabel->setFont(std::move(font));
}

// Fits the labels to their texts, then places them around the row's middle. In a row 50 high with
// a title 18 high, a lone title starts at y 16; with a second line the title starts at 7 and the
// second line at 25.
void JVCameraSettingSelectCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double h = bounds().size.height;
    m_titleLabel->sizeToFit();
    CGRect title = m_titleLabel->frame();
    if (m_subTitleLabel) {
        m_subTitleLabel->sizeToFit();
        CGRect sub = m_subTitleLabel->frame();
        m_titleLabel->setFrame(CGRect::make(16, h / 2 - title.size.height, title.size.width, title.size.height));
        m_subTitleLabel->setFrame(CGRect::make(16, h / 2, sub.size.width, sub.size.height));
    } else {
        m_titleLabel->setFrame(CGRect::make(16, h / 2 - title.size.height / 2, title.size.width, title.size.height));
    }
    CGSize check = m_check->image() ? m_check->image()->size() : CGSize {};
    // Read back for its x alone, which the constructor worked out from the screen's width.
    CGRect c = m_check->frame();
    m_check->setFrame(CGRect::make(c.origin.x, h / 2 - check.height / 2, check.width, check.height));
}
