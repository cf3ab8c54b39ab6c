// Runs before the game's main: the persistent folder is mounted on IndexedDB and read back,
// the game's fonts are loaded, and the drawing context is made, so that the first frame finds
// its saved data, measures text with the right faces and draws at once. All three start while
// the game's code is still compiling: the script's last step, not the runtime's first.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('vantor-persistent');
  FS.syncfs(true, function (error) {
    if (error) console.warn('vantor: the saved data could not be read', error);
    removeRunDependency('vantor-persistent');
  });
  // The page starts the fonts' download with its own first script and hands over the promise.
  var fonts = Module['vantorFonts'];
  if (fonts) {
    addRunDependency('vantor-fonts');
    fonts.then(function () { removeRunDependency('vantor-fonts'); });
  }
  VantorWeb.setupGl(Module['canvas']);
});
