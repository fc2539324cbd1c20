#pragma once
// JVTableViewMaker: the chain builder with which screens describe tables.
// Cell kinds are named once (name -> registered class name); sections and
// rows are then described as chained steps each time the data change:
//
//   maker.cls("room", "JVSHTitleTableViewCell").dls("time", 1);      // once
//   maker.reset();
//   maker.section("rooms").headerHeight(16);
//   for (auto& room : rooms)
//       maker.cell("room").rawModel(room.name);
//   auto sections = maker.install();
//
// Rows go to the current section: the latest `section` step's, or the
// default section "template_default_section" when there was none; that
// default joins the result only when no section step was made. Names that
// resolve to no class are logged and the row keeps an empty cell class.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "uikit/table/JVTableViewCellMaker.h"
#include "uikit/table/JVTableViewSectionMaker.h"

inline constexpr const char* JVTableViewMakerDefaultSection = "template_default_section";

class JVTableViewMaker {
public:
    JVTableViewMaker();

    JVTableViewSectionMaker& section(const std::string& name);
    JVTableViewCellMaker& cell(const std::string& name);
    JVTableViewCellMaker& item(const std::string& name);
    JVDatePickCellMaker& datePicker();
    JVTableViewMaker& cls(const std::string& name, const std::string& cellClassName);
    JVTableViewMaker& ils(const std::string& name, const std::string& itemClassName);
    JVTableViewMaker& dls(const std::string& name, unsigned long builtinCell);

    void reset() { m_sections.clear(); }
    std::vector<std::shared_ptr<JVTableViewSectionItem>> install();

    const std::vector<std::shared_ptr<JVTableViewSectionMaker>>& sections() const { return m_sections; }
    const std::map<std::string, std::string>& cellMap() const { return m_cellMap; }
    const std::map<std::string, std::string>& itemMap() const { return m_itemMap; }
    const std::map<unsigned long, std::string>& defaultCellsMap() const { return m_defaultCellsMap; }
    void setDefaultCellsMap(std::map<unsigned long, std::string> map) { m_defaultCellsMap = std::move(map); }
    JVTableViewSectionMaker& currentSectionMaker();

private:
    void addRow(const std::shared_ptr<JVTableViewCellMaker>& row);

    std::vector<std::shared_ptr<JVTableViewSectionMaker>> m_sections;
    std::map<std::string, std::string> m_cellMap;
    std::map<std::string, std::string> m_itemMap;
    std::map<unsigned long, std::string> m_defaultCellsMap;
    std::shared_ptr<JVTableViewSectionMaker> m_current;
    // Row builders are kept alive for the chain that follows their step.
    std::vector<std::shared_ptr<JVTableViewCellMaker>> m_rowMakers;
};
