// One application object for the whole test program: text and windows need it.
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
#ifdef TARVO_TEST_SCALE_FACTOR
    // A test program built for a dense screen; Qt reads this when the application starts.
    setenv("QT_SCALE_FACTOR", TARVO_TEST_SCALE_FACTOR, 1);
#endif
    static int argc = 1;
    static char name[] = "tarvo-test";
    static char *argv[] = {name, nullptr};
    app_ = std::make_unique<tarvo::platform::Application>(argc, argv);
  }
  void TearDown() override {
    app_.reset();
  }

private:
  std::unique_ptr<tarvo::platform::Application> app_;
};

[[maybe_unused]] const auto *environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
