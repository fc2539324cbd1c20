#pragma once
// UITableViewCell: one row of a table. Subclasses put their views into
// contentView; the standard styles lay out an image, a title and a detail
// text themselves:
//
//   default   [image] title
//   value1    [image] title ........ detail
//   value2    detail(right aligned, blue) title
//   subtitle  [image] title
//                     detail (smaller, grey)
//
// Cells are reused: a table hands a cell that scrolled away to the next
// row that asks for the same reuse identifier, after prepareForReuse().
// The table drives selection, highlighting, editing controls and swipe
// offsets; the cell only shows them.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;
class UITableView;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellEditingStyle { None, Delete, Insert };

class UITableViewCell : public UIView {
    JV_CLASS(UITableViewCell, UIView)
public:
    UITableViewCell();
    UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
    ~UITableViewCell() override;

    UITableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Set by the table for cells it makes from a registered class.
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    // Clears what the last row left behind; subclasses call the base.
    virtual void prepareForReuse();

    std::shared_ptr<UIView> contentView() const { return m_contentView; }
    // Made on first use; value1, value2 and subtitle cells have a detail label.
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UILabel> detailTextLabel();
    std::shared_ptr<UIImageView> imageView();

    UITableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    std::shared_ptr<UIView> accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<UIView> view);
    UITableViewCellAccessoryType editingAccessoryType() const { return m_editingAccessoryType; }
    void setEditingAccessoryType(UITableViewCellAccessoryType type);

    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected_animated(bool selected, bool animated);
    void setSelected(bool selected) { setSelected_animated(selected, false); }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted_animated(bool highlighted, bool animated);
    void setHighlighted(bool highlighted) { setHighlighted_animated(highlighted, false); }
    std::shared_ptr<UIView> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    // Shown behind the content while selected or highlighted; a grey view
    // unless set.
    std::shared_ptr<UIView> selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isEditing() const { return m_editing; }
    virtual void setEditing_animated(bool editing, bool animated);
    void setEditing(bool editing) { setEditing_animated(editing, false); }
    bool showsReorderControl() const { return m_showsReorderControl; }
    void setShowsReorderControl(bool v);
    // A picture the reorder control shows in place of its three lines.
    UIImagePtr reorderControlImage() const { return m_reorderControlImage; }
    void setReorderControlImage(UIImagePtr image);
    // The reorder control's accessibility identifier; empty: "reorder_control".
    const std::string& reorderControlIdentifier() const { return m_reorderControlIdentifier; }
    void setReorderControlIdentifier(std::string id);
    // Where a shown reorder control stands. Unset: at the trailing edge, in
    // room the content gives up. Set: over the content, `size` big, its right
    // edge `trailingInset` in from the cell's and vertically centred, the
    // content keeping its width, so a row's own trailing parts stay put.
    struct ReorderControlPlacement {
        double trailingInset { 0 };
        CGSize size {};
        bool operator==(const ReorderControlPlacement&) const = default;
    };
    const std::optional<ReorderControlPlacement>& reorderControlPlacement() const { return m_reorderControlPlacement; }
    void setReorderControlPlacement(std::optional<ReorderControlPlacement> placement);
    UIEdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const UIEdgeInsets& inset);

    // Where a horizontal swipe has pushed the row (negative: to the left).
    double swipeOffset() const { return m_swipeOffset; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

    // Table-side state the cell shows (set by its table).
    void setEditingStyleShown(UITableViewCellEditingStyle style);
    UITableViewCellEditingStyle editingStyleShown() const { return m_editingStyle; }
    void setReorderShown(bool shown);
    void setSeparatorShown(bool shown, UIColorPtr color);
    void setSwipeOffset(double offset);
    // The views of the editing controls, once made (for taps in tests).
    std::shared_ptr<UIView> editingControl() const { return m_editingControl; }
    std::shared_ptr<UIView> reorderControl() const { return m_reorderControl; }

    std::string description() const override;

protected:
    // Finds the table the cell is shown in.
    UITableView* tableView() const;

private:
    class AccessoryView;
    class EditingControl;
    class ReorderControl;

    void build();
    void updateAccessory();
    void updateBackgrounds();
    double leadingEditWidth() const;
    double trailingEditWidth() const;

    UITableViewCellStyle m_style { UITableViewCellStyle::Default };
    std::string m_reuseIdentifier;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<UILabel> m_detailTextLabel;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UIView> m_accessoryView;
    std::shared_ptr<UIView> m_builtinAccessory;
    std::shared_ptr<UIView> m_backgroundView;
    std::shared_ptr<UIView> m_selectedBackgroundView;
    std::shared_ptr<UIView> m_editingControl;
    std::shared_ptr<UIView> m_reorderControl;
    UIImagePtr m_reorderControlImage;
    std::string m_reorderControlIdentifier;
    std::optional<ReorderControlPlacement> m_reorderControlPlacement;
    std::shared_ptr<UIView> m_separator;
    UITableViewCellAccessoryType m_accessoryType { UITableViewCellAccessoryType::None };
    UITableViewCellAccessoryType m_editingAccessoryType { UITableViewCellAccessoryType::None };
    UITableViewCellSelectionStyle m_selectionStyle { UITableViewCellSelectionStyle::Default };
    UITableViewCellEditingStyle m_editingStyle { UITableViewCellEditingStyle::None };
    UIEdgeInsets m_separatorInset { 0, 15, 0, 0 };
    double m_swipeOffset { 0 };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_editing { false };
    bool m_showsReorderControl { false };
    bool m_reorderShown { false };
};
