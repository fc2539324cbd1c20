/*
 * Binds a title, a state-dependent detail text and a switch to the Row of the item shown. State
 * reaches the switch from the row in cellWillAppear or from code through setSwitchIsOn, and leaves
 * it through the value-changed handler, which updates the detail and then tells the delegate. The
 * cell stores no setting itself: the page behind the delegate decides whether a flip stands.
 */
#include "features/messages/center/JVMessageSettingSwitchCell.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageSettingSwitchCell);

void JVMessageSettingSwitchCell::initView()
{
    auto content = contentView();
    // The row itself shows no selection; only its switch reacts.
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_detail = std::make_shared<UILabel>();
    m_detail->setFont(UIFont::systemFontOfSize(14));
    m_detail->setTextColor(JV_HexColor(0x81828B));
    m_detail->setTextAlignment(NSTextAlignment::Right);
    m_switch = std::make_shared<UISwitch>();
    m_switch->setOnTintColor(JV_HexColor(0x00CC99));
    // The accessory holds the switch at its right edge, 8 points of air on its left.
    const CGSize switchSize = m_switch->frame().size;
    // A switch 50 points wide gives an accessory of 58, with the switch from 8 to 58.
    m_switch->setFrame(CGRectMake(8, 0, switchSize.width, switchSize.height));
    auto accessory = std::make_shared<UIView>(CGRectMake(0, 0, switchSize.width + 8, switchSize.height));
    accessory->addSubview(m_switch);
    setAccessoryView(accessory);
    content->addSubview(m_title);
    content->addSubview(m_detail);
    m_detail->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content);
        make.centerY().equalTo(content);
    });
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        // The title gives way to the detail, stopping at least 8 points before it.
        make.right().lessThanOrEqualTo(m_detail->mas_left()).offset(-8);
    });
    std::weak_ptr<JVMessageSettingSwitchCell> weak = weakFromThis<JVMessageSettingSwitchCell>();
    m_switch->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || !self->item())
            return;
        // The detail goes first because the delegate may refill the cell, and its text must be the
        // last one set.
        self->showDetail(self->m_switch->isOn());
        if (auto delegate = self->delegate())
            delegate->switchCellStatusDidChanged(*self);
    }, UIControlEventValueChanged);
}

void JVMessageSettingSwitchCell::showDetail(bool on)
{
    // With no off text the on text serves both states: off with "" shows the on text.
    m_detail->setText(on || m_detailForOff.empty() ? m_detailForOn : m_detailForOff);
}

void JVMessageSettingSwitchCell::setSwitchIsOn(bool on)
{
    if (!m_switch || m_switch->isOn() == on)
        return;
    // Setting a switch from code sends no value-changed event, so the delegate stays silent and
    // the detail is updated here.
    m_switch->setOn(on, true);
    showDetail(on);
}

void JVMessageSettingSwitchCell::setDetailForOn(const std::string& text)
{
    if (text == m_detailForOn)
        return;
    m_detailForOn = text;
    // False before initView too, which keeps the missing label from being touched.
    if (switchIsOn())
        m_detail->setText(text);
}

void JVMessageSettingSwitchCell::setDetailForOff(const std::string& text)
{
    if (text == m_detailForOff)
        return;
    m_detailForOff = text;
    // The switch is tested itself because switchIsOn also answers false when there is none.
    if (m_switch && !m_switch->isOn())
        m_detail->setText(text);
}

void JVMessageSettingSwitchCell::setAlphaValue(double alpha)
{
    m_alphaValue = alpha;
    if (m_switch)
        m_switch->setAlpha(alpha);
}

void JVMessageSettingSwitchCell::cellWillAppear()
{
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    m_title->setText(row.title);
    m_switch->setOn(row.on);
    m_switch->setEnabled(row.enabled);
    // A reused cell serves the page of the row it shows now.
    setDelegate(row.delegate);
    setAlphaValue(row.alphaValue);
    m_switch->setAccessibilityIdentifier("message_push");
    // Stored directly, not through the setters, which do nothing for an equal text; showDetail
    // then picks the right one for the new row.
    m_detailForOn = row.detailForOn;
    m_detailForOff = row.detailForOff;
    showDetail(row.on);
}
