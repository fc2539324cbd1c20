/*
 * Builds section and row descriptions from chained steps and resolves short row names to
 * registered classes. The cls, ils and dls steps fill name maps that cell and item look up, so a
 * name has to be mapped before its row is described. A row's description goes straight into the
 * current section, while the row builders stay owned here so that the references returned to the
 * chain hold until install, which collects the sections.
 */
#include "uikit/table/JVTableViewMaker.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"

namespace {

std::string checkedClass(const std::string& className, const char* kind, const std::string& name)
{
    if (!className.empty() && ClassRegistry::shared().hasClass(className))
        return className;
    JVLogger_impl(3, "OtherModule", __FILE__, __func__, __LINE__, "table maker: %s \"%s\" names no class (\"%s\")", kind,
        name.c_str(), className.c_str());
    return {};
}

} // namespace

JVTableViewSectionMaker& JVTableViewSectionMaker::viewName(const std::string& cls)
{
    // An unregistered name is stored as an empty header class, which
    // JVTableViewManager::sectionView later replaces with its default header view.
    m_section->setHeaderClass(ClassRegistry::shared().hasClass(cls) ? cls : std::string());
    return *this;
}

JVTableViewMaker::JVTableViewMaker() : m_defaultCellsMap { { 1, "JVDatePickerTableViewCell" } } {}

JVTableViewSectionMaker& JVTableViewMaker::currentSectionMaker()
{
    if (!m_current) {
        m_current = std::make_shared<JVTableViewSectionMaker>();
        m_current->name(JVTableViewMakerDefaultSection);
    }
    return *m_current;
}

JVTableViewSectionMaker& JVTableViewMaker::section(const std::string& name)
{
    auto maker = std::make_shared<JVTableViewSectionMaker>();
    maker->name(name);
    // Reusing a name drops the earlier section with its rows and puts the new one last: a, b, then
    // a again gives b, a.
    auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s->section()->name() == name; });
    if (it != m_sections.end())
        m_sections.erase(it);
    m_sections.push_back(maker);
    m_current = maker;
    return *maker;
}

void JVTableViewMaker::addRow(const std::shared_ptr<JVTableViewCellMaker>& row)
{
    currentSectionMaker().section()->addItem(row->item());
    m_rowMakers.push_back(row);
}

JVTableViewCellMaker& JVTableViewMaker::cell(const std::string& name)
{
    auto row = std::make_shared<JVTableViewCellMaker>();
    auto it = m_cellMap.find(name);
    row->cellClass(checkedClass(it != m_cellMap.end() ? it->second : std::string(), "cell", name));
    addRow(row);
    return *row;
}

JVTableViewCellMaker& JVTableViewMaker::item(const std::string& name)
{
    auto it = m_itemMap.find(name);
    std::string cls = checkedClass(it != m_itemMap.end() ? it->second : std::string(), "item", name);
    // When the class does not resolve, a plain item takes its place, so the step still adds a row
    // and the chain can go on.
    auto made = cls.empty() ? nullptr : ClassRegistry::shared().createAs<JVTableViewCellItem>(cls);
    auto row = std::make_shared<JVTableViewCellMaker>(made ? made : std::make_shared<JVTableViewCellItem>());
    addRow(row);
    return *row;
}

JVDatePickCellMaker& JVTableViewMaker::datePicker()
{
    auto row = std::make_shared<JVDatePickCellMaker>();
    row->cellClass(checkedClass("JVDatePickerTableViewCell", "cell", "datePicker"));
    addRow(row);
    return *row;
}

JVTableViewMaker& JVTableViewMaker::cls(const std::string& name, const std::string& cellClassName)
{
    m_cellMap[name] = cellClassName;
    return *this;
}

JVTableViewMaker& JVTableViewMaker::ils(const std::string& name, const std::string& itemClassName)
{
    // The sample is made only to read the cell class it carries; mapping that under the same name
    // lets cell(name) work as well as item(name).
    auto sample = ClassRegistry::shared().createAs<JVTableViewCellItem>(itemClassName);
    if (!sample)
        checkedClass({}, "item class", itemClassName);
    else if (!sample->cellClass().empty())
        m_cellMap[name] = sample->cellClass();
    m_itemMap[name] = itemClassName;
    return *this;
}

JVTableViewMaker& JVTableViewMaker::dls(const std::string& name, unsigned long builtinCell)
{
    // A key that is not in the map leaves an earlier mapping of this name in place.
    if (auto it = m_defaultCellsMap.find(builtinCell); it != m_defaultCellsMap.end())
        m_cellMap[name] = it->second;
    return *this;
}

std::vector<std::shared_ptr<JVTableViewSectionItem>> JVTableViewMaker::install()
{
    // A fresh maker with no section or row steps still yields one empty default section, because
    // currentSectionMaker creates it here.
    if (m_sections.empty() && currentSectionMaker().section()->name() == JVTableViewMakerDefaultSection)
        m_sections.push_back(m_current);
    std::vector<std::shared_ptr<JVTableViewSectionItem>> out;
    out.reserve(m_sections.size());
    for (const auto& s : m_sections)
        out.push_back(s->section());
    m_rowMakers.clear();
    return out;
}
