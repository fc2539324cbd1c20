/*
 * Puts up a sheet of title rows in a separate alert-level window and reports the row tapped. show
 * builds the window, the areas that dismiss it and the sheet, then animates them in. A row tap
 * runs through doAction, which reports and then calls hide; the other controls call hide directly.
 * The dialog holds the window and is also a subview of it, so the two stay tied together until the
 * completion block in hide lets the window go.
 */
#include "features/panel/bridges/JVBottomListDialog.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JVBottomListDialog::JVBottomListDialog(const CGRect& frame, std::vector<std::string> titles, std::string selectedString,
    ChangeCallback callback)
    : UIView(frame)
    , m_titles(std::move(titles))
    , m_selectedString(std::move(selectedString))
    , m_callback(std::move(callback))
{
}

std::shared_ptr<UIButton> JVBottomListDialog::makeButton(const std::string& title, const CGRect& frame,
    double cornerRadius)
{
    auto button = std::make_shared<UIButton>();
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setTitleColor(JV_HexColor(0x303030), UIControlStateNormal);
    button->setBackgroundColor(JV_HexColor(0xFFFFFF));
    button->setFrame(frame);
    button->layer()->setMasksToBounds(true);
    button->layer()->setCornerRadius(cornerRadius);
    button->setTitle(title, UIControlStateNormal);
    return button;
}

std::vector<std::shared_ptr<UIButton>> JVBottomListDialog::buttons() const
{
    // The sheet exists from show until hide has finished, so outside that span the list is empty.
    std::vector<std::shared_ptr<UIButton>> found;
    if (m_bottomView)
        for (const auto& view : m_bottomView->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view))
                found.push_back(button);
    return found;
}

void JVBottomListDialog::show()
{
    // The dialog must already be owned by a shared_ptr here. The button handlers get only a weak
    // reference, since the dialog holds the window and, through it, the buttons.
    auto self = sharedFromThis<JVBottomListDialog>();
    std::weak_ptr<JVBottomListDialog> weak = self;
    auto hideAction = [weak](UIControl&) {
        if (auto dialog = weak.lock())
            dialog->hide();
    };

    m_window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    m_window->setWindowLevel(UIWindowLevelAlert);
    m_window->setBackgroundColor(UIColor::clearColor());

    m_touchLayer = std::make_shared<UIControl>();
    m_touchLayer->setFrame(m_window->bounds());
    m_touchLayer->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.5));
    m_touchLayer->addTarget(hideAction, UIControlEventTouchUpInside);

    // The frame passed to the constructor is replaced by the whole window, and the sheet's width
    // and height below are taken from these bounds.
    setFrame(m_window->bounds());
    m_window->addSubview(m_touchLayer);
    m_window->makeKeyAndVisible();
    setCenter(CGPoint { m_window->bounds().size.width / 2, m_window->bounds().size.height / 2 });
    m_window->setAlpha(0);
    m_window->addSubview(self);

    // The dialog is added after the dimmed control and is as large as the window, so it lies over
    // it. This clear button on top takes the taps instead; the sheet is added later and covers it
    // where they overlap.
    auto above = std::make_shared<UIButton>();
    above->setFrame(CGRect { { 0, 0 }, { JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight() } });
    above->setBackgroundColor(UIColor::clearColor());
    above->addTarget(hideAction, UIControlEventTouchUpInside);
    m_window->addSubview(above);

    double width = bounds().size.width;
    double height = bounds().size.height;
    // The extra 54 is the cancel button's 48 plus a gap of 6. Three titles give 198: the rows take
    // up 0 to 144 and cancel runs from 150 to 198.
    double sheetHeight = kRowHeight * double(m_titles.size()) + 54;
    m_bottomView = std::make_shared<UIView>(CGRect { { 0, height - sheetHeight }, { width, sheetHeight } });
    m_bottomView->setBackgroundColor(JV_HexColor(0xD6D6DE));
    m_window->addSubview(m_bottomView);

    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        // 47.5 high on a 48 pitch: the sheet's colour shows as a line between rows.
        auto row = makeButton(m_titles[i], CGRect { { 0, kRowHeight * double(i) }, { width, 47.5 } }, 0);
        row->addTarget([weak](UIControl& sender) {
            if (auto dialog = weak.lock())
                if (auto* button = dynamic_cast<UIButton*>(&sender))
                    dialog->doAction(*button);
        }, UIControlEventTouchUpInside);
        auto check = std::make_shared<UIImageView>(CGRect { { width - 52, 12 }, { 24, 24 } });
        check->setTag(kCheckMarkTag);
        check->setImage(UIImage::imageNamed("jv_item_selected"));
        // Rows are matched by text, so equal titles are checked together, and a selected string
        // that is not in the list checks none.
        check->setHidden(m_titles[i] != m_selectedString);
        row->addSubview(check);
        m_bottomView->addSubview(row);
    }
    auto cancel = makeButton(jv_localized("action_cancel"), CGRect { { 0, sheetHeight - kRowHeight }, { width, kRowHeight } }, 5);
    cancel->addTarget(hideAction, UIControlEventTouchUpInside);
    m_bottomView->addSubview(cancel);

    auto sheet = m_bottomView;
    auto window = m_window;
    CGRect start = sheet->frame();
    // The sheet starts just below the bottom edge, and the animation brings it back to height -
    // sheetHeight while the window fades in from alpha 0.
    start.origin.y = height;
    sheet->setFrame(start);
    UIView::animateWithDuration_animations(0.3, [window, sheet, height, sheetHeight] {
        window->setAlpha(1);
        CGRect end = sheet->frame();
        end.origin.y = height - sheetHeight;
        sheet->setFrame(end);
    });
}

void JVBottomListDialog::doAction(UIButton& button)
{
    if (m_reported)
        return;
    // Set before anything is reported, so a handler that leads back here, or a second tap while
    // the sheet slides out, changes nothing.
    m_reported = true;
    m_selectedString = button.titleForState(UIControlStateNormal).value_or("");
    // The cancel button is in this list too but has no check mark, hence the null test.
    for (const auto& row : buttons())
        if (auto check = row->viewWithTag(kCheckMarkTag))
            check->setHidden(true);
    if (auto check = button.viewWithTag(kCheckMarkTag))
        check->setHidden(false);
    // selectedString() already gives the new title when the delegate and the callback run, and the
    // window is still up.
    if (auto delegate = m_delegate.lock())
        delegate->didSelectCell(m_selectedString);
    if (m_callback)
        m_callback(m_selectedString);
    hide();
}

void JVBottomListDialog::hide()
{
    if (!m_window)
        return;
    // The strong reference is kept by the completion block, so the dialog lasts through the slide
    // even if its owner drops it.
    auto self = sharedFromThis<JVBottomListDialog>();
    auto window = m_window;
    auto sheet = m_bottomView;
    double height = bounds().size.height;
    UIView::animateWithDuration_animations_completion(0.3,
        [window, sheet, height] {
            window->setAlpha(0);
            if (sheet) {
                CGRect end = sheet->frame();
                end.origin.y = height;
                sheet->setFrame(end);
            }
        },
        [self](bool) {
            // Another hide during the slide still finds m_window set and starts a second
            // animation, so each field is tested before it is cleared.
            if (self->m_touchLayer) {
                self->m_touchLayer->removeFromSuperview();
                self->m_touchLayer.reset();
            }
            if (self->m_window) {
                self->m_window->setHidden(true);
                // Dropping the window ends the mutual hold between it and the dialog, and makes
                // later calls to hide return at once.
                self->m_window.reset();
            }
            self->m_bottomView.reset();
        });
}
