#pragma once
// JVActionDialogView: the white rounded sheet of the bottom action dialog:
// a top area and a bottom area sized by their parts' heights, and a centre
// area between them in which the centre part sizes itself.
//
// Thread-safety: main thread only.

#include <any>
#include <memory>

#include "platform/uikit/view/UIView.h"

class NSLayoutConstraint;

class JVActionDialogView : public UIView {
    JV_CLASS(JVActionDialogView, UIView)
public:
    JVActionDialogView();
    // The sheet with its three parts in their areas.
    static std::shared_ptr<JVActionDialogView> initDFViewWithTopView(const std::shared_ptr<UIView>& top,
        const std::shared_ptr<UIView>& center, const std::shared_ptr<UIView>& bottom);
    static std::shared_ptr<JVActionDialogView> dialogFunctionViewWithTopView(const std::shared_ptr<UIView>& top,
        const std::shared_ptr<UIView>& center, const std::shared_ptr<UIView>& bottom)
    {
        return initDFViewWithTopView(top, center, bottom);
    }

    double topViewHeight() const { return m_topViewHeight; }
    void setTopViewHeight(double height);
    double bottomViewHeight() const { return m_bottomViewHeight; }
    void setBottomViewHeight(double height);
    std::any& middleSubViewAgency() { return m_agency; }

    std::shared_ptr<UIView> topView() const { return m_top.lock(); }
    void setTopView(const std::shared_ptr<UIView>& v) { m_top = v; }
    std::shared_ptr<UIView> centerView() const { return m_center.lock(); }
    void setCenterView(const std::shared_ptr<UIView>& v) { m_center = v; }
    std::shared_ptr<UIView> bottomView() const { return m_bottom.lock(); }
    void setBottomView(const std::shared_ptr<UIView>& v) { m_bottom = v; }
    std::shared_ptr<UIView> topContentView();
    std::shared_ptr<UIView> centerContentView();
    std::shared_ptr<UIView> bottomContentView();

    void initView();
    void setupTopView();
    void setupCenterView();
    void setupBottomView();

private:
    std::shared_ptr<UIView> m_topContent;
    std::shared_ptr<UIView> m_centerContent;
    std::shared_ptr<UIView> m_bottomContent;
    std::weak_ptr<UIView> m_top;
    std::weak_ptr<UIView> m_center;
    std::weak_ptr<UIView> m_bottom;
    std::any m_agency;
    double m_topViewHeight { 0 };
    double m_bottomViewHeight { 0 };
};
