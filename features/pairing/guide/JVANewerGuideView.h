#pragma once
// JVANewerGuideView: the new-user guide, a card of pages over the whole
// window (picture, title over it, description under it) that the user
// swipes through. It closes only from its last page, with the close
// button shown there; the dimmed cover around it takes every other touch,
// so the guide is read to its end once.
//
//   auto guide = JVANewerGuideView::make(pages);
//   guide->showInView(JV_MainWindow(), [] { ... the user closed it ... });
//
// A guide is made for one showing: a second showInView does nothing.
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIPageControl.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVANewerGuideItemView : public UIView {
    JV_CLASS(JVANewerGuideItemView, UIView)
public:
    JVANewerGuideItemView();
    void setModel(const JVActivatorLeadModel& model);
    const JVActivatorLeadModel& model() const { return m_model; }
    std::shared_ptr<UIImageView> imgView() const { return m_imgView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> desLabel() const { return m_desLabel; }
    void layoutSubviews() override;

private:
    JVActivatorLeadModel m_model;
    std::shared_ptr<UIImageView> m_imgView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_desLabel;
};

class JVANewerGuideView : public UIView, public UIScrollViewDelegate {
    JV_CLASS(JVANewerGuideView, UIView)
public:
    static std::shared_ptr<JVANewerGuideView> make(std::vector<JVActivatorLeadModel> pages);

    // The card centred in the host with the cover behind it; the
    // completion runs once, when the user closes the guide.
    void showInView(const std::shared_ptr<UIView>& host, std::function<void()> completion);
    void dismissFromSuperview();
    void skipBtnClicked();

    bool isShow() const { return m_isShow; }
    const std::vector<JVActivatorLeadModel>& dataArr() const { return m_dataArr; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    std::shared_ptr<UIPageControl> control() const { return m_control; }
    std::shared_ptr<UIButton> skipBtn() const { return m_skipBtn; }
    std::shared_ptr<UIControl> bgCover() const { return m_bgCover; }
    std::vector<std::shared_ptr<JVANewerGuideItemView>> pages() const { return m_pages; }

    // The card's size on a screen W points wide.
    static CGSize cardSize(double screenWidth);

    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;
    void layoutSubviews() override;

private:
    void setup();
    void settle(UIScrollView& scrollView);

    std::vector<JVActivatorLeadModel> m_dataArr;
    bool m_isShow { false };
    std::function<void()> m_block;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIPageControl> m_control;
    std::shared_ptr<UIButton> m_skipBtn;
    std::shared_ptr<UIControl> m_bgCover;
    std::vector<std::shared_ptr<JVANewerGuideItemView>> m_pages;
};
