#include "features/camera/face/views/JVFaceSettingCell.h"

#include "features/camera/face/views/JVFaceStyle.h"

JV_REGISTER_CLASS(JVFaceSettingCell);

JVFaceSettingCell::JVFaceSettingCell()
    : JVFaceSettingCell(UITableViewCellStyle::Default, {})
{
}

JVFaceSettingCell::JVFaceSettingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
}

const std::shared_ptr<UILabel>& JVFaceSettingCell::titleLabel()
{
    if (!m_title) {
        m_title = jvFaceLabel(15, jvFacePrimaryColor());
        contentView()->addSubview(m_title);
    }
    return m_title;
}

const std::shared_ptr<UILabel>& JVFaceSettingCell::subTitleLabel()
{
    if (!m_subTitle) {
        m_subTitle = jvFaceLabel(14, jvFaceSubColor());
        contentView()->addSubview(m_subTitle);
    }
    return m_subTitle;
}

const std::shared_ptr<UISwitch>& JVFaceSettingCell::switchButton()
{
    if (!m_switch) {
        m_switch = std::make_shared<UISwitch>();
        std::weak_ptr<JVFaceSettingCell> weak = sharedFromThis<JVFaceSettingCell>();
        m_ownTarget = m_switch->addTarget([weak](UIControl& sender) {
            if (auto self = weak.lock())
                if (auto* toggle = dynamic_cast<UISwitch*>(&sender))
                    self->switchValueChanged(*toggle);
        }, UIControlEventValueChanged);
        contentView()->addSubview(m_switch);
    }
    return m_switch;
}

const std::shared_ptr<UIImageView>& JVFaceSettingCell::arrowView()
{
    if (!m_arrow) {
        m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
        m_arrow->setHidden(true);
        contentView()->addSubview(m_arrow);
    }
    return m_arrow;
}

void JVFaceSettingCell::setTitle_subTitle_showArrow(const std::string& title, const std::string& subTitle, bool showArrow)
{
    titleLabel()->setText(title);
    if (!subTitle.empty()) {
        subTitleLabel()->setText(subTitle);
        subTitleLabel()->setHidden(false);
    }
    if (showArrow)
        arrowView()->setHidden(false);
    setNeedsLayout();
}

void JVFaceSettingCell::showSwitchWithOn_onValueChanged(bool on, ValueChanged changed)
{
    switchButton()->setOn(on);
    switchButton()->setHidden(false);
    m_onValueChanged = std::move(changed);
    subTitleLabel()->setHidden(true);
    arrowView()->setHidden(true);
    setNeedsLayout();
}

void JVFaceSettingCell::setSwitchChangedAction(std::function<void(bool)> action, bool on)
{
    auto& toggle = switchButton();
    if (action) {
        std::weak_ptr<UISwitch> weakSwitch = toggle;
        m_callerTarget = toggle->addTarget([action = std::move(action), weakSwitch](UIControl&) {
            if (auto s = weakSwitch.lock())
                action(s->isOn());
        }, UIControlEventValueChanged);
        toggle->setOn(on);
        toggle->setHidden(false);
        return;
    }
    for (auto* token : { &m_ownTarget, &m_callerTarget })
        if (*token) {
            toggle->removeTarget(**token);
            token->reset();
        }
    toggle->setHidden(true);
}

void JVFaceSettingCell::switchValueChanged(UISwitch& sender)
{
    if (m_onValueChanged)
        m_onValueChanged(sender.isOn());
}

void JVFaceSettingCell::prepareForReuse()
{
    UITableViewCell::prepareForReuse();
    m_onValueChanged = nullptr;
}

void JVFaceSettingCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double w = b.size.width, h = b.size.height;
    if (m_title) {
        CGSize s = m_title->sizeThatFits({ w, h });
        m_title->setFrame({ 15, (h - s.height) / 2, s.width, s.height });
    }
    if (m_switch) {
        CGSize s = m_switch->intrinsicContentSize();
        m_switch->setFrame({ w - 15 - s.width, (h - s.height) / 2, s.width, s.height });
    }
    if (m_arrow) {
        CGSize s = m_arrow->image() ? m_arrow->image()->size() : CGSize { 8, 14 };
        m_arrow->setFrame({ w - 15 - s.width, (h - s.height) / 2, s.width, s.height });
    }
    if (m_subTitle) {
        CGSize s = m_subTitle->sizeThatFits({ w, h });
        double right = (!m_arrow || m_arrow->isHidden()) ? w - 15 : m_arrow->frame().origin.x - 10;
        m_subTitle->setFrame({ right - s.width, (h - s.height) / 2, s.width, s.height });
    }
}
