#include "features/family/ui/JVAddFamilyCells.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddFamilyNameTableViewCell);
JV_REGISTER_CLASS(JVAddFamilyDefaultRoomTableViewCell);

void JVAddFamilyNameTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_nameLabel->setText(jv_localized("family_name"));
    m_starLabel = std::make_shared<UILabel>();
    m_starLabel->setFont(UIFont::systemFontOfSize(16));
    m_starLabel->setTextColor(JV_HexColor(0xF8443B));
    m_starLabel->setText("*");
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setPlaceholder(jv_localized("input_family_name"));
    m_textField->setAccessibilityIdentifier("familyset_name");
    std::weak_ptr<JVAddFamilyNameTableViewCell> weak = weakFromThis<JVAddFamilyNameTableViewCell>();
    m_textField->addTarget([weak](UIControl& sender) {
        if (auto self = weak.lock())
            self->sendActionWithName("ChangeFamilyName", Value::dict({ { "text", static_cast<UITextField&>(sender).text() } }));
    }, UIControlEventEditingChanged);
    content->addSubview(m_nameLabel);
    content->addSubview(m_starLabel);
    content->addSubview(m_textField);
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.width().equalTo(104);
    });
    m_starLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(120);
        make.centerY().equalTo(content).offset(3);
        make.width().equalTo(10);
    });
    m_textField->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(140);
        make.right().equalTo(content).offset(-16);
        make.top().equalTo(content);
        make.bottom().equalTo(content);
    });
}

void JVAddFamilyNameTableViewCell::cellWillAppear()
{
    // The screen holds the name; a rebuilt row shows it again.
    if (auto row = item())
        if (m_textField->text() != row->customData()["text"].stringValue())
            m_textField->setText(row->customData()["text"].stringValue());
}

void JVAddFamilyDefaultRoomTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_iconView = std::make_shared<UIImageView>();
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    content->addSubview(m_nameLabel);
    content->addSubview(m_iconView);
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content).offset(-56);
        make.centerY().equalTo(content);
    });
    m_iconView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(24, 24));
    });
}

void JVAddFamilyDefaultRoomTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_nameLabel->setText(data["name"].stringValue());
    m_ticked = data["sel"].boolValue();
    m_iconView->setImage(UIImage::imageNamed(m_ticked ? "jv_group_selected" : "jv_group_select"));
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}
