// The course of an acuity run: answers three times a level or ten times for one level,
// the stepping keys and the key table.
#include <gtest/gtest.h>

#include "acuity_test/acuity_run.h"
#include "common/shared_state.h"

using namespace evu;

namespace {

AcuityState freshRun(int distance = 100) {
  AcuityState s;
  s.PLDistanceCm = distance;
  InitPLTest(s);
  // With the left/right axis, answers L and R are taken; L is the shown side here.
  s.GratingSide = QStringLiteral("L");
  return s;
}

}  // namespace

TEST(AcuityRun, KeyTable) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    GratingKey action;
  };
  const Case cases[] = {
      {Qt::Key_F3, Qt::NoModifier, "", GratingKey::ToggleUpDown},
      {Qt::Key_F4, Qt::NoModifier, "", GratingKey::GrayAdjust},
      {Qt::Key_F5, Qt::NoModifier, "", GratingKey::ToggleNotation},
      {Qt::Key_F6, Qt::NoModifier, "", GratingKey::ToggleDistance},
      {Qt::Key_F7, Qt::NoModifier, "", GratingKey::ToggleShape},
      {Qt::Key_F8, Qt::NoModifier, "", GratingKey::ToggleLabel},
      {Qt::Key_F9, Qt::NoModifier, "", GratingKey::HideGrating},
      {Qt::Key_F12, Qt::NoModifier, "", GratingKey::FaceCatch},
      {Qt::Key_F10, Qt::NoModifier, "", GratingKey::None},
      {Qt::Key_F11, Qt::NoModifier, "", GratingKey::None},
      {Qt::Key_Plus, Qt::KeypadModifier, "+", GratingKey::KeypadPlus},
      {Qt::Key_Minus, Qt::KeypadModifier, "-", GratingKey::KeypadMinus},
      {Qt::Key_Plus, Qt::NoModifier, "+", GratingKey::None},  // only the keypad's
      {Qt::Key_Minus, Qt::NoModifier, "-", GratingKey::None},
      {Qt::Key_Right, Qt::NoModifier, "", GratingKey::AnswerRight},
      {Qt::Key_R, Qt::NoModifier, "r", GratingKey::AnswerRight},
      {Qt::Key_R, Qt::ShiftModifier, "R", GratingKey::AnswerRight},
      {Qt::Key_Left, Qt::NoModifier, "", GratingKey::AnswerLeft},
      {Qt::Key_L, Qt::NoModifier, "l", GratingKey::AnswerLeft},
      {Qt::Key_Up, Qt::NoModifier, "", GratingKey::AnswerUp},
      {Qt::Key_U, Qt::NoModifier, "u", GratingKey::AnswerUp},
      {Qt::Key_Down, Qt::NoModifier, "", GratingKey::AnswerDown},
      {Qt::Key_D, Qt::NoModifier, "d", GratingKey::AnswerDown},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", GratingKey::RepeatLevel},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", GratingKey::Leave},
      {Qt::Key_PageUp, Qt::NoModifier, "", GratingKey::LevelUp},
      {Qt::Key_PageDown, Qt::NoModifier, "", GratingKey::LevelDown},
      {Qt::Key_Home, Qt::NoModifier, "", GratingKey::FirstLevel},
      {Qt::Key_End, Qt::NoModifier, "", GratingKey::LastLevel},
      {Qt::Key_Space, Qt::NoModifier, " ", GratingKey::NewDisplay},
      {Qt::Key_5, Qt::NoModifier, "5", GratingKey::Digit},
      {Qt::Key_0, Qt::NoModifier, "0", GratingKey::Digit},
      {Qt::Key_5, Qt::KeypadModifier, "5", GratingKey::Digit},  // a typed digit, wherever from
      {Qt::Key_CapsLock, Qt::NoModifier, "", GratingKey::None},
      {Qt::Key_X, Qt::NoModifier, "x", GratingKey::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gratingKeyAction(c.key, c.mods, QString::fromLatin1(c.text)), c.action) << std::hex << c.key;
  // During a gray adjustment the arrows Right and Left are the gray bar's steps.
  AcuityState s;
  // PLGrayAdjusting -1 means a gray adjustment is running; only the Right and Left arrows then
  // step the gray by +1 and -1.
  for (int adjusting : {0, -1}) {
    s.PLGrayAdjusting = adjusting;
    const int up = adjusting == -1 ? 1 : 0;
    EXPECT_EQ(grayStepOfKey(s, Qt::Key_Right), up);
    EXPECT_EQ(grayStepOfKey(s, Qt::Key_Left), -up);
    // The letter keys R and L never step the gray, not even while adjusting.
    for (int other : {Qt::Key_R, Qt::Key_L, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_F4})
      EXPECT_EQ(grayStepOfKey(s, other), 0) << std::hex << other;
  }
  EXPECT_EQ(answerLetter(GratingKey::AnswerRight), QStringLiteral("R"));
  EXPECT_EQ(answerLetter(GratingKey::AnswerDown), QStringLiteral("D"));
  // Actions that are not answers give an empty letter.
  EXPECT_EQ(answerLetter(GratingKey::Leave), QString());
}

TEST(AcuityRun, SidesFromTheDraw) {
  // n = whole part of r * 999 + 1: even left (up), odd right (down).
  EXPECT_EQ(drawGratingSide(0.0, 0), QStringLiteral("R"));     // n = 1
  // 0.001 × 999 + 1 = 1.999, whose whole part 1 is odd.
  EXPECT_EQ(drawGratingSide(0.001, 0), QStringLiteral("R"));   // n = 1 (1.999)
  // 0.0011 × 999 + 1 = 2.099, whose whole part 2 is even.
  EXPECT_EQ(drawGratingSide(0.0011, 0), QStringLiteral("L"));  // n = 2
  EXPECT_EQ(drawGratingSide(0.5, 0), QStringLiteral("L"));     // n = 500
  // With the up/down axis the even draw gives U in place of L, and the odd draw D in place of R.
  EXPECT_EQ(drawGratingSide(0.5, -1), QStringLiteral("U"));
  // 0.9999 × 999 + 1 = 999.9, whose whole part 999 is odd.
  EXPECT_EQ(drawGratingSide(0.9999, 0), QStringLiteral("R"));  // n = 999
  EXPECT_EQ(drawGratingSide(0.9999, -1), QStringLiteral("D"));
}

TEST(AcuityRun, ThreeAnswersALevelThenTheListAfterLevel11) {
  AcuityState s = freshRun();
  s.PLTestDone = -1;  // left over from a finished run whose list was not cleared
  // InitPLTest must clear PLTestDone.
  InitPLTest(s);
  EXPECT_EQ(s.PLTestDone, 0);
  // Every answer is recorded, match or not: the side into column 1 and the key into column 2.
  s.GratingSide = QStringLiteral("R");
  int nextDisplays = 0;
  for (int i = 0; i < 32; ++i) {
    ASSERT_EQ(recordAnswer(s, i % 2 ? QStringLiteral("L") : QStringLiteral("R")), AnswerOutcome::NextDisplay) << i;
    ++nextDisplays;
    // After n answers the run stands at level n / 3 + 1 and attempt n % 3 + 1; 32 answers leave
    // level 11, attempt 3.
    EXPECT_EQ(s.PLLevelIndex, (i + 1) / 3 + 1);
    EXPECT_EQ(s.PLAttemptIndex, (i + 1) % 3 + 1);
  }
  EXPECT_EQ(nextDisplays, 32);
  EXPECT_EQ(s.PLTestDone, 0);
  // The 33rd answer, the third attempt of level 11, ends the run and sets the attempt index back
  // to 1.
  EXPECT_EQ(recordAnswer(s, QStringLiteral("R")), AnswerOutcome::RunComplete);
  EXPECT_EQ(s.PLTestDone, -1);
  EXPECT_EQ(s.PLAttemptIndex, 1);
  for (int level = 1; level <= 11; ++level)
    for (int attempt = 1; attempt <= 3; ++attempt) {
      EXPECT_EQ(s.PLAnswers.get(level, attempt, 1), QStringLiteral("R"));
      EXPECT_FALSE(s.PLAnswers.get(level, attempt, 2).isEmpty());
      // Column 3, the match mark, is filled only by scoring.
      EXPECT_TRUE(s.PLAnswers.get(level, attempt, 3).isEmpty());
    }
  // The second answer, i = 1, was L and is level 1's attempt 2.
  EXPECT_EQ(s.PLAnswers.get(1, 2, 2), QStringLiteral("L"));
}

TEST(AcuityRun, AnswersOfTheOtherAxisAreIgnored) {
  AcuityState s = freshRun();
  // On the left/right axis U, D, any other letter and an empty answer are ignored and leave the
  // attempt where it was.
  for (const char* k : {"U", "D", "X", ""}) EXPECT_EQ(recordAnswer(s, QString::fromLatin1(k)), AnswerOutcome::Ignored);
  EXPECT_EQ(s.PLAttemptIndex, 1);
  s.GratingUpDown = -1;
  s.GratingSide = QStringLiteral("U");
  // On the up/down axis R and L are ignored in turn.
  for (const char* k : {"R", "L"}) EXPECT_EQ(recordAnswer(s, QString::fromLatin1(k)), AnswerOutcome::Ignored);
  EXPECT_EQ(recordAnswer(s, QStringLiteral("D")), AnswerOutcome::NextDisplay);
  EXPECT_EQ(s.PLAnswers.get(1, 1, 1), QStringLiteral("U"));
  EXPECT_EQ(s.PLAnswers.get(1, 1, 2), QStringLiteral("D"));
}

TEST(AcuityRun, TenAnswersForOneChosenLevel) {
  AcuityState s = freshRun();
  // This answer stays in PLAnswers; the chosen level's answers go to PLSingleLevelAnswers.
  recordAnswer(s, QStringLiteral("L"));  // attempt 1 of level 1 in the normal run
  chooseSingleLevel(s, 5);
  EXPECT_EQ(s.PLLevelIndex, 5);
  EXPECT_EQ(s.PLSingleLevelMode, -1);
  // The chosen level starts at attempt 1, so nine answers leave attempt 10.
  for (int i = 1; i <= 9; ++i) ASSERT_EQ(recordAnswer(s, QStringLiteral("L")), AnswerOutcome::NextDisplay) << i;
  EXPECT_EQ(s.PLSingleAttemptIndex, 10);
  // The tenth answer ends the run and sets the single-level attempt index back to 1.
  EXPECT_EQ(recordAnswer(s, QStringLiteral("R")), AnswerOutcome::RunComplete);
  EXPECT_EQ(s.PLTestDone, -1);
  EXPECT_EQ(s.PLSingleAttemptIndex, 1);
  for (int a = 1; a <= 10; ++a) EXPECT_EQ(s.PLSingleLevelAnswers.get(5, a, 1), QStringLiteral("L"));
  EXPECT_EQ(s.PLSingleLevelAnswers.get(5, 10, 2), QStringLiteral("R"));
  // Nothing is stored past the tenth attempt.
  EXPECT_TRUE(s.PLSingleLevelAnswers.get(5, 11, 1).isEmpty());
  EXPECT_EQ(s.PLAnswers.get(1, 1, 2), QStringLiteral("L"));
  EXPECT_TRUE(s.PLAnswers.get(5, 1, 1).isEmpty());
  // "0" is level 10.
  chooseSingleLevel(s, 0);
  EXPECT_EQ(s.PLLevelIndex, 10);
}

TEST(AcuityRun, SteppingKeys) {
  AcuityState s = freshRun();
  // stepLevel returns false when the step would leave levels 1 to 11; Page Up lowers the level and
  // Page Down raises it.
  EXPECT_FALSE(stepLevel(s, GratingKey::LevelUp));  // Page Up at level 1
  EXPECT_TRUE(stepLevel(s, GratingKey::LastLevel));
  EXPECT_EQ(s.PLLevelIndex, 11);
  EXPECT_FALSE(stepLevel(s, GratingKey::LevelDown));  // Page Down at level 11
  EXPECT_TRUE(stepLevel(s, GratingKey::LevelUp));
  EXPECT_EQ(s.PLLevelIndex, 10);
  EXPECT_TRUE(stepLevel(s, GratingKey::FirstLevel));
  EXPECT_EQ(s.PLLevelIndex, 1);

  // Backspace at attempt 3 of level 4: its attempts again from the first, overwriting.
  s.PLLevelIndex = 4;
  s.PLAttemptIndex = 1;
  for (int i = 0; i < 2; ++i) recordAnswer(s, QStringLiteral("L"));
  EXPECT_EQ(s.PLAttemptIndex, 3);
  // The level stays and the attempt goes back to 1, so the next answer overwrites attempt 1.
  repeatLevel(s);
  EXPECT_EQ(s.PLAttemptIndex, 1);
  recordAnswer(s, QStringLiteral("R"));
  EXPECT_EQ(s.PLAnswers.get(4, 1, 2), QStringLiteral("R"));
  EXPECT_EQ(s.PLLevelIndex, 4);

  // A stepping key during one chosen level starts its ten attempts again at the new level.
  recordAnswer(s, QStringLiteral("R"));
  chooseSingleLevel(s, 5);
  for (int i = 0; i < 6; ++i) recordAnswer(s, QStringLiteral("L"));
  EXPECT_EQ(s.PLSingleAttemptIndex, 7);
  // Stepping from 5 to 6 keeps single-level mode but starts the ten attempts again.
  EXPECT_TRUE(stepLevel(s, GratingKey::LevelDown));
  EXPECT_EQ(s.PLLevelIndex, 6);
  EXPECT_EQ(s.PLSingleAttemptIndex, 1);
  EXPECT_EQ(s.PLSingleLevelMode, -1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(recordAnswer(s, QStringLiteral("L")), AnswerOutcome::NextDisplay);
  EXPECT_EQ(recordAnswer(s, QStringLiteral("L")), AnswerOutcome::RunComplete);
  for (int a = 1; a <= 10; ++a) EXPECT_EQ(s.PLSingleLevelAnswers.get(6, a, 2), QStringLiteral("L"));
}
