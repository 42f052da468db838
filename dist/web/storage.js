// Hurmila's working folder on the page: /hurmila, kept in the browser's IndexedDB
// (emscripten's IDBFS). The whole folder is read in before the program starts; the
// settings files are then stored one by one, each save under a lock shared by all
// tabs of the page, so that two tabs never save over each other's couples.
//
// The program calls Module.hurmilaStorage.begin(names) before a save and end(names)
// after it, and watches .state: 'ready' once the files are read in under the lock,
// 'done' once they are stored, 'failed' when either could not be done.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    var folder = '/hurmila';
    FS.mkdir(folder);
    FS.chdir(folder);
    var storage = {
        state: 'idle',
        available: false,
        release: null,
    };
    Module['hurmilaStorage'] = storage;
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn('Hurmila: no IndexedDB, the archive lasts until the page closes', e);
        return;
    }
    addRunDependency('hurmila-storage');
    FS.syncfs(true, function (error) {
        if (error)
            console.warn('Hurmila: the stored folder could not be read', error);
        else
            storage.available = true;
        removeRunDependency('hurmila-storage');
    });

    function pathOf(name) {
        return folder + '/' + name;
    }

    // Runs `body(store, done)` in one IndexedDB transaction of the folder's database.
    function withStore(mode, body, callback) {
        IDBFS.getDB(folder, function (error, db) {
            if (error)
                return callback(error);
            var transaction;
            try {
                transaction = db.transaction([IDBFS.DB_STORE_NAME], mode);
            } catch (e) {
                return callback(e);
            }
            var failed = null;
            transaction.onerror = function (e) {
                failed = failed || transaction.error || e;
                e.preventDefault();
            };
            transaction.onabort = function () {
                callback(failed || transaction.error || new Error('aborted'));
            };
            transaction.oncomplete = function () {
                callback(failed);
            };
            body(transaction.objectStore(IDBFS.DB_STORE_NAME), function (e) {
                if (e && !failed) {
                    failed = e;
                    try { transaction.abort(); } catch (ignored) { }
                }
            });
        });
    }

    function localExists(name) {
        try {
            return FS.isFile(FS.stat(pathOf(name)).mode);
        } catch (e) {
            return false;
        }
    }

    // The stored copies of `names` replace the page's own; a name with no stored
    // copy keeps the page's.
    function readIn(names, callback) {
        withStore('readonly', function (store, done) {
            names.forEach(function (name) {
                IDBFS.loadRemoteEntry(store, pathOf(name), function (error, entry) {
                    if (error)
                        return done(error);
                    if (entry && FS.isFile(entry.mode))
                        IDBFS.storeLocalEntry(pathOf(name), entry, done);
                });
            });
        }, callback);
    }

    function storeOut(names, callback) {
        withStore('readwrite', function (store, done) {
            names.filter(localExists).forEach(function (name) {
                IDBFS.loadLocalEntry(pathOf(name), function (error, entry) {
                    if (error)
                        return done(error);
                    IDBFS.storeRemoteEntry(store, pathOf(name), entry, done);
                });
            });
        }, callback);
    }

    storage.begin = function (names) {
        storage.state = 'waiting';
        var start = function () {
            if (!storage.available) {
                storage.state = 'ready';
                return;
            }
            readIn(names, function (error) {
                if (error)
                    console.warn('Hurmila: the stored settings could not be read', error);
                storage.state = error ? 'failed' : 'ready';
            });
        };
        if (navigator.locks && navigator.locks.request) {
            navigator.locks.request('hurmila-settings', function () {
                return new Promise(function (resolve) {
                    storage.release = resolve;
                    start();
                });
            }).catch(function (error) {
                console.warn('Hurmila: no lock for the settings', error);
                storage.release = null;
                start();
            });
        } else {
            start();
        }
    };

    storage.end = function (names, store) {
        var finish = function (error) {
            if (error)
                console.warn('Hurmila: the settings could not be stored', error);
            storage.state = error ? 'failed' : 'done';
            var release = storage.release;
            storage.release = null;
            if (release)
                release();
        };
        if (!store)
            return finish(null);
        if (!storage.available)
            return finish(new Error('IndexedDB is not available'));
        storage.state = 'storing';
        storeOut(names, finish);
    };
});
