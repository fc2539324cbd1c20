/*
 * Draws one selectable notice row and works out how tall that row must be. initView builds the
 * views, then setNofityModel and setChecked fill them in either order; both end in showSubtitle,
 * which derives the second line again from the stored model and tick. The text comes from class
 * methods that read the model's receivers and the edited scene's actions, so a height can be
 * computed without a cell. layoutSubviews places the views by hand, and the height calculation
 * repeats its widths through a constant, so the two must change together.
 */
#include "features/scene/action/JVSelectNotifyCell.h"

#include <algorithm>
#include <cmath>

#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIStackView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelectNotifyCell);
JV_INSTANCE_VARIABLES(JVSelectNotifyCell, m_backView, m_iconImageView, m_titleLabel, m_subTitleLabel,
    m_selectedImageView, m_textStack)

namespace {

// Both sizes are also part of kTextInset, so a change here must be carried into that sum.
constexpr double kIcon = 36, kCheck = 22;
// The card's insets in the row, and the text's room: the screen less the
// card's insets, the icon and the check mark with their margins.
constexpr double kInsetX = 11, kInsetY = 5, kTextInset = 153;

} // namespace

std::string JVSelectNotifyCell::iconName(unsigned type)
{
    // The index is clamped to the last entry, so a type above 2 takes the SMS picture instead of
    // reading past the table.
    const char* names[] = { "jv_scene_notify_msg", "jv_scene_notify_call", "jv_scene_notify_sms" };
    return std::string("JVSmartSceneModule.bundle/images/") + names[std::min(type, 2u)];
}

void JVSelectNotifyCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());

    m_backView = std::make_shared<UIView>();
    m_backView->setBackgroundColor(UIColor::whiteColor());
    m_backView->layer()->setCornerRadius(6);
    contentView()->addSubview(m_backView);

    m_iconImageView = std::make_shared<UIImageView>();
    m_iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_backView->addSubview(m_iconImageView);

    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_subTitleLabel = std::make_shared<UILabel>();
    m_subTitleLabel->setFont(UIFont::systemFontOfSize(14));
    m_subTitleLabel->setNumberOfLines(0);
    // A stack gives a hidden arranged view no room, so an unticked row shows its title alone.
    m_subTitleLabel->setHidden(true);
    m_textStack = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>> { m_titleLabel, m_subTitleLabel });
    m_textStack->setAxis(UILayoutConstraintAxis::Vertical);
    m_textStack->setSpacing(2);
    m_backView->addSubview(m_textStack);

    m_selectedImageView = std::make_shared<UIImageView>();
    m_selectedImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_backView->addSubview(m_selectedImageView);
    // Must come after the labels and image view exist: setChecked sets the empty box and runs
    // showSubtitle, which uses m_subTitleLabel.
    setChecked(false);
    // Read as one item: the way, its remaining count and whether it is ticked.
    jv_setIsAccessibilityElement(*this, true);
}

void JVSelectNotifyCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // Bounds of zero would give a width of -22, so both sides stop at 0.
    const double w = std::max(0.0, b.size.width - 2 * kInsetX), h = std::max(0.0, b.size.height - 2 * kInsetY);
    m_backView->setFrame(CGRect::make(kInsetX, kInsetY, w, h));
    m_iconImageView->setFrame(CGRect::make(22, (h - kIcon) / 2, kIcon, kIcon));
    m_selectedImageView->setFrame(CGRect::make(w - 19 - kCheck, (h - kCheck) / 2, kCheck, kCheck));
    // The text starts at 22 + 36 + 16 = 74 and leaves 57 on the right. A 375 point row has a 353
    // point card, which leaves 222 for the text.
    const double textX = 22 + kIcon + 16, textW = std::max(0.0, w - 19 - kCheck - 16 - textX);
    m_subTitleLabel->setPreferredMaxLayoutWidth(textW);
    double textH = std::ceil(m_titleLabel->sizeThatFits({ textW, 1e6 }).height);
    // The extra 2 is the stack's spacing and counts only while the second line shows; otherwise
    // the title would sit off centre.
    if (!m_subTitleLabel->isHidden())
        textH += 2 + std::ceil(m_subTitleLabel->sizeThatFits({ textW, 1e6 }).height);
    m_textStack->setFrame(CGRect::make(textX, (h - textH) / 2, textW, textH));
}

void JVSelectNotifyCell::setNofityModel(const std::shared_ptr<JVSceneNotityModel>& model)
{
    m_model = model;
    m_notifyType = model ? model->type : 0;
    m_iconImageView->setImage(UIImage::imageNamed(iconName(m_notifyType)));
    m_titleLabel->setText(model ? model->notifyName : std::string());
    showSubtitle();
}

void JVSelectNotifyCell::setChecked(bool checked)
{
    m_checked = checked;
    auto image = UIImage::imageNamed(checked ? kChecked : kUnchecked);
    // The tint is applied only to a ticked image that loaded; a missing image is passed on as
    // null.
    m_selectedImageView->setImage(image && checked ? image->imageWithTintColor(JV_HexColor(0xFFC400)) : image);
    showSubtitle();
}

// The second line shows only while the row is checked.
void JVSelectNotifyCell::showSubtitle()
{
    std::string text = m_model && m_checked ? getSubTitleString(*m_model) : std::string();
    bool expiry = m_model && !getRedStringWithNotifyModel(*m_model).empty();
    m_subTitleLabel->setText(text);
    m_subTitleLabel->setTextColor(JV_HexColor(expiry ? 0xFF584F : 0x81828B));
    m_subTitleLabel->setHidden(text.empty());
    // The stack's frame is computed by hand, so a line that appears, goes or changes length needs
    // a new layout pass.
    setNeedsLayout();
}

std::string JVSelectNotifyCell::getNameStringWithNotifyModel(const JVSceneNotityModel& model)
{
    if (model.type != 1 && model.type != 2)
        return {};
    const Value& list = model.type == 1 ? model.callUserList : model.smsUserList;
    std::string names;
    for (const auto& user : list.arrayValue()) {
        std::string name = user["username"].stringValue();
        // Unnamed users are skipped without leaving a comma: "A", "" and "B" give "A,B".
        if (!name.empty())
            names += (names.empty() ? "" : ",") + name;
    }
    if (names.empty())
        return {};
    return jv_localized(model.type == 1 ? "scene_call_to" : "scene_note_to") + ":" + names;
}

std::string JVSelectNotifyCell::getRedStringWithNotifyModel(const JVSceneNotityModel& model)
{
    if (model.type != 1 && model.type != 2)
        return {};
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    if (!scene)
        return {};
    const char* executor = model.type == 1 ? "mobileVoiceSend" : "smsSend";
    const char* entry = model.type == 1 ? "voice_package_has_expired" : "package_has_expired";
    // The last action of the way decides.
    std::string note;
    // A later match overwrites an earlier one even when its own note is empty.
    for (const auto& action : scene->actions)
        if (action && action->actionExecutor == executor)
            note = action->actionDisplayNew[entry][0].stringValue();
    return note;
}

std::string JVSelectNotifyCell::getSubTitleString(const JVSceneNotityModel& model)
{
    std::string note = getRedStringWithNotifyModel(model);
    return note.empty() ? getNameStringWithNotifyModel(model) : note;
}

double JVSelectNotifyCell::calculateHeightWith_checked(const std::shared_ptr<JVSceneNotityModel>& model, bool checked)
{
    if (!model || model->type > 2 || !checked)
        return kHeight;
    std::string text = getSubTitleString(*model);
    if (text.empty())
        return kHeight;
    UILabel measure;
    measure.setFont(UIFont::systemFontOfSize(14));
    measure.setNumberOfLines(0);
    measure.setText(text);
    // 153 is 22 for the card's insets plus the 74 and 57 around the text, so the measured width
    // equals the laid out one when the row spans the screen.
    double height = std::ceil(measure.sizeThatFits({ JV_ScreenWidth() - kTextInset, 1e6 }).height);
    return std::max(kHeight, height + 86);
}
