/*
 * A wheel that is its own data source and delegate: it holds the rows, answers the picker's
 * questions about them and reports the user's choice. Changes to rows or style are stored first
 * and then reload the column, since row labels are built from the current fields.
 */
#include "features/panel/bridges/JVRCTPicker.h"

#include "platform/script/ScriptViewManager.h"

std::shared_ptr<JVRCTPicker> JVRCTPicker::make()
{
    auto picker = UIView::make<JVRCTPicker>();
    picker->setDataSource(picker);
    picker->setDelegate(picker);
    return picker;
}

void JVRCTPicker::setItems(Value items)
{
    // Anything but an array becomes an empty list, so the row count and lookups work on an array.
    // The stored index is then applied to the new rows.
    m_items = items.isArray() ? std::move(items) : Value::array();
    reloadAllComponents();
    showSelectedIndex();
}

void JVRCTPicker::setSelectedIndex(std::int64_t index)
{
    m_selectedIndex = index;
    showSelectedIndex();
}

void JVRCTPicker::showSelectedIndex()
{
    // An index outside the rows is kept but not shown: index 3 with two rows waits until
    // setItems() brings at least four.
    if (m_selectedIndex >= 0 && std::size_t(m_selectedIndex) < m_items.count())
        selectRow_inComponent_animated(long(m_selectedIndex), 0, false);
}

void JVRCTPicker::setFontSize(const Value& size)
{
    double value = size.isString() ? std::atof(size.stringValue().c_str()) : size.doubleValue();
    // Sizes that are not above zero fall back to 21, and the negated test also catches NaN. "18"
    // gives 18, while "abc" parses as 0 and gives 21.
    m_size = size.isNil() || !(value > 0) ? kDefaultFontSize : value;
    reloadAllComponents();
}

void JVRCTPicker::setFontWeight(const std::string& weight)
{
    // Only these weights count as bold; "500" or "normal" turns bold off.
    m_bold = weight == "bold" || weight == "600" || weight == "700" || weight == "800" || weight == "900";
    reloadAllComponents();
}

void JVRCTPicker::setFontStyle(const std::string& style)
{
    m_italic = style == "italic";
    reloadAllComponents();
}

void JVRCTPicker::setFontFamily(const std::string& family)
{
    m_family = family;
    reloadAllComponents();
}

UIFontPtr JVRCTPicker::font() const
{
    if (!m_family.empty())
        return std::make_shared<UIFont>(m_family, m_size, m_bold, m_italic);
    // Italic needs a font built from its parts, so the system family name is looked up and bold is
    // passed along. The plain system calls below cover upright text.
    if (m_italic)
        return std::make_shared<UIFont>(UIFont::systemFontOfSize(m_size)->familyName(), m_size, m_bold, true);
    return m_bold ? UIFont::boldSystemFontOfSize(m_size) : UIFont::systemFontOfSize(m_size);
}

std::shared_ptr<UIView> JVRCTPicker::pickerView_viewForRow_forComponent_reusingView(UIPickerView&, long row, long,
    const std::shared_ptr<UIView>& reusing)
{
    // A missing reused view, or one that is not a label, fails the cast and a new label is made.
    // Text, font, colour and alignment are all set again, so nothing remains from the row it
    // showed before.
    auto label = std::dynamic_pointer_cast<UILabel>(reusing);
    if (!label)
        label = UIView::make<UILabel>();
    const Value& item = m_items[std::size_t(row)];
    label->setText(item["label"].stringValue());
    label->setFont(font());
    auto colour = ScriptViewManager::colorOf(item["textColor"]);
    label->setTextColor(colour ? colour : m_color);
    label->setTextAlignment(m_align);
    return label;
}

void JVRCTPicker::pickerView_didSelectRow_inComponent(UIPickerView&, long row, long)
{
    if (row < 0 || std::size_t(row) >= m_items.count())
        return;
    const Value& value = m_items[std::size_t(row)]["value"];
    // m_selectedIndex keeps the index given through setSelectedIndex(), so a later setItems()
    // shows that row again, not the one the user chose.
    ScriptViewManager::sendEvent(*this, "onChange",
        Value::dict({ { "newIndex", Value(std::int64_t(row)) }, { "newValue", value.isNil() ? Value::null() : value } }));
}
