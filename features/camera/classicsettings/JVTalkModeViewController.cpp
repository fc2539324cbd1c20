/*
 * Offers two talk modes as rows with a tick on the current one, under a header of measured height.
 * The mode has to be set before the view loads to be ticked; a value other than 1 or 2, such as
 * the default 0, ticks neither row. A tap runs choose(), which stores the mode, tells the
 * delegate, redraws and pops the page.
 */
#include "features/camera/classicsettings/JVTalkModeViewController.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTalkModeViewController);

JVTalkModeViewController::JVTalkModeViewController()
{
    addAction("talkModeOne", [this](const Value&) { choose(1); });
    addAction("talkModeTwo", [this](const Value&) { choose(2); });
}

void JVTalkModeViewController::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_basic_talkmode");
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized("ipc_basic_talkmode_txt"));
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(JV_HexColor(0x989898));
    label->setNumberOfLines(3);
    double width = JV_ScreenWidth() - 32;
    // At most three lines of the explanation.
    double line = UIFont::systemFontOfSize(13)->lineHeight();
    // With a line height of 16, a text that needs 64 is held to 48, and the header below becomes
    // 68 high: 10 above the label and 10 under it.
    double height = std::min(label->sizeThatFits(CGSize { width, 999 }).height, 3 * line);
    label->setFrame(CGRect { 16, 10, width, height });
    auto header = std::make_shared<UIView>(CGRect { 0, 0, JV_ScreenWidth(), height + 20 });
    header->addSubview(label);
    table()->setTableHeaderView(header);
    // Two rows that never need to move.
    table()->setBounces(false);
    table()->setSeparatorInset(UIEdgeInsets { 0, 15, 0, 0 });
    initData();
}

void JVTalkModeViewController::initData()
{
    setSections({ { Value::dict({ { "title", jv_localized("ipc_basic_talkmode_one") }, { "action", "talkModeOne" },
                      { "isSelect", m_currentMode == 1 } }),
        Value::dict({ { "title", jv_localized("ipc_basic_talkmode_two") }, { "action", "talkModeTwo" },
            { "isSelect", m_currentMode == 2 } }) } });
}

void JVTalkModeViewController::choose(std::int64_t mode)
{
    // Stored first because initData() takes the tick from it. A tap on the mode already ticked is
    // reported and closes the page too.
    m_currentMode = mode;
    if (auto delegate = m_delegate.lock())
        delegate->didSelectedMode(mode);
    initData();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
