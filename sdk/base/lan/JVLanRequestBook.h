#pragma once
// JVLanRequestBook: the LAN requests that wait for their gateway's reply,
// per gateway. It numbers requests (the index a frame carries), matches a
// reply to its request, and times each one out.
//
//   model->setIndex(book->nextIndex());
//   if (auto displaced = book->add(gwId, model, 10, onTimeout)) fail(displaced);
//   if (auto model = book->takeMatching(gwId, reply, newEncryption)) answer(model);
//
// A reply matches by index, except on 3.4 links and for replies without an
// index, where it matches the request of its type that waited longest. A
// request leaves the book once: matched, timed out, taken with its gateway,
// or displaced when the index comes round again while it still waits; its
// timer stops then.
//
// Thread-safety: every call is safe from any thread; time-outs run on the
// main queue, outside the book's lock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"
#include "sdk/base/lan/JarvoSmartSocketWriteModel.h"

class JVLanRequestBook : public std::enable_shared_from_this<JVLanRequestBook> {
public:
    using Model = std::shared_ptr<JarvoSmartSocketWriteModel>;
    using TimeoutHandler = std::function<void(const std::string& gwId, const Model& model)>;

    static std::shared_ptr<JVLanRequestBook> create() { return std::make_shared<JVLanRequestBook>(); }
    ~JVLanRequestBook();

    // (tag + 1) mod 65535, and the tag moves on.
    std::int32_t nextIndex();
    std::int64_t tag() const;
    void setTag(std::int64_t tag);

    // Files `model` under its index, with a time-out that takes it out and
    // hands it to `onTimeout`. Returns the request it displaced, if any.
    Model add(const std::string& gwId, const Model& model, TimeInterval timeout, TimeoutHandler onTimeout);
    Model takeMatching(const std::string& gwId, const JarvoSmartSocketReadModel& reply, bool newEncryption);
    // Every request of the gateway, by index.
    std::vector<Model> takeAll(const std::string& gwId);
    void clear();
    std::size_t count(const std::string& gwId) const;

private:
    struct Pending {
        Model model;
        std::uint64_t order { 0 };
        std::shared_ptr<NSTimer> timer;
    };

    bool takeIfWaiting(const std::string& gwId, const Model& model);

    mutable std::mutex m_lock;
    std::int64_t m_tag { 0 };
    std::uint64_t m_order { 0 };
    std::map<std::string, std::map<std::int32_t, Pending>> m_requests;
};
