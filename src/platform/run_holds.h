#pragma once
// Runs that go on by themselves (the moving ball of the field tests) while a box asked
// from outside them is open. A message box runs its own event loop, in which a run's
// clock callbacks keep firing; a question that a menu asks about a running test ("cancel
// testing?") must find the run, on No, exactly as it was. A run that moves on its own
// registers here for its lifetime; a Scope holds every registered run while it lives.
#include <functional>
#include <vector>

namespace evu {

class RunHolds {
 public:
  // Registers a run's hold and release; returns the id for remove().
  static int add(std::function<void()> hold, std::function<void()> release);
  // The run is gone: neither function is called any more.
  static void remove(int id);

  // Holds every run registered when it is made; releases those still registered when it
  // ends. Scopes nest.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::vector<int> held_;
  };
};

}  // namespace evu
