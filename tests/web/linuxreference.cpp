// The Linux build's side of the browser test: the real main window, on the offscreen
// platform in a folder of its own, goes through the steps the page is put through and
// reports what it shows and the files it leaves, for the page's to be compared with.
//
//   hurmila_web_reference FOLDER < steps.json > report.json
//
// Steps, a JSON array of objects run in order:
//   {"start": {"greeting": "Matti" | null}}  a new main window loads (null cancels the
//                                            greeting's input box) and is shown
//   {"names": ["A1\nA2", "B1"]}              the two name boxes' texts
//   {"mode": "A" | "B", "selfPairs": bool}   the option buttons and Check1
//   {"run": {}}                              Command1 is pressed; the run's results
//   {"toggleGreeting": {}}                   the menu item v_alkuylläri
//   {"settings": {}}                         hurmila.ini as a close would save it now
//   {"close": {}}                            the window closes, its settings saved
//   {"couples": {}}                          the menu item v_puluset opens the 99% window
//   {"closeCouples": {}}                     the 99% window closes
//   {"accessTree": {}}                       each shown window's accessible tree, as a
//                                            screen reader gets it: role, name and
//                                            description of each shown node, in order
// The report is an array with one object per step: what the step showed.
#include "startup/greetingverdict.h"
#include "storage/settings.h"
#include "ui/application/application.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"
#include "ui/widgets/textbox.h"

#include "core/calcstate.h"
#include "core/linebreaks.h"
#include "core/nameparser.h"
#include "core/platformfacts.h"
#include "startup/randomsource.h"
#include "startup/startupsequence.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Takes the files the editor's start is given, so that no editor starts.
class OpenedFiles : public QObject
{
    Q_OBJECT

public:
    QStringList files;

public slots:
    void open(const QUrl &url) { files << url.toLocalFile(); }
};

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes as JSON can carry them: one character per byte (Latin-1).
QString AsLatin1(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QString BoxCrLf(const QPlainTextEdit *box)
{
    return ToCrLf(BoxText(box));
}

// A window's accessible nodes, shown ones only, parents before their children.
void AppendNodes(QAccessibleInterface *iface, QJsonArray &nodes, int depth)
{
    if (!iface || !iface->isValid() || iface->state().invisible || depth > 32)
        return;
    nodes.append(QJsonArray{int(iface->role()), iface->text(QAccessible::Name), iface->text(QAccessible::Description)});
    for (int i = 0; i < iface->childCount(); ++i)
        AppendNodes(iface->child(i), nodes, depth + 1);
}

QJsonArray AccessTree()
{
    QJsonArray windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (!top->isVisible() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        QJsonArray nodes;
        AppendNodes(QAccessible::queryAccessibleInterface(top), nodes, 0);
        windows.append(QJsonObject{{u"title"_s, top->windowTitle()}, {u"nodes"_s, nodes}});
    }
    return windows;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto app = MakeApplication(argc, argv);
    if (argc != 2) {
        std::fputs("usage: hurmila_web_reference FOLDER < steps.json > report.json\n", stderr);
        return 2;
    }
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fputs("hurmila_web_reference: no such folder\n", stderr);
        return 2;
    }

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QJsonArray steps = QJsonDocument::fromJson(in.readAll()).array();

    QStringList messages;
    SetMessageBoxHook([&messages](const QString &text, QWidget *) { messages << text; });
    QString greetingAnswer;
    bool greetingAsked = false;
    SetInputBoxHook([&](const QString &, const QString &, QWidget *) {
        greetingAsked = true;
        return greetingAnswer;
    });
    OpenedFiles opened;
    SetEditorStartHook([&opened](const QString &, const QStringList &arguments) {
        opened.open(QUrl::fromLocalFile(arguments.value(0)));
        return true;
    });

    std::unique_ptr<MainWindow> window;
    QJsonArray report;
    for (const auto &stepValue : steps) {
        const QJsonObject step = stepValue.toObject();
        QJsonObject result;
        messages.clear();
        opened.files.clear();
        if (step.contains(u"start"_s)) {
            window.reset();
            const QJsonValue greeting = step[u"start"_s].toObject()[u"greeting"_s];
            greetingAnswer = greeting.isString() ? greeting.toString() : QString();
            greetingAsked = false;
            window = std::make_unique<MainWindow>();
            window->Load();
            window->show();
            result[u"greetingAsked"_s] = greetingAsked;
            if (greeting.isString()) {
                // Every verdict the answer can get, one per line of the two lists, and
                // whether any of them would add a couple to the archive.
                ClockRandomSource unused;
                const StartupEnvironment environment{unused, QDir(), InstalledListFolder()};
                bool couple = false;
                for (int n = 1; n <= 2; ++n) {
                    for (const QString &line : ReadGreetingList(n, environment)) {
                        CalcState scratch;
                        ParseNameLists(scratch, greetingAnswer + u"\r\n"_s + line, QString(), false);
                        GreetingVerdict(scratch, u"LOVES"_s, {});
                        couple = couple || !scratch.archive99Text.isEmpty();
                    }
                }
                result[u"greetingCanAddCouple"_s] = couple;
            }
        } else if (step.contains(u"names"_s)) {
            const QJsonArray names = step[u"names"_s].toArray();
            window->controls().laatikko1->setPlainText(names.at(0).toString());
            window->controls().laatikko2->setPlainText(names.at(1).toString());
        } else if (step.contains(u"mode"_s)) {
            const Form1Controls &c = window->controls();
            (step[u"mode"_s].toString() == u"A"_s ? c.Option1 : c.Option2)->click();
            if (c.Check1->isChecked() != step[u"selfPairs"_s].toBool())
                c.Check1->click();
        } else if (step.contains(u"run"_s)) {
            const Form1Controls &c = window->controls();
            QElapsedTimer timer;
            timer.start();
            c.Command1->click();
            result[u"seconds"_s] = double(timer.nsecsElapsed()) / 1e9;
            result[u"top10"_s] = BoxCrLf(c.txttop10);
            result[u"bottom10"_s] = BoxCrLf(c.txtbot10);
            result[u"uncomputable"_s] = BoxCrLf(c.txtpaattymattomat);
            result[u"all"_s] = BoxCrLf(c.txttulokset);
            result[u"counters"_s] = c.Label8->text();
            if (!opened.files.isEmpty())
                result[u"resultsFile"_s] = AsLatin1(FileBytes(opened.files.constFirst()));
        } else if (step.contains(u"toggleGreeting"_s)) {
            window->controls().v_alkuyllari->trigger();
        } else if (step.contains(u"settings"_s)) {
            window->saveSettings();
            result[u"settings"_s] = AsLatin1(FileBytes(SettingsFileName.toString()));
        } else if (step.contains(u"couples"_s)) {
            window->controls().v_puluset->trigger();
            QCoreApplication::processEvents();
        } else if (step.contains(u"closeCouples"_s)) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top != window.get())
                    top->close();
            }
            QCoreApplication::processEvents();
        } else if (step.contains(u"accessTree"_s)) {
            result[u"windows"_s] = AccessTree();
        } else if (step.contains(u"close"_s)) {
            window->close();
            result[u"settings"_s] = AsLatin1(FileBytes(SettingsFileName.toString()));
            window.reset();
        }
        result[u"messages"_s] = QJsonArray::fromStringList(messages);
        report.append(result);
    }

    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact);
    return 0;
}

#include "linuxreference.moc"
