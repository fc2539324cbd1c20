/*
 * Keeps three lists of looks in memory, fills them from the cloud and draws random entries from
 * them. A load runs the answer through texts(), and setChoices then replaces all three lists
 * together. Colours are held without their leading "#", so anything compared with them must be in
 * that form too.
 */
#include "features/scene/edit/JVSceneStyleDataSource.h"

#include <random>
#include <string_view>

#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JXProgressUtils.h"

std::shared_ptr<JVSceneStyleDataSource> JVSceneStyleDataSource::sharedInstance()
{
    // The pointer is allocated and never freed, so the source outlives static destruction at exit.
    static auto& source = *new auto(std::make_shared<JVSceneStyleDataSource>());
    return source;
}

// Replaces the lists even where the new ones are empty. References to entries got earlier from
// colors(), icons() or covers() must not be used after this.
void JVSceneStyleDataSource::setChoices(std::vector<std::string> colors, std::vector<std::string> icons,
    std::vector<std::string> covers)
{
    for (auto& colour : colors)
        colour = sceneColor(std::move(colour));
    m_colors = std::move(colors);
    m_icons = std::move(icons);
    m_covers = std::move(covers);
}

void JVSceneStyleDataSource::clear()
{
    m_colors.clear();
    m_icons.clear();
    m_covers.clear();
}

std::string JVSceneStyleDataSource::pick(const std::vector<std::string>& list)
{
    // Checked first: size() - 1 below would wrap round on an empty list.
    if (list.empty())
        return {};
    std::size_t at = 0;
    if (m_random) {
        at = m_random(list.size());
    } else {
        static std::mt19937 engine { std::random_device {}() };
        // Both ends are included, hence size() - 1: three entries give 0 to 2.
        at = std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(engine);
    }
    // An injected m_random may answer out of range; 7 for three entries falls back to the first.
    return list[at < list.size() ? at : 0];
}

std::string JVSceneStyleDataSource::getRandomIcon()
{
    // The label icon is every new scene's first look, when the cloud offers one.
    constexpr std::string_view kLabel = "label.png";
    for (const auto& icon : m_icons)
        if (icon.size() >= kLabel.size() && icon.compare(icon.size() - kLabel.size(), kLabel.size(), kLabel) == 0)
            return icon;
    return pick(m_icons);
}

std::string JVSceneStyleDataSource::getRandomColor() { return pick(m_colors); }

std::string JVSceneStyleDataSource::sceneColor(std::string color)
{
    // Takes off one "#" at most: "#00CC99" becomes "00CC99", and a bare "00CC99" stays, so a
    // second pass changes nothing.
    if (color.starts_with('#'))
        color.erase(0, 1);
    return color;
}

std::vector<std::string> JVSceneStyleDataSource::colorTexts(const Value& list)
{
    auto colors = texts(list);
    for (auto& colour : colors)
        colour = sceneColor(std::move(colour));
    return colors;
}

std::vector<std::string> JVSceneStyleDataSource::texts(const Value& list)
{
    std::vector<std::string> out;
    for (const auto& v : list.arrayValue())
        if (v.isString() && !v.stringValue().empty())
            out.push_back(v.stringValue());
    return out;
}

void JVSceneStyleDataSource::reloadData(std::function<void(const std::optional<NSError>&)> done)
{
    // A cache that holds anything is kept: new rules keep drawing from it.
    if (!m_colors.empty() || !m_icons.empty() || !m_covers.empty()) {
        if (done)
            done(std::nullopt);
        return;
    }
    // Should the source be gone when the answer comes, the lists are skipped but done still runs.
    // Otherwise they are stored first, so done already sees them.
    std::weak_ptr<JVSceneStyleDataSource> weak = weak_from_this();
    JarvoSmartSceneManager::sharedInstance()->getSmartSceneCustomStyleListWithSuccess(
        [weak, done](const Value& answer) {
            if (auto self = weak.lock())
                self->setChoices(texts(answer["coverColors"]), texts(answer["coverIconList"]), texts(answer["coverPics"]));
            if (done)
                done(std::nullopt);
        },
        [done](const NSError& error) {
            // Said, and left empty, so the next reload asks again.
            JXProgressUtils::showError(error);
            if (done)
                done(error);
        });
}

void JVSceneStyleDataSource::reloadCovers(Covers done)
{
    // The answer is itself the list, and no member is touched, so the callbacks need no pointer to
    // the source. On failure done gets an empty list with the error.
    JarvoSmartSceneManager::sharedInstance()->getSmartSceneBackgroundCoverWithSuccess(
        [done](const Value& answer) {
            if (done)
                done(texts(answer), std::nullopt);
        },
        [done](const NSError& error) {
            if (done)
                done({}, error);
        });
}
