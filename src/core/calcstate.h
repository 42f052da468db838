#pragma once

#include "core/archivesearch.h"
#include "core/indexedtable.h"
#include "core/ranking.h"
#include "core/uncomputablelines.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

// The one record of everything the program computes and remembers. It belongs to
// the main window and lives as long as the process; the routines work on its
// fields directly.
struct CalcState
{
    static constexpr int NameTableSize = 1000;
    static constexpr int KeyTableSize = 12;
    static constexpr int rankTableLast = RankValueTable::last;

    // Name groups, filled by ParseNameLists.
    IndexedTable<QString, 1, NameTableSize> namesA;
    IndexedTable<QString, 1, NameTableSize> namesB;
    IndexedTable<qint16, 1, 2> groupCount; // (1): group A, (2): group B
    qint16 pairMode = 0;                   // 1: A with itself, 2: A with B

    // Keyword and letter counts, written by PrepareKeyword / ComputeLovePercentage.
    QString keyword;
    qint16 keywordLength = 0;
    IndexedTable<QChar, 1, KeyTableSize> keyLetters;
    IndexedTable<qint16, 1, KeyTableSize> letterTally;

    // Ranking of the current run. The run's insertPair keeps the order in rankIndex;
    // SettleRanking writes it out to rankLabel/rankValue (see ranking.h). The labels
    // refer to the names they join; rankLabel[p] builds the text when it is read.
    RankValueTable rankValue;
    RankLabelTable rankLabel;
    RankIndex rankIndex;

    // Result texts and counters of a pair run.
    QString allResultsText;
    // The last run's full list, as the results file holds it (see RankedList).
    RankedList lastResults;
    // The uncomputable list; uncomputableText.text() is its text. Held as lines of
    // names, not as the text itself (see UncomputableLines).
    UncomputableLines uncomputableText;
    // The pairs (i, j) of namesA(i) and namesB(j) whose value was "X", in the order
    // of the run; the output phase makes uncomputableText of them, with each name
    // lower-cased once.
    std::vector<std::pair<qint16, qint16>> uncomputablePairs;
    qint32 pairCount = 0;
    qint32 count99 = 0;
    qint16 uncomputableCount = 0;
    qint16 abortRequested = 0;

    // Saved state: the greeting switch and the archive of 99% couples.
    qint16 greetingEnabled = 0;
    QString archive99Text;
    // The run's search of archive99Text, its index kept from run to run.
    AnyCaseArchiveSearch archiveSearch;
};

// The ranking's steps at the end of a run, on the state's own tables (see
// RankIndex::settle and RankIndex::emptyValues).
inline void SettleRanking(CalcState &state)
{
    state.rankIndex.settle(state.rankLabel, state.rankValue);
}
inline void EmptyRankValues(CalcState &state)
{
    state.rankIndex.emptyValues(state.rankValue);
}
