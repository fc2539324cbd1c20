/*
 * Shows a notice as a title and body text that scroll above a fixed bar with a disagree and an
 * agree button. The accessors create each view on first use, viewDidLoad joins them into a tree
 * and connects the buttons, and viewDidLayoutSubviews computes every frame by hand. Each frame
 * builds on earlier ones, from the bar and title down to the total scroll height, so the steps
 * there cannot be reordered freely. Agreeing is reported through m_callBack.
 */
#include "features/diagnostics/netdiag/devtools/JVDebugAlertViewController.h"

#include <algorithm>

#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDebugAlertViewController);
JV_INSTANCE_VARIABLES(JVDebugAlertViewController, m_scrollView, m_contentView, m_titleLabel, m_contentLabel, m_toolbar,
    m_lineView, m_disagreeBtn, m_agreeBtn)

namespace {

// The key serves both as the localization key and as the accessibility identifier, so the
// identifier stays the same whatever language the title is shown in.
std::shared_ptr<UIButton> debugAlertButton(const char* key)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(jv_localized(key), UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHex(0x017AFF), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setAccessibilityIdentifier(key);
    return button;
}

} // namespace

std::shared_ptr<UIScrollView> JVDebugAlertViewController::scrollView()
{
    if (!m_scrollView)
        m_scrollView = std::make_shared<UIScrollView>();
    return m_scrollView;
}

std::shared_ptr<UIView> JVDebugAlertViewController::contentView()
{
    if (!m_contentView)
        m_contentView = std::make_shared<UIView>();
    return m_contentView;
}

std::shared_ptr<UILabel> JVDebugAlertViewController::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>();
        m_titleLabel->setFont(UIFont::boldSystemFontOfSize(30));
        m_titleLabel->setTextAlignment(NSTextAlignment::Center);
        m_titleLabel->setNumberOfLines(0);
        // Only exactly "zh-Hans" selects the Chinese text; another language, or none reported,
        // gets the English one. The choice is made once, when the label is created.
        m_titleLabel->setText(JV_SystemLanguage().value_or("") == "zh-Hans"
                ? "仅供内部测试，禁止用于演示"
                : "For internal testing only, prohibited for demonstration");
    }
    return m_titleLabel;
}

std::shared_ptr<JVLabel> JVDebugAlertViewController::contentLabel()
{
    if (!m_contentLabel) {
        m_contentLabel = std::make_shared<JVLabel>();
        m_contentLabel->setFont(UIFont::boldSystemFontOfSize(14));
        m_contentLabel->setNumberOfLines(0);
        m_contentLabel->setJv_lineSpace(3);
    }
    return m_contentLabel;
}

std::shared_ptr<UIView> JVDebugAlertViewController::toolbar()
{
    if (!m_toolbar) {
        m_toolbar = std::make_shared<UIView>();
        m_toolbar->setBackgroundColor(UIColor::whiteColor());
    }
    return m_toolbar;
}

std::shared_ptr<UIView> JVDebugAlertViewController::lineView()
{
    if (!m_lineView) {
        m_lineView = std::make_shared<UIView>();
        m_lineView->setBackgroundColor(UIColor::colorWithHex(0xE5E5E5));
    }
    return m_lineView;
}

std::shared_ptr<UIButton> JVDebugAlertViewController::disagreeBtn()
{
    if (!m_disagreeBtn)
        m_disagreeBtn = debugAlertButton("jv_disagree");
    return m_disagreeBtn;
}

std::shared_ptr<UIButton> JVDebugAlertViewController::agreeBtn()
{
    if (!m_agreeBtn)
        m_agreeBtn = debugAlertButton("jv_agree");
    return m_agreeBtn;
}

void JVDebugAlertViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(contentLabel());
    // Added after the scroll view, so the bar lies in front of it. It belongs to the screen's own
    // view, not to the scrolled content, and therefore stays put while the text moves.
    view()->addSubview(toolbar());
    toolbar()->addSubview(lineView());
    toolbar()->addSubview(disagreeBtn());
    toolbar()->addSubview(agreeBtn());
    // The screen owns the buttons and the buttons own these handlers, so a strong capture would
    // form a cycle and the screen would never be freed.
    std::weak_ptr<JVDebugAlertViewController> weak = sharedFromThis<JVDebugAlertViewController>();
    agreeBtn()->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->agreeTapped();
        },
        UIControlEventTouchUpInside);
    disagreeBtn()->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->disagreeTapped();
        },
        UIControlEventTouchUpInside);
}

void JVDebugAlertViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    const double width = view()->bounds().size.width, height = view()->bounds().size.height;
    // The buttons keep their distance of 10 from the bar's top in both cases, so the extra height
    // on notch screens lies below them.
    const double barHeight = JV_IsNotchScreen() ? 84 : 50;
    toolbar()->setFrame(CGRect::make(0, height - barHeight, width, barHeight));
    lineView()->setFrame(CGRect::make(0, 0, width, 1));
    // Sizes are fitted to the titles first, because the agree button is placed from its right
    // edge: in a view 375 wide, a button 40 wide starts at 375 - 14 - 40 = 321.
    for (const auto& button : { disagreeBtn(), agreeBtn() })
        button->sizeToFit();
    const CGSize disagree = disagreeBtn()->frame().size, agree = agreeBtn()->frame().size;
    disagreeBtn()->setFrame(CGRect::make(14, 10, disagree.width, disagree.height));
    agreeBtn()->setFrame(CGRect::make(width - 14 - agree.width, 10, agree.width, agree.height));

    const double top = JV_NaviBarHeight();
    // The text gets what lies between the navigation bar and the toolbar. The clamp keeps the
    // height from going negative when the view is shorter than both together, as it can be before
    // its final size is set.
    scrollView()->setFrame(CGRect::make(0, top, width, std::max(0.0, height - barHeight - top)));
    const double titleWidth = std::min(width - 32, JV_ScreenWidth() - 32);
    const CGSize title = titleLabel()->sizeThatFits(CGSize { titleWidth, 10'000 });
    // The label takes its fitted width, which may be less than the width allowed, and is centred
    // by that.
    titleLabel()->setFrame(CGRect::make((width - title.width) / 2, 25, title.width, title.height));
    const double contentTop = titleLabel()->frame().maxY() + 36;
    const CGSize content = contentLabel()->sizeThatFits(CGSize { width - 32, 10'000 });
    contentLabel()->setFrame(CGRect::make(16, contentTop, width - 32, content.height));
    // With a title 36 high and a body 200 high, the title ends at 25 + 36 = 61, the body runs from
    // 97 to 297, and the content is 313 high. Scrolling starts once this exceeds the scroll view's
    // own height.
    const double contentHeight = contentLabel()->frame().maxY() + 16;
    contentView()->setFrame(CGRect::make(0, 0, width, contentHeight));
    scrollView()->setContentSize(CGSize { width, contentHeight });
}

// The callback is optional and is kept after the call, so each tap runs it again. The screen does
// not dismiss itself here.
void JVDebugAlertViewController::agreeTapped()
{
    if (m_callBack)
        m_callBack();
}
