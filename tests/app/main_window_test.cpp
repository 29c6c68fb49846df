// Start-up, settings and closing of the main window.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/engine_link.h"
#include "app/file_association.h"
#include "app/quit_signals.h"
#include "shared/exchange_slots.h"
#include "shared/temp_files.h"
#include "tests/app/app_test_support.h"
#include "tests/support/environment_variable.h"

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MainWindow, StartsWithDefaultsWhenThereIsNoSettingsFile) {
  TestHome home;
  RecordedMessages messages;
  std::filesystem::path temp;
  {
    MainWindow window(home.ini());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelvorin"));
    EXPECT_EQ(window.width(), 640);
    EXPECT_EQ(window.height(), 480);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.x(), screen.x() + (screen.width() - 640) / 2);
    EXPECT_EQ(engine::retrieve_int(slots::kLinesPerPage), 60);
    temp = window.state().temp_folder;
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    EXPECT_FALSE(window.state().data_loaded);
    EXPECT_TRUE(messages.shown.empty());  // the private temporary folder needs no message
  }
  EXPECT_FALSE(std::filesystem::exists(temp));  // this run's folder goes with the window
}

TEST(MainWindow, UnusableTemporaryFolderIsReportedAndReplaced) {
  TestHome home;
  ini::IniFile file(home.ini());
  file.set_string("Directories", "TempDir", "/no/such/folder");
  ASSERT_TRUE(file.save());
  RecordedMessages messages;
  MainWindow window(home.ini());
  window.show_startup_messages();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], QStringLiteral("Unable to find directory specified for temporary files - Zelvorin "
                                              "will use the TEMP directory."));
  EXPECT_TRUE(std::filesystem::is_directory(window.state().temp_folder));
}

using zv_test::EnvironmentVariable;

// With no runtime folder and no usable TMPDIR there is no folder for temporary files: the
// program says so at start and gives the engine no folder (never "/" or the working folder).
TEST(MainWindow, NoTemporaryFolderAtAllIsSaidAtStart) {
  TestHome home;
  const EnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
  const EnvironmentVariable tmpdir("TMPDIR", (home.path / "missing").string());
  RecordedMessages messages;
  zelvorin::testing::RecordedEngine engine_calls;
  MainWindow window(home.ini());
  window.show_startup_messages();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Unable to make a folder for temporary files (")))
      << messages.shown[0].toStdString();
  EXPECT_TRUE(messages.shown[0].contains(QStringLiteral("via the Options dialog")));
  EXPECT_TRUE(window.state().temp_folder.empty());
  const auto registered = std::find_if(engine_calls.calls.begin(), engine_calls.calls.end(), [](const engine::Call& c) {
    return c.kind == engine::Call::Kind::kChar && c.code == charset::kTempFolder;
  });
  ASSERT_NE(registered, engine_calls.calls.end());
  EXPECT_EQ(registered->text, "");
}

// At start the run folders of this user's programs that were killed go; a live one stays.
TEST(MainWindow, RunFoldersOfEndedProgramsAreRemovedAtStart) {
  TestHome home;
  RecordedMessages messages;
  const std::filesystem::path base = temp_files::resolve_temp_folder("").folder;
  ASSERT_FALSE(base.empty());
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::filesystem::path stale = base / ("run-" + std::to_string(child));
  const std::filesystem::path live = base / ("run-" + std::to_string(::getppid()));
  std::filesystem::create_directory(stale);
  std::ofstream(stale / "J$.OOO") << "page";
  const bool live_made = std::filesystem::create_directory(live);
  {
    MainWindow window(home.ini());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::is_directory(live));
  }
  if (live_made) std::filesystem::remove(live);
}

// SIGTERM and SIGHUP (a logout) quit as Exit does, without the question: the settings are
// written and the run's temporary folder goes.
TEST(MainWindow, SigtermAndSighupQuitWithoutTheQuestion) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    TestHome home;
    RecordedMessages messages;
    std::filesystem::path temp;
    {
      MainWindow window(home.ini());
      temp = window.state().temp_folder;
      ASSERT_TRUE(std::filesystem::is_directory(temp));
      QuitSignals quit_signals;
      QObject::connect(&quit_signals, &QuitSignals::quit_requested, &window, &MainWindow::quit_without_question);
      window.show();
      ASSERT_EQ(::raise(signal_number), 0);
      QElapsedTimer waited;
      waited.start();
      while (window.isVisible() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      EXPECT_FALSE(window.isVisible()) << "signal " << signal_number;
    }
    EXPECT_TRUE(messages.asked.empty()) << "signal " << signal_number;
    EXPECT_FALSE(ini::IniFile::load(home.ini()).get_string("Directories", "Workdir").empty()) << signal_number;
    EXPECT_FALSE(std::filesystem::exists(temp)) << "signal " << signal_number;
  }
}

TEST(MainWindow, SettingsSurviveARestart) {
  TestHome home;
  RecordedMessages messages;
  {
    ini::IniFile file(home.ini());
    file.set_string("User", "Numlines", "45");  // keys are found whatever their case
    file.set_string("Position", "Default", "0");
    file.set_string("Position", "Left", "30");
    file.set_string("Position", "Top", "40");
    file.set_string("Position", "Width", "700");
    file.set_string("Position", "Height", "500");
    ASSERT_TRUE(file.save());
  }
  {
    MainWindow window(home.ini());
    EXPECT_EQ(engine::retrieve_int(slots::kLinesPerPage), 45);
    EXPECT_EQ(window.geometry(), QRect(30, 40, 700, 500));
    window.setGeometry(50, 60, 720, 520);
    messages.answers = {false};  // declining the exit question changes nothing
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(messages.asked.back(), QStringLiteral("Are you sure you want to exit? All unsaved data will be lost."));
  }
  const ini::IniFile file = ini::IniFile::load(home.ini());
  EXPECT_EQ(file.get_int("Position", "Width", 0), 720);
  EXPECT_EQ(file.get_int("Position", "Left", 0), 50);
  EXPECT_FALSE(file.get_string("Directories", "Workdir").empty());
  MainWindow again(home.ini());
  EXPECT_EQ(again.geometry(), QRect(50, 60, 720, 520));
}

// A stored place off every screen (a screen unplugged since, a hand-edited file), or a
// size that is not positive, opens the window on the screen instead, and what is written
// back at exit is that place, not the stored one.
TEST(MainWindow, APlaceOffEveryScreenIsBroughtOntoTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const auto centred = [&screen](int w, int h) {
    return QRect(screen.x() + (screen.width() - w) / 2, screen.y() + (screen.height() - h) / 2, w, h);
  };
  const struct {
    const char* name;
    int left, top, width, height;
    QRect opened;
  } cases[] = {
      {"far left and above", -5000, -5000, 400, 300, centred(400, 300)},
      {"far right", screen.right() + 3000, screen.top() + 10, 400, 300, centred(400, 300)},
      {"negative size", screen.x() + 30, screen.y() + 40, -700, -1, QRect(screen.x() + 30, screen.y() + 40, 640, 480)},
      {"larger than the screen", screen.x(), screen.y(), 50000, 40000, screen},
      {"title strip above the screen", screen.x() + 20, screen.y() - 100, 300, 200, centred(300, 200)},
      {"partly off but reachable", screen.right() - 100, screen.y() + 10, 400, 300,
       QRect(screen.right() - 100, screen.y() + 10, 400, 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHome home;
    RecordedMessages messages;
    {
      ini::IniFile file(home.ini());
      file.set_string("Position", "Default", "0");
      file.set_int("Position", "Left", c.left);
      file.set_int("Position", "Top", c.top);
      file.set_int("Position", "Width", c.width);
      file.set_int("Position", "Height", c.height);
      ASSERT_TRUE(file.save());
    }
    {
      MainWindow window(home.ini());
      EXPECT_EQ(window.geometry(), c.opened);
      EXPECT_TRUE(window.close());
    }
    const ini::IniFile file = ini::IniFile::load(home.ini());
    EXPECT_EQ(QRect(file.get_int("Position", "Left", 0), file.get_int("Position", "Top", 0),
                    file.get_int("Position", "Width", 0), file.get_int("Position", "Height", 0)),
              c.opened);
  }
}

TEST(MainWindow, DefaultPositionWritesOnlyTheFolders) {
  TestHome home;
  RecordedMessages messages;
  {
    MainWindow window(home.ini());
    EXPECT_TRUE(window.close());
  }
  const ini::IniFile file = ini::IniFile::load(home.ini());
  EXPECT_FALSE(file.find("Position", "Width").has_value());
  EXPECT_TRUE(file.find("Directories", "Workdir").has_value());
  EXPECT_TRUE(file.find("Directories", "Tempdir").has_value());
}

TEST(FileAssociation, SetTestAndRemoveInAPrivateDataFolder) {
  TestHome home;
  const auto folders = association::user_folders();
  const std::filesystem::path program = home.path / "bin" / "zelvorin";
  EXPECT_FALSE(association::in_force(folders, program));
  ASSERT_TRUE(association::set(folders, program));
  EXPECT_TRUE(association::in_force(folders, program));
  EXPECT_FALSE(association::in_force(folders, home.path / "other"));

  // A command with a third word is not ours.
  ini::IniFile entry = ini::IniFile::load(folders.data_home / "applications" / association::kDesktopFile);
  entry.set_string("Desktop Entry", "Exec", "\"" + program.string() + "\" --x %f");
  ASSERT_TRUE(entry.save());
  EXPECT_FALSE(association::in_force(folders, program));
  ASSERT_TRUE(association::set(folders, program));
  EXPECT_TRUE(association::in_force(folders, program));

  // The desktop's caches know the entry and the file type.
  const auto applications = folders.data_home / "applications";
  const bool desktop_tools = !QStandardPaths::findExecutable("update-desktop-database").isEmpty() &&
                             !QStandardPaths::findExecutable("update-mime-database").isEmpty();
  if (desktop_tools) {
    EXPECT_NE(read_text(applications / "mimeinfo.cache").find("application/x-zelvorin-zvd=zelvorin.desktop;"),
              std::string::npos);
    EXPECT_NE(read_text(folders.data_home / "mime" / "globs2").find("*.zvd"), std::string::npos);
  }

  // Removing leaves nothing that names the deleted entry, caches included.
  association::remove(folders);
  EXPECT_FALSE(association::in_force(folders, program));
  EXPECT_FALSE(std::filesystem::exists(applications / association::kDesktopFile));
  EXPECT_EQ(read_text(folders.config_home / "mimeapps.list").find("zelvorin"), std::string::npos);
  if (desktop_tools) {
    EXPECT_EQ(read_text(applications / "mimeinfo.cache").find("zelvorin"), std::string::npos);
    EXPECT_EQ(read_text(folders.data_home / "mime" / "globs2").find("zvd"), std::string::npos);
  }
}

TEST(FileAssociation, DesktopEntryValidatesAndQuotesOnlyWhenItMust) {
  TestHome home;
  struct Case {
    std::string program;
    std::string exec;  ///< the Exec key's value as written in the file
  };
  const Case cases[] = {
      {"/opt/zelvorin/bin/zelvorin", "/opt/zelvorin/bin/zelvorin %f"},  // xdg-open needs no quotes
      {"/opt/my apps/zelvorin", "\"/opt/my apps/zelvorin\" %f"},
      {"/opt/a$b/50%/zel\"vorin", "\"/opt/a\\\\$b/50%%/zel\\\\\"vorin\" %f"},
  };
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string entry = association::desktop_entry(c.program);
    EXPECT_NE(entry.find("\nExec=" + c.exec + "\n"), std::string::npos) << entry;
    EXPECT_EQ(association::split_command(c.exec), (std::vector<std::string>{c.program, "%f"}));
    for (const char* key : {"\nComment=", "\nIcon=zelvorin\n", "\nCategories=Science;Math;Economy;\n",
                            "\nMimeType=application/x-zelvorin-zvd;\n"})
      EXPECT_NE(entry.find(key), std::string::npos) << key;
    if (validator.isEmpty()) continue;
    const auto file = home.path / "zelvorin.desktop";
    std::ofstream(file) << entry;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(validator, {QString::fromStdString(file.string())});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString report = QString::fromUtf8(run.readAll());
    // Clean: no error, warning or hint (two main categories would list the program twice).
    EXPECT_EQ(run.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.trimmed().isEmpty()) << report.toStdString();
  }
  if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
}

TEST(FileAssociation, CommandWordsKeepQuotedBlanks) {
  EXPECT_EQ(association::split_command("\"/opt/my apps/zelvorin\" %f"),
            (std::vector<std::string>{"/opt/my apps/zelvorin", "%f"}));
  EXPECT_EQ(association::split_command("a  b"), (std::vector<std::string>{"a", "b"}));
}

TEST(MainWindow, EveryWindowShowsTheProgramsIcon) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  const QImage own = QIcon(":/icons/zelvorin.svg").pixmap(48).toImage();
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(window.windowIcon().pixmap(48).toImage(), own);
  QDialog dialog;  // a window of the dialog library, made while the program runs
  EXPECT_EQ(dialog.windowIcon().pixmap(48).toImage(), own);
}

}  // namespace

namespace {

using namespace zelvorin;
using zelvorin::testing::RecordedMessages;
using zelvorin::testing::TestHome;

TEST(MainWindowData, OpensTheSampleFileAndShowsItsStatus) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  const QString sample = QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string());
  ASSERT_TRUE(window.open_data_file(sample));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(window.status_text(), QStringLiteral("Current sample from 1960Q1 to 2008Q4. Min 1960Q1 Max 2008Q4. "
                                                 "(196 obs.) 5 variables, max 200."));
  EXPECT_EQ(engine::retrieve_int(slots::kNumVariables), 5);
  EXPECT_EQ(engine::retrieve_vars(3).name, "LY");
  EXPECT_EQ(window.state().ws.names[1], "LC");
  EXPECT_DOUBLE_EQ(window.state().ws.data[196 + 0], 7.47901727155);  // LC, 1960Q1

  // A refused file keeps the loaded data, in the window and in the engine.
  const std::filesystem::path bad = home.path / "bad.zvd";
  std::ofstream(bad) << "not a data file";
  EXPECT_FALSE(window.open_data_file(QString::fromStdString(bad.string())));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], QStringLiteral("Not a valid ZVD file!"));
  EXPECT_EQ(window.state().ws.shape.nobs, 196);
  EXPECT_EQ(engine::retrieve_int(slots::kNumVariables), 5);
  EXPECT_EQ(engine::retrieve_vars(2).name, "LC");
}

TEST(MainWindowData, SavesASubsampleAndAddsItBack) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  ASSERT_TRUE(window.open_data_file(
      QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  const QString part = QString::fromStdString((home.path / "part.zvd").string());
  ASSERT_TRUE(window.save_zvd(part, 4, 11));  // 1961Q1 .. 1962Q4
  MainWindow other(home.ini());
  ASSERT_TRUE(other.open_data_file(part));
  EXPECT_EQ(other.status_text(), QStringLiteral("Current sample from 1961Q1 to 1962Q4. Min 1961Q1 Max 1962Q4. "
                                                "(8 obs.) 5 variables, max 200."));
  EXPECT_EQ(other.state().ws.data[8 + 0], window.state().ws.data[196 + 4]);
}

// File > Add reads ZVD files only: a CSV file chosen there is "Not a valid ZVD file!",
// never a count read from its text, and the data set stays as it was.
TEST(MainWindowData, AddingACsvFileSaysItIsNoZvdFile) {
  TestHome home;
  RecordedMessages messages;
  MainWindow window(home.ini());
  ASSERT_TRUE(window.open_data_file(
      QString::fromStdString((zelvorin::testing::sample_folder() / "usmacro.zvd").string())));
  messages.shown.clear();
  const std::filesystem::path csv = home.path / "money.csv";
  {
    std::ofstream out(csv);
    out << "obs,LRM,LRY,IBO,IDE\n";
    for (int q = 0; q < 55; ++q)
      out << 1974 + q / 4 << "Q" << q % 4 + 1 << ",11.63,5.90,0.1555,0.0940\n";
  }
  EXPECT_FALSE(window.add_zvd(QString::fromStdString(csv.string())));
  EXPECT_EQ(messages.shown, std::vector<QString>{QStringLiteral("Not a valid ZVD file!")});
  EXPECT_EQ(window.state().ws.shape.nvars, 5);
  EXPECT_EQ(window.state().ws.shape.nobs, 196);
}

TEST(MainWindowData, CommandLineIsJoinedWithBlanks) {
  TestHome home;
  RecordedMessages messages;
  const std::filesystem::path folder = home.path / "my data";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(zelvorin::testing::sample_folder() / "usmacro.zvd", folder / "us macro.zvd");
  MainWindow window(home.ini());
  window.splash_closed({QString::fromStdString((home.path / "my").string()), QStringLiteral("data/us"),
                        QStringLiteral("macro.zvd")});
  EXPECT_FALSE(window.state().data_loaded);  // waits until the window is shown
  window.show();
  EXPECT_TRUE(window.state().data_loaded);
  EXPECT_TRUE(window.status_text().endsWith(QStringLiteral("(196 obs.) 5 variables, max 200.")));
}

// A start-up name that opens nothing is reported, not passed over in silence: a file that
// is gone, and a name that is not UTF-8, which Qt decodes with a replacement character.
TEST(MainWindowData, AStartUpNameThatOpensNothingIsReported) {
  TestHome home;
  const std::string latin1 = (home.path / "caf\xe9.zvd").string();
  std::filesystem::copy_file(zelvorin::testing::sample_folder() / "usmacro.zvd", latin1);
  for (const QString& name : {QString::fromStdString((home.path / "gone.zvd").string()),
                              QString::fromLocal8Bit(latin1.c_str())}) {
    SCOPED_TRACE(name.toStdString());
    RecordedMessages messages;
    MainWindow window(home.ini());
    window.show();
    window.splash_closed({name});
    EXPECT_FALSE(window.state().data_loaded);
    EXPECT_EQ(messages.shown, std::vector<QString>{QStringLiteral("Unable to open file ") + name +
                                                   QStringLiteral("\nIt does not exist or is not a file.")});
  }
}

// A start-up name is opened by the argument bytes as given: a name that is not UTF-8 (which
// Qt's argument list would turn into replacement characters) opens its file, and Save
// writes that same file back, not one of the name as shown.
TEST(MainWindowData, AStartUpNameThatIsNotUtf8OpensAndSavesItsFile) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;  // the name's words, in the folder made for the case
    std::string file;
  };
  const Case cases[] = {
      {"invalid byte", {"data\xff.zvd"}, "data\xff.zvd"},
      {"Latin-1 words", {"caf\xe9", "macro.zvd"}, "caf\xe9 macro.zvd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestHome home;
    const std::filesystem::path folder = home.path / "start";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / c.file;
    std::filesystem::copy_file(zelvorin::testing::sample_folder() / "usmacro.zvd", file);
    std::vector<std::string> arguments = c.arguments;
    arguments.front() = (folder / arguments.front()).string();
    RecordedMessages messages;
    MainWindow window(home.ini());
    window.splash_closed(arguments);
    window.show();
    ASSERT_TRUE(window.state().data_loaded);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window.state().data_file_path, file);
    EXPECT_TRUE(window.status_text().endsWith(QStringLiteral("(196 obs.) 5 variables, max 200.")));

    std::filesystem::resize_file(file, 0);  // Save must write this file, and only it
    window.menu_action(QStringLiteral("&File"), QStringLiteral("&Save"))->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) EXPECT_EQ(entry.path(), file);
  }
}

#ifdef ZV_PROGRAM_PATH
// The program writes its working folder into its settings at exit; a folder named there
// that is gone at the next start (an unplugged disk) is warned about, and the warning box
// does not go down with the splash window that closes meanwhile.
TEST(MainWindowStart, ASettingsFolderThatIsGoneLeavesTheProgramRunning) {
  for (const char* key : {"Workdir", "TempDir"}) {
    SCOPED_TRACE(key);
    TestHome home;
    std::filesystem::create_directories(home.path / "cfg");
    std::ofstream(home.path / "cfg" / "zelvorin.ini")
        << "[Directories]\n" << key << "=" << (home.path / "gone").string() << "\n";
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home.path / "cfg").string()));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(home.path.string()));
    program.start(QStringLiteral(ZV_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The splash window closes itself after 3 seconds.
    EXPECT_FALSE(program.waitForFinished(5000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(5000);
  }
}
#endif

}  // namespace
