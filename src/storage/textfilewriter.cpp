#include "storage/textfilewriter.h"

#include "storage/textfile.h"

#include <algorithm>

namespace {

// Bytes gathered before they go to the file: large enough that a long list takes
// few writes, small beside the list itself.
constexpr qsizetype BufferBytes = 64 * 1024;

} // namespace

TextFileWriter::TextFileWriter(const QString &path, bool codePage)
    : m_file(path)
    , m_buffer(BufferBytes, Qt::Uninitialized)
    , m_codePage(codePage)
{
}

bool TextFileWriter::open()
{
    m_ok = m_file.open();
    if (m_ok && !m_codePage)
        put(Utf8ByteOrderMark);
    return m_ok;
}

void TextFileWriter::put(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && m_ok) {
        if (m_used == BufferBytes)
            flush();
        const qsizetype part = std::min(bytes.size(), BufferBytes - m_used);
        std::copy_n(bytes.data(), part, m_buffer.data() + m_used);
        m_used += part;
        bytes = bytes.sliced(part);
    }
}

void TextFileWriter::write(QStringView piece)
{
    if (!m_ok)
        return;
    if (m_codePage && piece.size() <= BufferBytes - m_used) {
        // The common case: a short piece, one byte a character, into the buffer.
        PutCodePageBytes(piece, m_buffer.data() + m_used);
        m_used += piece.size();
        return;
    }
    if (!m_codePage) {
        put(piece.toUtf8());
        return;
    }
    // One byte a character: a long piece goes out in buffer-sized parts.
    while (!piece.isEmpty() && m_ok) {
        if (m_used == BufferBytes)
            flush();
        const qsizetype part = std::min(piece.size(), BufferBytes - m_used);
        PutCodePageBytes(piece.first(part), m_buffer.data() + m_used);
        m_used += part;
        piece = piece.sliced(part);
    }
}

void TextFileWriter::flush()
{
    m_ok = m_ok && m_file.write(QByteArrayView(m_buffer.constData(), m_used));
    m_used = 0;
}

bool TextFileWriter::commit()
{
    if (!m_ok)
        return m_file.commit(); // discards, and reports the first failure
    flush();
    return m_file.commit() && m_ok;
}
