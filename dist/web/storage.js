// Hurmila's working folder on the page: /hurmila, in the page's memory (emscripten's
// MEMFS). The program's own files (hurmila.ini, its backups and their list
// hurmila.ini.backups, nothing else: no temporary file of a save, no tulokset.txt)
// are kept in the browser's IndexedDB, read in with their times before the program
// starts and stored by each save in one transaction, which also removes the records
// of the backups the save removed.
//
// A save: begin() takes the lock `hurmila-settings` shared by the site's tabs (Web
// Locks, where the browser has them) and copies the stored files into the folder;
// the program merges and writes hurmila.ini as on the desktop; end() stores the
// files in one read-write transaction, which first checks that the stored
// hurmila.ini is still the one begin() read. The browser runs read-write
// transactions of one store one at a time, so two tabs never store over each other's
// couples, lock or no lock: a save that finds the file changed stores nothing and
// reports 'conflict', and the program goes round once more (reads, merges, stores).
//
// The program watches .state: 'ready' once the files are read in, 'done' once they
// are stored, 'conflict' as above, 'failed' when either could not be done. Every
// step ends, in the browser's time or at a time-out of its own, and lets go of the
// lock: a browser whose storage is full, aborts a transaction or never answers
// gives 'failed', never a save that waits for good.
//
// The records keep the layout emscripten's IDBFS used (database "/hurmila", store
// FILE_DATA, each file under its path as {timestamp, mode, contents}), so archives
// stored by earlier versions of the page are read.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    var folder = '/hurmila';
    var databaseName = folder;
    var databaseVersion = 21;
    var storeName = 'FILE_DATA';
    var lockName = 'hurmila-settings';
    // How long one step may take before it counts as failed, and how long a save
    // waits for the lock before it goes on without it (the check in end() keeps it
    // safe; the lock only spares the tabs a second round).
    var stepTimeoutMs = 15000;
    var lockWaitMs = 5000;

    FS.mkdir(folder);
    FS.chdir(folder);

    var indexedDBFactory = null;
    try {
        if (typeof indexedDB !== 'undefined' && indexedDB)
            indexedDBFactory = indexedDB;
    } catch (e) {
        // A page the browser denies storage (a sandboxed frame) throws here.
    }

    var storage = {
        state: 'idle',
        // Whether the browser has IndexedDB at all; without it the folder lasts as
        // long as the page and every save says it could not be saved.
        available: indexedDBFactory !== null,
        // Saves that found hurmila.ini changed by another tab and went round again.
        conflicts: 0,
    };
    Module['hurmilaStorage'] = storage;

    var database = null;
    var release = null;     // lets go of the Web Lock held by the save
    var baseline = null;    // hurmila.ini as begin() found it stored
    var readIn = [];        // the backups begin() read into the folder
    var round = 0;          // the save under way; late callbacks of an earlier one are ignored

    function warn(what, error) {
        console.warn('Hurmila: ' + what, error === undefined ? '' : error);
    }

    // The program's own files: the settings file, its backups (any number) and their
    // list. A save's temporary files ("hurmila.ini.XXXXXX"), the lock file and the
    // results file are not among them.
    function isOwnFile(name) {
        return /^hurmila\.ini(\.[0-9]{1,4})?(\.bak(\.[0-9]+)?)?$/.test(name) || name === 'hurmila.ini.backups';
    }
    // The backups the program makes, and removes beyond the newest five.
    function isBackup(name) {
        return /^hurmila\.ini\.bak(\.[0-9]+)?$/.test(name);
    }
    function keyOf(name) {
        return folder + '/' + name;
    }
    function nameOf(key) {
        return typeof key === 'string' && key.indexOf(folder + '/') === 0 ? key.slice(folder.length + 1) : null;
    }

    // A record's bytes, or null for a record that holds no file (damaged, or a
    // folder's): such a record is passed over and replaced by the next save.
    function contentsOf(record) {
        if (!record || typeof record !== 'object')
            return null;
        if (record.mode !== undefined && !FS.isFile(record.mode))
            return null;
        var c = record.contents;
        if (c instanceof ArrayBuffer)
            return new Uint8Array(c.slice(0));
        if (ArrayBuffer.isView(c))
            return new Uint8Array(c.buffer.slice(c.byteOffset, c.byteOffset + c.byteLength));
        if (Array.isArray(c) && c.every(function (b) { return typeof b === 'number'; }))
            return Uint8Array.from(c);
        return null;
    }

    // What a save compares: a stored hurmila.ini's bytes, 'missing' or 'damaged'.
    function fingerprint(record) {
        if (record === undefined)
            return 'missing';
        return contentsOf(record) || 'damaged';
    }
    function sameFingerprint(a, b) {
        if (typeof a === 'string' || typeof b === 'string')
            return a === b;
        if (a.length !== b.length)
            return false;
        for (var i = 0; i < a.length; ++i) {
            if (a[i] !== b[i])
                return false;
        }
        return true;
    }

    // Calls back once: with the database, or with an error.
    function openDatabase(callback) {
        if (database)
            return callback(null, database);
        if (!indexedDBFactory)
            return callback(new Error('IndexedDB is not available'));
        var settled = false;
        function settle(error, db) {
            if (settled) {
                if (db)
                    db.close();
                return;
            }
            settled = true;
            clearTimeout(timer);
            callback(error, db);
        }
        var timer = setTimeout(function () { settle(new Error('IndexedDB did not open in time')); }, stepTimeoutMs);
        var request;
        try {
            request = indexedDBFactory.open(databaseName, databaseVersion);
        } catch (e) {
            return settle(e);
        }
        request.onupgradeneeded = function () {
            var db = request.result;
            var store = db.objectStoreNames.contains(storeName)
                ? request.transaction.objectStore(storeName)
                : db.createObjectStore(storeName);
            if (!store.indexNames.contains('timestamp'))
                store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        request.onblocked = function () {
            warn('the stored folder waits for another tab of an older version to close');
        };
        request.onerror = function (e) {
            e.preventDefault();
            settle(request.error || new Error('IndexedDB could not be opened'));
        };
        request.onsuccess = function () {
            var db = request.result;
            if (settled)
                return settle(null, db);
            // A newer version of the page, opened in another tab, upgrades the
            // database: this tab lets go of it and opens it again at its next save.
            db.onversionchange = function () {
                db.close();
                if (database === db)
                    database = null;
            };
            db.onclose = function () {
                if (database === db)
                    database = null;
            };
            database = db;
            settle(null, db);
        };
    }

    // Runs body(store, transaction, result) in one transaction and calls back once:
    // when the transaction has completed (null and what body left in result.value),
    // aborted or failed (the error), or taken longer than a step may (then aborted).
    function transact(mode, body, callback, reopened) {
        openDatabase(function (error, db) {
            if (error)
                return callback(error);
            var settled = false;
            var transaction;
            var result = {};
            function settle(e) {
                if (settled)
                    return;
                settled = true;
                clearTimeout(timer);
                callback(e, e ? undefined : result.value);
            }
            var timer = setTimeout(function () {
                settle(new Error('the IndexedDB transaction took too long'));
                try { transaction.abort(); } catch (ignored) { }
            }, stepTimeoutMs);
            try {
                transaction = db.transaction([storeName], mode);
            } catch (e) {
                // The browser closed the connection meanwhile (storage cleared, an
                // upgrade by another tab): opened again, once.
                if (database === db)
                    database = null;
                if (reopened)
                    return settle(e);
                settled = true;
                clearTimeout(timer);
                return transact(mode, body, callback, true);
            }
            transaction.oncomplete = function () { settle(null); };
            transaction.onabort = function () { settle(transaction.error || new Error('the transaction was aborted')); };
            try {
                body(transaction.objectStore(storeName), transaction, result);
            } catch (e) {
                settle(e);
                try { transaction.abort(); } catch (ignored) { }
            }
        });
    }

    // Reads every stored own file: calls back with {name: record}.
    function readStored(callback) {
        transact('readonly', function (store, transaction, result) {
            var found = {};
            result.value = found;
            var cursor = store.openCursor();
            cursor.onsuccess = function () {
                var at = cursor.result;
                if (!at)
                    return;
                var name = nameOf(at.key);
                if (name !== null && isOwnFile(name))
                    found[name] = at.value;
                at.continue();
            };
        }, callback);
    }

    // A record's time in milliseconds, or null when it holds none.
    function timeOf(record) {
        var t = record.timestamp;
        var ms = t instanceof Date ? t.getTime() : typeof t === 'number' ? t : NaN;
        return isFinite(ms) ? ms : null;
    }

    // Copies the readable stored files into the folder, each with its stored time (the
    // program knows its backups by their bytes, size and time); a damaged record
    // leaves the page's own copy (if any) as it is. Returns the names copied.
    function copyIn(records) {
        var copied = [];
        Object.keys(records).forEach(function (name) {
            var bytes = contentsOf(records[name]);
            if (!bytes) {
                warn('a damaged stored record was passed over: ' + name);
                return;
            }
            var path = keyOf(name);
            FS.writeFile(path, bytes);
            var time = timeOf(records[name]);
            try {
                if (time !== null)
                    FS.utime(path, time, time);
            } catch (e) {
                warn('the stored time of ' + name + ' could not be set', e);
            }
            copied.push(name);
        });
        return copied;
    }

    function localOwnFiles() {
        return FS.readdir(folder).filter(function (name) {
            if (!isOwnFile(name))
                return false;
            try {
                return FS.isFile(FS.stat(keyOf(name)).mode);
            } catch (e) {
                return false;
            }
        });
    }

    // Stores the folder's own files in one transaction, unless the stored
    // hurmila.ini is no longer `expected`: calls back with null, 'conflict' or an
    // error. The records of the backups in `removable` that the folder no longer
    // holds (the program removed them) go, and those of anything but the program's
    // own files (temporary files an earlier version stored).
    function storeOut(expected, removable, callback) {
        var local = localOwnFiles();
        var removed = removable.filter(function (name) { return local.indexOf(name) < 0; });
        var files = local.map(function (name) {
            var path = keyOf(name);
            return { name: name, record: { timestamp: FS.stat(path).mtime, mode: FS.stat(path).mode,
                                           contents: FS.readFile(path) } };
        });
        transact('readwrite', function (store, transaction, result) {
            var current = store.get(keyOf('hurmila.ini'));
            current.onsuccess = function () {
                if (!sameFingerprint(fingerprint(current.result), expected)) {
                    result.value = 'conflict';
                    return;
                }
                files.forEach(function (file) {
                    store.put(file.record, keyOf(file.name));
                });
                removed.forEach(function (name) {
                    store.delete(keyOf(name));
                });
                var keys = store.getAllKeys();
                keys.onsuccess = function () {
                    keys.result.forEach(function (key) {
                        var name = nameOf(key);
                        if (name !== null && !isOwnFile(name))
                            store.delete(key);
                    });
                };
            };
        }, function (error, outcome) {
            callback(error || outcome || null);
        });
    }

    // Takes the lock, waiting at most lockWaitMs; calls back once.
    function takeLock(callback) {
        if (!(typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request))
            return callback();
        var settled = false;
        var timer = setTimeout(function () {
            if (settled)
                return;
            settled = true;
            warn('the settings lock is held by another tab for long; saving without it');
            callback();
        }, lockWaitMs);
        try {
            navigator.locks.request(lockName, function () {
                if (settled)
                    return undefined; // too late: let go at once
                settled = true;
                clearTimeout(timer);
                return new Promise(function (resolve) {
                    release = resolve;
                    callback();
                });
            }).catch(function (error) {
                if (settled)
                    return;
                settled = true;
                clearTimeout(timer);
                warn('no lock for the settings', error);
                callback();
            });
        } catch (e) {
            if (!settled) {
                settled = true;
                clearTimeout(timer);
                callback();
            }
        }
    }

    function letGo() {
        var r = release;
        release = null;
        if (r)
            r();
    }

    // The save's first half: the lock, then the stored files into the folder.
    storage.begin = function () {
        var mine = ++round;
        storage.state = 'waiting';
        readIn = [];
        if (!storage.available) {
            baseline = null;
            storage.state = 'ready';
            return;
        }
        takeLock(function () {
            if (mine !== round)
                return letGo();
            readStored(function (error, records) {
                if (mine !== round)
                    return;
                if (error) {
                    warn('the stored settings could not be read', error);
                    storage.state = 'failed';
                    return;
                }
                try {
                    readIn = copyIn(records).filter(isBackup);
                } catch (e) {
                    warn('the stored settings could not be copied in', e);
                    storage.state = 'failed';
                    return;
                }
                baseline = fingerprint(records['hurmila.ini']);
                storage.state = 'ready';
            });
        });
    };

    // The save's second half: the folder's own files stored (when `store`), the lock
    // let go whatever the outcome.
    storage.end = function (store) {
        var mine = round;
        function finish(outcome) {
            if (mine !== round)
                return;
            if (outcome === 'conflict') {
                ++storage.conflicts;
                storage.state = 'conflict';
            } else if (outcome) {
                warn('the settings could not be stored', outcome);
                storage.state = 'failed';
            } else {
                storage.state = 'done';
            }
            letGo();
        }
        if (!store)
            return finish(null);
        if (!storage.available || baseline === null)
            return finish(new Error('IndexedDB is not available'));
        storage.state = 'storing';
        try {
            storeOut(baseline, readIn, finish);
        } catch (e) {
            finish(e);
        }
    };

    // A program that aborts lets go of the lock at once, not when the tab closes.
    var onAbort = Module['onAbort'];
    Module['onAbort'] = function (what) {
        ++round;
        letGo();
        if (onAbort)
            onAbort(what);
    };

    // Before the program starts: the stored files into the folder.
    if (!storage.available) {
        warn('no IndexedDB: the archive lasts until the page closes');
        return;
    }
    addRunDependency('hurmila-storage');
    readStored(function (error, records) {
        if (error) {
            warn('the stored folder could not be read', error);
        } else {
            try {
                copyIn(records);
            } catch (e) {
                warn('the stored folder could not be copied in', e);
            }
        }
        removeRunDependency('hurmila-storage');
    });
});
