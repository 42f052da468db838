#include "storage/textfilewriter.h"

#include "storage/textfile.h"

namespace {

// Bytes gathered before they go to the file: large enough that a long list takes
// few writes, small beside the list itself.
constexpr qsizetype BufferBytes = 64 * 1024;

} // namespace

TextFileWriter::TextFileWriter(const QString &path, bool codePage)
    : m_file(path)
    , m_codePage(codePage)
{
}

bool TextFileWriter::open()
{
    m_ok = m_file.open();
    if (m_ok) {
        m_buffer.reserve(BufferBytes);
        if (!m_codePage)
            m_buffer += Utf8ByteOrderMark;
    }
    return m_ok;
}

void TextFileWriter::write(QStringView piece)
{
    if (!m_ok)
        return;
    if (m_codePage) {
        // One byte a character: a long piece goes out in buffer-sized parts.
        while (!piece.isEmpty() && m_ok) {
            if (m_buffer.size() == BufferBytes)
                flush();
            const qsizetype start = m_buffer.size();
            const qsizetype part = std::min(piece.size(), BufferBytes - start);
            m_buffer.resize(start + part);
            PutCodePageBytes(piece.first(part), m_buffer.data() + start);
            piece = piece.sliced(part);
        }
    } else {
        m_buffer += piece.toUtf8();
        if (m_buffer.size() >= BufferBytes)
            flush();
    }
}

void TextFileWriter::flush()
{
    m_ok = m_ok && m_file.write(m_buffer);
    m_buffer.resize(0); // keeps its capacity
}

bool TextFileWriter::commit()
{
    if (!m_ok)
        return m_file.commit(); // discards, and reports the first failure
    flush();
    return m_file.commit() && m_ok;
}
