#pragma once
// The cells that hold one page each in the paged value dialog. A cell
// passes its event block straight to the page it holds, keeps no copy,
// and holds its model weakly.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSelectorTableView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSwitchView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVSmartActionDialogSwitchCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogSwitchCollectionViewCell, UICollectionViewCell)
public:
    JVSmartActionDialogSwitchCollectionViewCell();
    void setModel(const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model);
    void setCallback(JVSmartActionDialogEventBlock b) { m_switchView->setCenterEventBlock(std::move(b)); }
    std::shared_ptr<JVSmartActionDialogSwitchView> switchView() const { return m_switchView; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVSmartActionDialogSwitchModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogSwitchView> m_switchView;
};

class JVSmartActionDialogSingleCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogSingleCell, UICollectionViewCell)
public:
    JVSmartActionDialogSingleCell();
    // The options and mark of the model; the table does not keep the model.
    void setModel(const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model);
    void setSelectItemBlock(std::function<void(std::int64_t)> b) { m_tableView->setSelectItemBlock(std::move(b)); }
    std::shared_ptr<JVSmartActionDialogSelectorTableView> tableView() const { return m_tableView; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVSmartActionDialogSelectorModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogSelectorTableView> m_tableView;
};

// Made without a model, so its page always has the minus and plus buttons.
class JVSmartActionDialogNumberSliderCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogNumberSliderCell, UICollectionViewCell)
public:
    JVSmartActionDialogNumberSliderCell();
    void setModel(const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model);
    void setCallback(JVSmartActionDialogEventBlock b) { m_view->setCallback(std::move(b)); }
    void showTips() { m_view->showTips(); }
    std::shared_ptr<JVSmartActionDialogNumericSliderView> view() const { return m_view; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVSmartActionDialogNumberModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogNumericSliderView> m_view;
};

// A running countdown; it starts counting when it gets its model.
class JVSmartActionDialogTimerCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogTimerCell, UICollectionViewCell)
public:
    JVSmartActionDialogTimerCell();
    void setModel(const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model);
    void setBottomEventBlock(JVSmartActionDialogEventBlock b) { m_timerView->setBottomEventBlock(std::move(b)); }
    std::shared_ptr<JVSmartActionDialogTimerView> timerView() const { return m_timerView; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVSmartActionDialogTimerModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogTimerView> m_timerView;
};
