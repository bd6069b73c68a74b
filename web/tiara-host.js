// The web host of Tiara: what the phone's host does, in a page. It loads the
// game (tiara.wasm) and its pack (tiara-pack.data) with a progress bar, makes
// the canvas fill the window, drives frames on requestAnimationFrame, passes
// pointers as motion events, Escape, Backspace and the browser's back as the
// back key, a hidden page as pause, and plays the host roles the game calls:
// sound through Web Audio, the settings in localStorage, log lines on the
// console, message boxes as a dialog, sharing as a PNG download (or the
// Web Share API), opening a URL in a new tab. Ad and promotion calls are
// logged and do nothing.
//
// With ?script=NAME the page plays /scripts/NAME on the simulator's session
// instead of the game and keeps its trace in window.tiaraTrace; ?time=NAME
// times each screen's frame update on it (window.tiaraTiming).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  // For the page's tests: ?seed=N seeds the random choices as the simulator
  // does, ?clock=manual steps frames only when window.tiaraStepFrames asks.
  const seed = params.get('seed');
  const manualClock = params.get('clock') === 'manual';
  // ?trace=1 keeps the simulator's trace of the game (window.tiaraLiveTrace).
  const withTrace = params.get('trace') === '1';
  // ?time=NAME times each screen's frame update on /scripts/NAME (window.tiaraTiming).
  const timingScript = params.get('time');
  const canvas = document.getElementById('canvas');
  const stats = (window.tiaraStats = { codeBytes: 0, packBytes: 0, firstFrameMs: null, frames: 0 });
  const told = new Set();
  const tellOnce = (text) => {
    if (told.has(text)) return;
    told.add(text);
    console.warn(text);
  };

  function hasWebGl() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  function showNoWebGl() {
    document.getElementById('loading').hidden = true;
    document.getElementById('nowebgl').hidden = false;
    window.tiaraReady = 'no-webgl';
    console.info('Tiara: this browser has no WebGL; the game cannot start.');
  }

  // ---- loading, with the sizes of the code and the pack ----------------------
  const progress = { code: [0, 0], pack: [0, 0] };
  function showProgress() {
    const mb = (n) => (n / 1048576).toFixed(1) + ' MB';
    const loaded = progress.code[0] + progress.pack[0];
    const total = progress.code[1] + progress.pack[1];
    const bar = document.getElementById('progress');
    bar.max = total || 1;
    bar.value = loaded;
    document.getElementById('progress-text').textContent =
      `The game ${mb(progress.code[0])} of ${mb(progress.code[1])}, ` +
      `pictures and sounds ${mb(progress.pack[0])} of ${mb(progress.pack[1])}`;
  }

  async function fetchWithProgress(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress[slot] = [0, total];
    showProgress();
    if (!response.body || !response.body.getReader) {
      const buffer = await response.arrayBuffer();
      progress[slot] = [buffer.byteLength, buffer.byteLength];
      showProgress();
      return buffer;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.length;
      progress[slot] = [loaded, Math.max(total, loaded)];
      showProgress();
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes.buffer;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} did not load`));
      document.body.appendChild(s);
    });
  }

  // ---- sound: Web Audio ----------------------------------------------------------
  // The browser decodes each file by its content, so WAV data under an .mp3
  // name plays as well as a real MP3. Sound starts with the first touch or
  // key, as browsers require; effects asked for before it are not played
  // (loops are, from then on), the music waits for it.
  const audio = {
    context: null,
    unlocked: false,
    buffers: new Map(), // path -> Promise<AudioBuffer|null>
    effects: new Map(), // id -> voice
    music: null,
    musicGain: null,
    effectsGain: null,
    musicVolume: 1,
    effectsVolume: 1,

    ensureContext() {
      if (this.context) return this.context;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      this.context = new Context();
      this.musicGain = this.context.createGain();
      this.effectsGain = this.context.createGain();
      this.musicGain.gain.value = this.musicVolume;
      this.effectsGain.gain.value = this.effectsVolume;
      this.musicGain.connect(this.context.destination);
      this.effectsGain.connect(this.context.destination);
      return this.context;
    },
    unlock() {
      const context = this.ensureContext();
      if (!context) return;
      this.unlocked = true;
      if (context.state === 'suspended' && !document.hidden) context.resume().catch(() => {});
    },
    // Decoded sound is large (a second of stereo is a third of a megabyte),
    // so the sounds heard longest ago go once the decoded ones pass a budget,
    // unless a voice still holds them; they are decoded again when asked for.
    decodedBytes: new Map(), // path -> bytes of its decoded samples
    budget: 96 * 1048576,
    keepWithinBudget() {
      let total = 0;
      for (const bytes of this.decodedBytes.values()) total += bytes;
      const held = new Set([...this.effects.values()].map((v) => v.path));
      if (this.music) held.add(this.music.path);
      for (const [path, bytes] of this.decodedBytes) {
        if (total <= this.budget) break;
        if (held.has(path)) continue;
        this.decodedBytes.delete(path);
        this.buffers.delete(path);
        total -= bytes;
      }
    },
    buffer(path) {
      if (this.buffers.has(path)) {
        // Heard again: the newest in the order of hearing.
        const decoded = this.buffers.get(path);
        this.buffers.delete(path);
        this.buffers.set(path, decoded);
        if (this.decodedBytes.has(path)) {
          const bytes = this.decodedBytes.get(path);
          this.decodedBytes.delete(path);
          this.decodedBytes.set(path, bytes);
        }
      } else {
        const context = this.ensureContext();
        let bytes = null;
        try {
          bytes = Module.FS.readFile(path);
        } catch (e) {
          bytes = null;
        }
        const decoded = !context || !bytes
          ? Promise.resolve(null)
          : context.decodeAudioData(bytes.slice().buffer).then((buffer) => {
            if (this.buffers.get(path) === decoded) {
              this.decodedBytes.set(path, buffer.length * buffer.numberOfChannels * 4);
              this.keepWithinBudget();
            }
            return buffer;
          }, () => {
            tellOnce(`Tiara: the sound ${path} cannot be decoded by this browser`);
            return null;
          });
        this.buffers.set(path, decoded);
      }
      return this.buffers.get(path);
    },
    // A voice plays one buffer, from an offset, and can stop where it is.
    voice(path, loop, gain) {
      return { path, loop, gain, state: 'loading', source: null, startedAt: 0, offset: 0, buffer: null, hostPaused: false };
    },
    start(voice) {
      const context = this.context;
      if (!voice.buffer || !context) return;
      const source = context.createBufferSource();
      source.buffer = voice.buffer;
      source.loop = voice.loop;
      source.connect(voice.gain);
      const offset = voice.loop ? voice.offset % voice.buffer.duration : voice.offset;
      if (!voice.loop && offset >= voice.buffer.duration) {
        voice.state = 'ended';
        return;
      }
      source.onended = () => {
        if (voice.source === source && voice.state === 'playing') voice.state = 'ended';
      };
      source.start(0, offset);
      voice.source = source;
      voice.startedAt = context.currentTime - offset;
      voice.state = 'playing';
    },
    halt(voice) {
      if (voice.source) {
        const source = voice.source;
        voice.source = null;
        try {
          source.stop();
        } catch (e) { /* it had not started */ }
        source.disconnect();
      }
    },
    pause(voice) {
      if (voice.state === 'playing') {
        voice.offset = this.context.currentTime - voice.startedAt;
        this.halt(voice);
        voice.state = 'paused';
      } else if (voice.state === 'loading') {
        voice.state = 'paused-loading';
      }
    },
    resume(voice) {
      if (voice.state === 'paused') this.start(voice);
      else if (voice.state === 'paused-loading') voice.state = 'loading';
    },
    play(voice) {
      this.buffer(voice.path).then((buffer) => {
        if (voice.state === 'stopped') return;
        if (!buffer) {
          voice.state = 'missing';
          return;
        }
        voice.buffer = buffer;
        if (voice.state === 'loading') this.start(voice);
        else if (voice.state === 'paused-loading') voice.state = 'paused';
      });
    },
    stop(voice) {
      this.halt(voice);
      voice.state = 'stopped';
    },
    // A hidden page: the music and every playing effect stop where they are;
    // a shown page goes on with just those.
    hide() {
      for (const voice of this.effects.values()) {
        if (voice.state === 'playing' || voice.state === 'loading') {
          this.pause(voice);
          voice.hostPaused = true;
        }
      }
      if (this.context && this.context.state === 'running') this.context.suspend().catch(() => {});
    },
    show() {
      for (const voice of this.effects.values()) {
        if (voice.hostPaused) {
          voice.hostPaused = false;
          this.resume(voice);
        }
      }
      if (this.context && this.unlocked && this.context.state === 'suspended') this.context.resume().catch(() => {});
    },
    sweep() {
      for (const [id, voice] of this.effects)
        if (voice.state === 'ended' || voice.state === 'stopped' || voice.state === 'missing') this.effects.delete(id);
    },
    // What plays, for the page's tests.
    report() {
      this.sweep();
      const effects = [];
      for (const [id, v] of this.effects) effects.push({ id, path: v.path, loop: v.loop, state: v.state });
      return {
        context: this.context ? this.context.state : 'none',
        unlocked: this.unlocked,
        music: this.music ? { path: this.music.path, state: this.music.state } : null,
        musicVolume: this.musicVolume,
        effectsVolume: this.effectsVolume,
        effects,
      };
    },
  };

  const roles = {
    audio: {
      playMusic(path, loop) {
        if (audio.music) audio.stop(audio.music);
        if (!audio.ensureContext()) return;
        audio.music = audio.voice(path, loop === 'true', audio.musicGain);
        audio.play(audio.music);
      },
      stopMusic() {
        if (audio.music) audio.stop(audio.music);
        audio.music = null;
      },
      pauseMusic() {
        if (audio.music) audio.pause(audio.music);
      },
      resumeMusic() {
        if (audio.music) audio.resume(audio.music);
      },
      setMusicVolume(v) {
        audio.musicVolume = Number(v);
        if (audio.musicGain) audio.musicGain.gain.value = audio.musicVolume;
      },
      playEffect(id, path, loop) {
        const looping = loop === 'true';
        if (!audio.unlocked && !looping) return;
        if (!audio.ensureContext()) return;
        audio.sweep();
        const voice = audio.voice(path, looping, audio.effectsGain);
        audio.effects.set(Number(id), voice);
        audio.play(voice);
      },
      stopEffect(id) {
        const voice = audio.effects.get(Number(id));
        if (voice) audio.stop(voice);
        audio.effects.delete(Number(id));
      },
      stopAllEffects() {
        for (const voice of audio.effects.values()) audio.stop(voice);
        audio.effects.clear();
      },
      pauseAllEffects() {
        for (const voice of audio.effects.values()) audio.pause(voice);
      },
      resumeAllEffects() {
        for (const voice of audio.effects.values()) if (!voice.hostPaused) audio.resume(voice);
      },
      setEffectsVolume(v) {
        audio.effectsVolume = Number(v);
        if (audio.effectsGain) audio.effectsGain.gain.value = audio.effectsVolume;
      },
    },

    // The settings keys in localStorage, under the keys the game names. A
    // write waits for the flush, as an editor's values wait for apply; reads
    // see it at once. A store that refuses (storage turned off) throws, and
    // the game keeps the values for its next write or flush.
    preferences: {
      written: new Map(),
      read(key) {
        return this.written.has(key) ? this.written.get(key) : window.localStorage.getItem(key);
      },
      getBool(key, fallback) {
        const v = this.read(key);
        return v === 'true' || v === 'false' ? v : fallback;
      },
      getFloat(key, fallback) {
        const v = this.read(key);
        return v !== null && v !== '' && Number.isFinite(Number(v)) ? v : fallback;
      },
      setBool(key, v) {
        this.written.set(key, v);
      },
      setFloat(key, v) {
        this.written.set(key, v);
      },
      flush() {
        for (const [key, v] of this.written) window.localStorage.setItem(key, v);
        this.written.clear();
      },
    },

    messages: {
      log(line) {
        console.log(line);
      },
      messageBox(title, text) {
        const box = document.getElementById('messagebox');
        document.getElementById('messagebox-title').textContent = title;
        document.getElementById('messagebox-text').textContent = text;
        if (!box.open) box.showModal();
      },
    },

    activity: {
      // The title screen's back key: the host decides. The page goes back
      // in the browser's history, when there is somewhere to go.
      getInstance() {
        leavePage();
      },
      showMore() { console.log('Tiara: the promotion button is not shown on the web'); },
      hideMore() { console.log('Tiara: the promotion button is not shown on the web'); },
      mainScreenTrue() { console.log('Tiara: no home-screen popup on the web'); },
      mainScreenFalse() { console.log('Tiara: no home-screen popup on the web'); },
      getAd() { console.log('Tiara: no banner on the web'); },
      call_multilang(code) { console.log(`Tiara: the game's language is ${code}`); },
    },
    activityBase: {
      // Only from a touch, and only to the web or the store.
      openURL(url) {
        if (!recentTouch()) {
          console.log(`Tiara: ${url} is opened only from a touch`);
          return;
        }
        let scheme = '';
        try {
          scheme = new URL(url).protocol;
        } catch (e) {
          scheme = '';
        }
        if (!['http:', 'https:', 'market:'].includes(scheme)) {
          console.log(`Tiara: ${url} is not a web or store address; not opened`);
          return;
        }
        window.open(url, '_blank', 'noopener,noreferrer');
      },
      showInterstitialAd() { console.log('Tiara: no full-screen ad on the web'); },
    },
    bridge: {
      SaveImageAndroidJNI(name) {
        sharePicture(name, true);
      },
      SaveImageToGallery(name) {
        sharePicture(name, false);
      },
      StartRecording() { console.log('Tiara: no screen recording on the web'); },
      StopRecording() { console.log('Tiara: no screen recording on the web'); },
    },
    surfaceView: {
      multitouchon() { pointers.multiTouch = true; },
      multitouchoff() { pointers.multiTouch = false; },
    },
    videoActivity: {
      showAdColonyVideoAd() { console.log('Tiara: no video ad on the web'); },
    },
  };
  // onMotion, when a test sets it, hears every motion event sent.
  window.tiaraHost = { roles, audio, shares: [], onMotion: null };

  // The game's calls into the host: the answer as text, or null when the
  // page has no such method or it threw.
  function hostRequest(role, method, instanceMethod, args) {
    const r = roles[role];
    const f = r && r[method];
    if (typeof f !== 'function') {
      tellOnce(`Tiara: the page has no ${role}.${method}; the call does nothing`);
      return null;
    }
    try {
      const answer = f.apply(r, args);
      if (instanceMethod) console.log(`Tiara: ${method}().${instanceMethod}() does nothing on the web`);
      return answer === undefined || answer === null ? '' : String(answer);
    } catch (e) {
      tellOnce(`Tiara: ${role}.${method} failed: ${e && e.message ? e.message : e}`);
      return null;
    }
  }

  // The captured picture, from the game's writable folder: the share sheet
  // where the browser has one for files, a download otherwise. The game goes
  // on once it was handed over.
  function sharePicture(name, thenCallBack) {
    let bytes = null;
    try {
      bytes = Module.FS.readFile('/writable/' + name);
    } catch (e) {
      console.log(`Tiara: the picture ${name} is not there`);
    }
    // After the frame that shared, never inside the game's own call.
    const done = () => setTimeout(() => {
      if (thenCallBack) Module.ccall('tiara_web_host_callback', null, ['string', 'string'], ['saveShareCallback', '']);
    }, 0);
    if (!bytes) return done();
    const blob = new Blob([bytes], { type: 'image/png' });
    window.tiaraHost.shares.push({ name, size: bytes.length, head: Array.from(bytes.slice(0, 8)) });
    const file = typeof File === 'function' ? new File([blob], name, { type: 'image/png' }) : null;
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Tiara' }).catch(() => {}).finally(done);
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    done();
  }

  // ---- the back key and the browser's back -----------------------------------
  let historyGuard = false;
  function guardHistory() {
    if (historyGuard) return;
    history.pushState({ tiara: true }, '');
    historyGuard = true;
  }
  let leaving = false;
  function leavePage() {
    leaving = true;
    setTimeout(() => {
      if (history.length > (historyGuard ? 2 : 1)) history.go(historyGuard ? -2 : -1);
      // Still here (nowhere to go back to): the browser's back is the game's again.
      setTimeout(() => {
        leaving = false;
        guardHistory();
      }, 500);
    }, 0);
  }
  function backKey() {
    if (game.running) Module._tiara_web_back();
  }

  // ---- touches ------------------------------------------------------------------
  // Pointers as Android's motion events: ids from 0 up, reused once free; the
  // first finger down is 0 (down), further ones 5 (pointer down), the last up
  // 1 (up), others 6 (pointer up), moves 2 with every pointer, a cancel 3.
  const pointers = {
    multiTouch: true,
    active: [], // { pointerId, id, x, y } in order of touching
    lastTouch: -Infinity,
  };
  // A touch (or a click) in the last five seconds, while the browser still
  // counts the user's gesture: what lets a page open a tab.
  function recentTouch() {
    const gesture = navigator.userActivation ? navigator.userActivation.isActive : true;
    return gesture && performance.now() - pointers.lastTouch < 5000;
  }
  function viewPixels(event) {
    const rect = canvas.getBoundingClientRect();
    return [
      ((event.clientX - rect.left) * canvas.width) / (rect.width || 1),
      ((event.clientY - rect.top) * canvas.height) / (rect.height || 1),
    ];
  }
  function sendMotion(action, index, list) {
    if (!game.running) return;
    const buffer = Module._tiara_web_pointers() >> 2;
    const n = Math.min(list.length, 16);
    for (let i = 0; i < n; ++i) {
      Module.HEAPF32[buffer + i * 3] = list[i].id;
      Module.HEAPF32[buffer + i * 3 + 1] = list[i].x;
      Module.HEAPF32[buffer + i * 3 + 2] = list[i].y;
    }
    Module._tiara_web_motion(action, index, n);
    if (window.tiaraHost.onMotion) window.tiaraHost.onMotion(action, index, list.slice(0, n).map((p) => p.id));
  }
  function freeId() {
    for (let id = 0; ; ++id) if (!pointers.active.some((p) => p.id === id)) return id;
  }
  function onPointerDown(event) {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    event.preventDefault();
    canvas.focus();
    audio.unlock();
    pointers.lastTouch = performance.now();
    if (pointers.active.some((p) => p.pointerId === event.pointerId)) return;
    if (!pointers.multiTouch && pointers.active.length > 0) return;
    if (pointers.active.length >= 16) return;
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (e) { /* not capturable */ }
    const [x, y] = viewPixels(event);
    pointers.active.push({ pointerId: event.pointerId, id: freeId(), x, y });
    const index = pointers.active.length - 1;
    sendMotion(index === 0 ? 0 : 5, index, pointers.active);
  }
  function onPointerMove(event) {
    const p = pointers.active.find((q) => q.pointerId === event.pointerId);
    if (!p) return;
    event.preventDefault();
    [p.x, p.y] = viewPixels(event);
    sendMotion(2, 0, pointers.active);
  }
  function onPointerUp(event) {
    // A finger counts as the user's gesture only when it is lifted.
    audio.unlock();
    const index = pointers.active.findIndex((q) => q.pointerId === event.pointerId);
    if (index < 0) return;
    event.preventDefault();
    const p = pointers.active[index];
    [p.x, p.y] = viewPixels(event);
    sendMotion(pointers.active.length === 1 ? 1 : 6, index, pointers.active);
    pointers.active.splice(index, 1);
  }
  function onPointerCancel(event) {
    const index = pointers.active.findIndex((q) => q.pointerId === event.pointerId);
    if (index < 0) return;
    sendMotion(3, 0, [pointers.active[index]]);
    pointers.active.splice(index, 1);
  }
  // A lost focus (another window, a dialog) cancels every finger.
  function cancelAll() {
    if (pointers.active.length === 0) return;
    sendMotion(3, 0, pointers.active);
    pointers.active = [];
  }

  // ---- the canvas, frames, the page's life ------------------------------------
  const game = { running: false, paused: false };
  function canvasPixels() {
    const ratio = window.devicePixelRatio || 1;
    return [
      Math.max(1, Math.round(canvas.clientWidth * ratio)),
      Math.max(1, Math.round(canvas.clientHeight * ratio)),
    ];
  }
  function fitCanvas() {
    const [w, h] = canvasPixels();
    if (canvas.width === w && canvas.height === h) return;
    canvas.width = w;
    canvas.height = h;
    if (game.running) Module._tiara_web_surface(w, h);
  }
  function frame(now) {
    if (!game.running || manualClock) return;
    if (!game.paused) {
      Module._tiara_web_frame(now);
      stats.frames += 1;
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now();
        window.tiaraReady = 'title';
      }
    }
    requestAnimationFrame(frame);
  }
  function onVisibility() {
    if (!game.running) return;
    if (document.hidden && !game.paused) {
      game.paused = true;
      cancelAll();
      Module._tiara_web_pause();
      audio.hide();
    } else if (!document.hidden && game.paused) {
      game.paused = false;
      audio.show();
      Module._tiara_web_resume();
    }
  }

  function startGame() {
    fitCanvas();
    if (seed !== null) Module._tiara_web_seed(Number(seed) >>> 0);
    if (!Module._tiara_web_launch(canvas.width, canvas.height, withTrace ? 1 : 0)) return showNoWebGl();
    window.tiaraLiveTrace = () => {
      const path = Module.UTF8ToString(Module._tiara_web_trace());
      return path ? Module.FS.readFile(path, { encoding: 'utf8' }) : '';
    };
    if (manualClock) {
      // Steps, draws, and hands back the picture drawn (read in the same task,
      // before the browser presents and clears it).
      window.tiaraStepFrames = (frames) => {
        Module._tiara_web_step(frames);
        stats.frames += frames;
        return canvas.toDataURL('image/png');
      };
      window.tiaraStepFrames(0);
      stats.firstFrameMs = performance.now();
      window.tiaraReady = 'title';
    }
    game.running = true;
    document.getElementById('loading').hidden = true;
    new ResizeObserver(fitCanvas).observe(canvas);
    window.addEventListener('resize', fitCanvas);
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', onPointerCancel);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('blur', cancelAll);
    // A lost context is given back only when the page says it wants it.
    canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
    canvas.addEventListener('webglcontextrestored', () => Module._tiara_web_context_restored(canvas.width, canvas.height));
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('keydown', (event) => {
      audio.unlock();
      if (event.key === 'Escape' || event.key === 'Backspace') {
        event.preventDefault();
        if (!event.repeat) backKey();
      }
    });
    guardHistory();
    window.addEventListener('popstate', () => {
      historyGuard = false;
      if (leaving) return;
      backKey();
      if (!leaving) guardHistory();
    });
    canvas.focus();
    requestAnimationFrame(frame);
  }

  // The simulator's session on a script of the pack, on its own clock.
  function playScript(name) {
    document.getElementById('loading').hidden = true;
    const status = Module.ccall('tiara_web_play_script', 'number', ['string', 'string'],
      ['/scripts/' + name, '/trace.jsonl']);
    let trace = '';
    try {
      trace = Module.FS.readFile('/trace.jsonl', { encoding: 'utf8' });
    } catch (e) {
      trace = '';
    }
    window.tiaraTrace = { status, trace };
    window.tiaraReady = 'script';
  }

  async function main() {
    if (!hasWebGl() && !scriptName && !timingScript) return showNoWebGl();
    showProgress();
    let code, pack;
    try {
      [code, pack] = await Promise.all([fetchWithProgress('tiara.wasm', 'code'), fetchWithProgress('tiara-pack.data', 'pack')]);
    } catch (e) {
      document.getElementById('progress-text').textContent = 'The game could not be loaded. Please reload the page.';
      console.error(`Tiara: ${e.message}`);
      return;
    }
    stats.codeBytes = code.byteLength;
    stats.packBytes = pack.byteLength;
    window.Module = {
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      getPreloadedPackage: () => pack,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(code, imports).then((result) => receive(result.instance), (e) => {
          console.error(`Tiara: the game's code cannot start here: ${e}`);
        });
        return {};
      },
      tiaraHostRequest: hostRequest,
      onRuntimeInitialized() {
        if (timingScript) {
          document.getElementById('loading').hidden = true;
          const figures = Module.ccall('tiara_web_time_screens', 'string', ['string', 'number'],
            ['/scripts/' + timingScript, Number(params.get('runs') || 1)]);
          window.tiaraTiming = JSON.parse(figures);
          window.tiaraReady = 'timing';
        } else if (scriptName) {
          playScript(scriptName);
        } else {
          startGame();
        }
      },
    };
    await loadScript('tiara-pack.js');
    await loadScript('tiara.js');
  }

  main();
})();
