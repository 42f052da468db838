// Loads Hurmila into the page: downloads hurmila.js and hurmila.wasm with a progress
// bar, starts the program on the canvas, and shows what went wrong or that the
// program was closed.
//
// window.hurmilaPage tells how far the page is: state 'loading', 'running',
// 'closed' or 'failed'; times (performance.now(), in ms) of the start of the
// download, of the program's start and of its first window on the screen; the
// windows the program has shown, each with its title and time; and `update`,
// 'ready' once a new version of the site is ready to be taken into use.
//
// The service worker (hurmila-sw.js) keeps the site for use without a connection.
'use strict';

(function () {
    var page = {
        state: 'loading',
        times: { loadStart: performance.now() },
        module: null,
        windows: [],
        update: null,
    };
    window.hurmilaPage = page;

    var canvas = document.getElementById('screen');
    var notice = document.getElementById('notice');
    var status = document.getElementById('status');
    var progress = document.getElementById('progress');
    var restart = document.getElementById('restart');

    function show(text) {
        notice.hidden = false;
        canvas.style.display = 'none';
        status.hidden = false;
        status.textContent = text;
    }

    function fail(text, error) {
        if (error)
            console.error(error);
        if (page.state === 'closed' || page.state === 'failed')
            return;
        page.state = 'failed';
        progress.hidden = true;
        show(text);
        restart.hidden = false;
    }

    restart.addEventListener('click', function () {
        location.reload();
    });

    // A page opened as a file gets no program from the browser (its files cannot be
    // fetched, nor its storage kept): it has to be served.
    if (location.protocol === 'file:') {
        var path = decodeURIComponent(location.pathname.replace(/[^/]*$/, ''));
        if (/^\/[A-Za-z]:\//.test(path))
            path = path.slice(1); // a Windows drive
        fail('Hurmila on avattu tiedostona, mutta se toimii vain verkkopalvelimen kautta. '
            + 'Käynnistä palvelin tällä komennolla ja avaa sitten selaimella osoite '
            + 'http://127.0.0.1:8000/');
        var command = document.createElement('code');
        command.id = 'command';
        command.textContent = 'python3 -m http.server 8000 --bind 127.0.0.1 --directory "' + path + '"';
        status.after(command);
        restart.hidden = true;
        return;
    }

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        fail('Tämä selain ei osaa WebAssemblyä, jota Hurmila tarvitsee. '
            + 'Avaa sivu uudemmalla selaimella tai salli WebAssembly selaimen asetuksista.');
        restart.hidden = true;
        return;
    }
    var probe = document.createElement('canvas');
    if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
        fail('Tämä selain ei anna sivulle WebGL:ää, jolla Hurmila piirtää ikkunansa. '
            + 'Salli WebGL (laitteistokiihdytys) selaimen asetuksista.');
        restart.hidden = true;
        return;
    }

    // Downloads, counting the bytes of all files against the sum of their sizes where
    // the server tells them (a compressed transfer tells only the compressed size).
    var files = {};
    function updateProgress() {
        var loaded = 0, total = 0, known = true;
        Object.keys(files).forEach(function (name) {
            loaded += files[name].loaded;
            total += files[name].total;
            known = known && files[name].total > 0;
        });
        progress.hidden = false;
        if (known && total > 0) {
            progress.max = total;
            progress.value = Math.min(loaded, total);
            status.textContent = 'Ladataan… ' + Math.floor(100 * Math.min(loaded, total) / total) + ' %';
        } else {
            progress.removeAttribute('value');
            status.textContent = 'Ladataan… '
                + (loaded / 1e6).toLocaleString('fi-FI', { maximumFractionDigits: 1 }) + ' Mt';
        }
    }

    function download(name) {
        files[name] = { loaded: 0, total: 0 };
        return fetch(name).then(function (response) {
            if (!response.ok)
                throw new Error(name + ': ' + response.status + ' ' + response.statusText);
            var length = Number(response.headers.get('Content-Length'));
            if (!response.headers.get('Content-Encoding') && length > 0)
                files[name].total = length;
            return response;
        });
    }

    // Reads a response's body, counting its bytes; the bytes when `keep`.
    function read(name, response, keep) {
        if (!response.body || !response.body.getReader)
            return response.arrayBuffer();
        var reader = response.body.getReader();
        var chunks = [];
        function pump() {
            return reader.read().then(function (step) {
                if (step.done)
                    return keep ? new Blob(chunks).arrayBuffer() : null;
                if (keep)
                    chunks.push(step.value);
                files[name].loaded += step.value.length;
                updateProgress();
                return pump();
            });
        }
        return pump();
    }

    show('Ladataan…');
    updateProgress();

    // The module is compiled while it downloads where the server names its type, and
    // the browser may then keep the compiled code for the next visit; otherwise
    // compiled once downloaded.
    var wasm = download('hurmila.wasm').then(function (response) {
        var type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
        if (typeof WebAssembly.compileStreaming === 'function' && type === 'application/wasm' && response.body) {
            var counted = read('hurmila.wasm', response.clone(), false).then(function () {
                status.textContent = 'Käännetään…';
            });
            return Promise.all([WebAssembly.compileStreaming(response), counted]).then(function (done) {
                return done[0];
            });
        }
        return read('hurmila.wasm', response, true).then(function (bytes) {
            status.textContent = 'Käännetään…';
            return WebAssembly.compile(bytes);
        });
    });
    var script = download('hurmila.js').then(function (response) {
        return read('hurmila.js', response, true);
    }).then(function (bytes) {
        return new Promise(function (resolve, reject) {
            var element = document.createElement('script');
            element.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
            element.onload = function () { resolve(); };
            element.onerror = function () { reject(new Error('hurmila.js could not be run')); };
            document.body.appendChild(element);
        });
    });

    // The faces the windows use, beside the module: the program takes them before it
    // starts (faces.js).
    var faces = Promise.all(['LiberationSans-Regular.ttf', 'LiberationSans-Bold.ttf',
        'LiberationSans-BoldItalic.ttf', 'LiberationMono-Regular.ttf', 'LiberationSerif-BoldItalic.ttf',
        'Vera.ttf'].map(function (name) {
        return download(name).then(function (response) {
            return read(name, response, true);
        }).then(function (bytes) {
            return [name, new Uint8Array(bytes)];
        });
    }));

    Promise.all([wasm, script, faces]).then(function (results) {
        var wasmModule = results[0];
        var faceFiles = {};
        results[2].forEach(function (face) { faceFiles[face[0]] = face[1]; });
        status.textContent = 'Käynnistetään…';
        progress.hidden = true;
        // The program draws on the canvas, which must be visible to have a size.
        notice.hidden = true;
        canvas.style.display = 'block';
        page.times.programStart = performance.now();
        var config = {
            qtContainerElements: [canvas],
            qtFontDpi: 96,
            hurmilaFaces: faceFiles,
            instantiateWasm: function (imports, done) {
                WebAssembly.instantiate(wasmModule, imports).then(function (instance) {
                    done(instance, wasmModule);
                }, function (error) {
                    fail('Hurmilaa ei voitu käynnistää.', error);
                });
                return {};
            },
            locateFile: function (name) { return name; },
            print: function (text) { console.log(text); },
            printErr: function (text) { console.warn(text); },
            onAbort: function (text) {
                fail('Hurmila kaatui. Lataa sivu uudelleen aloittaaksesi alusta.', text);
            },
            // The program tells the page when it first shows a window and when its
            // last window has closed.
            hurmilaWindowShown: function (title) {
                var now = performance.now();
                if (page.times.firstWindow === undefined)
                    page.times.firstWindow = now;
                page.windows.push({ title: title, time: now });
                page.state = 'running';
            },
            hurmilaClosed: function () {
                page.state = 'closed';
                canvas.style.display = 'none';
                notice.hidden = false;
                progress.hidden = true;
                status.hidden = false;
                status.textContent = 'Hurmila on suljettu. Voit aloittaa alusta lataamalla sivun '
                    + 'uudelleen tai alla olevalla painikkeella.';
                restart.hidden = false;
                restart.focus();
            },
        };
        return createQtAppInstance(config).then(function (module) {
            page.module = module;
            // Once the program runs, so that the worker's copy of the files does not
            // slow the first download.
            keepOffline();
            addFonts(module);
        });
    }).catch(function (error) {
        fail('Hurmilaa ei voitu ladata. Tarkista yhteys ja lataa sivu uudelleen.', error);
    });

    // The faces for the scripts the windows' faces lack (Cyrillic beyond the basics,
    // Armenian, Georgian, Arabic, Hebrew and more), given to the program once it
    // runs: its first window does not wait for them.
    function addFonts(module) {
        page.fonts = 0;
        ['DejaVuSans.ttf', 'DejaVuSansMono.ttf'].forEach(function (name) {
            fetch(name).then(function (response) {
                if (!response.ok)
                    throw new Error(name + ': ' + response.status);
                return response.arrayBuffer();
            }).then(function (bytes) {
                module.hurmilaAddFont(new Uint8Array(bytes));
                page.fonts += 1;
            }).catch(function (error) {
                console.warn('Hurmila: a face could not be loaded', error);
            });
        });
    }

    // The site kept for use without a connection, and a new version, once deployed,
    // offered to the user: the page says it is ready, and the button takes it into
    // use (the worker takes over, the page loads again). The archive stays where it
    // is (IndexedDB); a save under way is let finish first.
    function keepOffline() {
        if (!('serviceWorker' in navigator) || !window.isSecureContext)
            return;
        var bar = document.getElementById('update');
        var button = document.getElementById('update-now');
        var reloading = false;
        navigator.serviceWorker.addEventListener('controllerchange', function () {
            if (reloading)
                location.reload();
        });
        function offer(registration) {
            page.update = 'ready';
            if (!bar || !button)
                return;
            bar.hidden = false;
            button.onclick = function () {
                button.disabled = true;
                var storage = page.module && page.module.hurmilaStorage;
                (function whenSaved() {
                    if (storage && (storage.state === 'waiting' || storage.state === 'storing'))
                        return setTimeout(whenSaved, 50);
                    var waiting = registration.waiting;
                    if (!waiting)
                        return location.reload();
                    reloading = true;
                    waiting.postMessage('hurmila-update');
                })();
            };
        }
        function watch(worker, registration) {
            worker.addEventListener('statechange', function () {
                if (worker.state === 'installed' && navigator.serviceWorker.controller)
                    offer(registration);
            });
        }
        navigator.serviceWorker.register('hurmila-sw.js').then(function (registration) {
            page.serviceWorker = 'registered';
            // A page kept open for days still hears of a new version.
            setInterval(function () { registration.update().catch(function () { }); }, 3600 * 1000);
            if (registration.waiting && navigator.serviceWorker.controller)
                offer(registration);
            if (registration.installing)
                watch(registration.installing, registration);
            registration.addEventListener('updatefound', function () {
                watch(registration.installing, registration);
            });
        }, function (error) {
            console.warn('Hurmila: no service worker, the page needs the connection', error);
        });
    }
})();
