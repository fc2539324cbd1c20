#pragma once
// JVSmokeAlarmView: the security alarm card: a dimmed cover over the whole
// window and a card with the alarm's title, four details (device, event,
// home, time), a red view button, a line counting further alarms and a
// close button. The cover takes every touch outside the card.
//
//   card->setModel(alarm);
//   card->showInView(window, [] { ... view button ... });
//   card->dismissFromSuperview();        // 0.4 s, then onClosed
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

struct JVSmokeAlarmModel {
    std::string title;
    std::string dn;
    std::string et;
    std::string gn;
    std::string t;
    std::string link;
    std::string devId;
    std::string bizType;

    static JVSmokeAlarmModel fromValue(const Value& payload);
};

class CAGradientLayer;
class UIScrollView;

class JVSmokeAlarmView : public UIView {
    JV_CLASS(JVSmokeAlarmView, UIView)
public:
    static constexpr double kCloseSeconds = 0.4;
    // Each of the two steps of the pop-in.
    static constexpr double kPopSeconds = 0.2;

    JVSmokeAlarmView();

    bool isShow() const { return m_isShow; }
    bool isClosing() const { return m_closing; }
    const JVSmokeAlarmModel& model() const { return m_model; }
    void setModel(const JVSmokeAlarmModel& model);
    int nums() const { return m_nums; }
    void setNums(int nums);

    void showInView(const std::shared_ptr<UIView>& view, std::function<void()> viewBlock);
    void dismissFromSuperview();
    // Runs when a closing has ended.
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // The count line's tap: close, then the message centre's alarm tab.
    void moreLblClick();

    void layoutSubviews() override;
    // The white band the rows fade out under, laid over their foot.
    void setGradient();
    std::shared_ptr<UIView> card() const { return m_card; }
    std::shared_ptr<UIView> cover() const { return m_cover; }
    std::shared_ptr<UIView> fadeView() const { return m_fadeView; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    std::shared_ptr<UILabel> moreLbl() const { return m_moreLbl; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrowView; }
    std::shared_ptr<CAGradientLayer> fadeGradient() const { return m_fadeGradient; }
    std::shared_ptr<UIImageView> header() const { return m_header; }
    std::shared_ptr<UIImageView> bell() const { return m_bell; }
    std::shared_ptr<UILabel> titleLbl() const { return m_title; }
    std::shared_ptr<UIButton> doneBtn() const { return m_doneBtn; }

private:
    std::shared_ptr<UIView> m_cover;
    std::shared_ptr<UIView> m_card;
    std::shared_ptr<UIView> m_fadeView;
    std::shared_ptr<CAGradientLayer> m_fadeGradient;
    std::shared_ptr<UILabel> m_title;
    std::vector<std::pair<std::shared_ptr<UILabel>, std::shared_ptr<UILabel>>> m_rows;
    std::shared_ptr<UIButton> m_doneBtn;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_rowsBox;
    std::shared_ptr<UIButton> m_moreBtn;
    std::shared_ptr<UILabel> m_moreLbl;
    std::shared_ptr<UIImageView> m_arrowView;
    std::shared_ptr<UIButton> m_cancelBtn;
    std::shared_ptr<UIImageView> m_bell;
    std::shared_ptr<UIImageView> m_header;
    JVSmokeAlarmModel m_model;
    int m_nums { 0 };
    bool m_isShow { false };
    bool m_closing { false };
    bool m_wired { false };
    std::function<void()> m_block;
    std::function<void()> m_onClosed;
};
