#pragma once
// The base of the two countdown pages: the timer model, the value and
// bottom event blocks, the duration the page holds, and the pill button at
// the bottom (start while no countdown runs, a red cancel while one does).
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogBottomViews.h"
#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"

// The countdown pages' digit face, "DIN Alternate"; the system font at the
// same size where the machine lacks it.
UIFontPtr JVSmartActionDialogDigitFont(double size);

class JVSmartActionDialogTimerBaseView : public UIView, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogTimerBaseView, UIView)
public:
    std::shared_ptr<JVSmartActionDialogTimerModelProtocol> model() const { return m_model; }
    // Stores the model and gives the button its look; a model that says
    // needBottomButton NO hides it.
    virtual void setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model);
    virtual void refreshView() { setModel(m_model); }
    const JVSmartActionDialogEventBlock& centerEventBlock() const { return m_centerEventBlock; }
    virtual void setCenterEventBlock(JVSmartActionDialogEventBlock b) { m_centerEventBlock = std::move(b); }
    const JVSmartActionDialogEventBlock& bottomEventBlock() const { return m_bottomEventBlock; }
    void setBottomEventBlock(JVSmartActionDialogEventBlock b) { m_bottomEventBlock = std::move(b); }
    double timer() const { return m_timer; }
    void setTimer(double seconds) { m_timer = seconds; }
    std::shared_ptr<UIButton> bottomBtn();

    // The block gets nil.
    void onClickBottomBtn();
    void layoutSubviews() override;

protected:
    void initBaseView();

    JVSmartActionDialogEventBlock m_centerEventBlock, m_bottomEventBlock;
    double m_timer { 0 };
    std::shared_ptr<JVSmartActionDialogTimerModelProtocol> m_model;
    std::shared_ptr<UIButton> m_bottomBtn;
};
