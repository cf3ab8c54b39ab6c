// Runs before the game's main: the persistent folder is mounted on IndexedDB and read back,
// and the game's fonts are loaded, so that the first frame finds its saved data and measures
// text with the right faces.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('vantor-persistent');
  FS.syncfs(true, function (error) {
    if (error) console.warn('vantor: the saved data could not be read', error);
    removeRunDependency('vantor-persistent');
  });
  var fonts = Module['vantorFonts'] || [];
  if (fonts.length && typeof FontFace !== 'undefined') {
    addRunDependency('vantor-fonts');
    Promise.all(fonts.map(function (font) {
      var face = new FontFace(font.family, 'url(' + font.url + ')');
      return face.load().then(function (loaded) { document.fonts.add(loaded); });
    })).catch(function (error) {
      console.warn('vantor: a font did not load; the browser draws with its own', error);
    }).then(function () { removeRunDependency('vantor-fonts'); });
  }
});
