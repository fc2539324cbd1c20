#include "features/devicedetail/ui/JXDeviceRoomSelectionTableViewCell.h"

#include <string>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JXDeviceRoomSelectionTableViewCell);

void JXDeviceRoomSelectionTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    textLabel()->setFont(UIFont::systemFontOfSize(16));
    textLabel()->setTextColor(JV_RGBColor(34, 36, 44));
    m_selectedImageView = std::make_shared<UIImageView>();
    m_selectedImageView->setFrame({ 0, 0, 22, 22 });
    m_selectedImageView->setTintColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF));
    setAccessoryView(m_selectedImageView);
}

void JXDeviceRoomSelectionTableViewCell::cellWillAppear()
{
    const Value& row = item() ? item()->customData() : Value();
    textLabel()->setText(row["name"].stringValue());
    updateSelectedImage(row["selected"].boolValue());
}

void JXDeviceRoomSelectionTableViewCell::updateSelectedImage(bool selected)
{
    auto image = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_" + std::string(selected ? "2" : "1"));
    // The chosen marker takes the tint; the other keeps its own colours.
    if (image && selected)
        image = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    m_selectedImageView->setImage(image);
}
