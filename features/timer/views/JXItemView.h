#pragma once
// JXItemView: a general white row with left, centre and right texts and
// images, separator lines, an arrow and a switch, each made on first use.
// Taps on a part go to that part's delegate operation, else to the row's.
// A long right text can wrap below the left one (setRightTextWithLineBreak),
// and heihtWithLeftText gives the row height that takes.
//
//   auto row = JXItemView::itemViewWithFrame(CGRect::make(0, 0, w, 44));
//   row->leftLabel()->setText("Note");
//   row->setRightTextWithLineBreak(note);
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class JXItemView;
class UIImage;
class UIImageView;
class UILabel;
class UISwitch;

// Each operation answers whether the delegate took it; one not taken falls
// back to itemViewTap for the parts' taps.
class JXItemViewDelegate {
public:
    virtual ~JXItemViewDelegate() = default;
    virtual bool itemViewTap(JXItemView&) { return false; }
    virtual bool itemViewLeftLabelTap(JXItemView&) { return false; }
    virtual bool itemViewCenterLabelTap(JXItemView&) { return false; }
    virtual bool itemViewRightLabelTap(JXItemView&) { return false; }
    virtual bool itemViewLeftImageTap(JXItemView&) { return false; }
    virtual bool itemViewCenterImageTap(JXItemView&) { return false; }
    virtual bool itemViewRightImageTap(JXItemView&) { return false; }
    virtual void itemViewRightLabelWithLineBreak(bool wrapped, CGSize size) { (void)wrapped, (void)size; }
};

class JXItemView : public UIView {
    JV_CLASS(JXItemView, UIView)
public:
    enum class Part { Row, LeftLabel, CenterLabel, RightLabel, LeftImage, CenterImage, RightImage };

    static std::shared_ptr<JXItemView> itemViewWithFrame(const CGRect& frame);
    JXItemView() = default;
    explicit JXItemView(const CGRect& frame);

    void setDelegate(std::weak_ptr<JXItemViewDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<UILabel> leftLabel();
    std::shared_ptr<UILabel> centerLabel();
    std::shared_ptr<UILabel> rightLabel();
    std::shared_ptr<UIView> topLine();
    std::shared_ptr<UIView> middleLine();
    std::shared_ptr<UIView> bottomLine();
    std::shared_ptr<UIImageView> rightArrow();
    void showRightArrow();
    std::shared_ptr<UISwitch> showSwitchBtn();
    std::shared_ptr<UISwitch> switchBtn() const { return m_switchBtn; }

    void setLeftImage(const std::shared_ptr<UIImage>& image);
    void setCenterImage(const std::shared_ptr<UIImage>& image);
    void setRightImage(const std::shared_ptr<UIImage>& image);
    std::shared_ptr<UIImageView> leftImageView() const { return m_leftImageView; }
    std::shared_ptr<UIImageView> centerImageView() const { return m_centerImageView; }
    std::shared_ptr<UIImageView> rightImageView() const { return m_rightImageView; }

    // 44 when the right text fits beside the left one on the screen width,
    // else the wrapped right text's height plus 54.
    double heihtWithLeftText(const std::string& leftText, const std::string& rightText);
    void setRightTextWithLineBreak(const std::string& text);
    void setRightLabelWidth(double width);

    // What a tap on a part does: its own operation, else the row's.
    void tapped(Part part);

private:
    void build();
    std::shared_ptr<UILabel> makeLabel(const CGRect& container, const CGRect& frame, Part part);
    std::shared_ptr<UIImageView> placeImage(const std::shared_ptr<UIImage>& image, double x, Part part);
    std::shared_ptr<UIView> line(double x, double y, double width);
    double widthOf(const std::string& text, const std::shared_ptr<UILabel>& label) const;

    std::weak_ptr<JXItemViewDelegate> m_delegate;
    std::shared_ptr<UILabel> m_leftLabel, m_centerLabel, m_rightLabel;
    std::shared_ptr<UIView> m_topLine, m_middleLine, m_bottomLine;
    std::shared_ptr<UIImageView> m_rightArrow, m_leftImageView, m_centerImageView, m_rightImageView;
    std::shared_ptr<UISwitch> m_switchBtn;
};
