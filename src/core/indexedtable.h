#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

// A table whose entries are addressed First..Last, as the program's tables are
// (names from 1, ranks from 0). Entries start as value-initialised: empty texts
// and zero numbers. An index outside the range is a programming error.
template <typename T, int First, int Last>
class IndexedTable
{
public:
    static constexpr int first = First;
    static constexpr int last = Last;

    T &operator[](int index)
    {
        Q_ASSERT(index >= First && index <= Last);
        return m_items[static_cast<std::size_t>(index - First)];
    }
    const T &operator[](int index) const
    {
        Q_ASSERT(index >= First && index <= Last);
        return m_items[static_cast<std::size_t>(index - First)];
    }

private:
    std::vector<T> m_items = std::vector<T>(static_cast<std::size_t>(Last - First + 1));
};
