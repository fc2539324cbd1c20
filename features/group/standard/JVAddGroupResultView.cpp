/*
 * Shows a card in a window of its own that lists the devices which could not be added to or
 * removed from a group. showWithTitle stores both lists and the done block, builds the window and
 * its contents anew, and fades them in. The table reads its rows straight from the two stored
 * lists. A touch on the backdrop or the confirm button leads to hide, which fades out, tears the
 * window down and then calls the done block; dismissNow tears down at once and drops that block.
 * While shown, the card and its window hold each other, and tearDown is what releases them.
 */
#include "features/group/standard/JVAddGroupResultView.h"

#include <algorithm>

#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddGroupResultCell);
JV_REGISTER_CLASS(JVAddGroupResultView);

namespace {

constexpr double kCardWidth = 300;
// Used for the title band and for the confirm button alike, so the two together take 114 of the
// card's height.
constexpr double kTitleHeight = 57;
constexpr double kRowHeight = 67;

std::shared_ptr<UILabel> label(const std::string& text, const std::shared_ptr<UIFont>& font, std::uint32_t colour)
{
    auto out = std::make_shared<UILabel>();
    out->setText(text);
    out->setFont(font);
    out->setTextColor(UIColor::colorWithHex(colour));
    return out;
}

UIColorPtr paleGrey() { return UIColor::colorWithRed(248 / 255.0, 248 / 255.0, 248 / 255.0); }

} // namespace

JVAddGroupResultCell::JVAddGroupResultCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::whiteColor());
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_title = label("", UIFont::systemFontOfSize(16), 0x22242C);
    m_room = label("", UIFont::systemFontOfSize(13), 0xA2A3AA);
    m_subTitle = label("", UIFont::systemFontOfSize(13), 0xFF4800);
    m_subTitle->setTextAlignment(NSTextAlignment::Right);
    for (const auto& v : { std::static_pointer_cast<UIView>(m_icon), std::static_pointer_cast<UIView>(m_title),
             std::static_pointer_cast<UIView>(m_room), std::static_pointer_cast<UIView>(m_subTitle) })
        contentView()->addSubview(v);
}

void JVAddGroupResultCell::configureWithModel(const JarvoSmartGroupDevListModel& model, const std::string& subTitle)
{
    jv_setImageWithURL(m_icon, model.iconUrl, nullptr);
    m_title->setText(model.name);
    // Uses the same lookup as the candidate rows, so a device reads the same in both lists.
    m_room->setText(JVAddGroupDeviceCell::getRoomNameWithDevId(model.devId));
    m_subTitle->setText(subTitle);
    setNeedsLayout();
}

// The subtitle keeps its width; the name and room give way to it.
void JVAddGroupResultCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_icon->setFrame(CGRect::make(16, (b.size.height - 48) / 2, 48, 48));
    const CGSize sub = m_subTitle->sizeThatFits(CGSize { b.size.width, b.size.height });
    // 76 is where the name column starts (16 + 48 + 12), so the subtitle can never reach over the
    // icon. In a cell 300 wide it gets at most 214.
    const double subWidth = std::min(sub.width, std::max(0.0, b.size.width - 10 - 76));
    m_subTitle->setFrame(CGRect::make(b.size.width - 10 - subWidth, (b.size.height - sub.height) / 2, subWidth, sub.height));
    const double x = 16 + 48 + 12;
    // With a cell 300 wide and a subtitle of 80, the subtitle starts at 210 and the name gets 210
    // - 8 - 76 = 126.
    const double width = std::max(0.0, m_subTitle->frame().origin.x - 8 - x);
    const double titleHeight = m_title->sizeThatFits(CGSize { width, b.size.height }).height;
    const double roomHeight = m_room->sizeThatFits(CGSize { width, b.size.height }).height;
    m_title->setFrame(CGRect::make(x, 18, width, titleHeight));
    m_room->setFrame(CGRect::make(x, b.size.height - 12 - roomHeight, width, roomHeight));
}

double JVAddGroupResultView::cardHeightFor(std::size_t failures)
{
    // Five failures give 67 * 5 + 114 = 449, so the card stops growing there and further rows are
    // reached by scrolling. No failures give 114, just the title and the button.
    return failures > 5 ? 449 : kRowHeight * double(failures) + 114;
}

void JVAddGroupResultView::showWithTitle(const std::string& title,
    const std::vector<JarvoSmartGroupDevListModel>& addFailures,
    const std::vector<JarvoSmartGroupDevListModel>& deleteFailures, std::function<void()> done)
{
    // A call while the card is up is ignored as a whole: its lists are not shown and its done
    // block is never called.
    if (m_showing)
        return;
    m_failureAddList = addFailures;
    m_failureDeleteList = deleteFailures;
    m_doneBlock = std::move(done);
    build(title);
    m_showing = true;
    // Has to be remembered before makeKeyAndVisible, which makes the new window the key one.
    // tearDown gives the role back.
    m_previousKey = UIWindow::keyWindow();
    m_window->setAlpha(0);
    m_window->makeKeyAndVisible();
    auto window = m_window;
    UIView::animateWithDuration_animations(kFadeSeconds, [window] { window->setAlpha(1); });
}

void JVAddGroupResultView::build(const std::string& title)
{
    // The same card can be shown again, so the title, table, lines and button of the last showing
    // are removed before new ones are added.
    for (const auto& view : subviews())
        view->removeFromSuperview();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    m_window = std::make_shared<UIWindow>(screen);
    m_window->setWindowLevel(UIWindowLevelAlert);
    m_window->setBackgroundColor(UIColor::clearColor());
    // The touch targets belong to controls inside the card's own window, so a strong pointer in
    // them would form a cycle.
    std::weak_ptr<JVAddGroupResultView> weak = sharedFromThis<JVAddGroupResultView>();
    m_touchLayer = std::make_shared<UIControl>();
    m_touchLayer->setFrame(m_window->bounds());
    m_touchLayer->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
    m_touchLayer->setAccessibilityIdentifier("group_result_backdrop");
    m_touchLayer->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchDown);
    // Added before the card so that it lies beneath it; only touches outside the card reach the
    // backdrop.
    m_window->addSubview(m_touchLayer);

    const double cardHeight = cardHeightFor(m_failureAddList.size() + m_failureDeleteList.size());
    setFrame(CGRect::make((screen.size.width - kCardWidth) / 2, (screen.size.height - cardHeight) / 2, kCardWidth, cardHeight));
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(4);
    setClipsToBounds(true);
    m_window->addSubview(sharedFromThis<JVAddGroupResultView>());

    auto titleLabel = label(title, UIFont::boldSystemFontOfSize(16), 0x22242C);
    titleLabel->setTextAlignment(NSTextAlignment::Center);
    titleLabel->setNumberOfLines(0);
    titleLabel->setBackgroundColor(paleGrey());
    titleLabel->setFrame(CGRect::make(0, 0, kCardWidth, kTitleHeight));
    addSubview(titleLabel);

    // The table fills the space between title and button. At the full card height that is 449 -
    // 114 = 335, exactly five rows of 67.
    m_tableView = std::make_shared<UITableView>(
        CGRect::make(0, kTitleHeight, kCardWidth, cardHeight - 2 * kTitleHeight), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setAccessibilityIdentifier("group_result_list");
    m_tableView->registerCellFactory(JVAddGroupResultCell::kIdentifier, [] { return std::make_shared<JVAddGroupResultCell>(); });
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedFromThis<JVAddGroupResultView>()));
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedFromThis<JVAddGroupResultView>()));
    addSubview(m_tableView);

    m_titleLine = std::make_shared<UIView>();
    m_titleLine->setBackgroundColor(paleGrey());
    m_titleLine->setFrame(CGRect::make(0, kTitleHeight, kCardWidth, 1));
    addSubview(m_titleLine);
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(paleGrey());
    line->setFrame(CGRect::make(0, cardHeight - kTitleHeight - 1, kCardWidth, 1));
    // Both lines are added after the table and so are drawn over it; this one covers the table's
    // last point of height, right above the button.
    addSubview(line);

    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    confirm->setTitleColor(UIColor::colorWithHex(0xFF4800), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    confirm->setFrame(CGRect::make(0, cardHeight - kTitleHeight, kCardWidth, kTitleHeight));
    confirm->setAccessibilityIdentifier("group_result_confirm");
    confirm->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchUpInside);
    addSubview(confirm);
    m_tableView->reloadData();
}

long JVAddGroupResultView::tableView_numberOfRowsInSection(UITableView&, long section)
{
    // Section 0 holds the failed removals and any other section the failed additions. The cell
    // method below splits them the same way, and the two have to agree.
    return long(section == 0 ? m_failureDeleteList.size() : m_failureAddList.size());
}

std::shared_ptr<UITableViewCell> JVAddGroupResultView::tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(JVAddGroupResultCell::kIdentifier, path);
    const auto& list = path.section() == 0 ? m_failureDeleteList : m_failureAddList;
    auto row = std::dynamic_pointer_cast<JVAddGroupResultCell>(cell);
    if (row && std::size_t(path.row()) < list.size())
        row->configureWithModel(list[std::size_t(path.row())],
            jv_localized(path.section() == 0 ? "group_device_delete_fail" : "group_device_add_fail"));
    return cell;
}

void JVAddGroupResultView::hide()
{
    // m_showing is cleared at the start of the fade, so a second touch during it returns here and
    // the done block runs only once.
    if (!m_showing || !m_window)
        return;
    m_showing = false;
    // The strong pointer keeps the card alive through the fade and the done block, even though
    // tearDown takes it out of the window that held it.
    auto self = sharedFromThis<JVAddGroupResultView>();
    auto window = m_window;
    UIView::animateWithDuration_animations_completion(kFadeSeconds, [window] { window->setAlpha(0); }, [self](bool) {
        // The window is gone and the key window restored before the done block runs, so that block
        // can bring up other interface.
        self->tearDown();
        // Moved out and cleared before it is called, so the block may show this card again with a
        // new done block without overwriting the one that is running.
        auto done = std::move(self->m_doneBlock);
        self->m_doneBlock = nullptr;
        if (done)
            done();
    });
}

void JVAddGroupResultView::dismissNow()
{
    m_showing = false;
    // The caller's block is dropped without being called. If a fade from hide is still running,
    // its completion finds no block and has nothing left to tear down.
    m_doneBlock = nullptr;
    tearDown();
}

// The window holds the card and the card its window: both go here.
void JVAddGroupResultView::tearDown()
{
    // The tests on the two pointers make a second call harmless, as happens when dismissNow comes
    // during a fade.
    if (m_touchLayer) {
        m_touchLayer->removeFromSuperview();
        m_touchLayer.reset();
    }
    removeFromSuperview();
    if (m_window) {
        // Read before the window is hidden, since hiding may take the key role from it. The role
        // is handed back only if this window still had it, so another window that became key
        // meanwhile keeps it.
        const bool wasKey = m_window->isKeyWindow();
        m_window->setHidden(true);
        m_window.reset();
        // Taps and the keyboard belong to the app's window again.
        if (auto previous = m_previousKey.lock(); wasKey && previous)
            previous->makeKeyWindow();
    }
}
