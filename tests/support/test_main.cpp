// Test entry: one QApplication on the offscreen platform for every test program.
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

#include "platform/key_order.h"
#include "platform/fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  evu::installFontSubstitutions();
  // Keys in the order typed, as the program has them from its start.
  evu::KeyOrder::start();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
