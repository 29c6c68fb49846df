#include "tests/support/dialog_script/session.h"

#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "shared/file_reading.h"

namespace dialog_script {

namespace {

using detail::Kind;
using detail::Rule;

/// Which file a script was read from, and that file as it was then: the same path, file,
/// size, modification time and change time mean the same text. The modification time alone
/// can be put back (`cp -p`, `touch -r`, tar); the change time moves with every write and
/// with that putting back.
struct ScriptFile {
  std::filesystem::path path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

std::optional<ScriptFile> file_as_now(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return ScriptFile{path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_file(const ScriptFile& a, const ScriptFile& b) {
  return a.path == b.path && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         same_time(a.modified, b.modified) && same_time(a.changed, b.changed);
}

/// Everything the stand-in remembers between calls.
struct Session {
  detail::Script script;             ///< the loaded rules
  std::optional<ScriptFile> source;  ///< the file the rules were read from, if they were
  std::vector<bool> dropped;         ///< per rule: a used `once` rule or a used expectation
  std::size_t next_expectation = 0;  ///< strict scripts: the expectation the next dialog must fit
  std::vector<std::string> transcript;
  std::vector<Call> calls;
  std::vector<std::string> failures;
  int shown = 0;                     ///< dialogs counted against the cap
  int cap = kDefaultCap;
  int pages = 0;                     ///< results pages shown
};

Session& session() {
  static Session s;
  return s;
}

/// The loaded rules from their start: no rule used yet.
void start_over(Session& s) {
  s.dropped.assign(s.script.rules.size(), false);
  s.next_expectation = 0;
}

bool fits(const Rule& rule, Kind kind, int help_context, std::string_view match_text) {
  if (rule.kind != kind) return false;
  if (rule.number) {
    const bool numbered_menu = kind == Kind::kMenu || kind == Kind::kChoices;
    if (*rule.number != (numbered_menu ? help_context - 1000 : help_context)) return false;
  }
  if (rule.match && detail::lower(match_text).find(*rule.match) == std::string::npos) return false;
  return true;
}

std::string rule_label(const Rule& rule) { return "line " + std::to_string(rule.line) + ": " + rule.source; }

}  // namespace

namespace detail {

void count_dialog() {
  Session& s = session();
  if (++s.shown > s.cap) {
    const std::string text = "CAP more than " + std::to_string(s.cap) + " dialogs";
    s.transcript.push_back(text);
    s.failures.push_back(text);
    throw CapReached(text);
  }
}

namespace {

/// The rule that answers the dialog (see answer_for).
const Rule* find_rule(Kind kind, int help_context, std::string_view match_text, std::string_view what) {
  count_dialog();
  Session& s = session();
  const auto& rules = s.script.rules;
  if (s.script.strict) {
    if (s.next_expectation < rules.size()) {
      const Rule& next = rules[s.next_expectation];
      if (fits(next, kind, help_context, match_text)) {
        s.dropped[s.next_expectation++] = true;
        return &next;
      }
      s.failures.push_back("UNMATCHED " + std::string(what) + " (expected " + rule_label(next) + ")");
    } else {
      s.failures.push_back("UNMATCHED " + std::string(what) + " (the strict script has ended)");
    }
    return nullptr;
  }
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (s.dropped[i] || !fits(rules[i], kind, help_context, match_text)) continue;
    if (rules[i].once) s.dropped[i] = true;
    return &rules[i];
  }
  s.failures.push_back("UNMATCHED " + std::string(what));
  return nullptr;
}

}  // namespace

const Rule* answer_for(Kind kind, int help_context, std::string_view match_text, std::string_view what) {
  const Rule* rule = find_rule(kind, help_context, match_text, what);
  if (rule != nullptr && rule->answer.thrown) {
    record(std::string(what) + " -> THROW " + *rule->answer.thrown);
    throw std::invalid_argument(*rule->answer.thrown);
  }
  return rule;
}

void record(std::string line) { session().transcript.push_back(std::move(line)); }
void record_call(Call call) { session().calls.push_back(std::move(call)); }
void add_failure(std::string text) { session().failures.push_back(std::move(text)); }
int next_page_number() { return ++session().pages; }

}  // namespace detail

void reset() { session() = Session{}; }

void load(std::string_view text) {
  detail::Script script = detail::parse_script(text);
  Session& s = session();
  s.script = std::move(script);
  s.source.reset();
  start_over(s);
}

void load_file(const std::filesystem::path& path) {
  // The same file, unchanged since its rules were read: they are loaded afresh as they are
  // (a runner that repeats a request names its script each time).
  Session& s = session();
  const std::optional<ScriptFile> now = file_as_now(path);
  if (now && s.source && same_file(*now, *s.source)) return start_over(s);
  const file_reading::Contents file = file_reading::read_all(path);
  if (file.failure != file_reading::Failure::kNone)
    throw std::invalid_argument("cannot read the dialog script " + path.string());
  load(file.bytes);
  // Only a file that did not change while it was read stands for what was loaded.
  const std::optional<ScriptFile> after = file_as_now(path);
  if (now && after && same_file(*now, *after)) s.source = now;
}

void set_cap(int dialogs) { session().cap = dialogs; }

const std::vector<std::string>& transcript() { return session().transcript; }

std::string transcript_text() {
  const std::vector<std::string>& lines = session().transcript;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

std::string take_transcript_text() {
  std::string out = transcript_text();
  Session& s = session();
  s.transcript.clear();
  s.calls.clear();
  return out;
}

std::vector<std::vector<std::string>> pages() {
  std::vector<std::vector<std::string>> out;
  bool inside = false;
  for (const std::string& line : session().transcript) {
    if (line.starts_with("--- page")) {
      out.emplace_back();
      inside = true;
    } else if (line == "--- end page ---") {
      inside = false;
    } else if (inside) {
      out.back().push_back(line);
    }
  }
  return out;
}

std::vector<std::string> failures() {
  const Session& s = session();
  std::vector<std::string> out = s.failures;
  if (s.script.strict)
    for (std::size_t i = s.next_expectation; i < s.script.rules.size(); ++i)
      out.push_back("UNUSED " + rule_label(s.script.rules[i]));
  return out;
}

std::vector<std::string> take_failures() {
  std::vector<std::string> out = failures();
  Session& s = session();
  s.failures.clear();
  if (s.script.strict) s.next_expectation = s.script.rules.size();
  return out;
}

int dialogs_shown() { return session().shown; }

const std::vector<Call>& calls() { return session().calls; }

}  // namespace dialog_script
