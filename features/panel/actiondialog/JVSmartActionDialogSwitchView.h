#pragma once
// The switch page: one button, an image above a title, with an off and an
// on look from the model. Every tap flips it and reports {"isOn": state}
// at once; the page never closes the sheet.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogBottomViews.h"
#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"
#include "uikit/controls/JVButton.h"

class JVSmartActionDialogSwitchView : public UIView, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogSwitchView, UIView)
public:
    static std::shared_ptr<JVSmartActionDialogSwitchView> make();

    // Reads the model once; a nil image keeps the state's earlier image.
    void setModel(const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model);
    const JVSmartActionDialogEventBlock& centerEventBlock() const { return m_centerEventBlock; }
    void setCenterEventBlock(JVSmartActionDialogEventBlock b) { m_centerEventBlock = std::move(b); }
    bool respondsToSetManager() const override { return true; }
    void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> m) override { m_manager = std::move(m); }
    std::shared_ptr<JVButton> imageBtn() const { return m_imageBtn; }

    void onClickTap();
    void layoutSubviews() override;

private:
    void initView();

    JVSmartActionDialogEventBlock m_centerEventBlock;
    std::weak_ptr<JVActionDialogViewManagerProtocol> m_manager;
    std::shared_ptr<JVButton> m_imageBtn;
};
