// The page around the game: the loading indicator, the game's code, fonts and saved data
// fetched beside its script, the canvas handed to the game, the page events it must know of (hidden, left,
// the back gesture), sound unlocked by the first touch and fed by the synthesiser worker once
// the first scene is on screen, the service worker that keeps the game playable offline, and
// with ?test the test hook.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var testing = new URLSearchParams(location.search).has('test');
  var web = null;           // the backend's page side, once the game runs
  var leaving = false;

  function send(event) { if (window.Module && Module._vantor_web_event) Module._vantor_web_event(event); }
  var EVENT = { hidden: 1, visible: 2, pagehide: 3, back: 4 };

  // What the game needs before its first frame loads beside its script: its code compiles as
  // it arrives and the fonts load (a font that fails leaves the browser's own).
  var code = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch('vantor.wasm')) : Promise.reject();
  code = code.catch(function () {
    return fetch('vantor.wasm').then(function (response) { return response.arrayBuffer(); })
      .then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  var fonts = typeof FontFace === 'undefined' ? null : Promise.all([
    { family: 'VantorBold', url: 'fonts/bold.woff' },
    { family: 'VantorRegular', url: 'fonts/regular.woff' },
  ].map(function (font) {
    return new FontFace(font.family, 'url(' + font.url + ')').load().then(function (loaded) { document.fonts.add(loaded); });
  })).catch(function (error) { console.warn('vantor: a font did not load; the browser draws with its own', error); });
  // So does the database of the game's saved data (its persistent folder: one store of files by
  // path, indexed by time), whose first opening in a browser takes a while.
  var storage = new Promise(function (resolve) {
    var request;
    try { request = indexedDB.open('/persistent', 21); } catch (error) { resolve(null); return; }
    request.onupgradeneeded = function () {
      var db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) db.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      performance.mark('vantor-storage-open');
      resolve(request.result);
    };
    request.onerror = request.onblocked = function () { resolve(null); };
  });

  window.Module = {
    canvas: canvas,
    vantorFonts: fonts,
    vantorStorage: storage,
    // The art of the first frame, which the build lists in place of the marker, by path in the
    // data package: the game takes these images instead of reading the same files from it. They
    // load once the game's code has run (see pre.js): parsing them earlier would hold it up.
    vantorArt: {},
    loadFirstSceneArt: function () {
      @FIRST_SCENE_ART@.forEach(function (name) {
        var image = new Image();
        image.src = 'art/' + name + '.svg';
        Module.vantorArt['/data/sprites/' + name + '.svg'] = image;
      });
    },
    instantiateWasm: function (imports, receive) {
      code.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (error) {
        console.warn('vantor: the game cannot start', error);
        document.getElementById('loading').textContent = 'The game could not be loaded.';
      });
      return {};
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onNoWebGl: function () {
      document.getElementById('loading').textContent = 'This browser cannot draw the game (no WebGL).';
    },
    onGameReady: function (backend) {
      web = backend;
      if (testing) installTestHook();
    },
    // The loading indicator stays until the first scene is on screen. The synthesiser waits for
    // it too: the first frame must not share the processor with it.
    onFirstSceneDrawn: function () {
      if (testing) keepFirstFrame();
      document.getElementById('loading').className = 'gone';
      startSynthesiser();
    },
    leavePage: function () { leaving = true; history.go(-2); },
  };

  // Pages must not scroll, zoom or open menus under a finger.
  ['touchmove', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });
  });

  document.addEventListener('visibilitychange', function () {
    send(document.visibilityState === 'hidden' ? EVENT.hidden : EVENT.visible);
  });
  window.addEventListener('pagehide', function () { send(EVENT.pagehide); });
  window.addEventListener('pageshow', function (event) { if (event.persisted) send(EVENT.visible); });

  // The back gesture: one history entry of our own, given back to the game each time it is used.
  // A reload keeps the entry it had; a second one would take two gestures to leave the page.
  if (!(history.state && history.state.vantor)) history.pushState({ vantor: true }, '');
  window.addEventListener('popstate', function () {
    if (leaving) return;
    history.pushState({ vantor: true }, '');
    send(EVENT.back);
  });

  // Sound: the context starts on the first touch; the clips come from the synthesiser.
  function unlockAudio() {
    if (!web) return;
    if (!web.audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      web.audio = new Context();
    }
    if (web.audio.state === 'suspended') web.audio.resume();
    startWaitingVoices();
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true });
  });

  var pendingClips = [];
  function startWaitingVoices() {
    if (!web || !web.audio) return;
    pendingClips.forEach(function (clip) {
      var buffer = web.audio.createBuffer(1, clip.samples.length, clip.rate);
      buffer.copyToChannel(clip.samples, 0);
      web.clips[clip.name] = buffer;
    });
    pendingClips = [];
    for (var id in web.voices) web.startVoice(id);
  }
  function startSynthesiser() {
    var worker = new Worker('vantor-synth-worker.js');
    worker.onmessage = function (message) {
      if (message.data.done) { worker.terminate(); return; }
      pendingClips.push(message.data);
      startWaitingVoices();
    };
  }

  if ('serviceWorker' in navigator && !/^(file:)/.test(location.protocol)) {
    window.addEventListener('load', function () { navigator.serviceWorker.register('sw.js'); });
  }

  // A copy of the first scene's first frame at the page's size, and the art it asked for, for
  // the test hook.
  var firstFrame = null, firstFrameArt = null;
  function keepFirstFrame() {
    firstFrameArt = Object.keys(web.sprites).map(function (id) { return web.sprites[id]; })
      .filter(function (sprite) { return sprite.loading; })
      .map(function (sprite) { return { path: sprite.path, early: !!sprite.early }; });
    firstFrame = document.createElement('canvas');
    firstFrame.width = canvas.clientWidth;
    firstFrame.height = canvas.clientHeight;
    firstFrame.getContext('2d').drawImage(canvas, 0, 0, firstFrame.width, firstFrame.height);
  }

  function installTestHook() {
    function call(name, args) {
      var pointer = Module['_' + name].apply(null, args || []);
      return JSON.parse(Module.UTF8ToString(pointer));
    }
    window.vantor = {
      state: function () { return call('vantor_test_state'); },
      pressPoint: function (slot) { return call('vantor_test_press_point', [slot]); },
      cellPoint: function (row, column) { return call('vantor_test_cell_point', [row, column]); },
      buttonPoint: function (name) {
        return JSON.parse(Module.UTF8ToString(Module.ccall('vantor_test_button_point', 'number', ['string'], [name])));
      },
      dropPoint: function (row, column) { return call('vantor_test_drop_point', [row, column]); },
      redrawWhole: function () { Module._vantor_test_redraw_whole(); },
      focusedFieldPoint: function () { return call('vantor_test_field_point'); },
      // The art waiting to be prepared while the page idles, and how many SVG files have loaded.
      artPreparation: function () { return web ? { waiting: web.preloads.length, loaded: web.artLoads } : null; },
      clipsReady: function () { return web ? Object.keys(web.clips).length + pendingClips.length : 0; },
      audioState: function () { return web && web.audio ? web.audio.state : 'none'; },
      // The art the first frame drew: [{path, early}], early if it came with the page's script.
      firstFrameArt: function () { return firstFrameArt; },
      // The mean colour [r, g, b] of a square of the first frame around a point, in page pixels.
      firstFrameColour: function (x, y, size) {
        if (!firstFrame) return null;
        var pixels = firstFrame.getContext('2d').getImageData(x - size / 2, y - size / 2, size, size).data, sum = [0, 0, 0];
        for (var i = 0; i < pixels.length; i += 4) for (var k = 0; k < 3; ++k) sum[k] += pixels[i + k];
        return sum.map(function (total) { return total / (pixels.length / 4); });
      },
    };
  }
})();
