#pragma once
// JVSceneEditManager: the one edit session of the scene editor. It holds a
// private copy of the rule being created or edited, from the moment the
// editor opens until it goes away; the screen, its rows, the choosers and
// the pickers change the rule only through it, and every change reaches
// the session's observers, so the screen can rebuild what changed.
//
//   auto session = JVSceneEditManager::sharedInstance();
//   if (auto error = session->setEditingSceneModel(cached)) { show(*error); return; }
//   session->addObserver(screen);                 // after the start: the set-up is not reported
//   session->addAction(action, -1);               // -1 or a position outside the list appends
//
// Lists are never changed in place: each change stores a new vector, so a
// list read earlier keeps its content; entries are compared by identity.
// Starting a session drops the observers of the previous one, so a screen
// that went away never hears the next editor's changes.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSceneEditObserver {
public:
    virtual ~JVSceneEditObserver() = default;
    virtual void sceneEditDidUpdatePreConditions() { }
    virtual void sceneEditDidUpdateConditions() { }
    virtual void sceneEditDidUpdateActions() { }
    // "matchType", "name", "stickyOnTop", "coverIcon", "background" or "displayColor".
    virtual void sceneEditDidUpdateProperty(const std::string& /*key*/) { }
};

class JVSceneEditManager {
public:
    using Model = JarvoSmartSceneModel;
    using ConditionPtr = std::shared_ptr<JarvoSmartSceneConditionModel>;
    using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;
    using PreConditionPtr = std::shared_ptr<JarvoSmartScenePreConditionModel>;
    // A random cover icon or colour; "" while the style choices are not loaded.
    using StylePick = std::function<std::string()>;

    static std::shared_ptr<JVSceneEditManager> sharedInstance();

    // Starts a session on a new, empty rule (matchType 1, on the home page, disabled).
    void initialNewSceneModel();
    // Starts a session on a deep copy of `scene`; the given record stays
    // untouched until a save. A saved rule without conditions gets the
    // tap-to-run condition, as the lists give it. No record (an id the caches do not know) is an
    // error and leaves no session open.
    std::optional<NSError> setEditingSceneModel(const std::shared_ptr<Model>& scene);
    void clearCurrentSceneModel();
    const std::shared_ptr<Model>& currentSceneModel() const { return m_model; }
    // Saving creates the rule: no id yet, or a recommended or collected template.
    bool isAddingNewScene() const;

    // 0 ordinary rule; 1 tap-to-run actions of one panel, kept by its gateway.
    std::uint64_t sceneType() const { return m_sceneType; }
    void setSceneType(std::uint64_t type) { m_sceneType = type; }

    void addObserver(const std::shared_ptr<JVSceneEditObserver>& observer);
    void removeObserver(const JVSceneEditObserver* observer);
    std::size_t observerCount() const;

    // The observer hears of the change before it happens.
    void addPreCondition(const PreConditionPtr& preCondition);
    void addCondition(const ConditionPtr& condition, std::int64_t position);
    void removeCondition(const ConditionPtr& condition);
    void removeConditions(const std::vector<ConditionPtr>& conditions);
    void addAction(const ActionPtr& action, std::int64_t position);
    void removeAction(const ActionPtr& action);
    void removeActions(const std::vector<ActionPtr>& actions);
    // Moves the action at `from` to `to`; false (and no report) when either
    // is outside the list or both are equal.
    bool moveAction(std::size_t from, std::size_t to);

    // The observed properties; each set is reported, as the rows expect.
    void setName(const std::string& name);
    void setMatchType(std::uint64_t matchType);
    void setStickyOnTop(bool sticky);
    void setCoverIcon(const std::string& icon);
    void setBackground(const std::string& background);
    void setDisplayColor(const std::string& color);

    // Where new sessions take their random look (tests give their own).
    void setStylePicks(StylePick icon, StylePick color);

    // The longest name kept, in UTF-16 units.
    static constexpr std::size_t kMaxNameUnits = 90;
    // Trimmed of white space and cut at kMaxNameUnits, never inside a character.
    static std::string boundedName(const std::string& name);
    // Whether the trimmed name is longer than kMaxNameUnits: a typed name is refused, not cut.
    static bool isNameTooLong(const std::string& name);

private:
    template<class F> void tell(F&& f);
    void reportProperty(const char* key);

    std::shared_ptr<Model> m_model;
    std::uint64_t m_sceneType { 0 };
    std::vector<std::weak_ptr<JVSceneEditObserver>> m_observers;
    StylePick m_icon, m_color;
};
