// An environment variable set (or unset) for the lifetime of a test's object, and put back
// as it was afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace zv_test {

class EnvironmentVariable {
 public:
  /// Sets `name` to `value`, or unsets it for nullopt.
  EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~EnvironmentVariable() { set(old_); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace zv_test
