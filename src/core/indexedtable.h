#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

// A table whose entries are addressed First..Last, as the program's tables are
// (names from 1, ranks from 0). Entries start as value-initialised: empty texts
// and zero numbers. An index outside the range is a programming error.
//
// A large table (the ranking's values) takes its memory when it is first written
// to, not when it is made: the main window's state exists from the program's start,
// and its first run is the first to need it.
template <typename T, int First, int Last>
class IndexedTable
{
public:
    static constexpr int first = First;
    static constexpr int last = Last;

    T &operator[](int index)
    {
        Q_ASSERT(index >= First && index <= Last);
        if constexpr (OnFirstWrite) {
            if (m_items.empty())
                m_items.resize(Size);
        }
        return m_items[static_cast<std::size_t>(index - First)];
    }
    const T &operator[](int index) const
    {
        Q_ASSERT(index >= First && index <= Last);
        if constexpr (OnFirstWrite) {
            if (m_items.empty())
                return Unwritten();
        }
        return m_items[static_cast<std::size_t>(index - First)];
    }

private:
    static constexpr std::size_t Size = static_cast<std::size_t>(Last - First + 1);
    static constexpr bool OnFirstWrite = Size > 4096;

    static const T &Unwritten()
    {
        static const T value{};
        return value;
    }

    std::vector<T> m_items = std::vector<T>(OnFirstWrite ? 0 : Size);
};
