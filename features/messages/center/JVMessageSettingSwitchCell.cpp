#include "features/messages/center/JVMessageSettingSwitchCell.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageSettingSwitchCell);

void JVMessageSettingSwitchCell::initView()
{
    auto content = contentView();
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_switch = std::make_shared<UISwitch>();
    content->addSubview(m_title);
    content->addSubview(m_switch);
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.right().equalTo(content).offset(-80);
    });
    m_switch->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(51, 31));
    });
    std::weak_ptr<JVMessageSettingSwitchCell> weak = weakFromThis<JVMessageSettingSwitchCell>();
    m_switch->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || !self->item())
            return;
        auto row = self->item()->rawModelAs<Row>();
        if (row.changed)
            row.changed(self->m_switch->isOn());
    }, UIControlEventValueChanged);
}

void JVMessageSettingSwitchCell::cellWillAppear()
{
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    m_title->setText(row.title);
    m_switch->setOn(row.on);
    m_switch->setEnabled(row.enabled);
    m_switch->setAccessibilityIdentifier("message_push_" + row.title);
}
