// Runs before the game's main (the marks it sets time the steps of the start for the web bench):
// the persistent folder is mounted on IndexedDB and read back and the game's fonts are loaded,
// so that the first scene finds its saved data and measures text with the right faces. Both
// start at the script's last step, not the runtime's first, while the game's code may still
// compile. The drawing context is made by main once the first scene is built.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  // The first frame's art is parsed while the database below opens, when the page has little else
  // to do.
  if (Module['loadFirstSceneArt']) Module['loadFirstSceneArt']();
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('vantor-persistent');
  // The page may have opened the database already: it is used if it is the one the file system
  // would open itself.
  var opened = Module['vantorStorage'] || Promise.resolve(null);
  opened.then(function (db) {
    if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) IDBFS.dbs['/persistent'] = db;
    else if (db) db.close();
    FS.syncfs(true, function (error) {
      if (error) console.warn('vantor: the saved data could not be read', error);
      performance.mark('vantor-saved-data-read');
      removeRunDependency('vantor-persistent');
    });
  });
  // The page starts the fonts' download with its own first script and hands over the promise.
  var fonts = Module['vantorFonts'];
  if (fonts) {
    addRunDependency('vantor-fonts');
    fonts.then(function () { removeRunDependency('vantor-fonts'); });
  }
});
