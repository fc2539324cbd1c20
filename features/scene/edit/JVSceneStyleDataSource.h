#pragma once
// JVSceneStyleDataSource: the process-wide cache of the look a rule may
// take: card colours, icons and cover pictures. New edit sessions draw a
// random icon and colour from it; the style choosers list it. It belongs
// to the signed-in account: loaded after sign-in and emptied at logout.
//
//   JVSceneStyleDataSource::sharedInstance()->setChoices(colours, icons, covers);
//   std::string colour = source->getRandomColor();   // "" while nothing is loaded
//
// Thread-safety: main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVSceneStyleDataSource : public std::enable_shared_from_this<JVSceneStyleDataSource> {
public:
    static std::shared_ptr<JVSceneStyleDataSource> sharedInstance();

    void setChoices(std::vector<std::string> colors, std::vector<std::string> icons, std::vector<std::string> covers);
    // Loads the choices from the cloud ("jarvo.m.linkage.res.cover.list"
    // 2.0) when none is held; `done` exactly once, at once when some are.
    // A failed load is shown and passed to `done`; the cache stays empty.
    void reloadData(std::function<void(const std::optional<NSError>&)> done);
    // The default cover pictures (1.0), for the cover chooser and a new
    // rule's card: asked each time and handed over, never kept here, so
    // they do not count as loaded choices.
    using Covers = std::function<void(const std::vector<std::string>& covers, const std::optional<NSError>&)>;
    void reloadCovers(Covers done);
    // Texts of a list, without empty entries and anything but strings.
    static std::vector<std::string> texts(const Value& list);
    // The colours of a list as a scene keeps them: hex digits without the
    // "#" the cloud writes (the home screen's cards add their own).
    static std::vector<std::string> colorTexts(const Value& list);
    static std::string sceneColor(std::string color);
    void clear();

    const std::vector<std::string>& colors() const { return m_colors; }
    const std::vector<std::string>& icons() const { return m_icons; }
    const std::vector<std::string>& covers() const { return m_covers; }

    // The first icon ending in "label.png", else a random one.
    std::string getRandomIcon();
    std::string getRandomColor();
    // One of the looks' cover pictures, "" while none is loaded.
    std::string getRandomPicture() { return pick(m_covers); }
    // One of these pictures, for a new scene's card.
    std::string getRandomCover(const std::vector<std::string>& covers) { return pick(covers); }

    // Picks an index below `count` (tests give a fixed one).
    void setRandom(std::function<std::size_t(std::size_t count)> random) { m_random = std::move(random); }

private:
    std::string pick(const std::vector<std::string>& list);

    std::vector<std::string> m_colors, m_icons, m_covers;
    std::function<std::size_t(std::size_t)> m_random;
};
