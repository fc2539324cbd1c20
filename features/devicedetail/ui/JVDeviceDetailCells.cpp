/*
 * Fills four kinds of table cell from the loose key-value data of their rows. In each, initView
 * builds the views with the constraints that stay fixed, and cellWillAppear reads the row, redoing
 * the constraints that depend on its data. Three of the cells only display. The fourth holds a
 * switch and runs two requests in turn when it is moved, keeps a flag so that only one change is
 * under way, and writes the accepted state back into the row.
 */
#include "features/devicedetail/ui/JVDeviceDetailCells.h"

#include <optional>

#include "features/devicedetail/ui/JVDeviceDetailEvents.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UISwitch.h"
#include "features/devicedetail/model/JVDeviceInfoService.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceDetailHeaderTableViewCell);
JV_REGISTER_CLASS(JVDeviceDetailItemCell);
JV_REGISTER_CLASS(JVDeviceDetailFooterCell);
JV_REGISTER_CLASS(JVDeviceDetailOfflineRemindTableViewCell);

namespace {

std::shared_ptr<UILabel> label(double size, std::uint32_t colour)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(JV_HexColor(colour));
    return l;
}

// The arrow at its picture's size, 15 points in from the right edge.
std::shared_ptr<UIImageView> arrowIn(const std::shared_ptr<UIView>& content, std::optional<double> top = std::nullopt)
{
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed("cell_view_arrow"));
    // The fallback size keeps the constraints complete when the picture is missing, since other
    // views are laid out from this arrow's left edge.
    const CGSize size = view->image() ? view->image()->size() : CGSize { 8, 14 };
    content->addSubview(view);
    // The block captures locals by reference, so it relies on being run before mas_makeConstraints
    // returns.
    view->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-15);
        if (top)
            make.top().equalTo(content).offset(*top);
        else
            make.centerY().equalTo(content);
        make.size().equalTo(size);
    });
    return view;
}

// Each cell here calls this at the end of cellWillAppear, once it knows it has a row.
void identify(JVTableViewCell& cell)
{
    if (auto row = cell.item(); row && !row->accessibilityIdentifier().empty())
        cell.contentView()->setAccessibilityIdentifier(row->accessibilityIdentifier());
}

} // namespace

void JVDeviceDetailHeaderTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::whiteColor());
    auto content = contentView();
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_icon->layer()->setCornerRadius(8);
    m_icon->setClipsToBounds(true);
    m_name = label(20, 0x22242C);
    m_name->setFont(UIFont::boldSystemFontOfSize(20));
    m_room = label(16, 0x22242C);
    content->addSubview(m_icon);
    content->addSubview(m_name);
    content->addSubview(m_room);
    // Has to be made before the pen, whose constraint refers to the arrow's left edge.
    m_arrow = arrowIn(content, 33);
    m_pen = std::make_shared<UIImageView>(UIImage::imageNamed(kPen));
    m_pen->setAccessibilityIdentifier("details_header_pen");
    content->addSubview(m_pen);
    const CGSize pen = m_pen->image() ? m_pen->image()->size() : CGSize { 16, 16 };
    m_pen->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(m_arrow->mas_left()).offset(-8);
        make.top().equalTo(content).offset(32);
        make.size().equalTo(pen);
    });
    m_icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.top().equalTo(content).offset(16);
        make.size().equalTo(CGSizeMake(48, 48));
    });
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xEDEDED));
    content->addSubview(m_line);
    m_line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content);
        make.top().equalTo(content).offset(80.5);
        make.height().equalTo(0.5);
    });
}

void JVDeviceDetailHeaderTableViewCell::cellWillAppear()
{
    // With no row the cell is left as it was.
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    // A picture just chosen shows before the cloud's address of it.
    if (auto chosen = row->rawModelAs<UIImagePtr>())
        m_icon->setImage(chosen);
    else
        jv_setImageWithURL(m_icon, data["icon"].stringValue());
    m_name->setText(data["name"].stringValue());
    std::string room = data["room"].stringValue();
    m_room->setText(room);
    m_room->setHidden(room.empty());
    m_arrow->setHidden(data["hideArrow"].boolValue());
    // The pen follows the arrow. Hiding them does not remove their constraints, so the texts below
    // can still be placed from the pen.
    m_pen->setHidden(m_arrow->isHidden());
    auto content = contentView();
    // With a room the name sits above it; alone, in the cell's middle.
    m_name->mas_remakeConstraints([&](ConstraintMaker& make) {
        // These are remade, not added, because the vertical rule changes with the room: a leftover
        // top constraint would conflict with the centring when the cell is reused. The left edge
        // is the icon's 16 + 48 and a gap of 12.
        make.left().equalTo(content).offset(76);
        // Measured from the pen's right edge, not its left. In a cell 375 wide with an arrow 8
        // wide, the pen ends at 344 and the name at 324, which clears a pen 16 wide by 4 points.
        make.right().equalTo(m_pen->mas_right()).offset(-20);
        make.height().equalTo(22);
        if (room.empty())
            make.centerY().equalTo(content);
        else
            make.top().equalTo(content).offset(15);
    });
    m_room->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(76);
        // A wish of low priority, so the limit on the next line wins in a narrow cell. With an
        // arrow 8 wide, a 375-point cell has room for the full 200, while a 320-point cell ends
        // the label at 269 and leaves it 193.
        make.width().equalTo(200).priorityLow();
        make.right().lessThanOrEqualTo(m_pen->mas_right()).offset(-20);
        make.top().equalTo(content).offset(47);
        make.height().equalTo(18);
    });
    identify(*this);
}

void JVDeviceDetailItemCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_title = label(16, 0x333333);
    m_detail = label(14, 0x81828B);
    m_detail->setTextAlignment(NSTextAlignment::Right);
    content->addSubview(m_title);
    content->addSubview(m_detail);
    m_arrow = arrowIn(content);
    m_mark = std::make_shared<UIImageView>();
    m_mark->setContentMode(UIViewContentMode::ScaleAspectFit);
    // The mark and the spinner start hidden and appear only for a row that asks for them.
    m_mark->setHidden(true);
    content->addSubview(m_mark);
    m_mark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(22, 22));
    });
    m_spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    m_spinner->setHidden(true);
    content->addSubview(m_spinner);
    m_spinner->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(16, 16));
    });
}

void JVDeviceDetailItemCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_title->setTextColor(JV_HexColor(0x333333));
    m_title->setText(data["name"].stringValue());
    m_detail->setText(data["detail"].stringValue());
    // The arrow, the mark and the spinner sit at almost the same place on the right, and the code
    // does not make one exclude another. A row that shows a mark or spinner needs hideArrow set
    // and an empty detail to keep them from overlapping.
    bool hideArrow = data["hideArrow"].boolValue();
    m_arrow->setHidden(hideArrow);
    UIImagePtr mark = data["mark"].stringValue().empty() ? nullptr : UIImage::imageNamed(data["mark"].stringValue());
    if (mark && data["markTinted"].boolValue()) {
        // A template picture is drawn in the view's tint colour; without this step it would keep
        // its own colours and the tint set below would not show.
        mark = mark->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
        if (auto theme = JVTheme::theme())
            m_mark->setTintColor(theme->primary_button_bg_color());
    }
    m_mark->setImage(mark);
    // Hidden both when the row names no mark and when the named picture is not found.
    m_mark->setHidden(!mark);
    const bool spinning = data["spinning"].boolValue();
    m_spinner->setHidden(!spinning);
    // Both branches are needed: a reused cell may still be spinning for its earlier row.
    if (spinning)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    auto content = contentView();
    // The value ends before the arrow, or 15 in from the edge without one;
    // the title ends 8 before the value.
    m_detail->mas_remakeConstraints([&](ConstraintMaker& make) {
        if (hideArrow)
            make.right().equalTo(content).offset(-15);
        else
            make.right().equalTo(m_arrow->mas_left()).offset(-8);
        make.centerY().equalTo(content);
        // The cap protects the title from a long value. In a cell 375 wide with an arrow 8 wide,
        // the value ends at 344 and starts no further left than 194, so the title can always reach
        // 186.
        make.width().lessThanOrEqualTo(150);
    });
    m_title->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.centerY().equalTo(content);
        make.right().lessThanOrEqualTo(m_detail->mas_left()).offset(-8);
    });
    identify(*this);
}


void JVDeviceDetailFooterCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_title = label(16, 0xF04C3E);
    m_title->setTextAlignment(NSTextAlignment::Center);
    content->addSubview(m_title);
    // Nothing here depends on the row, so these constraints are made once and cellWillAppear
    // changes only the text.
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content).offset(-16);
        make.centerY().equalTo(content);
    });
}

void JVDeviceDetailFooterCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    m_title->setText(row->customData()["title"].stringValue());
    identify(*this);
}

void JVDeviceDetailOfflineRemindTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_title = label(16, 0x22242C);
    m_switch = std::make_shared<UISwitch>();
    m_switch->setAccessibilityIdentifier("offline_switch");
    content->addSubview(m_title);
    content->addSubview(m_switch);
    // The title stops 50 short of the switch's width from the right edge,
    // so a long one never runs under the switch 15 in from that edge.
    const CGSize switchSize = CGSizeMake(51, 31);
    m_title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        // This comes to 51 + 50 - 16 = 85 from the right edge. The switch starts 15 + 51 = 66 from
        // that edge, which leaves 19 points between them.
        make.right().equalTo(content).offset(-(switchSize.width + 50 - 16));
        make.centerY().equalTo(content);
    });
    m_switch->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-15);
        make.centerY().equalTo(content);
        make.size().equalTo(switchSize);
    });
    // The cell owns the switch and the switch holds this block, so a strong capture would keep the
    // cell alive.
    std::weak_ptr<JVDeviceDetailOfflineRemindTableViewCell> weak = weakFromThis<JVDeviceDetailOfflineRemindTableViewCell>();
    m_switch->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->switchChanged();
    }, UIControlEventValueChanged);
}

void JVDeviceDetailOfflineRemindTableViewCell::cellWillAppear()
{
    auto row = item();
    if (!row)
        return;
    const Value& data = row->customData();
    m_title->setText(data["name"].stringValue());
    // Kept for switchChanged, which sends it with the request.
    m_devId = data["devId"].stringValue();
    // While a write is under way the row still holds the old state, so setting the switch from it
    // would undo the user's choice on screen before the answer comes.
    if (!m_inFlight)
        m_switch->setOn(data["on"].boolValue());
    identify(*this);
}

// Runs after the user moves the switch. It fetches the reminder text first and sends the new
// setting only when that has arrived, so the text is at hand to show on success. If either request
// fails, the switch goes back.
void JVDeviceDetailOfflineRemindTableViewCell::switchChanged()
{
    // The switch has already moved when this runs, so on is the wanted state and !on the one to
    // return to.
    const bool on = m_switch->isOn();
    if (m_inFlight) {
        // One write at a time: a change during one is undone.
        m_switch->setOn(!on);
        return;
    }
    // Set before the first request and cleared in both endings, failure and success. A new ending
    // must clear it too, or the switch would refuse every later change.
    m_inFlight = true;
    // Made on the first change, so a cell whose switch is not touched creates no service.
    if (!m_service)
        m_service = std::make_shared<JVDeviceInfoService>();
    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<JVDeviceDetailOfflineRemindTableViewCell> weak = weakFromThis<JVDeviceDetailOfflineRemindTableViewCell>();
    // Shared by both requests. The progress display and the error do not belong to the cell, so
    // they are handled even if the cell is gone; only the flag and the switch need it.
    auto failed = [weak, on](const NSError& e) {
        JVProgressHUD::hideHUDForKeyWindow();
        if (auto self = weak.lock()) {
            self->m_inFlight = false;
            self->m_switch->setOn(!on);
        }
        JXProgressUtils::showError(e);
    };
    // The local copy keeps the service alive for the second request if the cell goes away after
    // the first. The id is copied as well, because cellWillAppear may change m_devId while the
    // text is being fetched.
    auto service = m_service;
    const std::string devId = m_devId;
    service->getOfflineAttentionText(
        [weak, service, devId, on, failed](const Value& answer) {
            // The text itself, or a dictionary that holds it.
            std::string tip = answer.isDictionary() ? answer["offlineSwitchRemind"].stringValue() : answer.stringValue();
            service->setOfflineNotification_withDevId(on, devId,
                [weak, on, tip](const Value&) {
                    // Comes before the check of the cell, since returning first would leave the
                    // progress display on screen.
                    JVProgressHUD::hideHUDForKeyWindow();
                    auto self = weak.lock();
                    if (!self)
                        return;
                    self->m_inFlight = false;
                    // The row keeps the state for the cell's next showing.
                    if (auto row = self->item()) {
                        // Copied, changed and set back, which keeps the row's other keys as they
                        // were.
                        Value data = row->customData();
                        data.set("on", on);
                        row->setCustomData(data);
                    }
                    // The text is shown only after switching on, and an empty one opens no alert.
                    if (on && !tip.empty())
                        JVAlertView::showSimpleAlertViewWithTitle("", tip, JVAlertViewStyle::Alert, jv_localized("cancel_tip"));
                    JVDeviceDetailEvents::record(JVDeviceDetailEvents::kOfflineReminderSwitched, Value::dict({ { "isOn", on } }));
                    // Called last, when the flag is clear and the row already holds the new state,
                    // so the callback can read either.
                    if (self->m_onChange)
                        self->m_onChange(on);
                },
                failed);
        },
        failed);
}
