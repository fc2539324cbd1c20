// The alarm-message list of 500 messages (their rows as the list page makes
// them) scrolled a frame at a time, 12 points a frame from top to bottom,
// while 20 sealed thumbnails of about 20 KB open and decode off the main
// queue through the camera pictures' loader. Each frame is the scroll
// step and the table's layout (rows dequeued and filled). Goal: at most
// 2 ms a frame ("p95_ms" counter, the 95th percentile of all frames).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchSealedThumbnail.h"
#include "bench/BenchTiming.h"
#include "features/camera/message/JVCameraDetectList.h"
#include "features/camera/message/JVDetectMediaCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"

namespace {

constexpr int kMessages = 500;
constexpr int kThumbnails = 20;
constexpr const char* kKey = "ThumbnailKeyThumbnailKeyThumbKey";

Bytes sealedThumbnail(std::uint32_t seed) { return benchpictures::sealedThumbnail(seed, kKey); }

// The list page's table over ready rows: messages of a day, a minute apart,
// every third a sound, without pictures (the thumbnails load beside it).
class AlarmRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    AlarmRows()
    {
        for (int i = 0; i < kMessages; ++i) {
            JVCameraMessageListModel row;
            row.msgId = "m" + std::to_string(i);
            row.msgTitle = i % 3 == 2 ? "Sound detected" : "Motion detected";
            row.msgContent = "Front porch camera";
            row.time = 1767000000 - i * 60;
            m_rows.push_back(std::move(row));
        }
    }
    long tableView_numberOfRowsInSection(UITableView&, long) override { return long(m_rows.size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        auto cell = std::dynamic_pointer_cast<JVDetectMediaCell>(table.dequeueReusableCellWithIdentifier_forIndexPath("row", ip));
        if (!cell)
            cell = std::make_shared<JVDetectMediaCell>(UITableViewCellStyle::Default, "row");
        cell->setModel(m_rows[std::size_t(ip.row())]);
        return cell;
    }
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        return JVDetectMediaCell::heightForRow(m_rows[std::size_t(ip.row())], table.bounds().size.width) + 20;
    }

private:
    std::vector<JVCameraMessageListModel> m_rows;
};

void BM_AlarmListScrollWhileThumbnailsDecode(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto rows = std::make_shared<AlarmRows>();
    auto table = std::make_shared<UITableView>(CGRect { 0, 0, 375, 667 });
    table->registerClass<JVDetectMediaCell>("row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    table->reloadData();
    window->layoutIfNeeded();

    std::vector<Bytes> blobs;
    for (int i = 0; i < kThumbnails; ++i)
        blobs.push_back(sealedThumbnail(std::uint32_t(i)));
    auto folder = std::filesystem::temp_directory_path() / ("jv-bench-alarm-" + std::to_string(::getpid()));
    std::vector<double> frames;
    int round = 0, unopened = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        JVEncryptImageCache cache(folder.string(), 64 << 20);
        JVEncryptWebImageManager manager(cache, benchpictures::blobsByIndex(blobs));
        table->setContentOffset({ 0, 0 });
        window->layoutIfNeeded();
        ++round;
        state.ResumeTiming();
        int answered = 0;
        for (int i = 0; i < kThumbnails; ++i) {
            std::string url = "https://api.kalvor.test/ipc/snapshot/a" + std::to_string(round) + "/" + std::to_string(i);
            JVImageAESCoder::setEncryptKey_forImagePath(kKey, url);
            manager.requestImageWithURL(url, [&](UIImagePtr image, const std::string&, int, int, const std::optional<NSError>&) {
                ++answered;
                unopened += image ? 0 : 1;
            });
        }
        double bottom = table->contentSize().height - table->bounds().size.height;
        for (double y = 0; y < bottom; y += 12) {
            double start = benchtiming::now();
            table->setContentOffset({ 0, y });
            window->layoutIfNeeded();
            frames.push_back((benchtiming::now() - start) * 1000);
            // The thumbnails' answers come to the main queue between frames.
            NSRunLoop::runUntilIdle();
        }
        NSRunLoop::runUntil([&] { return answered == kThumbnails; }, 30);
        rounds += answered == kThumbnails;
    }
    std::filesystem::remove_all(folder);
    window->setHidden(true);
    state.counters["p95_ms"] = benchtiming::percentile(frames, 0.95);
    state.counters["median_ms"] = benchtiming::percentile(frames, 0.5);
    state.counters["frames"] = double(frames.size());
    state.counters["unopened"] = unopened;
    // Every thumbnail answered, and opened.
    if (benchDid(state, rounds, "rounds") && unopened != 0)
        state.SkipWithError("a thumbnail could not be opened");
}

} // namespace

BENCHMARK(BM_AlarmListScrollWhileThumbnailsDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, nullptr);
}
