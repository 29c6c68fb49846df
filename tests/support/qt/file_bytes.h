// Whole files written and read in Qt tests.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace zv_qt_test {

/// Writes `bytes` as the whole file `path` (a test failure when it cannot) and returns
/// `path`.
inline QString write_file(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
  return path;
}

/// The whole file `path`; empty when it cannot be read.
inline QByteArray file_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A path of exactly `bytes` bytes in the file system's spelling, ending in `last` +
/// `suffix`, in folders made under `root` (each name short enough for the file system) so
/// that a file could be written there.
inline QString path_of_bytes(const QString& root, int bytes, const QString& last, const QString& suffix) {
  const auto size = [](const QString& p) { return static_cast<int>(QFile::encodeName(p).size()); };
  QString folder = root;
  while (bytes - size(folder) > 300) folder += '/' + QString(200, QLatin1Char('d'));
  EXPECT_TRUE(QDir().mkpath(folder));
  QString path = folder + '/' + last + suffix;
  path.insert(path.size() - suffix.size() - last.size(), QString(bytes - size(path), QLatin1Char('f')));
  EXPECT_EQ(size(path), bytes);
  return path;
}

}  // namespace zv_qt_test
