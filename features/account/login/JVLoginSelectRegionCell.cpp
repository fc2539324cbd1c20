#include "features/account/login/JVLoginSelectRegionCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVLoginSelectRegionCell);

JVLoginSelectRegionCell::JVLoginSelectRegionCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

std::string JVLoginSelectRegionCell::rowText(const JVRegionModel& model)
{
    return model.isDefault ? model.name + " (" + jv_localized("login_region_recommend") + ")" : model.name;
}

void JVLoginSelectRegionCell::setModel(const JVRegionModel& model, bool selected)
{
    textLabel()->setText(rowText(model));
    if (!selected) {
        setAccessoryView(nullptr);
        return;
    }
    auto image = UIImage::imageNamed(kCheckedImage);
    auto check = std::make_shared<UIImageView>(image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    check->setTintColor(JV_HexColor(kCheckedTint));
    check->sizeToFit();
    setAccessoryView(check);
}
