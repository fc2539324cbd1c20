/*
 * Builds one section through chained calls. The constructor creates the section, the setters
 * defined here write straight into it and return the same builder, and section() hands out that
 * same object. There is no final build step: a setter called after section() still changes what
 * the receiver holds.
 */
#pragma once
// JVTableViewSectionMaker: the section builder of the table maker; each
// step sets section properties and returns the builder:
//
//   maker.section("addRoom").headerHeight(16).isDisplayWhenEditing(false);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/table/JVTableViewSectionItem.h"

class JVTableViewSectionMaker {
public:
    JVTableViewSectionMaker() : m_section(std::make_shared<JVTableViewSectionItem>()) {}

    const std::shared_ptr<JVTableViewSectionItem>& section() const { return m_section; }

    JVTableViewSectionMaker& name(std::string n) { m_section->setName(std::move(n)); return *this; }
    // Writes the same field as headerHeight; when both are called, the later one wins.
    JVTableViewSectionMaker& height(double h) { m_section->setHeaderHeight(h); return *this; }
    // The section starts at JVTableSectionMinimumHeight; passing 0 replaces that and lets the
    // platform use its own spacing.
    JVTableViewSectionMaker& headerHeight(double h) { m_section->setHeaderHeight(h); return *this; }
    JVTableViewSectionMaker& footerHeight(double h) { m_section->setFooterHeight(h); return *this; }
    // Writes the same field as headerTitle; the footer text has its own setter.
    JVTableViewSectionMaker& title(std::string t) { m_section->setHeaderTitle(std::move(t)); return *this; }
    JVTableViewSectionMaker& headerTitle(std::string t) { m_section->setHeaderTitle(std::move(t)); return *this; }
    JVTableViewSectionMaker& footerTitle(std::string t) { m_section->setFooterTitle(std::move(t)); return *this; }
    JVTableViewSectionMaker& headerClass(std::string cls) { m_section->setHeaderClass(std::move(cls)); return *this; }
    JVTableViewSectionMaker& footerClass(std::string cls) { m_section->setFooterClass(std::move(cls)); return *this; }
    // The header class by name; an unknown name leaves the default header.
    JVTableViewSectionMaker& viewName(const std::string& cls);
    // Values are copied: later changes to the caller's dictionary stay there.
    JVTableViewSectionMaker& data(const Value& d) { m_section->setData(d); return *this; }
    JVTableViewSectionMaker& isFold(bool v) { m_section->setIsFold(v); return *this; }
    // Header and footer get the same colour object. To give one of them another colour, call its
    // own setter after this one, since this overwrites both.
    JVTableViewSectionMaker& backgroundColor(const UIColorPtr& c)
    {
        m_section->setHeaderBackgroundColor(c);
        m_section->setFooterBackgroundColor(c);
        return *this;
    }
    JVTableViewSectionMaker& headerBackgroundColor(UIColorPtr c) { m_section->setHeaderBackgroundColor(std::move(c)); return *this; }
    JVTableViewSectionMaker& footerBackgroundColor(UIColorPtr c) { m_section->setFooterBackgroundColor(std::move(c)); return *this; }
    JVTableViewSectionMaker& isDisplayWhenEditing(bool v) { m_section->setIsDisplayWhenEditing(v); return *this; }

private:
    // Shared ownership: a copy of the builder goes on writing to the same section.
    std::shared_ptr<JVTableViewSectionItem> m_section;
};
