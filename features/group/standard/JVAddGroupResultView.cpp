#include "features/group/standard/JVAddGroupResultView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAddGroupResultView);

namespace {

constexpr double kCardWidth = 300;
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

} // namespace

double JVAddGroupResultView::cardHeightFor(std::size_t failures)
{
    return failures > 5 ? 449 : kRowHeight * double(failures) + 114;
}

void JVAddGroupResultView::showWithTitle(const std::string& title,
    const std::vector<JarvoSmartGroupDevListModel>& addFailures,
    const std::vector<JarvoSmartGroupDevListModel>& deleteFailures, std::function<void()> done)
{
    m_failureAddList = addFailures;
    m_failureDeleteList = deleteFailures;
    m_doneBlock = std::move(done);
    for (const auto& view : subviews())
        view->removeFromSuperview();

    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    setFrame(CGRect::make(0, 0, width, height));
    setBackgroundColor(UIColor::clearColor());
    auto backdrop = UIButton::buttonWithType(UIButtonType::Custom);
    backdrop->setFrame(CGRect::make(0, 0, width, height));
    backdrop->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
    backdrop->setAccessibilityIdentifier("group_result_backdrop");
    std::weak_ptr<JVAddGroupResultView> weak = sharedFromThis<JVAddGroupResultView>();
    backdrop->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchDown);
    addSubview(backdrop);

    std::size_t n = m_failureAddList.size() + m_failureDeleteList.size();
    double cardHeight = cardHeightFor(n);
    auto card = std::make_shared<UIView>();
    card->setFrame(CGRect::make((width - kCardWidth) / 2, (height - cardHeight) / 2, kCardWidth, cardHeight));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(4);
    card->setClipsToBounds(true);
    addSubview(card);

    auto titleLabel = label(title, UIFont::boldSystemFontOfSize(16), 0x22242C);
    titleLabel->setTextAlignment(NSTextAlignment::Center);
    titleLabel->setNumberOfLines(0);
    titleLabel->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    titleLabel->setFrame(CGRect::make(0, 0, kCardWidth, kTitleHeight));
    card->addSubview(titleLabel);

    // Removal failures first, then adding failures; a row each.
    double y = kTitleHeight;
    auto addRows = [&](const std::vector<JarvoSmartGroupDevListModel>& list, const char* subtitleKey) {
        for (const auto& entry : list) {
            if (y + kRowHeight > cardHeight - kTitleHeight)
                return;
            auto name = label(entry.name.empty() ? entry.devId : entry.name, UIFont::systemFontOfSize(16), 0x22242C);
            name->setFrame(CGRect::make(16, y + 18, kCardWidth - 130, 20));
            card->addSubview(name);
            auto subtitle = label(jv_localized(subtitleKey), UIFont::systemFontOfSize(13), 0xFF4800);
            subtitle->setTextAlignment(NSTextAlignment::Right);
            subtitle->setFrame(CGRect::make(kCardWidth - 110, y + 23, 100, 20));
            card->addSubview(subtitle);
            y += kRowHeight;
        }
    };
    addRows(m_failureDeleteList, "group_device_delete_fail");
    addRows(m_failureAddList, "group_device_add_fail");

    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    line->setFrame(CGRect::make(0, cardHeight - kTitleHeight - 1, kCardWidth, 1));
    card->addSubview(line);
    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    confirm->setTitleColor(UIColor::colorWithHex(0xFF4800), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    confirm->setFrame(CGRect::make(0, cardHeight - kTitleHeight, kCardWidth, kTitleHeight));
    confirm->setAccessibilityIdentifier("group_result_confirm");
    confirm->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->hide(); }, UIControlEventTouchUpInside);
    card->addSubview(confirm);

    if (auto window = JV_MainWindow()) {
        window->addSubview(sharedFromThis<JVAddGroupResultView>());
        m_showing = true;
    }
}

void JVAddGroupResultView::hide()
{
    if (!m_showing)
        return;
    m_showing = false;
    removeFromSuperview();
    auto done = std::move(m_doneBlock);
    m_doneBlock = nullptr;
    if (done)
        done();
}
