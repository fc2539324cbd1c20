/*
 * Puts a modal card in its own window and keeps its list in step with a run sheet. Showing a card
 * closes the one before it, builds the views and then subscribes to the sheet, whose change
 * callback reloads the table; the table in turn reads the rows straight from the sheet. Card and
 * window hold each other while the card is up, and closing breaks that tie once the fade has
 * ended. The sheet's timer stops at the start of closing, not at its end.
 */
#include "features/scene/run/JVSceneActionView.h"

#include "features/scene/run/JVActionTableViewCell.h"
#include "features/scene/run/JVSceneRunSheet.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneActionView);

namespace {

// Weak, so this pointer does not prolong the card's life: once the card is destroyed, current()
// gives nullptr without any reset here.
std::weak_ptr<JVSceneActionView> g_current;

} // namespace

std::shared_ptr<JVSceneActionView> JVSceneActionView::current() { return g_current.lock(); }

// Tries the action's own name, then the cached device, then the cached group, and takes the first
// that is not empty. A device found with an empty name does not end the search.
std::string JVSceneActionView::displayName(const JarvoSmartSceneActionModel& action)
{
    if (!action.entityName.empty())
        return action.entityName;
    // Rules name their devices by id; the cache knows what the user called them.
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(action.entityId))
        if (auto model = device->deviceModel(); model && !model->name().empty())
            return model->name();
    if (auto group = JarvoSmartGroup::groupWithGroupId(action.entityId))
        if (auto model = group->groupModel(); model && !model->name().empty())
            return model->name();
    // The key is built from the executor: "smsSend" looks up "jv_scene_action_smsSend". A new
    // executor therefore needs a matching text.
    return jv_localized("jv_scene_action_" + action.actionExecutor);
}

std::string JVSceneActionView::statusText(std::int64_t status)
{
    switch (status) {
    case JVSceneRunRow::Waiting:
        return jv_localized("jv_smart_scene_waiting");
    case JVSceneRunRow::Running:
        return jv_localized("jv_smart_scene_running");
    case JVSceneRunRow::Done:
        return jv_localized("jv_smart_scene_done");
    case JVSceneRunRow::Offline:
        return jv_localized("jv_smart_scene_device_offline");
    // Takes in the no-response state and also any number that is none of the states above.
    default:
        return jv_localized("jv_smart_scene_feedback_no_respond");
    }
}

std::shared_ptr<JVSceneActionView> JVSceneActionView::show(const std::shared_ptr<JVSceneRunSheet>& sheet)
{
    if (!sheet)
        return nullptr;
    if (auto previous = current())
        previous->hide();
    auto card = std::make_shared<JVSceneActionView>();
    card->m_sheet = sheet;
    // The sheet must be set before this call, because building reads its title and row count
    // without a null check.
    card->build();
    std::weak_ptr<JVSceneActionView> weak = card;
    // The card owns the sheet, so the callback must not own the card; a strong capture would form
    // a cycle through the sheet.
    sheet->setOnChange([weak] {
        if (auto self = weak.lock())
            self->reload();
    });
    g_current = card;
    return card;
}

void JVSceneActionView::build()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    // The size is fixed here from the row count at this moment; a later reload changes the rows
    // but not the card's height.
    auto size = JVSceneRunSheet::cardSize(screen.size.width, m_sheet->rows().size());
    m_window = std::make_shared<UIWindow>(screen);
    m_window->setWindowLevel(UIWindowLevelAlert);
    m_window->setBackgroundColor(UIColor::clearColor());
    m_touchLayer = std::make_shared<UIControl>();
    m_touchLayer->setFrame(m_window->bounds());
    m_touchLayer->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
    m_window->addSubview(m_touchLayer);
    // Must be read before this card's window becomes key, or it would name the card's own window
    // and closing could not hand the key status back.
    m_previousKey = UIWindow::keyWindow();
    m_window->makeKeyAndVisible();

    setFrame(CGRect::make(0, 0, size.width, size.height));
    setCenter(CGPoint { screen.size.width / 2, screen.size.height / 2 });
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(16);
    layer()->setMasksToBounds(true);
    // From here the window keeps the card alive while the card keeps the window. hide() ends this
    // by resetting m_window.
    m_window->addSubview(sharedFromThis<UIView>());

    m_title = std::make_shared<UILabel>();
    m_title->setFrame(CGRect::make(16, 0, size.width - 32, 59));
    m_title->setFont(UIFont::boldSystemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setText(m_sheet->title());
    addSubview(m_title);

    // The list fills what the title and the button leave; more rows scroll.
    m_table = std::make_shared<UITableView>(CGRect::make(0, 59, size.width, size.height - 134), UITableViewStyle::Plain);
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // With rows of 72, a card 278 high leaves a list of 144, room for two rows; one 422 high
    // leaves 288, room for four.
    m_table->setRowHeight(JVActionTableViewCell::kRowHeight);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->registerClass<JVActionTableViewCell>(JVActionTableViewCell::kReuseIdentifier);
    m_table->setAccessibilityIdentifier("scene_run_list");
    m_table->setDataSource(sharedFromThis<JVSceneActionView>());
    m_table->setDelegate(sharedFromThis<JVSceneActionView>());
    addSubview(m_table);

    auto line = std::make_shared<UIView>();
    // The hairline starts 58.5 above the bottom and is 0.5 high, so it ends exactly where the
    // button begins.
    line->setFrame(CGRect::make(0, size.height - 58.5, size.width, 0.5));
    line->setBackgroundColor(JV_HexColor(0xDBDBDB));
    addSubview(line);

    m_button = std::make_shared<UIButton>();
    m_button->setFrame(CGRect::make(0, size.height - 58, size.width, 58));
    m_button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    m_button->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    m_button->setTitle(jv_localized("jv_smart_scene_pop_know"), UIControlStateNormal);
    m_button->setAccessibilityIdentifier("smart_known");
    // The button belongs to the card, so its handler takes the card weakly to avoid a cycle.
    std::weak_ptr<JVSceneActionView> weak = sharedFromThis<JVSceneActionView>();
    m_button->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock()) {
                // The sheet's timer is already stopped when the notification goes out, but the
                // card may still be fading.
                self->hide();
                NSNotificationCenter::defaultCenter().post(kJVSceneCommentCheckNotification);
            }
        },
        UIControlEventTouchUpInside);
    addSubview(m_button);
    reload();

    // The window is already visible at this point, so it is made transparent first and then faded
    // in.
    m_window->setAlpha(0);
    auto window = m_window;
    UIView::animateWithDuration_animations(0.3, [window] { window->setAlpha(1); });
}

std::vector<std::string> JVSceneActionView::rowTexts() const
{
    std::vector<std::string> texts;
    if (!m_table)
        return texts;
    // Walks the visible rows, so a long list gives fewer texts than the sheet has rows.
    for (const auto& index : m_table->indexPathsForVisibleRows()) {
        auto cell = std::dynamic_pointer_cast<JVActionTableViewCell>(m_table->cellForRowAtIndexPath(index));
        if (!cell)
            continue;
        std::string text = cell->titleLable()->text() + "\n" + cell->subTitleLabel()->text();
        // A reused cell may hold an error label that is hidden, so the text is added just when the
        // label shows.
        if (!cell->errorLabel()->isHidden())
            text += "\n" + cell->errorLabel()->text();
        texts.push_back(text);
    }
    return texts;
}

std::shared_ptr<JVActionTableViewCell> JVSceneActionView::cellAt(std::size_t row) const
{
    // Both this guard and the end of the loop give nullptr, so callers must be ready for it.
    if (!m_table)
        return nullptr;
    for (const auto& index : m_table->indexPathsForVisibleRows())
        if (index.row() == long(row))
            return std::dynamic_pointer_cast<JVActionTableViewCell>(m_table->cellForRowAtIndexPath(index));
    return nullptr;
}

long JVSceneActionView::tableView_numberOfRowsInSection(UITableView&, long)
{
    return m_sheet ? long(m_sheet->rows().size()) : 0;
}

std::shared_ptr<UITableViewCell> JVSceneActionView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVActionTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVActionTableViewCell::kReuseIdentifier, indexPath));
    // The row number is checked against the sheet's current rows, because the sheet may have been
    // restarted with fewer since the table last counted them.
    if (cell && m_sheet && indexPath.row() < long(m_sheet->rows().size()))
        cell->setRow(m_sheet->rows()[std::size_t(indexPath.row())], m_sheet->devices());
    return cell;
}

void JVSceneActionView::reload()
{
    // Does nothing until both sheet and table exist. All visible cells are rebuilt from the sheet,
    // so no state is kept in the cells between ticks.
    if (m_sheet && m_table)
        m_table->reloadData();
}

void JVSceneActionView::hide()
{
    // Comes before the window test, so the clock stops even when the card has no window left.
    if (m_sheet)
        m_sheet->stop();
    if (!m_window)
        return;
    // The completion block holds the card strongly. Without that, the card could be gone before
    // the window is hidden and the key status handed back.
    auto self = sharedFromThis<JVSceneActionView>();
    auto window = m_window;
    UIView::animateWithDuration_animations_completion(
        0.3, [window] { window->setAlpha(0); },
        [self](bool) {
            // A second hide() during the fade starts a second animation. The null tests here let
            // whichever completion comes last pass without doing anything.
            if (self->m_touchLayer) {
                self->m_touchLayer->removeFromSuperview();
                self->m_touchLayer.reset();
            }
            if (self->m_window) {
                // Must be asked before the window is hidden and released. If another window has
                // become key in the meantime, it keeps that status.
                bool wasKey = self->m_window->isKeyWindow();
                self->m_window->setHidden(true);
                self->m_window.reset();
                // Taps, the keyboard and opened links belong to the app's window again.
                if (auto previous = self->m_previousKey.lock(); wasKey && previous)
                    previous->makeKeyWindow();
            }
        });
}
