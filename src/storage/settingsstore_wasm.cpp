// The page's side of a change: a page has no close to save at, so every change is
// saved at once, and the files are stored in the browser (dist/web/storage.js).
#include "storage/settingsstore.h"

#include "core/calcstate.h"
#include "storage/pagepause.h"

#include <emscripten.h>

namespace {

// The page's side of these is Module.hurmilaStorage (dist/web/storage.js).
// clang-format off
EM_JS(int, hurmila_storage_state, (), {
    var storage = Module['hurmilaStorage'];
    if (!storage)
        return 2;
    switch (storage.state) {
    case 'ready':
    case 'done':
        return 1;
    case 'failed':
        return 2;
    case 'conflict':
        return 3;
    default:
        return 0;
    }
});
EM_JS(int, hurmila_storage_available, (), {
    var storage = Module['hurmilaStorage'];
    return storage && storage.available ? 1 : 0;
});
EM_JS(void, hurmila_storage_begin, (), {
    Module['hurmilaStorage'].begin();
});
EM_JS(void, hurmila_storage_end, (int store), {
    Module['hurmilaStorage'].end(store !== 0);
});
// clang-format on

// The state of Module.hurmilaStorage. Conflict: another tab stored hurmila.ini
// between this save's read and its store, which stored nothing.
enum class StorageState { Busy, Ready, Failed, Conflict };

StorageState CurrentStorageState()
{
    switch (hurmila_storage_state()) {
    case 0:
        return StorageState::Busy;
    case 1:
        return StorageState::Ready;
    case 3:
        return StorageState::Conflict;
    default:
        return StorageState::Failed;
    }
}

StorageState WaitForStorage()
{
    StorageState state;
    while ((state = CurrentStorageState()) == StorageState::Busy)
        emscripten_sleep(2);
    return state;
}

} // namespace

void SettingsStore::changed(CalcState &state, const std::function<void(const QString &)> &showMessage)
{
    // Rounds a save goes when other tabs keep storing between its read and its store.
    constexpr int ConflictRounds = 8;
    if (PageIsPaused()) {
        m_askedAgain = true;
        return;
    }
    int conflicts = 0;
    do {
        m_askedAgain = false;
        if (!m_unstored && !changedSinceLoaded(state))
            break;

        bool saved = false;
        bool conflict = false;
        QString failure;
        QString savedArchive;
        {
            const PagePause pause;
            hurmila_storage_begin();
            if (WaitForStorage() == StorageState::Ready) {
                savedArchive = state.archive99Text;
                saved = save(state, [&failure](const QString &text) { failure = text; });
                hurmila_storage_end(saved);
                const StorageState stored = WaitForStorage();
                if (saved && stored != StorageState::Ready) {
                    saved = false;
                    conflict = stored == StorageState::Conflict && ++conflicts < ConflictRounds;
                    // Without IndexedDB nothing is ever stored: each save says so, but
                    // one with nothing new does not try again.
                    m_unstored = hurmila_storage_available() != 0;
                    if (!conflict)
                        failure = SettingsSaveFailedMessage(SettingsFileName);
                } else if (saved) {
                    m_unstored = false;
                }
            } else {
                hurmila_storage_end(0);
                failure = SettingsSaveFailedMessage(SettingsFileName);
            }
        }
        if (saved) {
            // The merged archive, as the file now holds it, is what this tab has
            // loaded; couples added while the files were being stored follow it.
            adoptSaved(state, savedArchive);
        }
        if (conflict) {
            // Another tab stored first: read its file, merge and store again.
            m_askedAgain = true;
            continue;
        }
        // Told once the lock is let go and the page no longer paused: the message box
        // waits for the browser itself. A failed save is not tried again at once.
        if (!failure.isEmpty()) {
            if (showMessage)
                showMessage(failure);
            break;
        }
    } while (m_askedAgain);
}
