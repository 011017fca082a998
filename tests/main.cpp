// Test runner: GoogleTest inside the program's application object, on the off-screen platform.
#include <gtest/gtest.h>

#include "application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  cycloid::TApplication application(argc, argv);
  application.Initialize();
  return RUN_ALL_TESTS();
}
