#pragma once
// CloudWatchCalls: which devices and scenes a watch shows, per account,
// home and type (docs/protocols.md, section 39.6). Both 1.0, with a
// session, "gid" in the query:
//
//   "jarvo.m.iwatch.show.save" {"type": 1 or 2, "bizIds": JSON text of an
//       array of id texts} -> true
//   "jarvo.m.iwatch.show.list" {"type": 1 or 2} -> the saved ids in order;
//       "" when nothing was saved (no list: the app shows every shortcut)
//
// Only a joined member of the home saves or reads (HOME_NOT_EXIST
// otherwise); at most kMaxIds ids of at most 64 characters.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstddef>

class LocalCloud;

class CloudWatchCalls {
public:
    static constexpr std::size_t kMaxIds = 200;
    static void registerInto(LocalCloud& cloud);
};
