// The browser's side of the web backend: the canvas, keys, pads, full
// screen, animation frames, Web Audio and the player's storage. The C++ side
// (window.cpp, sound.cpp) calls these functions; the page (index.html) only
// gives the elements and shows messages.
//
// Input arrives as DOM events at any time; it waits in a queue until the
// message pump takes it, so the game sees it between frames as the desktop
// does.

mergeInto(LibraryManager.library, {
  $ZV: {
    canvas: null,
    context: null,
    frame: null,        // the element that goes full screen
    keyCodes: {},       // KeyboardEvent.code -> DirectInput code
    events: [],         // queued input, see zv_nextEvent
    layoutChanged: true,
    fullScreenPending: false,
    audio: null,        // the AudioContext, made at the first key press
    master: null,       // every sound goes out through this node
    sounds: [],         // by handle
    streamsToFetch: [], // handles whose compressed copies wait for the first picture
    firstPicture: false,
    padsSeen: false,

    // The page's elements by id; the page may not have all of them.
    element: function(id) { return document.getElementById(id); },

    // Keys: every key down and up goes to the game; the browser keeps only
    // what it needs to stay usable (its own shortcuts with Ctrl or the
    // Meta key, reloading, its tools).
    onKey: function(event, down) {
      var code = ZV.keyCodes[event.code];
      var browserKey = event.ctrlKey || event.metaKey || event.code === 'F5' || event.code === 'F12';
      if (!browserKey) event.preventDefault();
      if (down) ZV.startAudio();
      if (code === undefined || (down && event.repeat)) return;
      ZV.events.push(down ? 256 + code : code);
    },

    // The first key press may start sound (browsers allow it only then).
    startAudio: function() {
      if (ZV.audio) {
        if (ZV.audio.state === 'suspended') ZV.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        ZV.audio = new Context({sampleRate: 44100});
      } catch (e) {
        ZV.audio = new Context();
      }
      ZV.master = ZV.audio.createGain();
      ZV.master.connect(ZV.audio.destination);
      // What the page's tests listen to.
      Module['audioOutput'] = function() { return {context: ZV.audio, node: ZV.master}; };
      for (var h = 0; h < ZV.sounds.length; ++h) {
        var sound = ZV.sounds[h];
        if (!sound) continue;
        ZV.connect(sound);
        if (sound.pending) {
          sound.pending = false;
          ZV.play(sound, 0, sound.pendingLoop, true);
        }
      }
    },

    connect: function(sound) {
      sound.gainNode = ZV.audio.createGain();
      sound.gainNode.gain.value = sound.gain;
      sound.gainNode.connect(ZV.master);
    },

    // One playback copy of a sound: a new source from the start, or the
    // one still playing when not from the start.
    play: function(sound, copy, loop, fromStart) {
      var playing = sound.sources[copy];
      if (playing && playing.playing && !fromStart) {
        playing.loop = loop;
        return;
      }
      if (playing) {
        playing.onended = null;
        try { playing.stop(); } catch (e) {}
      }
      sound.sources[copy] = null;
      if (!sound.buffer) {
        if (!sound.url) return;  // a sound with no samples
        // Not decoded yet (the music): it starts from the start when it is.
        sound.pending = true;
        sound.pendingLoop = loop;
        return;
      }
      var source = ZV.audio.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = loop;
      source.connect(sound.gainNode);
      source.playing = true;
      source.onended = function() { source.playing = false; };
      source.start(0);
      sound.sources[copy] = source;
    },

    fetchStream: function(sound) {
      fetch(sound.url).then(function(response) {
        if (!response.ok) throw new Error(response.status);
        return response.arrayBuffer();
      }).then(function(bytes) {
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        var decoder = ZV.audio || new Offline(2, 1, 44100);
        return decoder.decodeAudioData(bytes);
      }).then(function(buffer) {
        sound.buffer = buffer;
        if (ZV.audio && sound.pending) {
          sound.pending = false;
          ZV.play(sound, 0, sound.pendingLoop, true);
        }
      }).catch(function() {
        // The game goes on without its music, as without a sound device.
      });
    },

    // Pads: the first one the browser knows; standard mapping when it has
    // one, else its buttons and first two axes as they come.
    readPad: function() {
      if (!navigator.getGamepads) return null;
      var pads = navigator.getGamepads();
      for (var i = 0; i < pads.length; ++i) {
        if (pads[i] && pads[i].connected) return pads[i];
      }
      return null;
    },
  },

  // The game's files live in memory; syncing one to storage would hold the
  // game up until the browser has stored it. The page stores the player's
  // files after each rename into place instead (index.html), in the
  // background, so a save costs no frame.
  fd_sync__sig: 'ii',
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return 0;
  },

  zv_open__deps: ['$ZV'],
  zv_open: function() {
    ZV.canvas = ZV.element('screen');
    if (!ZV.canvas) return 0;
    ZV.frame = ZV.element('frame') || ZV.canvas;
    ZV.context = ZV.canvas.getContext('2d', {alpha: false});
    if (!ZV.context) return 0;
    ZV.canvas.width = 640;
    ZV.canvas.height = 480;
    window.addEventListener('keydown', function(e) { ZV.onKey(e, true); });
    window.addEventListener('keyup', function(e) { ZV.onKey(e, false); });
    // Keys held when the page loses the keyboard never come up.
    window.addEventListener('blur', function() { ZV.events.push(-2); });
    window.addEventListener('resize', function() { ZV.layoutChanged = true; });
    var fullScreenChanged = function() {
      ZV.fullScreenPending = false;
      ZV.layoutChanged = true;
    };
    document.addEventListener('fullscreenchange', fullScreenChanged);
    document.addEventListener('fullscreenerror', fullScreenChanged);
    document.addEventListener('webkitfullscreenchange', fullScreenChanged);
    // The page's button asks for the switch as F11 does, through the pump.
    var button = ZV.element('fullscreen');
    if (button) {
      button.addEventListener('click', function() {
        ZV.startAudio();
        ZV.events.push(-3);
      });
    }
    ZV.canvas.style.display = 'block';
    if (Module['onGameStarted']) Module['onGameStarted']();
    return 1;
  },

  // The game has ended ("おわる"): the page says so.
  zv_close__deps: ['$ZV'],
  zv_close: function() {
    if (ZV.canvas) ZV.canvas.style.display = 'none';
    if (ZV.audio) ZV.audio.suspend();
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  zv_defineKey__deps: ['$ZV'],
  zv_defineKey: function(name, code) { ZV.keyCodes[UTF8ToString(name)] = code; },

  // The next queued input: 256 + code for a key down, code for a key up,
  // -2 for "every key up", -3 for "switch the display", -1 when none is left.
  zv_nextEvent__deps: ['$ZV'],
  zv_nextEvent: function() { return ZV.events.length ? ZV.events.shift() : -1; },

  zv_hidden: function() { return document.hidden ? 1 : 0; },

  // Waits until the page is shown again; the game stands still meanwhile.
  zv_waitVisible__deps: ['$ZV'],
  zv_waitVisible: function() {
    Asyncify.handleSleep(function(wakeUp) {
      var shown = function() {
        if (document.hidden) return;
        document.removeEventListener('visibilitychange', shown);
        wakeUp();
      };
      document.addEventListener('visibilitychange', shown);
    });
  },

  // Waits for the next animation frame.
  zv_waitFrame__deps: ['$ZV'],
  zv_waitFrame: function() {
    Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() { wakeUp(); });
    });
  },

  // Microseconds of a steady clock.
  zv_now: function() { return performance.now() * 1000; },

  // The page stood still (the machine was busy, or the page hidden) for
  // longer than the game catches up on: the time its timeline skipped.
  zv_stoodStill: function(micros) {
    var still = Module['stoodStill'];
    if (still) still.push([performance.now(), micros / 1000]);
  },

  // The page's tests run the game as fast as it goes, as the replay runner does.
  zv_unpaced: function() { return Module['unpaced'] ? 1 : 0; },

  // How long the game took for a frame, in microseconds: its messages,
  // update and draw, and showing the picture; the latest few for the page's
  // measurements.
  zv_frameWork: function(update, show) {
    var work = Module['frameWork'];
    if (!work) return;
    work.push([update, show]);
    if (work.length > 4096) work.splice(0, 2048);
  },

  // Shows 640x480 RGBA bytes; the first picture lets the music load.
  zv_show__deps: ['$ZV'],
  zv_show: function(rgba) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    ZV.context.putImageData(new ImageData(bytes, 640, 480), 0, 0);
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
    // When the latest frames were shown, for the page's measurements.
    var times = Module['frameTimes'];
    if (times) {
      times.push(performance.now());
      if (times.length > 4096) times.splice(0, 2048);
    }
    if (!ZV.firstPicture) {
      ZV.firstPicture = true;
      if (Module['onFirstPicture']) Module['onFirstPicture']();
      ZV.streamsToFetch.forEach(function(sound) { ZV.fetchStream(sound); });
      ZV.streamsToFetch = [];
    }
  },

  // Whether the layout changed since the last call, and the room the
  // picture may take in device pixels (the screen in full screen, else the
  // page's game area).
  zv_layout__deps: ['$ZV'],
  zv_layout: function(width, height) {
    if (!ZV.layoutChanged) return 0;
    ZV.layoutChanged = false;
    var ratio = window.devicePixelRatio || 1;
    var area = ZV.frame === ZV.canvas ? document.documentElement : ZV.frame;
    HEAP32[width >> 2] = Math.floor(area.clientWidth * ratio);
    HEAP32[height >> 2] = Math.floor(area.clientHeight * ratio);
    return 1;
  },

  // Places the canvas: a rectangle in device pixels within the game area.
  zv_place__deps: ['$ZV'],
  zv_place: function(x, y, width, height) {
    var ratio = window.devicePixelRatio || 1;
    var style = ZV.canvas.style;
    style.left = (x / ratio) + 'px';
    style.top = (y / ratio) + 'px';
    style.width = (width / ratio) + 'px';
    style.height = (height / ratio) + 'px';
  },

  // 1 in full screen, 0 in the page, -1 while a switch is under way.
  zv_fullScreenState__deps: ['$ZV'],
  zv_fullScreenState: function() {
    if (ZV.fullScreenPending) return -1;
    return document.fullscreenElement ? 1 : 0;
  },

  zv_setFullScreen__deps: ['$ZV'],
  zv_setFullScreen: function(on) {
    var now = !!document.fullscreenElement;
    if (!!on === now) return;
    ZV.fullScreenPending = true;
    var request = on ? (ZV.frame.requestFullscreen ? ZV.frame.requestFullscreen() : null)
                     : (document.exitFullscreen ? document.exitFullscreen() : null);
    if (request && request.catch) {
      request.catch(function() { ZV.fullScreenPending = false; ZV.layoutChanged = true; });
    } else if (!request) {
      ZV.fullScreenPending = false;
    }
  },

  // Pad 1 as buttons (bit per button in the order of pad_map.h) and the
  // direction pad and left stick; 0 in *connected without a pad.
  zv_readPad__deps: ['$ZV'],
  zv_readPad: function(connected, dpad, stickX, stickY) {
    var pad = ZV.readPad();
    HEAP32[connected >> 2] = pad ? 1 : 0;
    if (!pad) return 0;
    var pressed = function(i) {
      var b = pad.buttons[i];
      return b ? (typeof b === 'object' ? b.pressed : b > 0.5) : false;
    };
    var buttons = 0;
    var directions = 0;
    if (pad.mapping === 'standard') {
      // A, B, X, Y, Back, Guide, Start, stick presses, shoulders, then the
      // triggers past half way: the order of a game controller's buttons.
      var order = [0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 6, 7];
      for (var k = 0; k < order.length; ++k) {
        if (pressed(order[k])) buttons |= 1 << k;
      }
      if (pressed(12)) directions |= 8;  // up
      if (pressed(13)) directions |= 1;  // down
      if (pressed(14)) directions |= 2;  // left
      if (pressed(15)) directions |= 4;  // right
    } else {
      for (var b = 0; b < pad.buttons.length && b < 28; ++b) {
        if (pressed(b)) buttons |= 1 << b;
      }
    }
    var axis = function(i) {
      var v = pad.axes && pad.axes.length > i ? pad.axes[i] : 0;
      return Math.max(-32768, Math.min(32767, Math.round(v * 32767)));
    };
    HEAP32[dpad >> 2] = directions;
    HEAP32[stickX >> 2] = axis(0);
    HEAP32[stickY >> 2] = axis(1);
    return buttons;
  },

  // Sounds. A sound in memory: its samples as floats, channel after channel.
  zv_soundMemory__deps: ['$ZV'],
  zv_soundMemory: function(handle, copies, samples, channels, frames, rate) {
    var sound = {gain: 1, sources: new Array(copies), buffer: null, pending: false, pendingLoop: false};
    if (frames > 0) {
      try {
        sound.buffer = new AudioBuffer({length: frames, numberOfChannels: channels, sampleRate: rate});
        for (var c = 0; c < channels; ++c) {
          sound.buffer.copyToChannel(new Float32Array(HEAPF32.buffer, samples + 4 * c * frames, frames), c);
        }
      } catch (e) {
        return 0;
      }
    }
    ZV.sounds[handle] = sound;
    if (ZV.audio) ZV.connect(sound);
    return 1;
  },

  // A streamed sound: its compressed copy (the page's Module.streamedSounds
  // maps the file to it), fetched once the first picture is up and decoded
  // by the browser. 0 when the page has no copy of that file.
  zv_soundStream__deps: ['$ZV'],
  zv_soundStream: function(handle, path) {
    var copies = Module['streamedSounds'] || {};
    var url = copies[UTF8ToString(path)];
    if (!url) return 0;
    var sound = {gain: 1, sources: [null], buffer: null, url: url, pending: false, pendingLoop: false};
    ZV.sounds[handle] = sound;
    if (ZV.audio) ZV.connect(sound);
    if (ZV.firstPicture) ZV.fetchStream(sound);
    else ZV.streamsToFetch.push(sound);
    return 1;
  },

  zv_soundVolume__deps: ['$ZV'],
  zv_soundVolume: function(handle, gain) {
    var sound = ZV.sounds[handle];
    if (!sound) return;
    sound.gain = gain;
    if (sound.gainNode) sound.gainNode.gain.value = gain;
  },

  zv_soundPlay__deps: ['$ZV'],
  zv_soundPlay: function(handle, copy, loop, fromStart) {
    var sound = ZV.sounds[handle];
    if (!sound) return;
    if (!ZV.audio) {
      // Before the first key press: the last play asked for starts then.
      sound.pending = true;
      sound.pendingLoop = !!loop;
      return;
    }
    ZV.play(sound, copy, !!loop, !!fromStart);
  },

  zv_soundDeleteAll__deps: ['$ZV'],
  zv_soundDeleteAll: function() {
    ZV.sounds.forEach(function(sound) {
      if (!sound) return;
      sound.sources.forEach(function(source) {
        if (!source) return;
        source.onended = null;
        try { source.stop(); } catch (e) {}
      });
      if (sound.gainNode) sound.gainNode.disconnect();
    });
    ZV.sounds = [];
    ZV.streamsToFetch = [];
  },
});
