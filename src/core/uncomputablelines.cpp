/*
 * Keeps each line as two name numbers and a running total of the text's length, which lets text()
 * reserve exactly once.
 */
#include "core/uncomputablelines.h"

int UncomputableLines::addName(const QString &lowerName)
{
    m_names.push_back(lowerName);
    return int(m_names.size() - 1);
}

void UncomputableLines::addLine(int nameA, int nameB)
{
    m_lines.emplace_back(nameA, nameB);
    // Both names must have been added already; "ab" and "cde" add 2 + 3 + 3 + 2 = 10.
    m_size += m_names[std::size_t(nameA)].size() + Join.size() + m_names[std::size_t(nameB)].size() + LineEnd.size();
}

void UncomputableLines::clear()
{
    m_names.clear();
    m_lines.clear();
    m_size = 0;
}

QString UncomputableLines::text() const
{
    QString text;
    text.reserve(m_size);
    forEachLine([&text](QStringView a, QStringView b) {
        text += a;
        text += Join;
        text += b;
        text += LineEnd;
    });
    return text;
}
