#pragma once
// The two bottoms of a single-page value dialog and the title on top of it:
// a strip with a down arrow, and a row with a cancel and a save button.
// Either closes the sheet; the values were reported already, so a caller
// that wants the button itself sets bottomEventBlock through the manager.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/dialog/JVActionDialogProtocols.h"

using JVSmartActionDialogEventBlock = std::function<void(const Value&)>;

class JVSmartActionDialogSimpleTitleLabel : public UILabel, public JVActionDialogTopViewProtocol {
    JV_CLASS(JVSmartActionDialogSimpleTitleLabel, UILabel)
public:
    // Centred 14-point text in 0x81828B, any number of lines.
    static std::shared_ptr<JVSmartActionDialogSimpleTitleLabel> simpleTitleView();
    double topViewHeight() const override { return m_topViewHeight; }
    void setTopViewHeight(double h) { m_topViewHeight = h; }

private:
    double m_topViewHeight { 0 };
};

class JVSmartActionDialogArrowBottomView : public UIView, public JVActionDialogBottomViewProtocol {
    JV_CLASS(JVSmartActionDialogArrowBottomView, UIView)
public:
    static std::shared_ptr<JVSmartActionDialogArrowBottomView> initBottomView();

    double bottomViewHeight() const override { return m_bottomViewHeight; }
    void setBottomViewHeight(double h) { m_bottomViewHeight = h; }
    const JVSmartActionDialogEventBlock& bottomEventBlock() const { return m_bottomEventBlock; }
    void setBottomEventBlock(JVSmartActionDialogEventBlock b) { m_bottomEventBlock = std::move(b); }
    bool respondsToSetManager() const override { return true; }
    void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> m) override { m_manager = std::move(m); }
    std::shared_ptr<JVActionDialogViewManagerProtocol> manager() const { return m_manager.lock(); }
    std::shared_ptr<UIImageView> imageView();

    // Closes the sheet, then the block gets nil.
    void onClickDown();
    void layoutSubviews() override;

private:
    void initView();

    double m_bottomViewHeight { 0 };
    JVSmartActionDialogEventBlock m_bottomEventBlock;
    std::weak_ptr<JVActionDialogViewManagerProtocol> m_manager;
    std::shared_ptr<UIImageView> m_imageView;
};

class JVSmartActionDialogButtonsButtonView : public UIView, public JVActionDialogBottomViewProtocol {
    JV_CLASS(JVSmartActionDialogButtonsButtonView, UIView)
public:
    static std::shared_ptr<JVSmartActionDialogButtonsButtonView> make();

    double bottomViewHeight() const override { return m_bottomViewHeight; }
    void setBottomViewHeight(double h) { m_bottomViewHeight = h; }
    const JVSmartActionDialogEventBlock& bottomEventBlock() const { return m_bottomEventBlock; }
    void setBottomEventBlock(JVSmartActionDialogEventBlock b) { m_bottomEventBlock = std::move(b); }
    bool respondsToSetManager() const override { return true; }
    void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> m) override { m_manager = std::move(m); }
    std::shared_ptr<JVActionDialogViewManagerProtocol> manager() const { return m_manager.lock(); }

    std::shared_ptr<UIButton> cancelBtn() const { return m_cancelBtn; }
    std::shared_ptr<UIButton> saveBtn() const { return m_saveBtn; }
    void setSaveButtonEnable(bool enabled);
    // An empty title changes nothing.
    void setSaveBtnTitle(const std::string& title);

    // The block gets {"ClickButton": "Cancel" | "Save"}, then the sheet closes.
    void onClickCancel();
    void onClickSave();
    void layoutSubviews() override;

private:
    void initView();
    void click(const char* which);

    double m_bottomViewHeight { 0 };
    JVSmartActionDialogEventBlock m_bottomEventBlock;
    std::weak_ptr<JVActionDialogViewManagerProtocol> m_manager;
    std::shared_ptr<UIButton> m_cancelBtn, m_saveBtn;
    std::shared_ptr<UIView> m_lineView, m_vlineView;
};
