// The page around the game: the loading indicator, the fonts and the canvas handed to the
// game, the page events it must know of (hidden, left, the back gesture), sound unlocked by the
// first touch and fed by the synthesiser worker once the board is on screen, the service
// worker that keeps the game playable offline, and with ?test the test hook.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var testing = new URLSearchParams(location.search).has('test');
  var web = null;           // the backend's page side, once the game runs
  var leaving = false;

  function send(event) { if (window.Module && Module._vantor_web_event) Module._vantor_web_event(event); }
  var EVENT = { hidden: 1, visible: 2, pagehide: 3, back: 4 };

  window.Module = {
    canvas: canvas,
    vantorFonts: [
      { family: 'VantorBold', url: 'fonts/bold.woff' },
      { family: 'VantorRegular', url: 'fonts/regular.woff' },
    ],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onNoWebGl: function () {
      document.getElementById('loading').textContent = 'This browser cannot draw the game (no WebGL).';
    },
    onGameReady: function (backend) {
      web = backend;
      document.getElementById('loading').className = 'gone';
      if (testing) installTestHook();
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
  // The synthesiser waits for the first scene: its first frame must not share the processor with it.
  new PerformanceObserver(function (list, observer) {
    if (list.getEntriesByName('first-scene-drawn').length) { observer.disconnect(); startSynthesiser(); }
  }).observe({ entryTypes: ['mark'] });

  if ('serviceWorker' in navigator && !/^(file:)/.test(location.protocol)) {
    window.addEventListener('load', function () { navigator.serviceWorker.register('sw.js'); });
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
      clipsReady: function () { return web ? Object.keys(web.clips).length + pendingClips.length : 0; },
      audioState: function () { return web && web.audio ? web.audio.state : 'none'; },
    };
  }
})();
