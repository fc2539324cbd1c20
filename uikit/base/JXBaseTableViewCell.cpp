#include "uikit/base/JXBaseTableViewCell.h"

#include "platform/uikit/controls/UIImageView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JXBaseTableViewCell);

JXBaseTableViewCell::JXBaseTableViewCell() : JXBaseTableViewCell(UITableViewCellStyle::Default, "") {}

JXBaseTableViewCell::JXBaseTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    setupParts();
}

void JXBaseTableViewCell::setupParts()
{
    setSelectionStyle(UITableViewCellSelectionStyle::Default);
    m_topLine = std::make_shared<UIView>(CGRect::make(0, 0, JV_ScreenWidth(), 0.5));
    m_topLine->setBackgroundColor(JV_HexColor(0xDBDBDB));
    m_topLine->setHidden(true);
    contentView()->addSubview(m_topLine);
    m_bottomLine = std::make_shared<UIView>(CGRect::make(15, 87.5, JV_ScreenWidth() - 15, 0.5));
    m_bottomLine->setBackgroundColor(JV_HexColor(0xDBDBDB));
    m_bottomLine->setHidden(true);
    contentView()->addSubview(m_bottomLine);
    auto image = UIImage::imageNamed("cell_view_arrow");
    CGSize size = image ? image->size() : CGSize {};
    m_arrow = std::make_shared<UIImageView>();
    m_arrow->setImage(image);
    m_arrow->setFrame(CGRect::make(contentView()->bounds().width() - 22, (88 - size.height) / 2, size.width, size.height));
    m_arrow->setHidden(true);
    contentView()->addSubview(m_arrow);
}
