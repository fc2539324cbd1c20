/*
 * Adds an image view to a settings row and places it after the base class has done its own layout.
 */
#include "features/camera/settings/pages/JarvoSmartCameraPictureCell.h"

JV_REGISTER_CLASS(JarvoSmartCameraPictureCell);

JarvoSmartCameraPictureCell::JarvoSmartCameraPictureCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : JarvoSmartCameraTableViewCell(style, std::move(reuseIdentifier))
    , m_iconView(std::make_shared<UIImageView>())
{
    contentView()->addSubview(m_iconView);
}

void JarvoSmartCameraPictureCell::layoutSubviews()
{
    JarvoSmartCameraTableViewCell::layoutSubviews();
    double h = contentView()->bounds().size.height;
    // A cell 320 wide and 60 high puts the icon at x = 320 - 40 - 40 = 240, y = 10.
    m_iconView->setFrame({ bounds().size.width - kIconRightInset - kIconSide, (h - kIconSide) / 2, kIconSide, kIconSide });
}
