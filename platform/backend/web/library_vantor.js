// The browser's side of the web backend: WebGL drawing of the frames the C++ side encodes,
// SVG art and text rasterised by the browser, Web Audio voices, the persistent folder kept in
// IndexedDB, and the page events (visibility, back gesture) handed to the game.
mergeInto(LibraryManager.library, {
  $VantorWeb: {
    gl: null,
    program: null,
    buffer: null,
    white: null,
    sprites: {},      // sprite id -> {path, image, loading, failed, wanted, wantedSince, sizes: {'WxH' -> {texture, width, height, lastUsed}}}
    preloads: [],     // ids of sprites whose art loads after the next frame drawn
    exact: true,
    texts: {},        // text id -> {texture, width, height}
    frame: 0,
    vertices: null,   // made with the context: library members are copied as plain data
    recordTextures: [],  // the texture of each record of the frame being drawn
    scratchCanvas: null,
    fontFamilies: { bold: 'VantorBold, sans-serif', title: 'VantorBold, sans-serif', regular: 'VantorRegular, sans-serif' },
    lineHeightPerPixel: {},
    audio: null,
    clips: {},        // clip name -> AudioBuffer
    voices: {},       // voice id -> {name, volume, loop, paused, source, gain}
    syncing: false,
    syncAgain: false,

    // Makes the drawing context once, at the canvas's size in device pixels as the frame loop
    // will set it: a later size would make the drawing buffer again.
    setupGl: function (canvas) {
      if (VantorWeb.gl) return true;
      var box = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
      if (box.width >= 1 && box.height >= 1) {
        canvas.width = Math.floor(box.width * ratio + 0.5);
        canvas.height = Math.floor(box.height * ratio + 0.5);
      }
      var gl = canvas.getContext('webgl', { alpha: false, antialias: false, stencil: true, premultipliedAlpha: true, preserveDrawingBuffer: false });
      if (!gl) return false;
      VantorWeb.gl = gl;
      VantorWeb.vertices = new Float32Array(6 * 8 * 512);
      var vs = 'attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 s; varying vec2 vt; varying vec4 vc;' +
        'void main(){ vt=t; vc=vec4(c.rgb*c.a,c.a); gl_Position=vec4(p.x/s.x*2.0-1.0, 1.0-p.y/s.y*2.0, 0.0, 1.0); }';
      var fs = 'precision mediump float; uniform sampler2D u; varying vec2 vt; varying vec4 vc;' +
        'void main(){ gl_FragColor = texture2D(u, vt) * vc; }';
      function shader(type, source) {
        var s = gl.createShader(type); gl.shaderSource(s, source); gl.compileShader(s); return s;
      }
      var program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fs));
      gl.bindAttribLocation(program, 0, 'p');
      gl.bindAttribLocation(program, 1, 't');
      gl.bindAttribLocation(program, 2, 'c');
      gl.linkProgram(program);
      gl.useProgram(program);
      VantorWeb.program = program;
      VantorWeb.screenUniform = gl.getUniformLocation(program, 's');
      VantorWeb.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, VantorWeb.buffer);
      gl.enableVertexAttribArray(0); gl.enableVertexAttribArray(1); gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      VantorWeb.white = VantorWeb.makeTexture(new Uint8Array([255, 255, 255, 255]), 1, 1);
      return true;
    },

    makeTexture: function (source, width, height) {
      var gl = VantorWeb.gl, texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      if (source instanceof Uint8Array) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, source);
      else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return texture;
    },

    // One 2D canvas for every raster: a texture copies it, and making a canvas and its context
    // for each raster costs more than drawing it. Resizing also clears it.
    scratch: function (width, height) {
      var scratch = VantorWeb.scratchCanvas;
      if (!scratch) {
        var canvas = document.createElement('canvas');
        scratch = VantorWeb.scratchCanvas = { canvas: canvas, context: canvas.getContext('2d') };
      }
      if (scratch.canvas.width === width && scratch.canvas.height === height) scratch.context.clearRect(0, 0, width, height);
      else { scratch.canvas.width = width; scratch.canvas.height = height; }
      return scratch;
    },

    // A sprite's texture at a raster size. Each SVG is loaded into one image, which the browser
    // then rasterises at any size on demand. A size the sprite has no raster of yet is drawn
    // from its closest raster meanwhile; while that one is close and the size keeps moving (a
    // scale tween), no new raster is made until the size holds, as each raster costs far more
    // than drawing a scaled one. Sets VantorWeb.exact to whether the texture is of the asked
    // size (or the art cannot be drawn at all) and returns it, or null when nothing is at hand.
    spriteTexture: function (id, width, height) {
      var sprite = VantorWeb.sprites[id];
      VantorWeb.exact = true;
      if (!sprite || sprite.failed) return null;
      VantorWeb.loadArt(sprite);
      var key = width + 'x' + height, frame = VantorWeb.frame, entry = sprite.sizes[key];
      if (sprite.wanted !== key) { sprite.wanted = key; sprite.wantedSince = frame; }
      if (!entry && sprite.image) {
        var near = VantorWeb.nearestRaster(sprite, width, height);
        var close = near && near.width * 1.5 >= width && near.width <= 2 * width &&
          near.height * 1.5 >= height && near.height <= 2 * height;
        if (close && frame - sprite.wantedSince < VantorWeb.holdFrames) {
          VantorWeb.exact = false;
          near.lastUsed = frame;
          return near.texture;
        }
        entry = VantorWeb.rasterise(sprite, width, height);
      }
      if (!entry) {
        VantorWeb.exact = false;
        return null;
      }
      entry.lastUsed = frame;
      return entry.texture;
    },

    // Frames a moving size waits, drawn from a close raster, before it gets one of its own.
    holdFrames: 10,

    // Starts loading a sprite's art, which it can be drawn with from a later frame.
    loadArt: function (sprite) {
      if (sprite.loading) return;
      sprite.loading = true;
      function fail() {
        console.warn('vantor: no art at ' + sprite.path);
        sprite.failed = true;
      }
      var bytes;
      try { bytes = FS.readFile(sprite.path); } catch (e) { fail(); return; }
      var image = new Image(), url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      image.onload = function () {
        URL.revokeObjectURL(url);
        sprite.image = image;
      };
      image.onerror = function () { URL.revokeObjectURL(url); fail(); };
      image.src = url;
    },

    // The raster that covers the size with the fewest pixels, else the largest there is.
    nearestRaster: function (sprite, width, height) {
      var best = null;
      for (var key in sprite.sizes) {
        var entry = sprite.sizes[key];
        if (!entry.texture) continue;
        var covers = entry.width >= width && entry.height >= height;
        var bestCovers = best && best.width >= width && best.height >= height;
        var area = entry.width * entry.height, bestArea = best ? best.width * best.height : 0;
        if (!best || (covers !== bestCovers ? covers : covers ? area < bestArea : area > bestArea)) best = entry;
      }
      return best;
    },

    rasterise: function (sprite, width, height) {
      var scratch = VantorWeb.scratch(width, height);
      scratch.context.drawImage(sprite.image, 0, 0, width, height);
      return sprite.sizes[width + 'x' + height] = { texture: VantorWeb.makeTexture(scratch.canvas), width: width, height: height, lastUsed: VantorWeb.frame };
    },

    evictSprites: function (keepFrames) {
      for (var id in VantorWeb.sprites) {
        var sizes = VantorWeb.sprites[id].sizes;
        for (var key in sizes) {
          if (VantorWeb.frame - sizes[key].lastUsed > keepFrames) {
            VantorWeb.gl.deleteTexture(sizes[key].texture);
            delete sizes[key];
          }
        }
      }
    },

    lineHeight: function (font) {
      if (!VantorWeb.lineHeightPerPixel[font]) {
        var context = VantorWeb.scratch(1, 1).context;
        context.font = '100px ' + VantorWeb.fontFamilies[font];
        var m = context.measureText('Hg');
        var h = (m.fontBoundingBoxAscent || 80) + (m.fontBoundingBoxDescent || 20);
        VantorWeb.lineHeightPerPixel[font] = { line: h / 100, ascent: (m.fontBoundingBoxAscent || 80) / 100 };
      }
      return VantorWeb.lineHeightPerPixel[font];
    },

    flushSync: function () {
      if (VantorWeb.syncing) { VantorWeb.syncAgain = true; return; }
      VantorWeb.syncing = true;
      FS.syncfs(false, function (error) {
        if (error) console.warn('vantor: storing the saved data failed', error);
        VantorWeb.syncing = false;
        if (VantorWeb.syncAgain) { VantorWeb.syncAgain = false; VantorWeb.flushSync(); }
      });
    },

    startVoice: function (id) {
      var voice = VantorWeb.voices[id], context = VantorWeb.audio;
      if (!voice || voice.source || voice.paused || !context || !VantorWeb.clips[voice.name]) return;
      var source = context.createBufferSource(), gain = context.createGain();
      source.buffer = VantorWeb.clips[voice.name];
      source.loop = voice.loop;
      gain.gain.value = voice.volume;
      source.connect(gain); gain.connect(context.destination);
      source.onended = function () { if (voice.source === source) { voice.source = null; if (!voice.loop) delete VantorWeb.voices[id]; } };
      source.start();
      voice.source = source; voice.gain = gain;
    },

    stopSource: function (voice) {
      if (voice && voice.source) { var s = voice.source; voice.source = null; try { s.stop(); } catch (e) {} }
    },
  },

  vantor_gl_setup__deps: ['$VantorWeb'],
  vantor_gl_setup: function () {
    return VantorWeb.setupGl(Module['canvas']) ? 1 : 0;
  },

  vantor_register_sprite__deps: ['$VantorWeb'],
  vantor_register_sprite: function (id, pathPointer) {
    VantorWeb.sprites[id] = { path: UTF8ToString(pathPointer), image: null, loading: false, failed: false, sizes: {} };
  },

  // A sprite not drawn yet whose art loads once the frame on screen is complete.
  vantor_preload_sprite__deps: ['$VantorWeb'],
  vantor_preload_sprite: function (id) {
    VantorWeb.preloads.push(id);
  },

  // Rasterises a text block now (the fonts are loaded before the game starts) and writes its
  // size in line heights to out[0], out[1].
  vantor_register_text__deps: ['$VantorWeb'],
  vantor_register_text: function (id, fontPointer, linePixels, align, textPointer, out) {
    var font = UTF8ToString(fontPointer), text = UTF8ToString(textPointer);
    if (!VantorWeb.fontFamilies[font]) font = 'bold';
    var metrics = VantorWeb.lineHeight(font), lines = text.split('\n');
    var fontPixels = linePixels / metrics.line;
    var measure = VantorWeb.scratch(1, 1).context;
    measure.font = fontPixels + 'px ' + VantorWeb.fontFamilies[font];
    var width = 1;
    for (var i = 0; i < lines.length; ++i) width = Math.max(width, Math.ceil(measure.measureText(lines[i]).width));
    var scratch = VantorWeb.scratch(width, Math.max(1, Math.ceil(linePixels * lines.length))), context = scratch.context;
    context.font = fontPixels + 'px ' + VantorWeb.fontFamilies[font];
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    context.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    var x = align === 0 ? 0 : align === 2 ? width : width / 2;
    for (var j = 0; j < lines.length; ++j) context.fillText(lines[j], x, j * linePixels + metrics.ascent * fontPixels);
    VantorWeb.texts[id] = { texture: VantorWeb.makeTexture(scratch.canvas) };
    HEAPF32[out >> 2] = width / linePixels;
    HEAPF32[(out >> 2) + 1] = lines.length;
  },

  vantor_release_text__deps: ['$VantorWeb'],
  vantor_release_text: function (id) {
    var text = VantorWeb.texts[id];
    if (text) { VantorWeb.gl.deleteTexture(text.texture); delete VantorWeb.texts[id]; }
  },

  // Draws one encoded frame: `count` records of 16 floats (kind, id, affine a b c d tx ty in
  // canvas pixels, colour r g b a, masked, raster width, raster height, unused). Returns how
  // many sprites are not drawn from a raster of their own size (their art is still loading,
  // or their size is moving); with onlyComplete, a frame with any such sprite is not drawn at
  // all and the canvas keeps what it shows.
  vantor_gl_draw__deps: ['$VantorWeb'],
  vantor_gl_draw: function (records, count, width, height, clearR, clearG, clearB, onlyComplete) {
    var gl = VantorWeb.gl;
    if (!gl) return 0;
    VantorWeb.frame++;
    var data = HEAPF32.subarray(records >> 2, (records >> 2) + count * 16);
    var textures = VantorWeb.recordTextures, pending = 0;
    textures.length = count;
    for (var t = 0; t < count; ++t) {
      var texture = VantorWeb.white, kind = data[t * 16];
      if (data[t * 16 + 11] <= 0) texture = null;
      else if (kind === 1) {
        texture = VantorWeb.spriteTexture(data[t * 16 + 1], data[t * 16 + 13], data[t * 16 + 14]);
        if (!VantorWeb.exact) pending++;
      } else if (kind === 2) {
        var text = VantorWeb.texts[data[t * 16 + 1]];
        texture = text ? text.texture : null;
      }
      textures[t] = texture;
    }
    if (onlyComplete && pending > 0) return pending;
    // What the frame does not show yet waits for it, so as not to delay the art it does show.
    while (VantorWeb.preloads.length) VantorWeb.loadArt(VantorWeb.sprites[VantorWeb.preloads.pop()]);
    gl.viewport(0, 0, width, height);
    gl.uniform2f(VantorWeb.screenUniform, width, height);
    gl.clearColor(clearR, clearG, clearB, 1);
    gl.clearStencil(0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.STENCIL_BUFFER_BIT);
    // The frame's quads go into one vertex array, uploaded once; each run of quads that share a
    // texture and a stencil mode is then one draw call.
    var vertices = VantorWeb.vertices, used = 0, runs = [], run = null;
    var corners = [[-0.5, -0.5, 0, 1], [0.5, -0.5, 1, 1], [0.5, 0.5, 1, 0], [-0.5, -0.5, 0, 1], [0.5, 0.5, 1, 0], [-0.5, 0.5, 0, 0]];
    // Stencil modes: 0 draws everywhere, 1 writes the mask region, 2 draws inside it.
    function quad(o, texture, mode) {
      if (!run || run.texture !== texture || run.mode !== mode) { run = { texture: texture, mode: mode, first: used, count: 0 }; runs.push(run); }
      if ((used + 6) * 8 > vertices.length) {
        var bigger = new Float32Array(vertices.length * 2);
        bigger.set(vertices.subarray(0, used * 8));
        vertices = VantorWeb.vertices = bigger;
      }
      for (var k = 0; k < 6; ++k) {
        var x = corners[k][0], y = corners[k][1], v = (used + k) * 8;
        vertices[v] = data[o + 2] * x + data[o + 4] * y + data[o + 6];
        vertices[v + 1] = data[o + 3] * x + data[o + 5] * y + data[o + 7];
        vertices[v + 2] = corners[k][2]; vertices[v + 3] = corners[k][3];
        vertices[v + 4] = data[o + 8]; vertices[v + 5] = data[o + 9]; vertices[v + 6] = data[o + 10]; vertices[v + 7] = data[o + 11];
      }
      used += 6;
      run.count += 6;
    }
    // Masks first: everything drawn inside a mask is clipped to the union of the masks' quads.
    for (var i = 0; i < count; ++i) {
      if (data[i * 16] === 3) quad(i * 16, VantorWeb.white, 1);
    }
    for (var n = 0; n < count; ++n) {
      var o = n * 16;
      if (data[o] === 3 || !textures[n]) continue;
      quad(o, textures[n], data[o + 12] ? 2 : 0);
    }
    if (used > 0) gl.bufferData(gl.ARRAY_BUFFER, vertices.subarray(0, used * 8), gl.STREAM_DRAW);
    var stencil = 0;
    for (var r = 0; r < runs.length; ++r) {
      var mode = runs[r].mode;
      if (mode !== stencil) {
        stencil = mode;
        if (mode === 0) { gl.disable(gl.STENCIL_TEST); gl.colorMask(true, true, true, true); }
        else if (mode === 1) {
          gl.enable(gl.STENCIL_TEST);
          gl.colorMask(false, false, false, false);
          gl.stencilFunc(gl.ALWAYS, 1, 0xff);
          gl.stencilOp(gl.KEEP, gl.KEEP, gl.REPLACE);
        } else {
          gl.enable(gl.STENCIL_TEST);
          gl.colorMask(true, true, true, true);
          gl.stencilFunc(gl.EQUAL, 1, 0xff);
          gl.stencilOp(gl.KEEP, gl.KEEP, gl.KEEP);
        }
      }
      gl.bindTexture(gl.TEXTURE_2D, runs[r].texture);
      gl.drawArrays(gl.TRIANGLES, runs[r].first, runs[r].count);
    }
    if (stencil !== 0) { gl.disable(gl.STENCIL_TEST); gl.colorMask(true, true, true, true); }
    if (VantorWeb.frame % 60 === 0) VantorWeb.evictSprites(300);
    return pending;
  },

  vantor_capture_png__deps: ['$VantorWeb'],
  vantor_capture_png: function (pathPointer) {
    var path = UTF8ToString(pathPointer);
    try {
      var url = Module['canvas'].toDataURL('image/png'), binary = atob(url.substring(url.indexOf(',') + 1));
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      FS.writeFile(path, bytes);
      return 1;
    } catch (e) {
      console.warn('vantor: capture failed', e);
      return 0;
    }
  },

  vantor_share: function (subjectPointer, textPointer, pathPointer) {
    var subject = UTF8ToString(subjectPointer), text = UTF8ToString(textPointer), path = UTF8ToString(pathPointer);
    function copy() {
      if (navigator.clipboard) navigator.clipboard.writeText(subject + '\n' + text).catch(function (e) { console.warn('vantor: cannot copy', e); });
    }
    if (!navigator.share) { copy(); return 0; }
    var data = { title: subject, text: text };
    if (path) {
      try {
        var file = new File([FS.readFile(path)], path.substring(path.lastIndexOf('/') + 1), { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
      } catch (e) {
        console.warn('vantor: the picture cannot be shared', e);
      }
    }
    // The player closing the sheet is no failure; a sheet that cannot open leaves the clipboard.
    navigator.share(data).catch(function (e) { if (e.name !== 'AbortError') copy(); });
    return 1;
  },

  vantor_sync_persistent__deps: ['$VantorWeb'],
  vantor_sync_persistent: function () { VantorWeb.flushSync(); },

  vantor_open_url: function (urlPointer) {
    window.open(UTF8ToString(urlPointer), '_blank', 'noopener');
  },

  vantor_audio_play__deps: ['$VantorWeb'],
  vantor_audio_play: function (id, namePointer, volume, loop) {
    VantorWeb.voices[id] = { name: UTF8ToString(namePointer), volume: volume, loop: !!loop, paused: false, source: null };
    VantorWeb.startVoice(id);
  },

  vantor_audio_stop__deps: ['$VantorWeb'],
  vantor_audio_stop: function (id) {
    VantorWeb.stopSource(VantorWeb.voices[id]);
    delete VantorWeb.voices[id];
  },

  vantor_audio_pause__deps: ['$VantorWeb'],
  vantor_audio_pause: function (id, paused) {
    var voice = VantorWeb.voices[id];
    if (!voice) return;
    voice.paused = !!paused;
    // A paused effect is over for the listener; music picks up again from the top of its loop.
    if (paused) VantorWeb.stopSource(voice); else VantorWeb.startVoice(id);
  },

  vantor_audio_volume__deps: ['$VantorWeb'],
  vantor_audio_volume: function (id, volume) {
    var voice = VantorWeb.voices[id];
    if (!voice) return;
    voice.volume = volume;
    if (voice.gain) voice.gain.gain.value = volume;
  },

  vantor_leave_page: function () {
    if (Module['leavePage']) Module['leavePage']();
  },

  // The page is told how to reach the game and starts the parts that wait for it.
  vantor_page_ready__deps: ['$VantorWeb'],
  vantor_page_ready: function () {
    if (Module['onGameReady']) Module['onGameReady'](VantorWeb);
  },
});
