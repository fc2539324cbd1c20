/*
 * Builds and fills the rows of the room screens. In each cell initView creates the subviews and
 * their constraints, and cellWillAppear copies the current row's custom data into them, so
 * whatever varies between rows has to be set there again or a reused cell would show the previous
 * row's values. The device row leaves its icon shape, placeholder and edit control name to virtual
 * methods that a subclass can override. Cells with edit controls name them for UI tests during
 * layout.
 */
#include "features/family/room/JVSHRoomCells.h"

#include "features/family/ui/JVFamilyCellParts.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

// The room management table refers to the first two classes by these names as strings, so renaming
// one means changing the string there too.
JV_REGISTER_CLASS(JVSHRoomManagerTableViewCell);
JV_REGISTER_CLASS(JVSHAddRoomTableViewCell);
JV_REGISTER_CLASS(JVSHRoomDeviceTableViewCell);
JV_REGISTER_CLASS(JVSHImageTableViewCell);
JV_REGISTER_CLASS(JVSHImageSubTitleTableViewCell);
JV_REGISTER_CLASS(JVSHRoomNameTableViewCell);

void JVSHRoomManagerTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_countLabel = jvfamily::cellLabel(14, 0x81828B);
    m_countLabel->setTextAlignment(NSTextAlignment::Right);
    content->addSubview(m_titleLabel);
    content->addSubview(m_countLabel);
    m_arrowImageView = jvfamily::cellArrowIn(content);
    // The title stops 150 from the right edge, while the count covers the stretch from 145 to 40.
    // That leaves 5 points between them, and the arrow has the last 40.
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.right().equalTo(content).offset(-150);
    });
    m_countLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-40);
        make.centerY().equalTo(content);
        make.width().equalTo(105);
    });
}

void JVSHRoomManagerTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_titleLabel->setText(data["name"].stringValue());
    std::int64_t count = data["count"].intValue();
    // A room with nothing in it gets an empty text, not a zero. The label is still set, because a
    // reused cell may hold an older count.
    m_countLabel->setText(count > 0 ? jv_localizedCount("_device", count) : std::string());
    m_arrowImageView->setHidden(isEditing() || data["hideArrow"].boolValue());
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

namespace {

// Either control can be missing, for example while the table is not being edited, so each is
// looked up and named on its own. Only the device rows ask for the reorder control to be an
// accessibility element.
void nameControls(UITableViewCell& cell, const char* edit, bool sortIsElement)
{
    if (auto control = cell.editingControl())
        control->setAccessibilityIdentifier(edit);
    if (auto control = cell.reorderControl()) {
        control->setAccessibilityIdentifier("room_sort");
        if (sortIsElement)
            jv_setIsAccessibilityElement(*control, true);
    }
}

} // namespace

// Naming happens at every layout because the controls may not exist when the cell is built;
// setting the same name again changes nothing. The base layout goes first.
void JVSHRoomManagerTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    nameControls(*this, "room_delete", false);
}

void JVSHAddRoomTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(16));
    // Without a theme the label keeps its default colour.
    if (auto theme = JVTheme::theme())
        m_titleLabel->setTextColor(theme->secondary_button_font_color());
    content->addSubview(m_titleLabel);
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content).offset(-32);
        make.centerY().equalTo(content);
    });
}

void JVSHAddRoomTableViewCell::cellWillAppear()
{
    if (auto row = item()) {
        m_titleLabel->setText(row->customData()["title"].stringValue());
        contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
    }
}

// iconCornerRadius() is virtual, so this has to run on a fully constructed cell; called from a
// base constructor it would not reach a subclass's radius. The title gets no constraints here,
// because its height in the row depends on the data and is set in cellWillAppear.
void JVSHRoomDeviceTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_iconImageView = std::make_shared<UIImageView>();
    // A radius of 0, as in JVSHImageTableViewCell, also turns clipping off; the default of 6 needs
    // it for the image to follow the corners.
    m_iconImageView->setClipsToBounds(iconCornerRadius() > 0);
    m_iconImageView->layer()->setCornerRadius(iconCornerRadius());
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_subTitleLabel = jvfamily::cellLabel(13, 0xA2A3AA);
    content->addSubview(m_iconImageView);
    content->addSubview(m_titleLabel);
    content->addSubview(m_subTitleLabel);
    // The icon covers 16 to 64 from the left, so texts starting at 76 keep a gap of 12.
    m_iconImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(48, 48));
    });
    m_subTitleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(76);
        make.right().equalTo(content).offset(-52);
        make.top().equalTo(content).offset(42);
    });
}

void JVSHRoomDeviceTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    jv_setImageWithURL(m_iconImageView, data["iconUrl"].stringValue(), UIImage::imageNamed(placeholderName()));
    m_titleLabel->setText(data["name"].stringValue());
    std::string sub = data["subTitle"].stringValue();
    m_subTitleLabel->setText(sub);
    // A missing colour reads as 0 and falls back to grey. For the same reason a row cannot ask for
    // pure black by passing 0.
    m_subTitleLabel->setTextColor(JV_HexColor(std::uint32_t(data["subTitleColor"].intValue() ? data["subTitleColor"].intValue() : 0xA2A3AA)));
    auto content = contentView();
    // Remade, not added to: a cell reused for another row would otherwise hold both top offsets at
    // once. With a subtitle the name sits at 18, above the subtitle at 42; without one it drops to
    // 27, near the middle of the icon.
    m_titleLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(76);
        make.right().equalTo(content).offset(-52);
        make.top().equalTo(content).offset(sub.empty() ? 27 : 18);
    });
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

// The name comes from the virtual method, so a row of JVSHImageTableViewCell answers to
// "room_delete" and the other device rows to "roomset_outroom".
void JVSHRoomDeviceTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    nameControls(*this, editControlIdentifier(), true);
}

void JVSHRoomNameTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_titleLabel = jvfamily::cellLabel(16, 0x22242C);
    m_titleLabel->setText(jv_localized("room"));
    m_nameLabel = jvfamily::cellLabel(16, 0x22242C);
    content->addSubview(m_titleLabel);
    content->addSubview(m_nameLabel);
    m_arrowImageView = jvfamily::cellArrowIn(content);
    // The fixed caption ends at 16 + 80 = 96, and the room's name starts just after it, at 98.
    m_titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.width().equalTo(80);
    });
    // The table is in edit mode, where rows take no selection: the cell's
    // own tap runs the row's action.
    content->setUserInteractionEnabled(true);
    // The row is looked up at the moment of the tap, so a reused cell runs the action of the row
    // it shows now. A cell without a row, or a row without an action, ignores the tap.
    content->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
        if (auto row = item(); row && row->selectBlock())
            row->selectBlock()(row);
    }));
    m_nameLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(98);
        make.right().equalTo(content).offset(-32);
        make.centerY().equalTo(content);
    });
}

void JVSHRoomNameTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    m_nameLabel->setText(row->customData()["name"].stringValue());
    m_arrowImageView->setHidden(row->customData()["hideArrow"].boolValue());
    contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}
