/*
 * Reads and writes whole files as raw bytes, without QIODevice::Text, so line ends pass unchanged
 * on every platform.
 */
#include "support/filebytes.h"

#include <QFile>

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
