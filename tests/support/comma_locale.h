// The C library's locale switched to one that writes and reads numbers with a decimal
// comma (German), as the windowed program runs for a user who has one: Qt sets the C
// library's locale from the environment when it starts. The build makes the locale
// into its own folder (ZV_COMMA_LOCALE_DIR) when the system has the locale sources, so
// these tests run on every machine the dependency script set up; elsewhere they skip.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace zv_test {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
#ifdef ZV_COMMA_LOCALE_DIR
    ::setenv("LOCPATH", ZV_COMMA_LOCALE_DIR, 1);
#endif
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = true;
        break;
      }
  }
  ~CommaDecimalLocale() {
    std::setlocale(LC_ALL, "C");
#ifdef ZV_COMMA_LOCALE_DIR
    ::unsetenv("LOCPATH");
#endif
  }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  /// Whether the C library now writes 1.5 as "1,5".
  bool active() const { return active_ && std::localeconv()->decimal_point == std::string(","); }

  /// Whether the build made the locale, so that a test must not skip for want of it.
  static constexpr bool built() {
#ifdef ZV_COMMA_LOCALE_DIR
    return true;
#else
    return false;
#endif
  }

 private:
  bool active_ = false;
};

}  // namespace zv_test

/// Enters the comma-decimal locale for the rest of the test: fails when the build made
/// the locale and it cannot be used, skips when the system has no locale sources.
#define ZV_ENTER_COMMA_DECIMAL_LOCALE(var)                                                    \
  const zv_test::CommaDecimalLocale var;                                                      \
  if (!var.active()) {                                                                        \
    if (zv_test::CommaDecimalLocale::built()) FAIL() << "the comma-decimal locale the build made cannot be used"; \
    GTEST_SKIP() << "no comma-decimal locale on this system";                                 \
  }
