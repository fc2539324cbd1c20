/*
 * Shows a list of gateways over a dimmed window and reports which one the user settles on. Setting
 * the list creates the rows and the layout; showing then fills the rows with their models, resets
 * the marks and puts cover and sheet into the window. Taps on rows move the current pick, while
 * both buttons and the cover end in one common step that closes the sheet, updates the remembered
 * row and calls the delegate. Picks are kept as row indexes, so they are checked against the
 * current rows before use. Rows must have been laid out before the sheet is shown, since its
 * height comes from them.
 */
#include "features/pairing/discovery/JVSelectedGatewayAlertView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSelectedGatewayAlertItemView);
JV_REGISTER_CLASS(JVSelectedGatewayAlertView);

namespace {

// Scales a length drawn for a screen 375 wide: 80 becomes 88.32 on one that is 414 wide.
double scaled(double length) { return length * JV_ScreenWidth() / 375.0; }

// Seconds, for the slide in and the slide out alike.
constexpr double kSlide = 1.0;

} // namespace

// Must run before a model is set: without the subviews, setDeviceModel stores the model but draws
// nothing.
void JVSelectedGatewayAlertItemView::build(double width, double height)
{
    m_height = height;
    setFrame(CGRect::make(0, 0, width, height));
    m_icon = std::make_shared<UIImageView>(CGRect::make(scaled(22), (height - scaled(48)) / 2, scaled(48), scaled(48)));
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Medium));
    m_name->setTextColor(JV_HexColor(0x495054));
    m_room = std::make_shared<UILabel>();
    m_room->setFont(UIFont::systemFontOfSize(11));
    m_room->setTextColor(JV_HexColor(0xA2A3AA));
    // The mark and the offline badge share the same right margin and overlap; setDeviceModel shows
    // just one of them.
    m_mark = std::make_shared<UIImageView>(CGRect::make(width - scaled(25) - scaled(22), (height - scaled(22)) / 2, scaled(22), scaled(22)));
    m_offline = std::make_shared<UILabel>(
        CGRect::make(width - scaled(25) - scaled(90), (height - scaled(32)) / 2, scaled(90), scaled(32)));
    m_offline->setText(jv_localized("jv_smart_scene_device_offline"));
    m_offline->setFont(UIFont::systemFontOfSize_weight(11, UIFontWeight::Semibold));
    m_offline->setTextColor(JV_HexColor(0x81828B));
    m_offline->setTextAlignment(NSTextAlignment::Center);
    // A faint grey plate: the word on it stays readable.
    m_offline->setBackgroundColor(JV_HexAlphaColor(0xD7DCE0, 0.2));
    m_offline->layer()->setCornerRadius(scaled(4));
    m_offline->layer()->setBorderWidth(0.5);
    m_offline->layer()->setBorderColor(JV_HexColor(0x979797));
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_icon, m_name, m_room, m_mark, m_offline }) {
        // Lets a tap anywhere on the row reach the row control itself, which carries the handler.
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
}

void JVSelectedGatewayAlertItemView::setDeviceModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    // Stored even when null, so that isOnline() turns false and the row cannot be picked; the
    // texts then stay as they were.
    m_model = model;
    if (!model || !m_icon)
        return;
    jv_setImageWithURL(m_icon, model->iconUrl(), UIImage::imageNamed("Activator.bundle/jv_gateway_icon"));
    m_name->setText(model->name());
    // Either the room or its model may be missing; both cases end as an empty name, which hides
    // the room label and centres the device name.
    auto room = JarvoSmartRoom::roomWithRoomId(model->roomId(), model->homeId());
    auto roomModel = room ? room->roomModel() : nullptr;
    std::string roomName = roomModel ? roomModel->name() : std::string();
    m_room->setText(roomName);
    m_room->setHidden(roomName.empty());
    double x = scaled(22) + scaled(48) + scaled(10);
    double width = scaled(120);
    // With a room the name sits above the middle line, the room below it.
    if (roomName.empty()) {
        m_name->setFrame(CGRect::make(x, (m_height - 22) / 2, width, 22));
    } else {
        // In a row 80 high the name covers 18 to 40 and the room 42 to 58; without a room the name
        // starts at 29.
        m_name->setFrame(CGRect::make(x, m_height / 2 - 22, width, 22));
        m_room->setFrame(CGRect::make(x, m_height / 2 + 2, width, 16));
    }
    m_mark->setHidden(!model->isOnline());
    m_offline->setHidden(model->isOnline());
    m_offline->setAccessibilityIdentifier("gateway_offline_" + model->devId());
    setAccessibilityIdentifier("gateway_row_" + model->devId());
    // Draws the stored selection again, so the mark has its image even if the selection was set
    // before the subviews existed.
    setIsSelected(m_selected);
}

void JVSelectedGatewayAlertItemView::setIsSelected(bool selected)
{
    m_selected = selected;
    if (!m_mark)
        return;
    m_mark->setImage(UIImage::imageNamed(
        selected ? "Activator.bundle/jv_search_activator_circle_selected" : "Activator.bundle/jv_search_activator_circle_normal"));
    m_mark->setAccessibilityIdentifier(selected ? "gateway_selected" : "gateway_unselected");
}

void JVSelectedGatewayAlertView::build()
{
    // Both setGwArr and show call this, so whichever comes first builds the subviews and later
    // calls change nothing.
    if (m_title)
        return;
    double width = JV_ScreenWidth() - scaled(30);
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(16);
    layer()->setShadowColor(UIColor::blackColor());
    layer()->setShadowOpacity(0.15);
    layer()->setShadowOffset(CGSizeMake(0, 6));
    layer()->setShadowRadius(20);
    m_title = std::make_shared<UILabel>(CGRect::make(scaled(22), 0, width - scaled(44), scaled(56)));
    m_title->setText(jv_localized("jv_gateway_choose_title"));
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x81828B));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_box = std::make_shared<UIScrollView>();
    m_box->setShowsVerticalScrollIndicator(false);
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xE5E5E5));
    m_line1 = std::make_shared<UIView>();
    m_line1->setBackgroundColor(JV_HexColor(0xE5E5E5));
    auto button = [](const std::string& title, const std::string& id) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setTitle(title, UIControlStateNormal);
        b->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        b->setAccessibilityIdentifier(id);
        return b;
    };
    m_cancel = button(jv_localized("search_cancle"), "gateway_cancel");
    m_sure = button(jv_localized("action_done"), "gateway_done");
    // Weak, because the view owns these controls and their handlers. The locked self also keeps
    // the view alive while finish() goes on working after taking it out of the window.
    auto weak = weakFromThis<JVSelectedGatewayAlertView>();
    m_cancel->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancleBtnClick();
    }, UIControlEventTouchUpInside);
    m_sure->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->sureBtnClick();
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_box, m_line, m_line1, m_cancel, m_sure })
        addSubview(v);
    // Owned by this view but added to the window beside it, so it has to be removed separately on
    // closing.
    m_cover = std::make_shared<UIControl>();
    m_cover->setBackgroundColor(JV_HexColor(0x333333));
    m_cover->setAlpha(0.7);
    m_cover->setAccessibilityIdentifier("gateway_cover");
    m_cover->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancleBtnClick();
    }, UIControlEventTouchUpInside);
    setFrame(CGRect::make(scaled(15), 0, width, scaled(56) + scaled(57) + 1));
}

void JVSelectedGatewayAlertView::setGwArr(std::vector<std::shared_ptr<JarvoSmartDeviceModel>> gateways)
{
    // The row width below is read from the bounds that build() sets.
    build();
    m_gateways = std::move(gateways);
    // With an unchanged count the rows and their layout are reused; the new models reach them on
    // the next show.
    if (m_gateways.size() == m_items.size())
        return;
    for (const auto& item : m_items)
        item->removeFromSuperview();
    m_items.clear();
    // The current pick is an index into the rows just dropped. The remembered row is kept and
    // range-checked where it is used.
    m_select.reset();
    double width = bounds().size.width;
    double rowHeight = scaled(80);
    auto weak = weakFromThis<JVSelectedGatewayAlertView>();
    for (std::size_t i = 0; i < m_gateways.size(); ++i) {
        auto item = std::make_shared<JVSelectedGatewayAlertItemView>();
        item->build(width, rowHeight);
        item->setFrame(CGRect::make(0, double(i) * rowHeight, width, rowHeight));
        item->setTag(int(1000 + i));
        // The index is captured by value and stays right because the rows are replaced together,
        // never one by one.
        item->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->touchWithItemView(i);
        }, UIControlEventTouchUpInside);
        m_box->addSubview(item);
        m_items.push_back(item);
    }
    // Two rows and a half show that the list scrolls.
    double n = double(m_items.size());
    // On a screen 375 wide, two rows give a list 160 high; five rows give a window of 200 over a
    // content height of 400.
    double listHeight = rowHeight * (m_items.size() < 3 ? n : 2.5);
    m_box->setFrame(CGRect::make(0, scaled(56), width, listHeight));
    m_box->setContentSize(CGSize { width, rowHeight * n });
    double y = scaled(56) + listHeight;
    m_line->setFrame(CGRect::make(0, y, width, 1));
    // The two buttons and the divider add up to the full width: 172 + 1 + 172 = 345 on a screen
    // 375 wide.
    m_cancel->setFrame(CGRect::make(0, y + 1, width / 2 - 0.5, scaled(57)));
    m_line1->setFrame(CGRect::make(width / 2 - 0.5, y + 1, 1, scaled(57)));
    m_sure->setFrame(CGRect::make(width / 2 + 0.5, y + 1, width / 2 - 0.5, scaled(57)));
    // Showing and dismissing both place the sheet with this height, which is zero until rows have
    // been laid out.
    m_fittingHeight = y + 1 + scaled(57);
    setFrame(CGRect::make(frame().origin.x, frame().origin.y, width, m_fittingHeight));
}

void JVSelectedGatewayAlertView::show(bool sheet)
{
    build();
    if (m_isShow)
        return;
    auto window = JV_MainWindow();
    // The shown flag is still false here, so a later call can try again once there is a window.
    if (!window)
        return;
    m_select.reset();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Models are handed over on each show, so name, room and online state are as current as
        // the list that was set last.
        m_items[i]->setDeviceModel(i < m_gateways.size() ? m_gateways[i] : nullptr);
        m_items[i]->setIsSelected(false);
    }
    // Before anything has been confirmed, the first row is the candidate. A candidate that is
    // offline or beyond the end of a shorter list is left unmarked.
    std::optional<std::size_t> marked = m_front ? m_front : std::optional<std::size_t>(0);
    if (marked && *marked < m_items.size() && m_items[*marked]->isOnline()) {
        m_items[*marked]->setIsSelected(true);
        if (!m_front)
            m_select = marked;
    }
    window->setBackgroundColor(UIColor::clearColor());
    m_cover->setFrame(window->bounds());
    // The cover goes in first so that the sheet lies above it and receives its own taps.
    window->addSubview(m_cover);
    window->addSubview(sharedFromThis<UIView>());
    double screenHeight = JV_ScreenHeight();
    double x = (JV_ScreenWidth() - bounds().size.width) / 2;
    if (sheet) {
        // Starts just below the screen's lower edge, so the animation slides it fully into view.
        setFrame(CGRect::make(x, screenHeight, bounds().size.width, m_fittingHeight));
        // With one row on a screen of 375 by 812 and a bottom inset of 34, the height is 194 and
        // the top is 812 - 194 - 34 - 10 = 574.
        double top = screenHeight - m_fittingHeight - JV_ScreenSafeBottom() - scaled(10);
        auto weak = weakFromThis<JVSelectedGatewayAlertView>();
        UIView::animateWithDuration_animations(kSlide, [weak, x, top] {
            if (auto self = weak.lock())
                self->setFrame(CGRect::make(x, top, self->bounds().size.width, self->m_fittingHeight));
        });
    } else {
        setFrame(CGRect::make(x, (screenHeight - m_fittingHeight) / 2, bounds().size.width, m_fittingHeight));
    }
    // Set while the slide is still running, so a second call in that time returns early and does
    // not restart it.
    m_isShow = true;
}

void JVSelectedGatewayAlertView::showSelectedGatewayView() { show(true); }

void JVSelectedGatewayAlertView::showSelectedGatewayAlertView() { show(false); }

// Slides the sheet out and leaves the removal to the completion. Until then it still counts as
// shown, so a call to show it again is ignored.
void JVSelectedGatewayAlertView::dismissFromSuperview()
{
    if (!m_isShow)
        return;
    auto weak = weakFromThis<JVSelectedGatewayAlertView>();
    double x = frame().origin.x;
    UIView::animateWithDuration_animations_completion(kSlide,
        [weak, x] {
            if (auto self = weak.lock())
                self->setFrame(CGRect::make(x, JV_ScreenHeight(), self->bounds().size.width, self->m_fittingHeight));
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->alertDismissFromSuperview();
        });
}

void JVSelectedGatewayAlertView::alertDismissFromSuperview()
{
    // Makes removal happen once, even if two slides were started and both completions arrive.
    if (!m_isShow)
        return;
    m_isShow = false;
    m_cover->removeFromSuperview();
    removeFromSuperview();
}

void JVSelectedGatewayAlertView::touchWithItemView(std::size_t row)
{
    // Ignores offline rows and indexes past the end, leaving the earlier pick in place.
    if (row >= m_items.size() || !m_items[row]->isOnline())
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isOnline())
            m_items[i]->setIsSelected(i == row);
    m_select = row;
}

// Reads the model from the row, so the answer is what the row was given at the last show. No
// index, or one past the end, gives null: a remembered row 3 with two rows left has no previous
// model.
std::shared_ptr<JarvoSmartDeviceModel> JVSelectedGatewayAlertView::modelAt(std::optional<std::size_t> row) const
{
    return row && *row < m_items.size() ? m_items[*row]->deviceModel() : nullptr;
}

// Common end of Done, Cancel and a cover tap. If row 1 was confirmed before and the user taps row
// 2, Done reports the models of rows 2 and 1 and remembers 2; Cancel reports null and the model of
// row 1 and still remembers 1.
void JVSelectedGatewayAlertView::finish(bool cancelled)
{
    if (cancelled)
        m_select.reset();
    // Both models are read before the remembered row changes, and the local pointers keep them
    // alive even if the delegate replaces the rows.
    auto chosen = modelAt(m_select);
    auto previous = modelAt(m_front);
    // This flag chooses immediate removal over the slide, so the sheet is already gone when the
    // delegate is called.
    if (m_manual)
        alertDismissFromSuperview();
    else
        dismissFromSuperview();
    if (!cancelled)
        m_front = m_select;
    // Called last, when the pick is already recorded, so the delegate finds the view's state up to
    // date.
    if (auto d = m_delegate.lock())
        d->selectedGateway_frontModel_fromCancle(chosen, previous, cancelled);
}

void JVSelectedGatewayAlertView::sureBtnClick() { finish(false); }

void JVSelectedGatewayAlertView::cancleBtnClick() { finish(true); }
