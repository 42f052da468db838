// Before the program starts: the faces its windows use, which the page fetched
// beside the module (hurmila-loader.js, Module.hurmilaFaces: file name → bytes), into
// the folder the program takes its faces from (BuiltInFontFolder). The page's copy
// of the bytes is let go once they are there.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    var folder = '/hurmila-faces';
    var faces = Module['hurmilaFaces'] || {};
    delete Module['hurmilaFaces'];
    FS.mkdirTree(folder);
    Object.keys(faces).forEach(function (name) {
        if (/^[A-Za-z0-9-]+\.ttf$/.test(name))
            FS.writeFile(folder + '/' + name, faces[name]);
    });
});
