// The file picker of a web page: the browser's own, for "Tuo arkisto…".
#include "ui/platform/filedialog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <emscripten.h>

using namespace Qt::StringLiterals;

// A hidden <input type="file"> clicked; its state in Module.hurmilaPick: 'open'
// while the browser's picker is up, then 'chosen' (name and bytes kept) or
// 'cancelled' (the input's cancel event, which browsers send since 2023).
// clang-format off
EM_JS(void, hurmila_pick_begin, (), {
    var pick = { state: 'open', name: "", bytes: null };
    Module['hurmilaPick'] = pick;
    var input = document.createElement('input');
    input.type = 'file';
    input.style.display = 'none';
    document.body.appendChild(input);
    var finish = function (state) {
        if (pick.state === 'open')
            pick.state = state;
        input.remove();
    };
    input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        if (!file) {
            finish('cancelled');
            return;
        }
        pick.state = 'reading';
        file.arrayBuffer().then(function (buffer) {
            pick.name = file.name;
            pick.bytes = new Uint8Array(buffer);
            pick.state = 'chosen';
            input.remove();
        }, function () {
            pick.state = 'cancelled';
            input.remove();
        });
    });
    input.addEventListener('cancel', function () { finish('cancelled'); });
    input.click();
});
EM_JS(int, hurmila_pick_state, (), {
    var pick = Module['hurmilaPick'];
    if (!pick || pick.state === 'cancelled')
        return 2;
    return pick.state === 'chosen' ? 1 : 0;
});
EM_JS(int, hurmila_pick_size, (), {
    return Module['hurmilaPick'].bytes.length;
});
EM_JS(void, hurmila_pick_copy, (char *out), {
    HEAPU8.set(Module['hurmilaPick'].bytes, out);
});
EM_JS(int, hurmila_pick_name_size, (), {
    return lengthBytesUTF8(Module['hurmilaPick'].name) + 1;
});
EM_JS(void, hurmila_pick_name, (char *out, int size), {
    stringToUTF8(Module['hurmilaPick'].name, out, size);
});
EM_JS(void, hurmila_pick_end, (), {
    Module['hurmilaPick'] = null;
});
// clang-format on

QString PickFileOnPage()
{
    hurmila_pick_begin();
    int state;
    while ((state = hurmila_pick_state()) == 0)
        emscripten_sleep(20);
    if (state != 1) {
        hurmila_pick_end();
        return QString();
    }
    QByteArray bytes(hurmila_pick_size(), Qt::Uninitialized);
    hurmila_pick_copy(bytes.data());
    QByteArray name(hurmila_pick_name_size(), '\0');
    hurmila_pick_name(name.data(), int(name.size()));
    const QString fileName = QFileInfo(QString::fromUtf8(name.constData())).fileName();
    hurmila_pick_end();
    // The file's bytes in the page's memory, under the name the user chose, read from
    // there as a file on the desktop is.
    const QString folder = u"/tmp/hurmila-tuonti"_s;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName.isEmpty() ? u"tiedosto"_s : fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}
