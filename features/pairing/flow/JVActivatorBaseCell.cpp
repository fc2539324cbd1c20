#include "features/pairing/flow/JVActivatorBaseCell.h"

JV_REGISTER_CLASS(JVActivatorBaseCell);

JVActivatorBaseCell::JVActivatorBaseCell()
    : UITableViewCell(UITableViewCellStyle::Default, kClassName)
{
}

JVActivatorBaseCell::JVActivatorBaseCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
}
