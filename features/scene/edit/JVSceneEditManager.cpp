/*
 * Keeps the rule under edit and passes changes to the observers, which are held weakly. A session
 * begins with initialNewSceneModel or setEditingSceneModel; both drop the earlier observers, so a
 * screen has to register after the start. The list and property setters then write a value into
 * the rule and report it through tell, while starting and clearing a session report nothing. With
 * no session open the setters leave the rule alone but still report, so an observer must cope with
 * a null currentSceneModel.
 */
#include "features/scene/edit/JVSceneEditManager.h"

#include "features/scene/condition/JVSceneConditionCatalogue.h"

#include <algorithm>

#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"
#include "sdk/scene/Model/JVSceneError.h"

namespace {

// Compares shared pointers, not contents: each occurrence of the same object goes, while an equal
// condition held in another object stays. An entry that is not in the list gives back an unchanged
// copy.
template<class T> std::vector<T> without(const std::vector<T>& list, const T& entry)
{
    std::vector<T> kept;
    kept.reserve(list.size());
    for (const auto& e : list)
        if (e != entry)
            kept.push_back(e);
    return kept;
}

// -1 or a position outside the list appends; a position inside replaces.
template<class T> std::vector<T> placed(const std::vector<T>& list, const T& entry, std::int64_t position)
{
    // With three entries, position 1 replaces the second, while 3 and -1 both append, giving four.
    std::vector<T> next = list;
    if (position >= 0 && std::uint64_t(position) < list.size())
        next[std::size_t(position)] = entry;
    else
        next.push_back(entry);
    return next;
}

} // namespace

std::shared_ptr<JVSceneEditManager> JVSceneEditManager::sharedInstance()
{
    // The pointer lives on the heap and is never deleted, so the session stays usable while other
    // static objects are destroyed at exit.
    static auto& session = *new auto(std::make_shared<JVSceneEditManager>());
    return session;
}

void JVSceneEditManager::setStylePicks(StylePick icon, StylePick color)
{
    m_icon = std::move(icon);
    m_color = std::move(color);
}

void JVSceneEditManager::initialNewSceneModel()
{
    m_observers.clear();
    auto model = std::make_shared<Model>();
    model->coverIcon = m_icon ? m_icon() : JVSceneStyleDataSource::sharedInstance()->getRandomIcon();
    model->displayColor = m_color ? m_color() : JVSceneStyleDataSource::sharedInstance()->getRandomColor();
    model->matchType = 1;
    model->stickyOnTop = true;
    model->enabled = false;
    m_model = model;
}

// The previous session ends before the new record is checked, so after an error there is neither a
// rule nor an observer left. The new copy goes into m_model last, once its look and conditions are
// filled in.
std::optional<NSError> JVSceneEditManager::setEditingSceneModel(const std::shared_ptr<Model>& scene)
{
    m_observers.clear();
    m_model.reset();
    if (!scene)
        return JVSceneError::make("Error scene");
    // Through the JSON form, so that the copy shares no entry with the cache.
    auto copy = Model::fromJSON(scene->toJSON());
    if (!copy)
        return JVSceneError::make("Error scene");
    if (copy->coverIcon.empty())
        copy->coverIcon = m_icon ? m_icon() : JVSceneStyleDataSource::sharedInstance()->getRandomIcon();
    if (copy->displayColor.empty())
        copy->displayColor = m_color ? m_color() : JVSceneStyleDataSource::sharedInstance()->getRandomColor();
    // A saved rule without conditions is a tap-to-run scene; the editor
    // shows it, and checks it, with its tap-to-run condition.
    if (!copy->sceneId.empty() && copy->conditions.empty()) {
        auto manual = JarvoSmartSceneConditionFactory::createManualExecuteCondition();
        manual->scenarioId = copy->sceneId;
        copy->conditions.push_back(manual);
    }
    m_model = copy;
    return std::nullopt;
}

void JVSceneEditManager::clearCurrentSceneModel()
{
    // The observers stay registered here; the next session start drops them.
    m_model.reset();
    // The next editor asks the cloud again: the home or the account may differ.
    JVSceneConditionCatalogue::shared()->clear();
}

bool JVSceneEditManager::isAddingNewScene() const
{
    if (!m_model)
        return false;
    auto templateKind = [](std::uint64_t t) { return t == 1 || t == 2; };
    return templateKind(m_model->recommendType) || templateKind(m_model->collectionType) || m_model->sceneId.empty();
}

// Removing first keeps an observer from being told twice when it registers again; it moves to the
// end of the order instead.
void JVSceneEditManager::addObserver(const std::shared_ptr<JVSceneEditObserver>& observer)
{
    if (!observer)
        return;
    removeObserver(observer.get());
    m_observers.push_back(observer);
}

void JVSceneEditManager::removeObserver(const JVSceneEditObserver* observer)
{
    // Entries whose observer has died are swept out along the way. A null argument therefore
    // removes just those, since a live observer never compares equal to null.
    std::erase_if(m_observers, [observer](const std::weak_ptr<JVSceneEditObserver>& weak) {
        auto o = weak.lock();
        return !o || o.get() == observer;
    });
}

std::size_t JVSceneEditManager::observerCount() const
{
    // Dead entries can remain in the list until the next add or remove, so they are left out of
    // the count.
    return std::size_t(std::count_if(m_observers.begin(), m_observers.end(), [](const auto& w) { return !w.expired(); }));
}

template<class F> void JVSceneEditManager::tell(F&& f)
{
    // A copy: an observer may add or remove observers while it is told.
    auto observers = m_observers;
    // The locked pointer keeps an observer alive during its own call. One that is removed during
    // the round, but still exists, is told all the same because the copy still lists it.
    for (const auto& weak : observers)
        if (auto o = weak.lock())
            f(*o);
}

void JVSceneEditManager::reportProperty(const char* key)
{
    std::string k = key;
    tell([&k](JVSceneEditObserver& o) { o.sceneEditDidUpdateProperty(k); });
}

void JVSceneEditManager::addPreCondition(const PreConditionPtr& preCondition)
{
    // Told first, so an observer that reads the rule inside this callback still sees the old
    // preconditions. The other setters store first and tell afterwards.
    tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdatePreConditions(); });
    if (!m_model)
        return;
    // The rule holds at most one precondition: a new one replaces the old, and null empties the
    // list.
    m_model->preConditions = preCondition ? std::vector<PreConditionPtr> { preCondition } : std::vector<PreConditionPtr> {};
}

void JVSceneEditManager::addCondition(const ConditionPtr& condition, std::int64_t position)
{
    if (!condition)
        return;
    if (m_model)
        m_model->conditions = placed(m_model->conditions, condition, position);
    tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateConditions(); });
}

void JVSceneEditManager::removeCondition(const ConditionPtr& condition)
{
    if (m_model)
        m_model->conditions = without(m_model->conditions, condition);
    tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateConditions(); });
}

void JVSceneEditManager::removeConditions(const std::vector<ConditionPtr>& conditions)
{
    // Each removal reports by itself, and one more report follows the last: removing two
    // conditions gives three reports. An empty list gives none.
    for (const auto& c : conditions)
        removeCondition(c);
    if (!conditions.empty())
        tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateConditions(); });
}

void JVSceneEditManager::addAction(const ActionPtr& action, std::int64_t position)
{
    if (!action)
        return;
    if (m_model)
        m_model->actions = placed(m_model->actions, action, position);
    tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateActions(); });
}

void JVSceneEditManager::removeAction(const ActionPtr& action)
{
    if (m_model)
        m_model->actions = without(m_model->actions, action);
    tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateActions(); });
}

void JVSceneEditManager::removeActions(const std::vector<ActionPtr>& actions)
{
    for (const auto& a : actions)
        removeAction(a);
    if (!actions.empty())
        tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateActions(); });
}

bool JVSceneEditManager::moveAction(std::size_t from, std::size_t to)
{
    if (!m_model || from == to || from >= m_model->actions.size() || to >= m_model->actions.size())
        return false;
    // `to` is the position in the finished list. Moving 0 to 2 in A, B, C first leaves B, C, then
    // inserts at 2 and gives B, C, A. The insert stays in range because `to` is at most the length
    // after the erase.
    auto next = m_model->actions;
    auto moved = next[from];
    next.erase(next.begin() + std::ptrdiff_t(from));
    next.insert(next.begin() + std::ptrdiff_t(to), moved);
    m_model->actions = std::move(next);
    tell([](JVSceneEditObserver& o) { o.sceneEditDidUpdateActions(); });
    return true;
}

void JVSceneEditManager::setName(const std::string& name)
{
    // The stored name may differ from the one passed in, so a row should read it back from the
    // rule when the report arrives.
    if (m_model)
        m_model->name = boundedName(name);
    reportProperty("name");
}

void JVSceneEditManager::setMatchType(std::uint64_t matchType)
{
    if (m_model)
        m_model->matchType = matchType;
    reportProperty("matchType");
}

void JVSceneEditManager::setStickyOnTop(bool sticky)
{
    if (m_model)
        m_model->stickyOnTop = sticky;
    reportProperty("stickyOnTop");
}

void JVSceneEditManager::setCoverIcon(const std::string& icon)
{
    if (m_model)
        m_model->coverIcon = icon;
    reportProperty("coverIcon");
}

void JVSceneEditManager::setBackground(const std::string& background)
{
    if (m_model)
        m_model->background = background;
    reportProperty("background");
}

void JVSceneEditManager::setDisplayColor(const std::string& color)
{
    if (m_model)
        m_model->displayColor = color;
    reportProperty("displayColor");
}

bool JVSceneEditManager::isNameTooLong(const std::string& name)
{
    auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t begin = 0, end = name.size();
    while (begin < end && isSpace((unsigned char)name[begin]))
        ++begin;
    while (end > begin && isSpace((unsigned char)name[end - 1]))
        --end;
    // Compares bytes with bytes: for complete UTF-8 text, boundedName returns fewer bytes than the
    // trimmed name just when it had to cut. 91 ASCII letters give 90 against 91, so true; 40
    // three-byte characters give 120 against 120, so false. The white space test here must match
    // the one in boundedName, or the two lengths stop being comparable.
    return boundedName(name).size() < end - begin;
}

std::string JVSceneEditManager::boundedName(const std::string& name)
{
    // Tests ASCII white space alone. Bytes of multi-byte UTF-8 characters are 0x80 or above and
    // never match, so trimming cannot split one.
    auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t begin = 0, end = name.size();
    while (begin < end && isSpace((unsigned char)name[begin]))
        ++begin;
    while (end > begin && isSpace((unsigned char)name[end - 1]))
        --end;
    // Walk whole UTF-8 characters, counting the UTF-16 units each takes.
    std::size_t units = 0, at = begin;
    while (at < end) {
        unsigned char lead = (unsigned char)name[at];
        // The lead byte gives the character's length in bytes; a byte that cannot start a
        // character counts as a single one, so the walk always advances.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        std::size_t width = length == 4 ? 2 : 1;
        // A four-byte character takes two units. After 89 units it would reach 91, so the walk
        // stops and the name keeps 89. A last character with bytes missing is dropped as well.
        if (units + width > kMaxNameUnits || at + length > end)
            break;
        units += width;
        at += length;
    }
    return name.substr(begin, at - begin);
}
