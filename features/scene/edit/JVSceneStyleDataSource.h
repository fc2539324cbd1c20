#pragma once
// JVSceneStyleDataSource: the process-wide cache of the look a rule may
// take: card colours, icons and cover pictures. New edit sessions draw a
// random icon and colour from it; the style choosers list it. It belongs
// to the signed-in account and is emptied at logout.
//
//   JVSceneStyleDataSource::sharedInstance()->setChoices(colours, icons, covers);
//   std::string colour = source->getRandomColor();   // "" while nothing is loaded
//
// Thread-safety: main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class JVSceneStyleDataSource {
public:
    static std::shared_ptr<JVSceneStyleDataSource> sharedInstance();

    void setChoices(std::vector<std::string> colors, std::vector<std::string> icons, std::vector<std::string> covers);
    void clear();

    const std::vector<std::string>& colors() const { return m_colors; }
    const std::vector<std::string>& icons() const { return m_icons; }
    const std::vector<std::string>& covers() const { return m_covers; }

    std::string getRandomIcon();
    std::string getRandomColor();

    // Picks an index below `count` (tests give a fixed one).
    void setRandom(std::function<std::size_t(std::size_t count)> random) { m_random = std::move(random); }

private:
    std::string pick(const std::vector<std::string>& list);

    std::vector<std::string> m_colors, m_icons, m_covers;
    std::function<std::size_t(std::size_t)> m_random;
};
