#pragma once

#include "storage/fileio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Writes a text file piece by piece, for a text too long to hold whole: the same
// bytes as WriteTextFile given the same pieces, through a CheckedFileWriter, so a
// failed write leaves the previous file intact. The encoding is chosen up front by
// the caller's first pass over the pieces (FitsCodePage): Windows-1252 when every
// piece fits, UTF-8 after the byte-order mark otherwise. Only a small buffer of the
// bytes is held at a time.
class TextFileWriter
{
public:
    TextFileWriter(const QString &path, bool codePage);

    bool open();
    // Appends a piece. A failure is kept and reported by commit(); pieces after it
    // are dropped.
    void write(QStringView piece);
    // Puts the file in place. False, with the previous file kept, when anything
    // failed since open().
    bool commit();

private:
    void put(QByteArrayView bytes);
    void flush();

    CheckedFileWriter m_file;
    QByteArray m_buffer; // of fixed size; m_used bytes of it wait for the file
    qsizetype m_used = 0;
    bool m_codePage;
    bool m_ok = false;
};
