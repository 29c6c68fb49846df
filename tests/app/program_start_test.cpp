// The program's start: warnings that wait as long as the user takes, the quit signals while
// they wait, a settings file that cannot be read, a file-size limit.
#include "app/program_start.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "app/options_dialog.h"
#include "shared/dialog_folder.h"
#include "shared/file_reading.h"
#include "tests/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

/// Acts on every modal dialog of class `Dialog` once it is shown, from the event loop
/// (never from a timer): `act` gets the dialog.
template <class Dialog>
class OnShownDialog : public QObject {
 public:
  explicit OnShownDialog(std::function<void(Dialog*)> act) : act_(std::move(act)) { qApp->installEventFilter(this); }
  ~OnShownDialog() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<Dialog*>(watched)) act_(dialog);
    return false;
  }

 private:
  std::function<void(Dialog*)> act_;
};

/// Clicks OK on `box` once the event loop that shows it runs.
void answer_box_ok(QMessageBox* box) {
  QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
}

SplashWindow* shown_splash_window() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* splash = qobject_cast<SplashWindow*>(w); splash != nullptr && splash->isVisible()) return splash;
  return nullptr;
}

std::string whole_file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A settings file the program must not read: more than the readers take (sparse, so
/// nothing is written), or a named pipe.
enum class UnreadableSettings { kTooLarge, kPipe };

void make_unreadable_settings(const fs::path& path, UnreadableSettings kind) {
  if (kind == UnreadableSettings::kPipe) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return;
  }
  std::ofstream(path, std::ios::binary) << "[User]\nUserName=Ann's own\n";
  fs::resize_file(path, file_reading::kMaxFileBytes + 1);
}

// Each warning of start-up stays up while the splash window closes (as its timer closes
// it) and goes away; answered afterwards, the program goes on and opens the file named on
// the command line.
TEST(ProgramStart, AStartUpWarningWaitsPastTheSplashWindow) {
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"Workdir", "Unable to find last used directory"},
      {"TempDir", "Unable to find directory specified for temporary files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TestHome home;
    {
      std::ofstream(home.ini()) << "[Directories]\n" << c.key << "=" << (home.path / "unplugged").string() << "\n";
    }
    std::vector<QString> boxes;
    bool splash_closed_under_a_box = false;
    const OnShownDialog<QMessageBox> answers([&](QMessageBox* box) {
      boxes.push_back(box->text());
      SplashWindow* splash = shown_splash_window();
      if (splash == nullptr) return answer_box_ok(box);
      // The splash window's time is up while the box waits: it closes and deletes itself,
      // and only then is the box answered.
      QObject::connect(splash, &QObject::destroyed, box, [&splash_closed_under_a_box, box] {
        splash_closed_under_a_box = true;
        answer_box_ok(box);
      });
      QMetaObject::invokeMethod(splash, &QWidget::close, Qt::QueuedConnection);
    });
    ProgramStart start(home.ini(), {(zelvorin::testing::sample_folder() / "usmacro.zvd").string()});
    MainWindow& window = start.window();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(QString::fromLatin1(c.said))) << boxes[0].toStdString();
    EXPECT_TRUE(splash_closed_under_a_box);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.state().data_loaded);  // the command-line file, once the box was answered
  }
}

#ifdef ZV_PROGRAM_PATH
/// The program, started offscreen with its settings in `config` and working in `folder`;
/// `in_child` runs in the child before the program does.
void start_offscreen_program(QProcess& program, const fs::path& config, const fs::path& folder,
                   std::function<void()> in_child = {}, const QProcessEnvironment& extra = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The folder this test process last opened a file in is its own; a program the user
  // starts has none.
  environment.remove(QString::fromLatin1(dialog_folder::kFolderVariable));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(extra);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.string()));
  environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder.string()));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(folder.string()));
  if (in_child) program.setChildProcessModifier(std::move(in_child));
  program.start(QStringLiteral(ZV_PROGRAM_PATH), {});
}

/// Waits until process `pid` catches SIGTERM, the program's quit signals being in place;
/// false when it ends first or not within 30 s.
bool catches_sigterm_now_or_soon(qint64 pid) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status) return false;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigCgt:") && (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0)
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

/// Sends SIGTERM once the program catches it, and tells how the program ended.
std::string end_by_sigterm_once_caught(QProcess& program) {
  if (!program.waitForStarted(20000)) return "did not start";
  if (!catches_sigterm_now_or_soon(program.processId())) return "never caught SIGTERM";
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished(5000);
    return "still running after SIGTERM";
  }
  if (program.exitStatus() != QProcess::NormalExit) return "ended by a signal: " + program.readAllStandardError().toStdString();
  return "status " + std::to_string(program.exitCode());
}

/// Files in `folder` whose names say they were left by an unfinished save.
std::vector<std::string> unfinished_saves(const fs::path& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".zv-save") != std::string::npos) left.push_back(entry.path().string());
  return left;
}

// SIGTERM (a logout) while a start-up warning waits for its answer ends the program as
// its Exit does: the settings are written, nothing is killed.
TEST(ProgramStart, SigtermWhileAStartUpWarningIsOpenEndsCleanly) {
  for (const char* key : {"Workdir", "TempDir"}) {
    SCOPED_TRACE(key);
    TestHome home;
    fs::create_directories(home.path / "cfg");
    std::ofstream(home.path / "cfg" / "zelvorin.ini") << "[Directories]\n" << key << "=" << (home.path / "gone").string() << "\n";
    QProcess program;
    start_offscreen_program(program, home.path / "cfg", home.path);
    EXPECT_EQ(end_by_sigterm_once_caught(program), "status 0");
    const ini::IniFile written = ini::IniFile::load(home.path / "cfg" / "zelvorin.ini");
    EXPECT_EQ(written.get_string("Directories", "Workdir"), home.path.string());
  }
}

// A settings file that cannot be read is the user's still: the program starts on the
// defaults, says so, and leaves the file as it was at exit, SIGTERM included.
TEST(ProgramStart, AnUnreadableSettingsFileIsKeptAtExit) {
  for (const UnreadableSettings kind : {UnreadableSettings::kTooLarge, UnreadableSettings::kPipe}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TestHome home;
    const fs::path config = home.path / "cfg";
    fs::create_directories(config);
    make_unreadable_settings(config / "zelvorin.ini", kind);
    const auto before = fs::status(config / "zelvorin.ini").type();
    const std::uintmax_t size = kind == UnreadableSettings::kTooLarge ? fs::file_size(config / "zelvorin.ini") : 0;
    QProcess program;
    start_offscreen_program(program, config, home.path);
    EXPECT_EQ(end_by_sigterm_once_caught(program), "status 0");
    EXPECT_EQ(fs::status(config / "zelvorin.ini").type(), before);
    if (kind == UnreadableSettings::kTooLarge) {
      EXPECT_EQ(fs::file_size(config / "zelvorin.ini"), size);
    }
    EXPECT_TRUE(unfinished_saves(config).empty());
  }
}

// Under a file-size limit smaller than the settings (a nearly full disk) and with SIGXFSZ
// at its default action, the write at exit fails instead of killing the program: the old
// settings stay, and nothing half-written is left beside them.
TEST(ProgramStart, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  TestHome home;
  const fs::path config = home.path / "cfg";
  fs::create_directories(config);
  {
    std::ofstream out(config / "zelvorin.ini");
    out << "[Directories]\nWorkdir=" << home.path.string() << "\n[Notes]\n";
    for (int i = 0; i < 40; ++i) out << "Line" << i << "=kept by the user, longer than the room left on the disk\n";
  }
  const std::string before = whole_file_text(config / "zelvorin.ini");
  ASSERT_GT(before.size(), 1024u);
  QProcess program;
  start_offscreen_program(program, config, home.path, [] {
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(end_by_sigterm_once_caught(program), "status 0");
  EXPECT_EQ(whole_file_text(config / "zelvorin.ini"), before);
  EXPECT_TRUE(unfinished_saves(config).empty());
}

// On a 1600 x 900 screen at a scale of 2 (800 x 450 to the program) the main window opens
// within the screen, though its child windows at their smallest are wider than that.
TEST(ProgramStart, TheMainWindowOpensWithinTheScreenAtScaleTwo) {
  TestHome home;
  const fs::path config = home.path / "cfg";
  fs::create_directories(config);
  std::ofstream(config / "zelvorin.ini") << "[Position]\nDefault=0\n";  // the place is written at exit
  std::ofstream(home.path / "screen.json")
      << R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1600, "height": 900, "logicalDpi": 96, "dpr": 1}]})";
  QProcessEnvironment scaled;
  scaled.insert(QStringLiteral("QT_QPA_PLATFORM"),
                QStringLiteral("offscreen:configfile=") + QString::fromStdString((home.path / "screen.json").string()));
  scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  QProcess program;
  start_offscreen_program(program, config, home.path, {}, scaled);
  EXPECT_EQ(end_by_sigterm_once_caught(program), "status 0");
  const ini::IniFile written = ini::IniFile::load(config / "zelvorin.ini");
  const int left = written.get_int("Position", "Left", -1), width = written.get_int("Position", "Width", 0);
  EXPECT_GE(left, 0);
  EXPECT_GT(width, 0);
  EXPECT_LE(left + width, 800);
  EXPECT_LE(written.get_int("Position", "Height", 0), 450);
}

/// Settings for the program in `config` that name `chosen` as the folder for temporary
/// files, as the Options dialog writes it; the program's own folder there.
fs::path choose_temp_folder_in_settings(const fs::path& config, const fs::path& chosen) {
  fs::create_directories(config);
  fs::create_directories(chosen);
  std::ofstream(config / "zelvorin.ini") << "[Directories]\nTempDir=" << chosen.string() << "\n";
  return chosen / ("zelvorin-" + std::to_string(::getuid()));
}

/// Waits until `folder` exists, looking every millisecond; false when `program` ends
/// first or it does not come within 30 s.
bool appears_while_running(const fs::path& folder, QProcess& program) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::error_code ec;
  while (!fs::exists(folder, ec))
    if (program.waitForFinished(1) || std::chrono::steady_clock::now() > until) return false;
  return true;
}

// A temporary folder chosen in the options is the user's: the program's run folder goes in
// a folder of its own there, and the user's folders, named like run folders or not, stay
// whole through a start and an end.
TEST(ProgramStart, AChosenTemporaryFolderKeepsTheUsersFolders) {
  TestHome home;
  const fs::path chosen = home.path / "F";
  const fs::path own = choose_temp_folder_in_settings(home.path / "cfg", chosen);
  const zelvorin::testing::UsersRunNamedFolders users(chosen);
  QProcess program;
  start_offscreen_program(program, home.path / "cfg", home.path);
  ASSERT_TRUE(program.waitForStarted(20000));
  const fs::path run = own / ("run-" + std::to_string(program.processId()));
  EXPECT_TRUE(appears_while_running(run, program));
  EXPECT_EQ(end_by_sigterm_once_caught(program), "status 0");
  EXPECT_EQ(users.lost(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(run));
}

// SIGTERM or SIGHUP the moment the run folder is made (within the program's first tenth
// of a second) ends the program as its Exit does, and the run folder goes with it.
TEST(ProgramStart, ASignalAsSoonAsTheRunFolderIsMadeLeavesNoRunFolder) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TestHome home;
    const fs::path own = choose_temp_folder_in_settings(home.path / "cfg", home.path / "F");
    QProcess program;
    start_offscreen_program(program, home.path / "cfg", home.path);
    ASSERT_TRUE(program.waitForStarted(20000));
    const fs::path run = own / ("run-" + std::to_string(program.processId()));
    ASSERT_TRUE(appears_while_running(run, program));
    ::kill(static_cast<pid_t>(program.processId()), signal_number);
    program.waitForFinished(30000);
    ASSERT_EQ(program.state(), QProcess::NotRunning);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(fs::exists(run));
  }
}
#endif

// In the program itself: the unreadable file is reported once, at start, and neither the
// exit nor the Options dialog's OK writes over it.
TEST(ProgramStart, AnUnreadableSettingsFileIsReportedOnceAndNeverWritten) {
  TestHome home;
  make_unreadable_settings(home.ini(), UnreadableSettings::kTooLarge);
  const std::uintmax_t size = fs::file_size(home.ini());
  RecordedMessages messages;
  {
    MainWindow window(home.ini());
    EXPECT_TRUE(messages.shown.empty());  // held until the window is up
    window.show();
    window.show_startup_messages();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Unable to read the settings file ") +
                                             QString::fromStdString(home.ini().string())))
        << messages.shown[0].toStdString();
    EXPECT_TRUE(messages.shown[0].endsWith(QStringLiteral("settings will not be saved."))) << messages.shown[0].toStdString();
    const OnShownDialog<OptionsDialog> ok([](OptionsDialog* dialog) {
      QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    });
    window.menu_action(QStringLiteral("&Options"), QStringLiteral("&Startup..."))->trigger();
    EXPECT_TRUE(window.close());
  }
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(fs::file_size(home.ini()), size);
  EXPECT_TRUE(fs::is_regular_file(home.ini()));
}

// Options' OK that cannot write the settings file says so; the options hold for the run.
TEST(ProgramStart, AnOptionsOkThatCannotWriteTheSettingsSaysSo) {
  TestHome home;
  const fs::path folder = home.path / "settings";
  fs::create_directories(folder);
  RecordedMessages messages;
  MainWindow window(folder / "zelvorin.ini");
  window.show();
  // The folder gives way to a plain file: nothing can be written under it.
  fs::remove_all(folder);
  std::ofstream(folder) << "not a folder\n";
  const OnShownDialog<OptionsDialog> ok([](OptionsDialog* dialog) {
    dialog->findChild<QCheckBox*>(QStringLiteral("Bubble/Showbubble"))->click();
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
  });
  window.menu_action(QStringLiteral("&Options"), QStringLiteral("&Bubble help..."))->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Unable to save the settings file ") +
                                           QString::fromStdString((folder / "zelvorin.ini").string())))
      << messages.shown[0].toStdString();
  EXPECT_EQ(window.toolTipDuration(), -1);  // bubble help shown from now on
}

}  // namespace
