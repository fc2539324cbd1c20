/*
 * Lays out and fills the rows of the home settings table. Each cell creates its views in
 * initView() and reads the row's custom data in cellWillAppear(), which must come second because
 * it uses those views unchecked. Constraints that depend on the data are remade on each
 * appearance, so a cell that shows another row keeps nothing of the former layout. Without a row,
 * cellWillAppear() leaves the cell as it is.
 */
#include "features/family/ui/JVFamilySettingCells.h"

#include "features/family/ui/JVFamilyCellParts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

// The settings page names these classes as strings when it sets up its table, so a renamed class
// must be renamed there too.
JV_REGISTER_CLASS(JVFamilySettingCustomTableViewCell);
JV_REGISTER_CLASS(JVFamilySettingMemberTableViewCell);
JV_REGISTER_CLASS(JVFamilySettingBottomTableViewCell);

void JVFamilySettingCustomTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_titleLabel->setNumberOfLines(0);
    m_subTitleLabel = jvfamily::cellLabel(14, 0x81828B);
    m_subTitleLabel->setTextAlignment(NSTextAlignment::Right);
    // The value takes the room the title leaves; a long title wraps before
    // the value is cut.
    m_titleLabel->setContentHuggingPriority(251, UILayoutConstraintAxis::Horizontal);
    // Hugging at low (250) against the title's 251 makes the value label the one that stretches.
    // Its compression resistance of 751 is one above a label's usual 750, so the title is narrowed
    // first, and having no line limit it wraps.
    m_subTitleLabel->setContentHuggingPriority(UILayoutPriorityDefaultLow, UILayoutConstraintAxis::Horizontal);
    m_subTitleLabel->setContentCompressionResistancePriority(751, UILayoutConstraintAxis::Horizontal);
    content->addSubview(m_titleLabel);
    content->addSubview(m_subTitleLabel);
    m_arrowImageView = jvfamily::cellArrowIn(content);
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        // The title stops short of the arrow's place even when the arrow is hidden, since hiding a
        // view does not remove its constraints.
        make.right().lessThanOrEqualTo(m_arrowImageView->mas_left()).offset(-10).priorityHigh();
    });
}

void JVFamilySettingCustomTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["title"].stringValue());
    m_subTitleLabel->setText(data["subTitle"].stringValue());
    bool hideArrow = data["hideArrow"].boolValue();
    // Disabling dims the arrow and the value but does not block the tap; whoever builds the row
    // must leave out its select block.
    bool disabled = data["disable"].boolValue();
    m_arrowImageView->setHidden(hideArrow);
    m_arrowImageView->setAlpha(disabled ? 0.4 : 1);
    m_subTitleLabel->setAlpha(disabled ? 0.4 : 1);
    auto content = contentView();
    // The right end depends on hideArrow: 16 from the edge without an arrow, 10 before the arrow
    // with one. Remaking drops the constraint of the other case, which would otherwise conflict.
    m_subTitleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(m_titleLabel->mas_right()).offset(10);
        make.centerY().equalTo(content);
        if (hideArrow)
            make.right().equalTo(content).offset(-16);
        else
            make.right().equalTo(m_arrowImageView->mas_left()).offset(-10);
    });
    content->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

void JVFamilySettingMemberTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    auto row = jvfamily::pictureRowIn(content);
    m_iconImageView = row.icon;
    m_titleLabel = row.title;
    m_subTitleLabel = row.subtitle;
    m_authorityLabel = row.trailing;
    m_arrowImageView = row.arrow;
    // The role keeps its width; name and account give way.
    m_authorityLabel->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxis::Horizontal);
    m_titleLabel->setContentCompressionResistancePriority(UILayoutPriorityDefaultLow, UILayoutConstraintAxis::Horizontal);
    m_subTitleLabel->setContentCompressionResistancePriority(UILayoutPriorityDefaultLow, UILayoutConstraintAxis::Horizontal);
}

void JVFamilySettingMemberTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    // The default picture stands in while the member's own one loads or when there is none.
    jv_setImageWithURL(m_iconImageView, data["iconurl"].stringValue(), UIImage::imageNamed("jv_user_icon_default"));
    m_titleLabel->setText(data["title"].stringValue());
    // A pending invitation shows the waiting text in place of the account, so its second line does
    // not depend on "subTitle".
    std::string account = data["dealStatus"].intValue() == 1 ? jv_localized("family_wait_join") : data["subTitle"].stringValue();
    m_subTitleLabel->setText(account);
    std::string role = data["rightTitle"].stringValue();
    m_authorityLabel->setText(role);
    bool hideArrow = data["hideArrow"].boolValue();
    m_arrowImageView->setHidden(hideArrow);
    auto content = contentView();
    // Name and account end at the first thing present to their right: the role, else the arrow,
    // else the edge. An owner's name therefore stops 8 before the role, and a plain member's,
    // whose role text is empty, 8 before the arrow.
    auto endOfText = [&](ConstraintMaker& make) {
        if (!role.empty())
            make.right().equalTo(m_authorityLabel->mas_left()).offset(-8);
        else if (!hideArrow)
            make.right().equalTo(m_arrowImageView->mas_left()).offset(-8);
        else
            make.right().equalTo(content).offset(-16);
    };
    m_authorityLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        if (hideArrow)
            make.right().equalTo(content).offset(-16);
        else
            make.right().equalTo(m_arrowImageView->mas_left()).offset(-8).priorityHigh();
        make.centerY().equalTo(content);
    });
    // Without an account the name stands alone in the middle. With one, the name takes 12 to 40
    // and the account 40 to 60, which leaves 12 below in a row 72 high.
    bool centred = account.empty();
    m_titleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(79);
        endOfText(make);
        make.height().equalTo(28);
        if (centred)
            make.centerY().equalTo(content);
        else
            make.top().equalTo(content).offset(12);
    });
    // The hidden account label still gets its constraints, so it is in place when the cell next
    // shows a row that has an account.
    m_subTitleLabel->setHidden(centred);
    m_subTitleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(80);
        endOfText(make);
        make.height().equalTo(20);
        make.top().equalTo(content).offset(40);
    });
    content->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

void JVFamilySettingBottomTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0xA2A3AA);
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    content->addSubview(m_titleLabel);
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content).offset(-32);
        make.centerY().equalTo(content);
    });
}

void JVFamilySettingBottomTableViewCell::cellWillAppear()
{
    // The title and the identifier are the only parts that change; the layout from initView() fits
    // every row of this kind.
    if (auto row = item()) {
        m_titleLabel->setText(row->customData()["title"].stringValue());
        contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
    }
}
