#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes, as the tests compare them: "<missing>" when the file cannot be
// opened for reading, which no file the tests expect holds.
QByteArray FileBytes(const QString &path);

// Creates or empties the file and writes bytes into it. False when it cannot be
// opened or not every byte is written; use as QVERIFY(WriteBytes(...)).
[[nodiscard]] bool WriteBytes(const QString &path, const QByteArray &bytes);
