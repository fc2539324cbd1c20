/*
 * Builds a message row once in initView and refills it from the item's Row in cellWillAppear each
 * time it is shown. Because cells are reused, the tap handlers read the Row at the moment of the
 * tap rather than keep one. The picture text is parsed again on display and on tap, so both agree
 * on which entry is shown. A picture load may end after the row has changed, which is why
 * cellWillAppear cancels old loads before it starts another.
 */
#include "features/messages/center/JVMessageRowCell.h"

#include "features/messages/center/JVMessagePicture.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "uikit/webimage/JVSealedImageLoader.h"

JV_REGISTER_CLASS(JVMessageRowCell);

void JVMessageRowCell::initView()
{
    auto content = contentView();
    m_check = std::make_shared<UILabel>();
    m_check->setFont(UIFont::systemFontOfSize(18));
    m_check->setTextColor(JV_HexColor(0x097FFF));
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::boldSystemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_text = std::make_shared<UILabel>();
    m_text->setFont(UIFont::systemFontOfSize(14));
    m_text->setTextColor(JV_HexColor(0x6B6F7A));
    m_time = std::make_shared<UILabel>();
    m_time->setFont(UIFont::systemFontOfSize(12));
    m_time->setTextColor(JV_HexColor(0x9A9DA6));
    m_dot = std::make_shared<UIView>();
    m_dot->setBackgroundColor(JV_HexColor(0xFF4D4F));
    // Half of the dot's 8-point side, which makes the square a circle.
    m_dot->layer()->setCornerRadius(4);
    m_detail = UIButton::buttonWithType(UIButtonType::Custom);
    m_detail->setTitle(jv_localized("message_center_detail"), UIControlStateNormal);
    m_detail->setTitleColor(JV_HexColor(0x097FFF), UIControlStateNormal);
    m_detail->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_detail->setAccessibilityIdentifier("message_detail_link");
    // Shared by both tap handlers: the cell owns the views that hold them, so a strong capture
    // would be a cycle.
    std::weak_ptr<JVMessageRowCell> weak = weakFromThis<JVMessageRowCell>();
    m_detail->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self || !self->item())
            return;
        // A tap in edit mode selects the row, never follows its link.
        auto row = self->item()->rawModelAs<Row>();
        if (!row.editing && !row.actionURL.empty() && row.onDetail)
            row.onDetail();
    }, UIControlEventTouchUpInside);
    m_picture = std::make_shared<UIImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_picture->setClipsToBounds(true);
    m_picture->layer()->setCornerRadius(4);
    m_picture->setBackgroundColor(JV_HexColor(0xEEEFF2));
    // Image views ignore touches by default, and the tap recogniser below would then hear nothing.
    m_picture->setUserInteractionEnabled(true);
    m_picture->setAccessibilityIdentifier("message_picture");
    m_picture->setAccessibilityLabel(jv_localized("jv_accessibility_message_picture"));
    m_picture->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->pictureTapped();
    }));
    m_sealed = std::make_shared<UILabel>();
    m_sealed->setFont(UIFont::systemFontOfSize(9));
    m_sealed->setTextColor(JV_HexColor(0x6B6F7A));
    m_sealed->setTextAlignment(NSTextAlignment::Center);
    m_sealed->setNumberOfLines(2);
    m_sealed->setText(jv_localized("jv_message_picture_sealed"));
    m_picture->addSubview(m_sealed);
    // The views must be in the content view before the constraints that tie them to it and to each
    // other are made.
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_check, m_title, m_text, m_time, m_dot, m_detail, m_picture })
        content->addSubview(v);
    m_picture->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.top().equalTo(content).offset(32);
        make.size().equalTo(CGSizeMake(36, 36));
    });
    m_sealed->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(m_picture); });
    m_check->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(20, 24));
    });
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(44);
        make.top().equalTo(content).offset(12);
        make.right().equalTo(content).offset(-80);
    });
    m_time->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.top().equalTo(content).offset(14);
    });
    m_text->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(44);
        make.top().equalTo(content).offset(38);
        make.right().equalTo(content).offset(-76);
    });
    m_detail->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(m_text);
        make.size().equalTo(CGSizeMake(56, 24));
    });
    // The dot spans x 24 to 32, inside the check mark's column of 16 to 36. They can share it
    // because the dot is hidden in edit mode and the check mark outside it.
    m_dot->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(24);
        make.top().equalTo(content).offset(18);
        make.size().equalTo(CGSizeMake(8, 8));
    });
}

void JVMessageRowCell::pictureTapped()
{
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    // In edit mode the picture opens nothing, just as the detail link is not followed.
    if (row.editing)
        return;
    auto picture = JVMessagePicture::of(row.pictures);
    // The browser's list can be shorter than the message's, since entries it cannot open are left
    // out, so the shown entry is looked up by its text. The loop runs on to the last match because
    // the entry shown is the message's last: for "a;b;a" it gives index 2, not 0.
    long index = 0;
    for (std::size_t i = 0; i < picture.browsable.size(); ++i)
        if (picture.browsable[i] == picture.entry)
            index = long(i);
    JVPhotoBrowser::presentOnTop(picture.browsable, index, picture.browsable.size() > 1);
}

// Sets each view in both directions, shown or hidden, filled or cleared, because the cell may
// still carry another message's state. A cell without an item shows a blank Row.
void JVMessageRowCell::cellWillAppear()
{
    auto row = item() ? item()->rawModelAs<Row>() : Row {};
    m_title->setText(row.title);
    m_text->setText(row.text);
    m_time->setText(row.time);
    m_dot->setHidden(!row.unread || row.editing);
    m_check->setHidden(!row.editing);
    m_check->setText(row.selected ? "\u2611" : "\u2610");
    m_detail->setHidden(row.actionURL.empty());
    auto picture = JVMessagePicture::of(row.pictures);
    // Also decides where the detail link ends. The picture takes the 36 points left of the
    // 16-point margin, so its left edge is 52 from the right; moving the link to 60 leaves a gap
    // of 8.
    bool shown = picture.sealed || !picture.url.empty();
    m_picture->setHidden(!shown);
    // The label stays for a sealed picture that does not open.
    m_sealed->setHidden(true);
    // Done whatever the new row shows, so a sealed picture still loading for the previous message
    // does not land in this one.
    jv_cancelSealedImageLoad(m_picture);
    if (picture.sealed) {
        // A plain picture may be loading from the cell's last use. It is stopped and the old image
        // removed, leaving the grey background until the sealed one opens.
        jv_cancelCurrentImageLoad(m_picture);
        m_picture->setImage(nullptr);
        // The load may outlast the cell, so its answer holds the label weakly.
        std::weak_ptr<UILabel> label = m_sealed;
        jv_setSealedImage(m_picture, picture.sealedAddress, picture.sealedKey,
            [label](UIImagePtr image, const std::optional<NSError>&) {
                // The image alone decides: the label shows when none came, and the error's content
                // is not used.
                if (auto l = label.lock())
                    l->setHidden(image != nullptr);
            });
    } else if (!picture.url.empty()) {
        jv_setImageWithURL(m_picture, picture.url);
    } else {
        m_picture->setImage(nullptr);
    }
    // The detail link steps aside for the picture.
    m_detail->mas_updateConstraints([&](ConstraintMaker& make) { make.right().equalTo(contentView()).offset(shown ? -60 : -16); });
}
