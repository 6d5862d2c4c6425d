/*
 * Creates the QGuiApplication and registers the Liberation and DejaVu fonts inside a gtest global
 * environment, so every skin test renders with those fonts. TearDown destroys the application, and
 * any font that fails to register fails setup with the error list.
 */
#include "skin_test_app.h"

#include "picture_generator.h"

#include <memory>

namespace {

class SkinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    const QStringList errors = skin::RegisterFonts(
        {QStringLiteral(HALVEX_LIBERATION_DIR "/LiberationSans-Regular.ttf"),
         QStringLiteral(HALVEX_LIBERATION_DIR "/LiberationSans-Bold.ttf"),
         QStringLiteral(HALVEX_DEJAVU_DIR "/DejaVuSans.ttf"),
         QStringLiteral(HALVEX_DEJAVU_DIR "/DejaVuSans-Bold.ttf")});
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  }
  void TearDown() override { app_.reset(); }

 private:
  // QGuiApplication keeps references to argc and argv, so these members are declared before app_
  // and are therefore destroyed after it.
  int argc_ = 1;
  char name_[10] = "skin_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// gtest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

}  // namespace
