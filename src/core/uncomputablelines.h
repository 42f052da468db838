#pragma once

#include "core/ranking.h"

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// The uncomputable list of a run: one line a pair, the pair label in lower case
// followed by CR LF. It is held as the pairs' numbers and each lower-cased name once,
// so that a run of long names, whose list reaches hundreds of millions of
// characters, holds none of its lines: the text is built where it is read (text()),
// and shown line by line (forEachLine) without ever being built whole.
class UncomputableLines
{
public:
    static constexpr QStringView Join = PairLabel::Join;
    static constexpr QStringView LineEnd = u"\r\n";

    // Adds a lower-cased name that lines refer to by the number returned.
    int addName(const QString &lowerName);
    // Appends the line of the names numbered nameA and nameB.
    void addLine(int nameA, int nameB);
    void clear();

    bool isEmpty() const { return m_lines.empty(); }
    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    // The length of text(), each CR LF counted as two characters.
    qsizetype size() const { return m_size; }

    // The whole text, built now.
    QString text() const;

    // Calls line(nameA, nameB) for each line in order with its two lower-cased names;
    // the line's text is nameA, Join, nameB and LineEnd.
    template <typename Line>
    void forEachLine(Line line) const
    {
        for (const auto &[a, b] : m_lines)
            line(QStringView(m_names[std::size_t(a)]), QStringView(m_names[std::size_t(b)]));
    }

private:
    std::vector<QString> m_names;
    std::vector<std::pair<int, int>> m_lines;
    qsizetype m_size = 0;
};
