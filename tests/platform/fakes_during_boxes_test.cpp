// The fake clock and the fake posting while a fake box waits: by default they hold the
// program's work as the real ones do (only a job meant for that time fires); told to go
// on, everything runs meanwhile, which lets a test see a run's own hold at work.
#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace evu::test {
namespace {

TEST(FakesDuringBoxes, HoldTheProgramsWorkUnlessToldToGoOn) {
  struct Case {
    bool goOn;
    QStringList during;  // what ran while the box waited
    QStringList after;   // then, once answered: one more advance and the posted work
    int turns;           // the repeating job's turns in all
  };
  const Case cases[] = {
      // A call due meanwhile comes at the next advance, the repeating job missed its turns.
      {false, {"for boxes"}, {"call", "posted"}, 1},
      {true, {"call", "for boxes", "posted"}, {}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goOn ? "told to go on" : "by default");
    FakePlatform p;
    if (c.goOn) p.runDuringBoxes();
    QStringList ran;
    int turns = 0;
    const qint64 start = p.clock.tickMs();
    p.clock.callAt(start + 100, [&] { ran << QStringLiteral("call"); });
    p.clock.callAtDuringBoxes(start + 200, [&] { ran << QStringLiteral("for boxes"); });
    p.clock.every(100, [&] { ++turns; });
    QStringList during;
    p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) {
      p.app.post([&] { ran << QStringLiteral("posted"); });
      p.clock.advance(500);
      p.app.runPosted();
      during = ran;
    };
    p.dialogs.notice(QStringLiteral("Waiting"));
    EXPECT_EQ(during, c.during);
    EXPECT_EQ(p.clock.tickMs(), start + 500);
    ran.clear();
    p.clock.advance(100);
    p.app.runPosted();
    EXPECT_EQ(ran, c.after);
    EXPECT_EQ(turns, c.turns);
  }
}

}  // namespace
}  // namespace evu::test
