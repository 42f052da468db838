#pragma once

#include "core/uncomputablelines.h"
#include "run/runsurface.h"

#include <QString>
#include <QStringList>

#include <functional>

// A scripted stand-in for the main window. It keeps the controls' values, records
// every write (and every letEventsRun) in order in `log`, counts the reads of Check1,
// records message boxes and editor starts without showing or opening anything, and
// runs `onEvents(n)` at the n-th letEventsRun (and `onMessage` in every message box)
// so a test can click, tick Check1 or close in the middle of a run.
class FakeRunSurface : public RunSurface
{
public:
    QString caption = QStringLiteral("&Laske!");
    QString status;
    QString keyword = QStringLiteral("LOVES");
    QString groupA;
    QString groupB;
    bool option1 = false;
    bool check1 = false;
    QString uncomputableBox;
    QString allResultsBox;
    QString topTenBox;
    QString bottomTenBox;
    double barWidth = 0;
    QString progressCaption;
    QString countersLine;

    bool recording = true;
    QStringList log;
    QStringList messages;
    QStringList editorFiles;
    bool editorStarts = true;
    int events = 0;
    mutable int check1Reads = 0;
    std::function<void(int)> onEvents;
    std::function<void(const QString &)> onMessage;

    QString runButtonCaption() const override { return caption; }
    // clang-format off
    void setRunButtonCaption(const QString &text) override { caption = text; note(u"caption", text); }
    void setStatusText(const QString &text) override { status = text; note(u"status", text); }
    // clang-format on
    QString keywordText() const override { return keyword; }
    // clang-format off
    void setKeywordText(const QString &text) override { keyword = text; note(u"keyword", text); }
    // clang-format on
    QString groupAText() const override { return groupA; }
    QString groupBText() const override { return groupB; }
    bool pairsWithinGroupA() const override { return option1; }
    bool selfPairsTicked() const override
    {
        ++check1Reads;
        return check1;
    }
    void setUncomputableText(const UncomputableLines &lines) override
    {
        uncomputableBox = lines.text();
        note(u"uncomputable", uncomputableBox);
    }
    // clang-format off
    void setAllResultsText(const QString &text) override { allResultsBox = text; note(u"all", text); }
    void setTopTenText(const QString &text) override { topTenBox = text; note(u"top", text); }
    void setBottomTenText(const QString &text) override { bottomTenBox = text; note(u"bottom", text); }
    // clang-format on
    void setProgressBarWidth(double units) override
    {
        barWidth = units;
        note(u"bar", QString::number(units));
    }
    // clang-format off
    void setProgressCaption(const QString &text) override { progressCaption = text; note(u"percent", text); }
    void setCountersLine(const QString &text) override { countersLine = text; note(u"counters", text); }
    // clang-format on
    void letEventsRun() override
    {
        ++events;
        if (recording)
            log << QStringLiteral("events");
        if (onEvents)
            onEvents(events);
    }
    void message(const QString &text) override
    {
        messages << text;
        note(u"message", text);
        if (onMessage)
            onMessage(text);
    }
    bool openInEditor(const QString &fileName) override
    {
        editorFiles << fileName;
        note(u"editor", fileName);
        return editorStarts;
    }

    // The entries of `log` written by one kind of call, in order.
    QStringList logged(QStringView what) const
    {
        QStringList values;
        const QString prefix = what.toString() + u'=';
        for (const QString &entry : log) {
            if (entry.startsWith(prefix))
                values << entry.sliced(prefix.size());
        }
        return values;
    }

private:
    void note(QStringView what, const QString &value)
    {
        if (recording)
            log << what.toString() + u'=' + value;
    }
};
