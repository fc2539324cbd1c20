#pragma once
// The rows of the data-point list panel: a title view (the row's number on
// an orange dot, the point's name, "<type> | <mode>") and, by kind, its
// control on the right: a switch (JVPanelBoolViewCell), a box whose text
// opens the choices (JVPanelEnumViewCell), minus, value and plus
// (JVPanelValueViewCell), a read-only box (JVPanelBitmapViewCell, also
// for a type without a design) or a text field with an orange send square
// (JVPanelStringViewCell, also for raw points). The screen fills them and
// wires their controls.
//
//   auto cell = JVPanelBaseViewCell::make(kind, JVPanelDpRow::reuseIdentifier(kind), JV_ScreenWidth());
//   cell->titleView->setItem_title_subTitle("1", "Power", "bool | rw");
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/panel/screens/JVPanelDpRow.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class UISwitch;
class UITextField;

class JVPanelDpTitleView : public UIView {
    JV_CLASS(JVPanelDpTitleView, UIView)
public:
    explicit JVPanelDpTitleView(CGFloat width);
    void setItem_title_subTitle(const std::string& item, const std::string& title, const std::string& subTitle);

    std::shared_ptr<UILabel> numLabel, titleLabel, subTitleLabel;
};

class JVPanelBaseViewCell : public UITableViewCell {
    JV_CLASS(JVPanelBaseViewCell, UITableViewCell)
public:
    // The row class of the kind, built for a screen `width` wide.
    static std::shared_ptr<JVPanelBaseViewCell> make(JVPanelDpRow::Kind kind, const std::string& reuseIdentifier, CGFloat width);

    JVPanelDpRow::Kind kind;
    std::shared_ptr<UIView> bgView;
    std::shared_ptr<JVPanelDpTitleView> titleView;
    // Each kind fills only its own.
    std::shared_ptr<UISwitch> switchButton;
    std::shared_ptr<UIView> boxView;
    std::shared_ptr<UILabel> switchLabel;   // the enum box's text
    std::shared_ptr<UIImageView> chevron;
    std::shared_ptr<UILabel> textLabel;     // the read-only box's text
    std::shared_ptr<UIButton> plusButton, minButton;
    std::shared_ptr<UILabel> valueLabel;    // the number between minus and plus
    std::shared_ptr<UIView> leftLine, rightLine;
    std::shared_ptr<UITextField> textField;

protected:
    JVPanelBaseViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier);
    // The band and the title view; each kind adds its control.
    virtual void build(CGFloat width);
    static CGRect controlBox(CGFloat width);
};

class JVPanelBoolViewCell : public JVPanelBaseViewCell {
    JV_CLASS(JVPanelBoolViewCell, JVPanelBaseViewCell)
public:
    explicit JVPanelBoolViewCell(std::string reuseIdentifier);
protected:
    void build(CGFloat width) override;
};

class JVPanelEnumViewCell : public JVPanelBaseViewCell {
    JV_CLASS(JVPanelEnumViewCell, JVPanelBaseViewCell)
public:
    explicit JVPanelEnumViewCell(std::string reuseIdentifier);
protected:
    void build(CGFloat width) override;
};

class JVPanelValueViewCell : public JVPanelBaseViewCell {
    JV_CLASS(JVPanelValueViewCell, JVPanelBaseViewCell)
public:
    explicit JVPanelValueViewCell(std::string reuseIdentifier);
protected:
    void build(CGFloat width) override;
};

class JVPanelBitmapViewCell : public JVPanelBaseViewCell {
    JV_CLASS(JVPanelBitmapViewCell, JVPanelBaseViewCell)
public:
    JVPanelBitmapViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier);
protected:
    void build(CGFloat width) override;
};

class JVPanelStringViewCell : public JVPanelBaseViewCell {
    JV_CLASS(JVPanelStringViewCell, JVPanelBaseViewCell)
public:
    JVPanelStringViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier);
protected:
    void build(CGFloat width) override;
};
