/*
 * Shows one menu option, creating its icon and label on first use and placing both by hand at each
 * layout pass. The setters go through the same lazy accessors as the layout, so they may be called
 * in any order.
 */
#include "features/home/skin/JVPopOptionTableViewCell.h"

#include "features/home/skin/JVSmartHouseSkinImage.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVPopOptionTableViewCell);

JVPopOptionTableViewCell::JVPopOptionTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setSeparatorInset(UIEdgeInsets {});
    setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<JVPopOptionTableViewCell> JVPopOptionTableViewCell::cellWithTableView(UITableView& tableView)
{
    // The cast also yields null for a cell of another class, and a new cell is made then.
    if (auto reused = std::dynamic_pointer_cast<JVPopOptionTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return reused;
    return std::make_shared<JVPopOptionTableViewCell>(UITableViewCellStyle::Default, kReuseIdentifier);
}

std::shared_ptr<UIImageView> JVPopOptionTableViewCell::imaView()
{
    if (!m_imaView) {
        m_imaView = std::make_shared<UIImageView>();
        m_imaView->setContentMode(UIViewContentMode::ScaleAspectFill);
        contentView()->addSubview(m_imaView);
    }
    return m_imaView;
}

std::shared_ptr<UILabel> JVPopOptionTableViewCell::label()
{
    if (!m_label) {
        m_label = std::make_shared<UILabel>();
        m_label->setFont(UIFont::systemFontOfSize(16));
        m_label->setTextColor(JV_HexColor(0x22242C));
        contentView()->addSubview(m_label);
    }
    return m_label;
}

void JVPopOptionTableViewCell::setImageName(const std::string& name)
{
    m_imageName = name;
    auto image = jvsh_skin_imageNamed(name);
    // Overwrites whatever picture the cell held, so a caller with its own image must set it after
    // the name.
    imaView()->setImage(image ? image : UIImage::imageNamed(name));
}

void JVPopOptionTableViewCell::setTitle(const std::string& title)
{
    m_title = title;
    label()->setText(title);
    // The label's height and position are derived from the text, so they must be worked out again.
    setNeedsLayout();
}

void JVPopOptionTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect area = bounds();
    imaView()->setFrame(CGRectMake(18, (area.size.height - 24) / 2, 24, 24));
    // The 80 is the label's left edge at 60 plus 20 free at the right, the same 80 that
    // widthToFitWithTitle adds. A 147-point row leaves 67 for the title; a row under 80 gives 0,
    // not a negative width.
    CGFloat width = std::max<CGFloat>(0, area.size.width - 80);
    CGSize fitted = label()->sizeThatFits(CGSize { width, area.size.height });
    // Only the height comes from the measurement; the label keeps the full available width.
    label()->setFrame(CGRectMake(60, (area.size.height - fitted.height) / 2, width, fitted.height));
}
