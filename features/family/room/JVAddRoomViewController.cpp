/*
 * Collects a room name, typed or tapped, and either passes it to a block or creates the room in
 * the cloud. Both inputs end in one string, m_name, and done() reads that string, not the field.
 * Recommended names arrive some time after viewDidLoad asks for them; showRecommendations turns
 * them into buttons without frames, and the layout pass it requests places them through tagFrames.
 * A cloud add is guarded by m_saving against a second tap and by m_addRoom against a resend making
 * a second room.
 */
#include "features/family/room/JVAddRoomViewController.h"

#include <algorithm>
#include <cmath>

#include "features/family/biz/JVFamilyNames.h"
#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "features/family/room/JVSmartRoomRequestBiz.h"
#include "features/family/ui/JVFamilyScreens.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/api/JVRequestIdScope.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"

JV_REGISTER_CLASS(JVAddRoomViewController);
JV_INSTANCE_VARIABLES(JVAddRoomViewController, m_nameLabel, m_textField, m_recommendLabel, m_nameRow, m_tagsView)

std::vector<CGRect> JVAddRoomViewController::tagFrames(const std::vector<double>& textWidths, double width)
{
    std::vector<CGRect> frames;
    double x = 16, y = 0;
    for (double w : textWidths) {
        double left = x;
        // A tag takes its text width plus 40, and the next starts 10 further on. At width 375 with
        // four texts 60 wide, the lefts are 16, 126 and 236; the fourth would start at 346, and
        // 346 + 60 + 20 = 426 exceeds 354, so it wraps to (10.5, 42). The following tag then
        // starts at 120.5.
        if (x + w + 20 > width - 21) {
            y += 42;
            left = 10.5;
        }
        // Exactly one frame is pushed per width, in the same order, which the layout code relies
        // on when it indexes frames by tag.
        frames.push_back(CGRect::make(left, y, w + 40, 30));
        x = left + w + 40 + 10;
    }
    return frames;
}

void JVAddRoomViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // The title is read once, here, so a caller has to use setRightTitle before the view loads for
    // it to reach the bar.
    if (m_rightTitle.empty())
        m_rightTitle = jv_localized("jv_alert_confirm");
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("add_room")));
    auto doneItem = JVNavigationBarItem_saveItem(m_rightTitle);
    doneItem->setAccessibilityIdentifier("addroom_save");
    doneItem->setTarget(shared_from_this());
    // The action gets its target back as a plain NSObject, so the cast holds only as long as the
    // target set above is this controller.
    doneItem->setAction([](NSObject& self, JVNavigationBarItem&) { static_cast<JVAddRoomViewController&>(self).done(); });
    setJv_topBarRightItem(*this, doneItem);

    m_nameRow = std::make_shared<UIView>();
    m_nameRow->setBackgroundColor(UIColor::whiteColor());
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(JV_HexColor(0x22242C));
    m_nameLabel->setText(jv_localized("room_name"));
    m_textField = std::make_shared<UITextField>();
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setTextColor(JV_HexColor(0x22242C));
    m_textField->setPlaceholder(jv_localized("input_room_name"));
    m_textField->setAccessibilityIdentifier("addroom_name");
    // The field belongs to this controller and keeps the handler; a strong reference in it would
    // form a cycle and the page would never be freed.
    std::weak_ptr<JVAddRoomViewController> weak = weakFromThis<JVAddRoomViewController>();
    m_textField->addTarget([weak](UIControl& sender) {
        if (auto self = weak.lock())
            self->m_name = static_cast<UITextField&>(sender).text();
    }, UIControlEventEditingChanged);
    m_nameRow->addSubview(m_nameLabel);
    m_nameRow->addSubview(m_textField);
    view()->addSubview(m_nameRow);

    m_recommendLabel = std::make_shared<UILabel>();
    m_recommendLabel->setFont(UIFont::systemFontOfSize(14));
    m_recommendLabel->setTextColor(JV_HexColor(0x81828B));
    m_recommendLabel->setText(jv_localized("recommend"));
    view()->addSubview(m_recommendLabel);
    m_tagsView = std::make_shared<UIView>();
    m_tagsView->setAccessibilityIdentifier("addroom_list");
    view()->addSubview(m_tagsView);

    // The reply may arrive after the page has closed, hence the weak reference. On an error the
    // page just stays without tags, and a name can still be typed.
    JVSmartRoomRequestBiz::sharedInstance()->getRecommendRoomInfo([weak](const Value& result, const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        if (error)
            return JXProgressUtils::showError(*error);
        std::vector<std::string> names;
        // An entry may be a bare string or a dictionary holding "name"; both end up as plain
        // names.
        for (const auto& entry : result.arrayValue())
            names.push_back(entry.isString() ? entry.stringValue() : entry["name"].stringValue());
        self->showRecommendations(names);
    });
}

void JVAddRoomViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // The screen is for typing a name: the keyboard opens with it.
    m_textField->becomeFirstResponder();
}

// Everything is stacked down from top: the name row at top, the caption 72 below it and the tags
// 110 below it. Before the recommendations arrive m_tags is empty and the last loop does nothing.
void JVAddRoomViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    double width = view()->bounds().size.width;
    double top = JV_NaviBarHeight() + 16;
    m_nameRow->setFrame(CGRect::make(0, top, width, 56));
    // The label keeps its whole text ("Room name" was cut to fit a fixed
    // width); the field takes what is left, 20 points after it.
    double labelWidth = std::min(std::ceil(m_nameLabel->sizeThatFits({ width, 56 }).width), width / 2);
    m_nameLabel->setFrame(CGRect::make(16, 0, labelWidth, 56));
    double fieldLeft = 16 + labelWidth + 20;
    // With a view still at width 0 the sum would be 0 - 36 - 16 = -52, so it is held at zero.
    m_textField->setFrame(CGRect::make(fieldLeft, 0, std::max(0.0, width - fieldLeft - 16), 56));
    m_recommendLabel->setFrame(CGRect::make(16, top + 56 + 16, width - 32, 30));
    double tagsTop = top + 56 + 16 + 30 + 8;
    m_tagsView->setFrame(CGRect::make(0, tagsTop, width, std::max(0.0, view()->bounds().size.height - tagsTop)));
    std::vector<double> widths;
    for (const auto& tag : m_tags)
        widths.push_back(tag->titleLabel()->sizeThatFits(CGSizeMake(width - 42, 30)).width);
    auto frames = tagFrames(widths, width);
    for (std::size_t i = 0; i < m_tags.size(); ++i)
        m_tags[i]->setFrame(frames[i]);
}

// Replaces the whole set of tags. The old buttons must leave m_tagsView before m_tags is cleared,
// because the view would otherwise keep showing buttons that nothing here lays out any more.
void JVAddRoomViewController::showRecommendations(const std::vector<std::string>& names)
{
    m_rooms = names;
    for (const auto& tag : m_tags)
        tag->removeFromSuperview();
    m_tags.clear();
    std::weak_ptr<JVAddRoomViewController> weak = weakFromThis<JVAddRoomViewController>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto tag = UIButton::buttonWithType(UIButtonType::Custom);
        tag->setBackgroundColor(UIColor::whiteColor());
        tag->setTag(long(100 + i));
        tag->setTitle(names[i], UIControlStateNormal);
        tag->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
        tag->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        // Half of the 30 point height given by tagFrames, so the ends are fully round; the two
        // numbers have to change together.
        tag->layer()->setCornerRadius(15);
        tag->layer()->setBorderWidth(0.5);
        tag->layer()->setBorderColor(JV_HexColor(0xA2A3AA));
        tag->setClipsToBounds(true);
        // The handler keeps its own copy, since names refers to a list that is gone once the reply
        // handler returns.
        std::string name = names[i];
        tag->addTarget([weak, name](UIControl&) {
            if (auto self = weak.lock())
                self->setName(name);
        }, UIControlEventTouchUpInside);
        m_tagsView->addSubview(tag);
        m_tags.push_back(tag);
    }
    // The new buttons have no frames yet; without this request they would stay unplaced until some
    // other layout happened.
    view()->setNeedsLayout();
}

// Writes the model itself instead of counting on the field's edit event. Before viewDidLoad there
// is no field, and only the string is stored.
void JVAddRoomViewController::setName(const std::string& name)
{
    m_name = name;
    if (m_textField)
        m_textField->setText(name);
}

// The name is checked before either mode is chosen, so the block and the cloud both receive the
// checked form and never the raw m_name.
void JVAddRoomViewController::done()
{
    if (m_textField)
        m_textField->resignFirstResponder();
    auto checked = JVFamilyNames::checked(m_name);
    // Only code 2 is reported as too long; every other failure shows the "not empty" message.
    if (!checked)
        return JXProgressUtils::showError(jv_localized(
            checked.error().code() == 2 ? "room_name_too_long" : "room_name_not_empty"));
    if (m_addNewRoomBlock) {
        m_addNewRoomBlock(*checked);
        JVFamilyScreens::close(*this);
        return;
    }
    // A second tap while an add is under way is dropped. Both answers clear the flag, so the page
    // cannot stay locked after either of them.
    if (m_saving)
        return;
    m_saving = true;
    // Held until the one answer: the page closes itself after the add.
    auto self = sharedFromThis<JVAddRoomViewController>();
    // Copied so that the refresh notice names the home the room was added to, even if setHomeId is
    // called before the answer.
    std::int64_t homeId = m_homeId;
    // The key is home id, newline, checked name, such as "7", newline, "Kitchen". Pressing Done
    // again with the same name gives the same key, while another name or home gives a different
    // one. The scope has to be alive when the add below is started.
    JVRequestIdScope sameAdd(m_addRoom.requestIdFor(std::to_string(homeId) + '\n' + *checked));
    JVSmartRoomBiz::sharedInstance()->addHomeRoomWithName(homeId, *checked,
        [self, homeId] {
            self->m_saving = false;
            self->m_addRoom.answered();
            JVFamilyScreens::close(*self);
            NSNotificationCenter::defaultCenter().post(JVFamilyNotifications::kSmartHomeNeedRefresh, self,
                Value::dict({ { "homeId", homeId } }));
        },
        [self](const NSError& error) {
            // Cleared before the two cases below, so that Done works again after either message.
            self->m_saving = false;
            // No answer came: the room may still be made, so the name stays
            // and Done sends the same add again, which the cloud answers once.
            if (self->m_addRoom.lostAnswer(error))
                return JXProgressUtils::showError(jv_localized("jv_outcome_not_known_save_again"));
            JXProgressUtils::showErrorWithAlertVC(error);
        });
}
