/*
 * Supplies a ready-made menu row: a data object carrying a title and an image, and a cell that
 * copies both into its standard label and image view.
 */
#include "uikit/menu/JVMenuListDefaultCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVMenuListDefaultCellData);
JV_REGISTER_CLASS(JVMenuListDefaultCell);

std::shared_ptr<JVMenuListDefaultCellData> JVMenuListDefaultCellData::dataWithTitle_image(std::string title, UIImagePtr image)
{
    auto data = std::make_shared<JVMenuListDefaultCellData>();
    data->title = std::move(title);
    data->image = std::move(image);
    return data;
}

JVMenuListDefaultCell::JVMenuListDefaultCell() : UITableViewCell(UITableViewCellStyle::Default, "") {}

JVMenuListCellClass JVMenuListDefaultCell::cellClass()
{
    // Without an identifier of its own, the cell is registered under its class name. The height
    // ignores the data, so each row gets 62 points.
    return { kClassName, std::nullopt, [] { return std::make_shared<JVMenuListDefaultCell>(); },
        [](const std::shared_ptr<NSObject>&) { return std::optional<double>(62); } };
}

void JVMenuListDefaultCell::setupMenuWithData(const std::shared_ptr<NSObject>& data)
{
    // Data of another class is ignored.
    auto row = std::dynamic_pointer_cast<JVMenuListDefaultCellData>(data);
    if (!row)
        return;
    textLabel()->setText(row->title);
    imageView()->setImage(row->image);
}
