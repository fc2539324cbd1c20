#pragma once
// JVLoadingButton: a control with one look per state (an icon above a
// title, the pair centred) and a spinner for state 0, while an operation
// it started is pending. The classic preview mask uses states 1 and 2 as
// the two looks of its sound, talk and definition buttons.
//
//   button->setImage_forLoadingState(on, 1); button->setImage_forLoadingState(off, 2);
//   button->setLoadingState(0);   // spinner until the owner sets 1 or 2
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVLoadingButton : public UIControl {
    JV_CLASS(JVLoadingButton, UIControl)
public:
    static constexpr double kGap = 4;

    unsigned loadingState() const { return m_state; }
    void setLoadingState(unsigned state);
    // Each ignores an empty registration.
    void setImage_forLoadingState(UIImagePtr image, unsigned state);
    void setTitle_forLoadingState(const std::string& title, unsigned state);
    void setTitleColor_forLoadingState(UIColorPtr colour, unsigned state);
    // The looks registered so far, by state.
    const std::map<unsigned, UIImagePtr>& images() const { return m_images; }
    const std::map<unsigned, std::string>& titles() const { return m_titles; }
    const std::map<unsigned, UIColorPtr>& titleColors() const { return m_titleColors; }
    UIActivityIndicatorViewStyle loadingStyle() const { return m_loadingStyle; }
    void setLoadingStyle(UIActivityIndicatorViewStyle style);
    void startLoading();
    void stopLoading();

    bool isSpinning() const { return m_spinning; }
    const std::shared_ptr<UIImageView>& imageView();
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UIActivityIndicatorView>& loadingView();

    void layoutSubviews() override;

private:
    void updateImage();
    void updateTitle();

    unsigned m_state { 0 };
    UIActivityIndicatorViewStyle m_loadingStyle { UIActivityIndicatorViewStyle::White };
    bool m_spinning { false };
    std::map<unsigned, UIImagePtr> m_images;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, UIColorPtr> m_titleColors;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIActivityIndicatorView> m_loadingView;
};
