/*
 * Builds and fills a row with a round picture, a name and a tick. initView makes the views, and
 * after that show and setChecked can be called in either order. They derive the picture's and the
 * tick's accessibility identifiers from the cell's own, so that one has to be set before them.
 */
#include "features/scene/condition/JVScenePersonTableViewCell.h"

#include <algorithm>

#include "features/scene/action/JVSelectSceneTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVScenePersonTableViewCell);
JV_INSTANCE_VARIABLES(JVScenePersonTableViewCell, m_pictureView, m_nameLabel, m_checkImageView)

void JVScenePersonTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_pictureView = std::make_shared<UIImageView>();
    m_pictureView->setContentMode(UIViewContentMode::ScaleAspectFill);
    // Half of the 48 point side set in layoutSubviews, which makes the square a circle once it is
    // clipped.
    m_pictureView->layer()->setCornerRadius(24);
    m_pictureView->setClipsToBounds(true);
    contentView()->addSubview(m_pictureView);
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(18));
    m_nameLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    contentView()->addSubview(m_nameLabel);
    m_checkImageView = std::make_shared<UIImageView>();
    m_checkImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    contentView()->addSubview(m_checkImageView);
    // Comes last because it writes to m_checkImageView.
    setChecked(false);
}

void JVScenePersonTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double w = b.size.width, h = b.size.height;
    m_pictureView->setFrame(CGRect::make(16, (h - 48) / 2, 48, 48));
    m_checkImageView->setFrame(CGRect::make(w - tickInset() - 22, (h - 22) / 2, 22, 22));
    const double left = 16 + 48 + 12;
    // In a 375 point row with the default inset the tick starts at 375 - 16 - 22 = 337, so the
    // name gets 337 - 8 - 76 = 253 points.
    m_nameLabel->setFrame(CGRect::make(left, (h - 24) / 2, std::max(0.0, m_checkImageView->frame().origin.x - 8 - left), 24));
}

// The tick and m_checked are left as they were, so whoever refills the row has to call setChecked.
void JVScenePersonTableViewCell::prepareForReuse()
{
    JVTableViewCell::prepareForReuse();
    m_nameLabel->setText("");
    m_pictureView->setImage(nullptr);
}

void JVScenePersonTableViewCell::show(const std::string& name, const std::string& url, const std::string& placeholder)
{
    m_nameLabel->setText(name);
    auto fallback = placeholder.empty() ? nullptr : UIImage::imageNamed(placeholder);
    if (!url.empty())
        jv_setImageWithURL(m_pictureView, url, fallback);
    else
        m_pictureView->setImage(fallback);
    m_pictureView->setAccessibilityIdentifier(accessibilityIdentifier() + "_icon");
}

void JVScenePersonTableViewCell::setChecked(bool checked)
{
    m_checked = checked;
    auto image = UIImage::imageNamed(checked ? JVSelectSceneTableViewCell::kChecked : JVSelectSceneTableViewCell::kUnchecked);
    // Only the checked image is tinted, and a missing image passes through as null.
    m_checkImageView->setImage(checked && image ? image->imageWithTintColor(JV_HexColor(0xFFC400)) : image);
    m_checkImageView->setAccessibilityIdentifier(accessibilityIdentifier() + (checked ? "_on" : "_off"));
}
