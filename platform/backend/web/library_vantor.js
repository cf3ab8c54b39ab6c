// The browser's side of the web backend: WebGL drawing of the frames the C++ side encodes,
// SVG art and text rasterised by the browser, Web Audio voices, the persistent folder kept in
// IndexedDB, and the page events (visibility, back gesture) handed to the game.
mergeInto(LibraryManager.library, {
  $VantorWeb: {
    gl: null,
    program: null,
    buffer: null,
    white: null,
    sprites: {},      // sprite id -> {path, image, loading, failed, sizes: Map(width * 65536 + height -> raster)}
    artAfterFrame: [],  // ids of sprites whose art loads after the next frame drawn
    preloads: [],     // art to prepare while the page idles, oldest first (see runPreloads)
    preloadTask: false,
    artLoads: 0,      // SVG files loaded so far (for the test hook)
    resting: false,   // the screen has not changed for a while: no frame is being drawn
    exact: true,
    completeFrame: false,  // whether the frame being drawn must have all its art
    texts: {},        // text id -> a text block (see textBlock, numeralBlock)
    textCanvases: {},
    numeralStrips: {},  // font@line pixels -> the glyphs numbers are set from
    frame: 0,
    vertices: null,   // made with the context: library members are copied as plain data
    recordTextures: [],  // the texture of each record of the frame being drawn
    recordBlocks: [],    // and the block of each text record
    recordBounds: null,
    runs: null,       // the frame's draw calls, 5 entries each: texture, stencil mode, first vertex, vertex count, area
    rasterQueue: [],  // sprite rasters to make after the frame, oldest first
    rasterTask: false,
    stale: [],        // areas last drawn with a stand-in raster or none: drawn again next frame
    scratchCanvas: null,
    measureContext: null,
    measureFont: '',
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
      var gl = canvas.getContext('webgl', { alpha: false, antialias: false, stencil: true, premultipliedAlpha: true, preserveDrawingBuffer: true });
      if (!gl) return false;
      VantorWeb.gl = gl;
      VantorWeb.vertices = new Float32Array(6 * 8 * 512);
      VantorWeb.runs = [];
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
      gl.enable(gl.SCISSOR_TEST);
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

    // One 2D canvas for every sprite raster: a texture copies it, and making a canvas and its context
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

    // A sprite's texture at a raster size. Each SVG is loaded once into an image, which the
    // browser then rasterises at any size. A sprite's first raster is made as soon as its image
    // is there; others after the frame that first needs them (see makeRasters), the sprite
    // being drawn from its closest raster meanwhile (VantorWeb.exact turns false). A size is
    // queued at once when nothing close stands in for it; while a close one does and the size
    // keeps moving (a scale tween), only once the size has held for a few frames, as a raster
    // costs far more than drawing a scaled one. Returns null while the image is loading.
    spriteTexture: function (id, width, height) {
      var sprite = VantorWeb.sprites[id];
      VantorWeb.exact = true;
      if (!sprite || sprite.failed) return null;
      VantorWeb.loadArt(sprite);
      var raster = VantorWeb.rasterAt(sprite, width, height), frame = VantorWeb.frame;
      if (raster.lastUsed < frame - 1) raster.heldSince = frame;
      raster.lastUsed = frame;
      if (raster.texture) return raster.texture;
      var near = VantorWeb.nearestRaster(sprite, width, height);
      // Nothing to stand in, or a frame that must be complete (a scene's first): made now.
      if ((!near || VantorWeb.completeFrame) && sprite.image) {
        VantorWeb.rasterise(sprite, raster);
        return raster.texture;
      }
      VantorWeb.exact = false;
      // A larger raster stands in for any smaller size, as for the steps of something growing
      // in to the size prepared for it; a smaller one only while it shows sharp enough.
      var close = near && ((near.width >= width && near.height >= height) ||
        (near.width * 1.5 >= width && near.width <= 2 * width && near.height * 1.5 >= height && near.height <= 2 * height));
      if (!raster.queued && (!close || frame - raster.heldSince >= VantorWeb.holdFrames)) {
        raster.queued = true;
        VantorWeb.rasterQueue.push({ sprite: sprite, raster: raster });
        if (sprite.image) VantorWeb.scheduleRasters();
      }
      if (!near) return null;
      near.lastUsed = frame;
      return near.texture;
    },

    rasterKey: function (width, height) { return width * 65536 + height; },

    // The sprite's raster entry for a size, made (with no texture yet) when it has none.
    rasterAt: function (sprite, width, height) {
      var key = VantorWeb.rasterKey(width, height), raster = sprite.sizes.get(key);
      if (!raster) {
        var frame = VantorWeb.frame;
        raster = { texture: null, width: width, height: height, lastUsed: frame, heldSince: frame, queued: false };
        sprite.sizes.set(key, raster);
      }
      return raster;
    },

    // Frames a moving size waits, drawn from a close raster, before it gets one of its own.
    holdFrames: 10,

    // Starts loading a sprite's art; its rasters are made once it is there. The page may have
    // loaded the art of the first frame already (Module.vantorArt, by path); an image of it that
    // failed leaves the data package's file.
    loadArt: function (sprite) {
      if (sprite.loading) return;
      sprite.loading = true;
      VantorWeb.artLoads++;
      var early = Module['vantorArt'] && Module['vantorArt'][sprite.path];
      if (early) {
        delete Module['vantorArt'][sprite.path];
        var take = function () {
          sprite.early = true;
          sprite.image = early;
          VantorWeb.scheduleRasters();
          VantorWeb.schedulePreloads();
        };
        var instead = function () {
          sprite.loading = false;
          VantorWeb.loadArt(sprite);
        };
        if (!early.complete) { early.onload = take; early.onerror = instead; }
        else if (early.naturalWidth > 0) take();
        else instead();
        return;
      }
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
        VantorWeb.scheduleRasters();
        VantorWeb.schedulePreloads();
      };
      image.onerror = function () { URL.revokeObjectURL(url); fail(); VantorWeb.schedulePreloads(); };
      image.src = url;
    },

    loadArtAfterFrame: function () {
      while (VantorWeb.artAfterFrame.length) VantorWeb.loadArt(VantorWeb.sprites[VantorWeb.artAfterFrame.pop()]);
    },

    // The raster that covers the size with the fewest pixels, else the largest there is.
    nearestRaster: function (sprite, width, height) {
      var best = null, bestCovers = false, bestArea = 0;
      sprite.sizes.forEach(function (raster) {
        if (!raster.texture) return;
        var covers = raster.width >= width && raster.height >= height, area = raster.width * raster.height;
        if (!best || (covers !== bestCovers ? covers : covers ? area < bestArea : area > bestArea)) {
          best = raster; bestCovers = covers; bestArea = area;
        }
      });
      return best;
    },

    // Sprite rasters are made in a task of their own after the frame, a few milliseconds' worth
    // at a time, so that a new size never holds up the frame that first needs it.
    scheduleRasters: function () {
      if (VantorWeb.rasterTask) return;
      VantorWeb.rasterTask = true;
      setTimeout(VantorWeb.makeRasters, 0);
    },

    makeRasters: function () {
      VantorWeb.rasterTask = false;
      var queue = VantorWeb.rasterQueue, start = performance.now(), waiting = [];
      while (queue.length && performance.now() - start < 4) {
        var job = queue.shift(), sprite = job.sprite, raster = job.raster;
        if (sprite.failed || sprite.sizes.get(VantorWeb.rasterKey(raster.width, raster.height)) !== raster || raster.texture) continue;
        // A size the last frame did not draw any more (a step of a finished tween) is not made.
        if (raster.lastUsed < VantorWeb.frame) { raster.queued = false; continue; }
        // Rasters of an SVG still loading wait for it: its load schedules them again.
        if (!sprite.image) { waiting.push(job); continue; }
        VantorWeb.rasterise(sprite, raster);
      }
      VantorWeb.rasterQueue = waiting.concat(queue);
      if (queue.length) VantorWeb.scheduleRasters();
    },

    rasterise: function (sprite, raster) {
      var scratch = VantorWeb.scratch(raster.width, raster.height);
      scratch.context.drawImage(sprite.image, 0, 0, raster.width, raster.height);
      raster.texture = VantorWeb.makeTexture(scratch.canvas);
    },

    // Art the scene may show later is prepared while the page idles, one job at a time and only
    // with enough of the idle period left for it, so that no frame waits: a job is a sprite's
    // art {id} (its SVG loaded, which the browser then parses in a task of its own), a raster of
    // it {id, width, height} or a text block {text, ...}. Rasters and blocks made ahead are kept,
    // used or not, until the next scene asks for its own.
    schedulePreloads: function () {
      if (VantorWeb.preloadTask || !VantorWeb.preloads.length) return;
      VantorWeb.preloadTask = true;
      if (window.requestIdleCallback) window.requestIdleCallback(VantorWeb.runPreloads);
      else setTimeout(VantorWeb.runPreloads, 100);
    },

    // Idle time a raster or text job needs left before it starts. The browser parses an SVG file
    // in a task of its own, longer than a frame's time: files load a few at a time while the
    // screen rests, one at a time when a frame has left almost all its time idle (the screen
    // barely moves), never while it is busy.
    preloadIdleMs: 10,
    preloadLoads: 3,
    preloadLoadIdleMs: 14,

    runPreloads: function (deadline) {
      VantorWeb.preloadTask = false;
      var queue = VantorWeb.preloads, loading = 0, outOfTime = false;
      // Without idle callbacks (some browsers), one job a task.
      var jobs = deadline ? Infinity : 1;
      for (var i = 0; i < queue.length && jobs > 0;) {
        var job = queue[i], sprite = job.text ? null : VantorWeb.sprites[job.id];
        if (!job.text && (!sprite || sprite.failed)) { queue.splice(i, 1); continue; }
        if (sprite && !sprite.image) {
          // Its load, or the screen coming to rest, schedules the jobs again.
          var calm = VantorWeb.resting ? loading < VantorWeb.preloadLoads
                                       : loading === 0 && deadline && deadline.timeRemaining() >= VantorWeb.preloadLoadIdleMs;
          if (!sprite.loading && calm) VantorWeb.loadArt(sprite);
          // Art the page had loaded already is there at once.
          if (sprite.failed || sprite.image) continue;
          if (sprite.loading) ++loading;
          ++i;
          continue;
        }
        if (!job.text && !job.width) { queue.splice(i, 1); continue; }
        if (deadline && deadline.timeRemaining() < VantorWeb.preloadIdleMs) { outOfTime = true; break; }
        queue.splice(i, 1);
        --jobs;
        if (job.text) {
          if (!VantorWeb.texts[job.id]) VantorWeb.texts[job.id] = VantorWeb.makeText(job.font, job.linePixels, job.align, job.text);
          continue;
        }
        var raster = VantorWeb.rasterAt(sprite, job.width, job.height);
        raster.kept = true;
        if (!raster.texture) VantorWeb.rasterise(sprite, raster);
      }
      // Art to load waits for a calm frame, unless its load is on the way.
      if (outOfTime || jobs === 0 || (queue.length && !loading)) VantorWeb.schedulePreloads();
    },

    evictSprites: function (keepFrames) {
      var frame = VantorWeb.frame, gl = VantorWeb.gl;
      for (var id in VantorWeb.sprites) {
        VantorWeb.sprites[id].sizes.forEach(function (raster, key, sizes) {
          if (raster.kept || frame - raster.lastUsed <= keepFrames) return;
          if (raster.texture) gl.deleteTexture(raster.texture);
          sizes.delete(key);
        });
      }
    },

    // Text is drawn on canvases kept one per power-of-two size, never resized (a resize makes a
    // new backing): the texture copies the whole canvas and the text uses the part it was drawn on.
    textCanvas: function (width, height) {
      var canvasWidth = 64, canvasHeight = 16;
      while (canvasWidth < width) canvasWidth *= 2;
      while (canvasHeight < height) canvasHeight *= 2;
      var key = canvasWidth + 'x' + canvasHeight, text = VantorWeb.textCanvases[key];
      if (!text) {
        var canvas = document.createElement('canvas');
        canvas.width = canvasWidth; canvas.height = canvasHeight;
        text = VantorWeb.textCanvases[key] = { canvas: canvas, context: canvas.getContext('2d') };
      } else text.context.clearRect(0, 0, canvasWidth, canvasHeight);
      return text;
    },

    // A font at a line height in raster pixels: its CSS font, the height of its first baseline,
    // and a context that measures with it.
    faceAt: function (font, linePixels) {
      var metrics = VantorWeb.lineHeight(font), fontPixels = linePixels / metrics.line;
      var css = fontPixels + 'px ' + VantorWeb.fontFamilies[font];
      return { css: css, baseline: metrics.ascent * fontPixels, measure: VantorWeb.measurer(css) };
    },

    // A text canvas (see textCanvas) whose context writes white in the face, from the baseline.
    writingCanvas: function (face, width, height, textAlign) {
      var target = VantorWeb.textCanvas(width, height), context = target.context;
      context.font = face.css;
      context.fillStyle = '#fff';
      context.textBaseline = 'alphabetic';
      context.textAlign = textAlign;
      return target;
    },

    // A text block: its raster, its width in raster pixels and its number of lines.
    textBlock: function (font, linePixels, align, text) {
      var face = VantorWeb.faceAt(font, linePixels), lines = text.split('\n'), width = 1;
      for (var i = 0; i < lines.length; ++i) width = Math.max(width, Math.ceil(face.measure.measureText(lines[i]).width));
      var height = Math.max(1, Math.ceil(linePixels * lines.length));
      var target = VantorWeb.writingCanvas(face, width, height, align === 0 ? 'left' : align === 2 ? 'right' : 'center');
      var x = align === 0 ? 0 : align === 2 ? width : width / 2;
      for (var j = 0; j < lines.length; ++j) target.context.fillText(lines[j], x, j * linePixels + face.baseline);
      return { texture: VantorWeb.makeTexture(target.canvas), strip: null, width: width, lines: lines.length,
               u: width / target.canvas.width, v: height / target.canvas.height, glyphs: null };
    },

    // Numbers (scores, counters) change every frame while they count: they are set from the
    // glyphs of one raster per font and size, placed as the browser would lay the string out.
    numeralCharacters: '0123456789-',
    isNumeral: function (text) { return /^[0-9-]{1,24}$/.test(text); },

    numeralStrip: function (font, linePixels) {
      var key = font + '@' + linePixels, strip = VantorWeb.numeralStrips[key];
      if (strip) return strip;
      var face = VantorWeb.faceAt(font, linePixels), characters = VantorWeb.numeralCharacters, glyphs = {}, x = 0;
      for (var i = 0; i < characters.length; ++i) {
        var m = face.measure.measureText(characters[i]);
        // A cell holds the glyph's ink, which may reach past its advance.
        var left = Math.ceil(Math.max(0, m.actualBoundingBoxLeft || 0)) + 1;
        var cell = left + Math.ceil(Math.max(m.width, m.actualBoundingBoxRight || 0)) + 1;
        glyphs[characters[i]] = { x: x, left: left, cell: cell, advance: m.width };
        x += cell;
      }
      var height = Math.max(1, Math.ceil(linePixels)), target = VantorWeb.writingCanvas(face, x, height, 'left');
      for (var c in glyphs) target.context.fillText(c, glyphs[c].x + glyphs[c].left, face.baseline);
      strip = VantorWeb.numeralStrips[key] = {
        key: key, css: face.css, texture: VantorWeb.makeTexture(target.canvas), glyphs: glyphs, pairs: {}, users: 0,
        width: target.canvas.width, v: height / target.canvas.height,
      };
      return strip;
    },

    // How far the pen moves over a glyph followed by another, kerning included.
    pairAdvance: function (strip, first, second) {
      var pair = first + second, advance = strip.pairs[pair];
      if (advance === undefined) {
        var measure = VantorWeb.measurer(strip.css);
        advance = strip.pairs[pair] = measure.measureText(pair).width - measure.measureText(second).width;
      }
      return advance;
    },

    // The block of a number: per glyph, where it sits across the block (0..1, clipped to the
    // block as a raster of the whole string would be) and where it is in the strip's texture.
    numeralBlock: function (font, linePixels, text) {
      var strip = VantorWeb.numeralStrip(font, linePixels), pens = [], pen = 0;
      for (var i = 0; i < text.length; ++i) {
        pens.push(Math.round(pen));
        pen += i + 1 < text.length ? VantorWeb.pairAdvance(strip, text[i], text[i + 1]) : strip.glyphs[text[i]].advance;
      }
      var width = Math.max(1, Math.ceil(pen)), glyphs = [];
      for (var j = 0; j < text.length; ++j) {
        var glyph = strip.glyphs[text[j]], start = pens[j] - glyph.left;
        var from = Math.max(0, start), to = Math.min(width, start + glyph.cell);
        if (to <= from) continue;
        glyphs.push(from / width, to / width, (glyph.x + from - start) / strip.width, (glyph.x + to - start) / strip.width);
      }
      strip.users++;
      return { texture: strip.texture, strip: strip, width: width, lines: 1, u: 1, v: strip.v, glyphs: glyphs };
    },

    makeText: function (font, linePixels, align, text) {
      if (!VantorWeb.fontFamilies[font]) font = 'bold';
      return VantorWeb.isNumeral(text) ? VantorWeb.numeralBlock(font, linePixels, text) : VantorWeb.textBlock(font, linePixels, align, text);
    },

    // Text is measured on a context of its own, never resized, in the given CSS font.
    measurer: function (css) {
      if (!VantorWeb.measureContext) VantorWeb.measureContext = document.createElement('canvas').getContext('2d');
      // Setting the font parses it: only when it changes.
      if (css && VantorWeb.measureFont !== css) { VantorWeb.measureContext.font = css; VantorWeb.measureFont = css; }
      return VantorWeb.measureContext;
    },

    lineHeight: function (font) {
      if (!VantorWeb.lineHeightPerPixel[font]) {
        var context = VantorWeb.measurer('100px ' + VantorWeb.fontFamilies[font]);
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
    VantorWeb.sprites[id] = { path: UTF8ToString(pathPointer), image: null, loading: false, failed: false, sizes: new Map() };
  },

  // A sprite about to grow in, not drawn yet: its art loads once the frame on screen is complete.
  vantor_load_art_after_frame__deps: ['$VantorWeb'],
  vantor_load_art_after_frame: function (id) {
    VantorWeb.artAfterFrame.push(id);
  },

  // Art the scene may show later, loaded while the page idles and, with a size, rasterised at it.
  vantor_preload_sprite__deps: ['$VantorWeb'],
  vantor_preload_sprite: function (id, width, height) {
    VantorWeb.preloads.push({ id: id, width: width, height: height });
    VantorWeb.schedulePreloads();
  },

  // A text block made while the page idles, unless vantor_register_text wants it first.
  vantor_preload_text__deps: ['$VantorWeb'],
  vantor_preload_text: function (id, fontPointer, linePixels, align, textPointer) {
    VantorWeb.preloads.push({ text: UTF8ToString(textPointer), id: id, font: UTF8ToString(fontPointer), linePixels: linePixels, align: align });
    VantorWeb.schedulePreloads();
  },

  // A new scene prepares its own art: what was prepared for the last one goes once unused.
  vantor_preload_kept_until_used__deps: ['$VantorWeb'],
  vantor_preload_kept_until_used: function () {
    VantorWeb.preloads = [];
    for (var id in VantorWeb.sprites) VantorWeb.sprites[id].sizes.forEach(function (raster) { raster.kept = false; });
  },

  // Makes a text block's raster now (the fonts are loaded before the game starts) unless it was
  // made ahead, and writes its size in line heights to out[0], out[1].
  vantor_register_text__deps: ['$VantorWeb'],
  vantor_register_text: function (id, fontPointer, linePixels, align, textPointer, out) {
    var block = VantorWeb.texts[id];
    if (!block) block = VantorWeb.texts[id] = VantorWeb.makeText(UTF8ToString(fontPointer), linePixels, align, UTF8ToString(textPointer));
    HEAPF32[out >> 2] = block.width / linePixels;
    HEAPF32[(out >> 2) + 1] = block.lines;
  },

  // A number's glyph raster goes with the last number set from it.
  vantor_release_text__deps: ['$VantorWeb'],
  vantor_release_text: function (id) {
    var text = VantorWeb.texts[id];
    if (!text) return;
    delete VantorWeb.texts[id];
    if (!text.strip) VantorWeb.gl.deleteTexture(text.texture);
    else if (--text.strip.users === 0) {
      VantorWeb.gl.deleteTexture(text.strip.texture);
      delete VantorWeb.numeralStrips[text.strip.key];
    }
  },

  // Draws the parts of one encoded frame that changed on the canvas, which keeps its pixels
  // between frames: `count` records of 16 floats (kind, id, affine a b c d tx ty in canvas pixels,
  // colour r g b a, masked, raster width, raster height, unused) and `areaCount` areas of 4 ints
  // (x0 y0 x1 y1 in canvas pixels, y down), each cleared and drawn again from the records over it,
  // with the areas last drawn from stand-in rasters. Returns how many sprites are not drawn from
  // a raster of their own size (their art is still loading, or their size is moving); with
  // onlyComplete, a frame with any such sprite is not drawn at all and the canvas keeps what it
  // shows.
  vantor_gl_draw__deps: ['$VantorWeb'],
  vantor_gl_draw: function (records, count, width, height, clearR, clearG, clearB, areasPointer, areaCount, onlyComplete) {
    var gl = VantorWeb.gl;
    if (!gl) return 0;
    var frame = ++VantorWeb.frame;
    var data = HEAPF32.subarray(records >> 2, (records >> 2) + count * 16);
    VantorWeb.completeFrame = !!onlyComplete;

    // Every record's texture is looked up, drawn or not, so that the rasters in use stay.
    var textures = VantorWeb.recordTextures, blocks = VantorWeb.recordBlocks;
    var bounds = VantorWeb.recordBounds;
    if (!bounds || bounds.length < count * 4) bounds = VantorWeb.recordBounds = new Float32Array(count * 8);
    var pending = 0, stale = [];
    for (var n = 0; n < count; ++n) {
      var o = n * 16, kind = data[o], texture = VantorWeb.white;
      var halfW = 0.5 * (Math.abs(data[o + 2]) + Math.abs(data[o + 4])), halfH = 0.5 * (Math.abs(data[o + 3]) + Math.abs(data[o + 5]));
      bounds[n * 4] = data[o + 6] - halfW; bounds[n * 4 + 1] = data[o + 7] - halfH;
      bounds[n * 4 + 2] = data[o + 6] + halfW; bounds[n * 4 + 3] = data[o + 7] + halfH;
      if (kind === 1) {
        texture = VantorWeb.spriteTexture(data[o + 1], data[o + 13], data[o + 14]);
        if (!VantorWeb.exact) {
          pending++;
          stale.push(Math.floor(bounds[n * 4]) - 1, Math.floor(bounds[n * 4 + 1]) - 1,
                     Math.ceil(bounds[n * 4 + 2]) + 1, Math.ceil(bounds[n * 4 + 3]) + 1);
        }
      } else if (kind === 2) {
        var text = VantorWeb.texts[data[o + 1]];
        texture = text ? text.texture : null;
        blocks[n] = text;
      }
      textures[n] = texture;
    }

    if (onlyComplete && pending > 0) return pending;
    // What the frame does not show yet waits for it, so as not to delay the art it does show,
    // and starts loading in a task of its own once the frame is done.
    if (VantorWeb.artAfterFrame.length) setTimeout(VantorWeb.loadArtAfterFrame, 0);

    var areas = [];
    for (var a = 0; a < areaCount; ++a) {
      var p = (areasPointer >> 2) + a * 4;
      areas.push(HEAP32[p], HEAP32[p + 1], HEAP32[p + 2], HEAP32[p + 3]);
    }
    var previous = VantorWeb.stale;
    for (var q = 0; q < previous.length; q += 4) {
      var x0 = Math.max(0, previous[q]), y0 = Math.max(0, previous[q + 1]);
      var x1 = Math.min(width, previous[q + 2]), y1 = Math.min(height, previous[q + 3]);
      if (x1 > x0 && y1 > y0) areas.push(x0, y0, x1, y1);
    }
    VantorWeb.stale = stale;

    // Each area's quads, masks first: everything drawn inside a mask is clipped to the union of
    // the masks' quads. They all go into one vertex array, uploaded once; each run of quads that
    // share a texture and a stencil mode in an area is one draw call.
    var vertices = VantorWeb.vertices, runs = VantorWeb.runs, used = 0, runCount = 0;
    // A quad over the part x0..x1 (-0.5..0.5) of a record's quad, from texture coordinates u0..u1
    // across and 0..v down.
    function quad(o, texture, mode, area, x0, x1, u0, u1, v) {
      var r = (runCount - 1) * 5;
      if (runCount === 0 || runs[r] !== texture || runs[r + 1] !== mode || runs[r + 4] !== area) {
        r = runCount++ * 5;
        runs[r] = texture; runs[r + 1] = mode; runs[r + 2] = used; runs[r + 3] = 0; runs[r + 4] = area;
      }
      if ((used + 6) * 8 > vertices.length) {
        var bigger = new Float32Array(vertices.length * 2);
        bigger.set(vertices.subarray(0, used * 8));
        vertices = VantorWeb.vertices = bigger;
      }
      var a = data[o + 2], b = data[o + 3], c = data[o + 4], d = data[o + 5], tx = data[o + 6], ty = data[o + 7];
      var cr = data[o + 8], cg = data[o + 9], cb = data[o + 10], ca = data[o + 11];
      // Two triangles: (x0,-) (x1,-) (x1,+) and (x0,-) (x1,+) (x0,+); y + is the top of the quad.
      for (var k = 0; k < 6; ++k) {
        var right = k === 1 || k === 2 || k === 4, top = k === 2 || k === 4 || k === 5;
        var x = right ? x1 : x0, y = top ? 0.5 : -0.5, at = (used + k) * 8;
        vertices[at] = a * x + c * y + tx;
        vertices[at + 1] = b * x + d * y + ty;
        vertices[at + 2] = right ? u1 : u0; vertices[at + 3] = top ? 0 : v;
        vertices[at + 4] = cr; vertices[at + 5] = cg; vertices[at + 6] = cb; vertices[at + 7] = ca;
      }
      used += 6;
      runs[r + 3] += 6;
    }
    for (var area = 0; area < areas.length; area += 4) {
      var ax0 = areas[area], ay0 = areas[area + 1], ax1 = areas[area + 2], ay1 = areas[area + 3];
      for (var pass = 0; pass < 2; ++pass) {
        for (var i = 0; i < count; ++i) {
          var isMask = data[i * 16] === 3;
          if (isMask !== (pass === 0) || !textures[i]) continue;
          if (bounds[i * 4] >= ax1 || bounds[i * 4 + 2] <= ax0 || bounds[i * 4 + 1] >= ay1 || bounds[i * 4 + 3] <= ay0) continue;
          var stencilMode = isMask ? 1 : data[i * 16 + 12] ? 2 : 0, block = data[i * 16] === 2 ? blocks[i] : null;
          if (!block) quad(i * 16, textures[i], stencilMode, area, -0.5, 0.5, 0, 1, 1);
          else if (!block.glyphs) quad(i * 16, textures[i], stencilMode, area, -0.5, 0.5, 0, block.u, block.v);
          else {
            for (var g = 0; g < block.glyphs.length; g += 4)
              quad(i * 16, textures[i], stencilMode, area, block.glyphs[g] - 0.5, block.glyphs[g + 1] - 0.5, block.glyphs[g + 2],
                   block.glyphs[g + 3], block.v);
          }
        }
      }
    }
    if (used > 0) gl.bufferData(gl.ARRAY_BUFFER, vertices.subarray(0, used * 8), gl.STREAM_DRAW);

    gl.viewport(0, 0, width, height);
    gl.uniform2f(VantorWeb.screenUniform, width, height);
    gl.clearColor(clearR, clearG, clearB, 1);
    gl.clearStencil(0);
    var stencil = 0, run = 0;
    for (var at = 0; at < areas.length; at += 4) {
      gl.scissor(areas[at], height - areas[at + 3], areas[at + 2] - areas[at], areas[at + 3] - areas[at + 1]);
      if (stencil !== 0) { stencil = 0; gl.disable(gl.STENCIL_TEST); gl.colorMask(true, true, true, true); }
      gl.clear(gl.COLOR_BUFFER_BIT | gl.STENCIL_BUFFER_BIT);
      for (; run < runCount && runs[run * 5 + 4] === at; ++run) {
        var mode = runs[run * 5 + 1];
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
        gl.bindTexture(gl.TEXTURE_2D, runs[run * 5]);
        gl.drawArrays(gl.TRIANGLES, runs[run * 5 + 2], runs[run * 5 + 3]);
      }
    }
    if (stencil !== 0) { gl.disable(gl.STENCIL_TEST); gl.colorMask(true, true, true, true); }
    if (frame % 60 === 0) VantorWeb.evictSprites(300);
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

  // The game asks, once a scene's first frame is up, to be called back to find what the scene may
  // show later as soon as the page idles (at once where the browser cannot tell).
  vantor_prepare_when_idle: function () {
    var prepare = function () { if (Module['_vantor_web_prepare_art']) Module['_vantor_web_prepare_art'](); };
    if (window.requestIdleCallback) window.requestIdleCallback(prepare);
    else setTimeout(prepare, 0);
  },

  // While the screen rests the page draws nothing: art is prepared then.
  vantor_screen_resting__deps: ['$VantorWeb'],
  vantor_screen_resting: function (resting) {
    VantorWeb.resting = !!resting;
    if (resting) VantorWeb.schedulePreloads();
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
