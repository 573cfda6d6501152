#include "platform/run_holds.h"

#include <map>
#include <utility>

namespace evu {

namespace {

struct Registered {
  std::function<void()> hold, release;
};

// One thread drives every window, so a plain table serves.
std::map<int, Registered>& table() {
  static std::map<int, Registered> t;
  return t;
}
int nextId = 0;

}  // namespace

int RunHolds::add(std::function<void()> hold, std::function<void()> release) {
  const int id = ++nextId;
  table().emplace(id, Registered{std::move(hold), std::move(release)});
  return id;
}

void RunHolds::remove(int id) { table().erase(id); }

RunHolds::Scope::Scope() {
  // Ids first, and each function called from a copy: a hold may end its run (remove it)
  // while the table is not walked.
  for (const auto& [id, r] : table()) held_.push_back(id);
  for (int id : held_) {
    auto it = table().find(id);
    if (it == table().end() || !it->second.hold) continue;
    const std::function<void()> hold = it->second.hold;
    hold();
  }
}

RunHolds::Scope::~Scope() {
  for (int id : held_) {
    auto it = table().find(id);
    if (it == table().end() || !it->second.release) continue;
    const std::function<void()> release = it->second.release;
    release();
  }
}

}  // namespace evu
