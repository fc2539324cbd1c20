/*
 * Draws the rows of the add page: a device with its name, a refused device with its reason, the
 * room choice and a heading between groups. Each row is filled by a setter that can run again when
 * the table reuses it, and most sizes scale with the screen width. Heights come from static
 * functions that work without a cell, so they must stay in step with the layout code. Renames and
 * room choices go out through weak delegates; the cells change only what they show.
 */
#include "features/pairing/discovery/JVNearbyDeviceAddCells.h"

#include <algorithm>
#include <cmath>

#include "features/pairing/result/JVAResultFeedback.h"
#include "foundation/helpers/JVNameRule.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVFeedBackProtocol.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

JV_REGISTER_CLASS(JVNearbyDeviceAddInfoCell);
JV_REGISTER_CLASS(JVNearbyDeviceAddErrorCell);
JV_REGISTER_CLASS(JVNearbyDeviceAddRoomCell);
JV_REGISTER_CLASS(JVNearbyDeviceAddSeperatorCell);

namespace {

// The scale for sizes drawn on a 375-wide screen: 1 at 375, 1.104 at 414.
double addUnit()
{
    return JV_ScreenWidth() / 375;
}

// The card the rows sit on: the screen less 14 on each side.
double cardWidth()
{
    return JV_ScreenWidth() - 28 * addUnit();
}

// Not scaled, unlike the icon beside it: the text starts at 16 + 48 + 12 = 76 on a 375 screen.
constexpr double kIconLeft = 16;

double iconSide() { return 48 * addUnit(); }

double textLeft() { return kIconLeft + iconSide() + 12; }

std::string trimmed(const std::string& text)
{
    // "  a b " starts at 2 and ends at 4, giving the three characters "a b". Text of blanks only
    // has no first position and must leave early, before the subtraction.
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string iconUrlOf(const JVActivatorDeviceModel& entry)
{
    // The entry's own picture wins and the device model's is the fallback; nameOf below prefers
    // the device model instead. Either may yield an empty string.
    return !entry.iconUrl.empty() ? entry.iconUrl : (entry.deviceModel ? entry.deviceModel->iconUrl() : std::string());
}

std::string nameOf(const JVActivatorDeviceModel& entry)
{
    return entry.deviceModel && !entry.deviceModel->name().empty() ? entry.deviceModel->name() : entry.name;
}

std::shared_ptr<UIImageView> deviceIcon()
{
    auto icon = std::make_shared<UIImageView>();
    icon->layer()->setCornerRadius(8);
    icon->setClipsToBounds(true);
    return icon;
}

std::shared_ptr<UILabel> deviceName()
{
    auto name = std::make_shared<UILabel>();
    name->setFont(UIFont::boldSystemFontOfSize(16));
    name->setTextColor(JV_HexColor(0x495054));
    return name;
}

void plainRow(UITableViewCell& cell)
{
    cell.setBackgroundColor(UIColor::whiteColor());
    cell.contentView()->setBackgroundColor(UIColor::whiteColor());
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The added or refused mark stands over the picture's top edge.
    cell.setClipsToBounds(false);
}

// The mark at the picture's top right.
CGRect markFrame(CGRect icon)
{
    // Placed so that 0.4 of the mark stands out past the icon's right and top edges. At scale 1 an
    // icon ending at x 64 with its top at 16 gives a mark at 53.2, 8.8.
    double side = 18 * addUnit();
    return CGRect::make(icon.maxX() - side * 0.6, icon.minY() - side * 0.4, side, side);
}

} // namespace

// ---- info ----

JVNearbyDeviceAddInfoCell::JVNearbyDeviceAddInfoCell()
    : JVNearbyDeviceAddInfoCell(UITableViewCellStyle::Default, kClassName)
{
}

JVNearbyDeviceAddInfoCell::JVNearbyDeviceAddInfoCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    // build only makes and arranges the views. The pencil's action needs a weak pointer to this
    // cell, which is not available during construction, so setDeviceModel adds it.
    build();
}

double JVNearbyDeviceAddInfoCell::cellHeight() { return 50 * addUnit(); }

void JVNearbyDeviceAddInfoCell::build()
{
    plainRow(*this);
    m_iconImageView = deviceIcon();
    m_tipImageView = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_add_success_tip"));
    m_nameLabel = deviceName();
    m_tipLabel = std::make_shared<UILabel>();
    m_tipLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_tipLabel->setText(jv_localized("config_device_success"));
    m_editBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_editBtn->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_adddevice_rename"), UIControlStateNormal);
    m_editBtn->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_editBtn->setAccessibilityLabel(jv_localized("jv_nearby_rename"));
    // The pencil is drawn only 16 wide, so its touch area is extended by 20 on each side.
    setJv_hitExtend(*m_editBtn, { 20, 20, 20, 20 });
    m_addBtn = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_zero_device_add"));
    // A picture, not a control: touches on it are left to the row.
    m_addBtn->setUserInteractionEnabled(false);
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_iconImageView, m_tipImageView, m_nameLabel, m_tipLabel,
             m_editBtn, m_addBtn })
        contentView()->addSubview(view);
    // Must come last, since it hides and shows views created above.
    setAlreadyAdded(false);
}

void JVNearbyDeviceAddInfoCell::setDeviceModel(const JVActivatorDeviceModelPtr& entry, const std::string& shownName)
{
    // Kept for the rename dialog. The added state is not touched here, so a reused cell keeps its
    // old one until setAlreadyAdded is called.
    m_entry = entry;
    // A reused cell comes through here once per entry; without the flag every pass would add
    // another action, and one tap would open several dialogs.
    if (!m_wired) {
        // Made by the table: held by a shared pointer only from here on.
        m_wired = true;
        m_editBtn->addTarget([weak = weakFromThis<JVNearbyDeviceAddInfoCell>()](UIControl&) {
            if (auto self = weak.lock())
                self->editButtonAction();
        }, UIControlEventTouchUpInside);
    }
    std::string devId = entry ? entry->devId() : std::string();
    m_nameLabel->setText(shownName);
    m_nameLabel->setAccessibilityIdentifier("nearby_add_name_" + devId);
    m_iconImageView->setAccessibilityIdentifier("nearby_add_icon_" + devId);
    m_tipImageView->setAccessibilityIdentifier("nearby_add_added_mark_" + devId);
    m_editBtn->setAccessibilityIdentifier("nearby_add_rename_" + devId);
    jv_setImageWithURL(m_iconImageView, entry ? iconUrlOf(*entry) : std::string(),
        UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder"));
    setNeedsLayout();
}

void JVNearbyDeviceAddInfoCell::setAlreadyAdded(bool added)
{
    m_alreadyAdded = added;
    m_editBtn->setHidden(!added);
    m_addBtn->setHidden(added);
    // A device found and not added is neither marked nor read as added.
    m_tipImageView->setHidden(!added);
    m_tipLabel->setHidden(!added);
    // The two states place the name differently, centred alone or above the added text, so a
    // change of state needs a new layout.
    setNeedsLayout();
}

void JVNearbyDeviceAddInfoCell::editButtonAction()
{
    if (!m_entry)
        return;
    // The field starts from the entry's stored name, not from the label, which may show another
    // name passed in as shownName.
    std::string current = m_entry->deviceModel ? m_entry->deviceModel->name() : m_entry->name;
    auto weak = weakFromThis<JVNearbyDeviceAddInfoCell>();
    auto alert = JVAlertView::initWithTextFieldAndTitle(jv_localized("rename_device"), "", 1,
        [current](const std::shared_ptr<JVAlertViewTextField>& field, std::size_t) {
            field->setText(current);
            field->setAccessibilityIdentifier("nearby_add_name_field");
        },
        { jv_localized("save") }, "",
        [weak](const JVAlertView::Ptr& alert, long index) {
            auto self = weak.lock();
            // The dialog can outlive the cell, and only "save" answers 1, so cancelling or losing
            // the cell changes nothing.
            if (!self || index != 1 || alert->textFieldsArray().empty())
                return;
            std::string text = alert->textFieldsArray()[0]->text();
            // Trimming only decides whether the name is blank. The length rule, the label and the
            // delegate all receive the text as typed.
            if (trimmed(text).empty()) {
                JXProgressUtils::showError(jv_localized("device_name_is_null"));
                return;
            }
            if (!JVNameRule::fits(text)) {
                JXProgressUtils::showError(jv_localized("jv_modify_device_name_length_limit"));
                return;
            }
            // Shown at once, without waiting for a table reload; the layout must follow because
            // the pencil's place depends on the name's width. The entry itself is left for the
            // delegate to deal with.
            self->m_nameLabel->setText(text);
            self->setNeedsLayout();
            if (auto delegate = self->m_delegate.lock())
                delegate->infoCell_didChangeName(*self, text);
        });
    // Added after "save", the cancel button leads and "save" answers 1.
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), nullptr);
    cancel->setIsCancel(true);
    cancel->setAccessibilityIdentifier("name_cancel");
    alert->addAlertAction(cancel);
    alert->show();
}

void JVNearbyDeviceAddInfoCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double u = addUnit(), width = bounds().size.width, side = iconSide();
    CGRect icon = CGRect::make(kIconLeft, (bounds().size.height - side) / 2, side, side);
    m_iconImageView->setFrame(icon);
    m_tipImageView->setFrame(markFrame(icon));
    const double left = textLeft();
    // Here the name takes the space up to the add mark. On a 347-wide row at scale 1 the mark
    // starts at 298, so the name runs from 76 to 290. The pencil and added text are hidden in this
    // state and keep their old frames.
    if (!m_alreadyAdded) {
        const double markSide = 24;
        m_addBtn->setFrame(CGRect::make(width - 25 * u - markSide, icon.minY() + (side - markSide) / 2, markSide, markSide));
        m_nameLabel->setFrame(CGRect::make(left, icon.minY() + (side - 22) / 2, std::max(0.0, m_addBtn->frame().minX() - 8 - left), 22));
        return;
    }
    // The pencil follows the name, but never closer than 25/375 to the edge.
    const double renameSide = 16, gap = 6 * u;
    const double renameMaxX = width - 25 * u - renameSide;
    // The name gets its natural width up to a limit. On a 347-wide row at scale 1 the pencil stops
    // at 306, so the name may take 306 - 6 - 76 = 224. A name of 60 puts the pencil at 142, while
    // one of 300 is cut to 224 and leaves it at 306.
    double nameWidth = std::min(m_nameLabel->sizeThatFits(CGSize { 10000, 22 }).width, renameMaxX - gap - left);
    m_nameLabel->setFrame(CGRect::make(left, icon.minY() + 2, std::max(0.0, nameWidth), 22));
    m_editBtn->setFrame(CGRect::make(left + nameWidth + gap, icon.minY() + 2 + (22 - renameSide) / 2, renameSide, renameSide));
    m_tipLabel->setFrame(CGRect::make(left, icon.minY() + 26, std::max(0.0, width - left - 16), 18));
}

// ---- refusal ----

JVNearbyDeviceAddErrorCell::JVNearbyDeviceAddErrorCell()
    : JVNearbyDeviceAddErrorCell(UITableViewCellStyle::Default, kClassName)
{
}

JVNearbyDeviceAddErrorCell::JVNearbyDeviceAddErrorCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    build();
}

// Builds the text for both the height calculation and the label, so the two measure the same
// words. An entry without an error gives empty text.
NSAttributedString JVNearbyDeviceAddErrorCell::errorText(const JVActivatorDeviceModel& entry)
{
    auto grey = JV_HexColor(0xA2A3AA);
    auto font = UIFont::systemFontOfSize(13);
    std::string reason = entry.error ? entry.error->message() : std::string();
    bool boundElsewhere = entry.error && entry.error->stringCode() == "DEVICE_ALREADY_BIND";
    NSAttributedString text(reason + (boundElsewhere ? jv_localized("config_activator_fail") : std::string()),
        { .font = font, .foregroundColor = grey });
    // The blue underline is only a look, added when the device is bound elsewhere; the tap itself
    // is taken by m_errorAction, which covers the whole text.
    if (boundElsewhere)
        text.appendString(jv_localized("config_fail_feedback"), { .font = font, .foregroundColor = JV_HexColor(0x2374CC), .underlineStyle = 1 });
    return text;
}

double JVNearbyDeviceAddErrorCell::cellHeight(const JVActivatorDeviceModel& entry)
{
    // A throwaway label does the measuring, because the height is wanted for an entry and not for
    // an existing cell.
    UILabel measure;
    measure.setNumberOfLines(0);
    measure.setAttributedText(errorText(entry));
    return std::ceil(measure.sizeThatFits({ 295 * addUnit(), 1000 }).height) + 60;
}

void JVNearbyDeviceAddErrorCell::build()
{
    plainRow(*this);
    m_iconImageView = deviceIcon();
    m_errorIcon = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_add_error_tip"));
    m_nameLabel = deviceName();
    m_errorLabel = std::make_shared<UILabel>();
    m_errorLabel->setNumberOfLines(0);
    // Over the reason, exactly: the whole of it is the link.
    m_errorAction = UIButton::buttonWithType(UIButtonType::Custom);
    m_errorAction->setBackgroundColor(UIColor::clearColor());
    m_errorAction->setAccessibilityLabel(jv_localized("config_fail_feedback"));
    // m_errorAction comes last so that it lies over the label and receives its taps.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_iconImageView, m_errorIcon, m_nameLabel, m_errorLabel,
             m_errorAction })
        contentView()->addSubview(view);
}

void JVNearbyDeviceAddErrorCell::setDeviceModel_error(const JVActivatorDeviceModelPtr& entry)
{
    m_entry = entry;
    // Wired once, on the first fill, for the same two reasons as the info cell: no weak pointer in
    // the constructor, and no second action on reuse.
    if (!m_wired) {
        m_wired = true;
        m_errorAction->addTarget([weak = weakFromThis<JVNearbyDeviceAddErrorCell>()](UIControl&) {
            if (auto self = weak.lock())
                self->errorActionStart();
        }, UIControlEventTouchUpInside);
    }
    std::string devId = entry ? entry->devId() : std::string();
    m_nameLabel->setText(entry ? nameOf(*entry) : std::string());
    m_nameLabel->setAccessibilityIdentifier("nearby_add_name_" + devId);
    m_iconImageView->setAccessibilityIdentifier("nearby_add_icon_" + devId);
    m_errorIcon->setAccessibilityIdentifier("nearby_add_refused_mark_" + devId);
    m_errorLabel->setAccessibilityIdentifier("nearby_add_refused_" + devId);
    m_errorAction->setAccessibilityIdentifier("nearby_add_feedback_" + devId);
    jv_setImageWithURL(m_iconImageView, entry ? iconUrlOf(*entry) : std::string(),
        UIImage::imageNamed("Activator.bundle/jv_add_device_placeholder"));
    m_errorLabel->setAttributedText(entry ? errorText(*entry) : NSAttributedString());
    // Measured once per entry and kept for layoutSubviews, at the same 235-unit width the label
    // gets there when the row has room for it.
    m_errorTextHeight = std::ceil(m_errorLabel->sizeThatFits({ 235 * addUnit(), 1000 }).height);
    setNeedsLayout();
}

void JVNearbyDeviceAddErrorCell::errorActionStart()
{
    std::string devId = m_entry ? m_entry->devId() : std::string();
    // The feedback key is built from the device id, so without one an error is shown instead of
    // opening the page. When no feedback service is registered, the tap has no effect.
    if (devId.empty())
        return JXProgressUtils::showError(jv_localized("jv_config_id_not_found"));
    if (auto feedback = JVModule::serviceOfProtocol<JVFeedBackProtocol>())
        feedback->gotoFeedBackViewControllerWithKey(jv_resultFeedbackKey(devId), true);
}

void JVNearbyDeviceAddErrorCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double u = addUnit(), width = bounds().size.width, side = iconSide();
    // Fixed at 16 from the top rather than centred, since this row grows with its reason and the
    // picture should stay beside the name.
    CGRect icon = CGRect::make(kIconLeft, 16, side, side);
    m_iconImageView->setFrame(icon);
    m_errorIcon->setFrame(markFrame(icon));
    const double left = textLeft();
    m_nameLabel->setFrame(CGRect::make(left, icon.minY() + 2, std::max(0.0, width - left - 16), 22));
    // At least 18 high, so an entry with no text still has a touch area; a measured 32 is used as
    // it is. The width is 235 on a 347-wide row at scale 1, as the 255 available is more than
    // enough.
    CGRect text = CGRect::make(left, icon.minY() + 26, std::min(235 * u, std::max(0.0, width - left - 16)), std::max(18.0, m_errorTextHeight));
    m_errorLabel->setFrame(text);
    m_errorAction->setFrame(text);
}

// ---- rooms ----

JVNearbyDeviceAddRoomCell::JVNearbyDeviceAddRoomCell()
    : JVNearbyDeviceAddRoomCell(UITableViewCellStyle::Default, kClassName)
{
}

JVNearbyDeviceAddRoomCell::JVNearbyDeviceAddRoomCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    plainRow(*this);
}

double JVNearbyDeviceAddRoomCell::roomButtonWidth(const std::string& name, double lineWidth)
{
    UILabel measure;
    measure.setFont(UIFont::systemFontOfSize(13));
    measure.setText(name);
    // Measured in one regular font whether or not the room is chosen, so choosing a room never
    // moves the buttons.
    double text = std::ceil(measure.sizeThatFits(CGSize { 10000, 30 }).width);
    // The 52 is the 26 margin on both sides. On a 347-wide card a text of 40 gives a button of 68
    // at scale 1, and a very long name stops at 295.
    return std::min(text + 28 * addUnit(), lineWidth - 52);
}

// Lays the buttons out in lines, left to right, as the one source for both the row's height and
// the button frames. On a 347-wide card the line ends at 321: buttons of 140 stand at x 26 and
// 176, and the third, due at 326, moves to x 26 on the next line, at y 10 + 30 + 10 = 50.
std::vector<CGRect> JVNearbyDeviceAddRoomCell::buttonFrames(const std::vector<std::string>& names)
{
    const double width = cardWidth(), lineRight = width - 26;
    std::vector<CGRect> frames;
    double x = 26, y = 10;
    for (const auto& name : names) {
        double w = roomButtonWidth(name, width);
        // The first button never wraps, which also keeps back() away from an empty list. A button
        // of the full 295 ends at 321 exactly and still fits.
        if (!frames.empty() && x + w > lineRight) {
            x = 26;
            y = frames.back().maxY() + 10;
        }
        frames.push_back(CGRect::make(x, y, w, 30));
        x += w + 10;
    }
    return frames;
}

double JVNearbyDeviceAddRoomCell::cellHeightWithRoomArr(const std::vector<std::shared_ptr<JarvoSmartRoomModel>>& rooms)
{
    // Without rooms there are no frames and back() would be undefined, so the row gets a height
    // close to nothing. One line of buttons gives 10 + 30 + 20 = 60, two lines give 100.
    if (rooms.empty())
        return 0.01;
    std::vector<std::string> names;
    for (const auto& room : rooms)
        names.push_back(room ? room->name() : std::string());
    return buttonFrames(names).back().maxY() + 20;
}

void JVNearbyDeviceAddRoomCell::setRoomArray(std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms)
{
    m_rooms = std::move(rooms);
    // Goes over a copy, since removing a view changes the list of subviews. All buttons are
    // detached here and only those needed are put back, so a shorter room list leaves none of the
    // old ones on show.
    for (const auto& sub : std::vector(contentView()->subviews()))
        sub->removeFromSuperview();
    // Buttons made before are taken again.
    while (m_buttons.size() < m_rooms.size()) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // The action remembers a position, not a room; buttonTapped looks up the room at that
        // moment, so a reused button acts on the present list.
        std::size_t index = m_buttons.size();
        button->addTarget([weak = weakFromThis<JVNearbyDeviceAddRoomCell>(), index](UIControl&) {
            if (auto self = weak.lock())
                self->buttonTapped(index);
        }, UIControlEventTouchUpInside);
        button->layer()->setCornerRadius(15);
        m_buttons.push_back(button);
    }
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        m_buttons[i]->setTag(int(i));
        m_buttons[i]->setTitle(m_rooms[i] ? m_rooms[i]->name() : std::string(), UIControlStateNormal);
        contentView()->addSubview(m_buttons[i]);
    }
    // Runs after the titles are set and the buttons exist for every room, because it styles one
    // button for each entry of m_rooms. The current choice is kept and matched by room id.
    reloadRoomButtons();
    setNeedsLayout();
}

void JVNearbyDeviceAddRoomCell::buttonTapped(std::size_t index)
{
    // The button list never shrinks, so a position may lie past the end of a shorter room list.
    if (index >= m_rooms.size())
        return;
    // Tapping the chosen room again clears the choice, so the delegate receives null.
    bool chosen = m_selectRoom && m_rooms[index] && m_selectRoom->roomId() == m_rooms[index]->roomId();
    setSelectRoom(chosen ? nullptr : m_rooms[index]);
}

void JVNearbyDeviceAddRoomCell::setSelectRoom(const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    // Id 0 stands for no room. Choosing what is already chosen, or clearing an empty choice, ends
    // here without calling the delegate.
    std::int64_t now = m_selectRoom ? m_selectRoom->roomId() : 0, next = room ? room->roomId() : 0;
    if (now == next)
        return;
    // The new choice is stored and drawn before the delegate hears of it, so a delegate that looks
    // at the cell finds the new state.
    showSelectRoom(room);
    if (auto delegate = m_delegate.lock())
        delegate->roomCell_didSelectRoom(*this, room);
}

void JVNearbyDeviceAddRoomCell::showSelectRoom(const std::shared_ptr<JarvoSmartRoomModel>& room)
{
    // Changes the choice without telling the delegate, for showing a choice that is already known;
    // setSelectRoom is the path that reports.
    m_selectRoom = room;
    reloadRoomButtons();
}

void JVNearbyDeviceAddRoomCell::reloadRoomButtons()
{
    auto grey = JV_HexColor(0xA2A3AA);
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        auto& button = *m_buttons[i];
        const auto& room = m_rooms[i];
        // Compared by id, so a room object loaded anew still counts as the chosen one. A null room
        // is never chosen.
        bool chosen = m_selectRoom && room && m_selectRoom->roomId() == room->roomId();
        button.setSelected(chosen);
        button.titleLabel()->setFont(chosen ? UIFont::boldSystemFontOfSize(12) : UIFont::systemFontOfSize(12));
        // The colour is set for both states because setSelected above switches the button between
        // them, and the title must look right in either.
        button.setTitleColor(chosen ? UIColor::whiteColor() : grey, UIControlStateNormal);
        button.setTitleColor(chosen ? UIColor::whiteColor() : grey, UIControlStateSelected);
        button.setBackgroundColor(chosen ? JV_HexColor(0x666666) : UIColor::clearColor());
        button.layer()->setBorderWidth(chosen ? 0 : 1);
        button.layer()->setBorderColor(grey);
        button.setAccessibilityIdentifier("nearby_add_room_" + m_devId + "_" + (room ? room->name() : std::string()));
    }
}

void JVNearbyDeviceAddRoomCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    std::vector<std::string> names;
    for (const auto& room : m_rooms)
        names.push_back(room ? room->name() : std::string());
    // The frames follow the card's width and not the cell's bounds, just as the height function
    // does, so the last line of buttons always ends 20 above the calculated height. There is one
    // frame per room and never fewer buttons than rooms.
    auto frames = buttonFrames(names);
    for (std::size_t i = 0; i < frames.size(); ++i)
        m_buttons[i]->setFrame(frames[i]);
}

// ---- heading ----

JVNearbyDeviceAddSeperatorCell::JVNearbyDeviceAddSeperatorCell()
    : JVNearbyDeviceAddSeperatorCell(UITableViewCellStyle::Default, kClassName)
{
}

JVNearbyDeviceAddSeperatorCell::JVNearbyDeviceAddSeperatorCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    plainRow(*this);
    auto grey = JV_HexColor(0xA2A3AA);
    m_tipLabel = std::make_shared<UILabel>();
    m_tipLabel->setText(jv_localized("config_device_part_add"));
    m_tipLabel->setFont(UIFont::systemFontOfSize(12));
    m_tipLabel->setTextColor(grey);
    m_tipLabel->setTextAlignment(NSTextAlignment::Center);
    m_leftLine = std::make_shared<UIView>();
    m_rightLine = std::make_shared<UIView>();
    // Half transparent, so the lines stay fainter than the text in the same grey.
    for (const auto& line : { m_leftLine, m_rightLine })
        line->setBackgroundColor(grey->colorWithAlphaComponent(0.5));
    contentView()->addSubview(m_tipLabel);
    contentView()->addSubview(m_leftLine);
    contentView()->addSubview(m_rightLine);
}

double JVNearbyDeviceAddSeperatorCell::cellHeight() { return 24 * addUnit(); }

void JVNearbyDeviceAddSeperatorCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const double width = bounds().size.width, height = bounds().size.height;
    double textWidth = std::ceil(m_tipLabel->sizeThatFits({ width, height }).width);
    // Centres the text and leaves equal room on both sides for the lines. At width 347 and scale
    // 1, a text of 87 starts at 130; the left line runs from 28 to 102 and the right one from 245
    // to 319, each 74 long.
    double textLeftEdge = (width - textWidth) / 2;
    m_tipLabel->setFrame(CGRect::make(textLeftEdge, 0, textWidth, height));
    // A line each side, from the margin to the margin before the text.
    double margin = 28 * addUnit();
    // A long translation can leave less than two margins beside the text; the length then stops at
    // 0 instead of going negative.
    double lineLength = std::max(0.0, textLeftEdge - 2 * margin);
    m_leftLine->setFrame(CGRect::make(margin, height / 2, lineLength, 1));
    m_rightLine->setFrame(CGRect::make(textLeftEdge + textWidth + margin, height / 2, lineLength, 1));
}
