// The exported pages one at a time, as the presenter's window shows them: its keys, its
// way through the deck, its display rules. Everything it knows of the deck is in the
// data block above, so that these bytes stay the same and the page's policy can name them.
"use strict";
(function () {
  const deck = JSON.parse(document.getElementById("deck").textContent);
  const programs = deck.programs;
  const root = document.documentElement;
  const canvas = document.getElementById("page");
  const caption = document.getElementById("caption");
  const words = document.getElementById("words");
  const card = document.getElementById("card");

  // ---- where the page and the caption go: the window's full-screen rules, in device pixels

  const pageWidth = 800, pageHeight = 600;
  const leastColumn = 140;     // the narrowest margin beside the page a caption takes
  const stripLines = 2;        // the lines a strip below the page holds
  const lettersPerColumn = 7;  // a column's width over its text size, at least

  function quotient(a, b) { return Math.trunc(a / b); }  // as C++ divides ints
  function textSizeFor(height) { return Math.min(Math.max(quotient(height, 45), 14), 48); }
  function fittingFactor(width, height) {
    return Math.max(1, Math.min(quotient(width, pageWidth), quotient(height, pageHeight)));
  }

  // The largest page the size holds at 4:3, or at a whole factor; factor 0: by a fraction.
  function fitPage(width, height, whole) {
    if (whole) {
      const f = fittingFactor(width, height);
      return { area: { x: 0, y: 0, width: pageWidth * f, height: pageHeight * f }, factor: f };
    }
    const k = Math.max(1, Math.min(quotient(width, 4), quotient(height, 3)));
    const unit = pageWidth / 4;
    return { area: { x: 0, y: 0, width: 4 * k, height: 3 * k }, factor: k % unit === 0 ? k / unit : 0 };
  }

  function centred(area, width, height) {
    return { x: quotient(width - area.width, 2), y: quotient(height - area.height, 2),
             width: area.width, height: area.height };
  }

  function layOutScreen(width, height, whole, withCaption) {
    const fit = fitPage(width, height, whole);
    const l = { page: centred(fit.area, width, height), factor: fit.factor,
                caption: { x: 0, y: 0, width: 0, height: 0 }, beside: false, textSize: 0 };
    if (!withCaption) return l;
    l.textSize = textSizeFor(height);
    const side = l.page.x;
    if (side >= leastColumn) {
      l.beside = true;
      l.caption = { x: 0, y: l.page.y, width: side, height: l.page.height };
      l.textSize = Math.min(l.textSize, quotient(side, lettersPerColumn));
      return l;
    }
    const strip = (stripLines + 1) * l.textSize;
    if (height - l.page.y - l.page.height < strip) {  // fitted smaller, above the strip
      const smaller = fitPage(width, height - strip, whole);
      if (smaller.area.height > height - strip) return l;  // not even factor 1: no caption
      l.page = centred(smaller.area, width, height - strip);
      l.factor = smaller.factor;
    }
    const bottom = l.page.y + l.page.height;
    if (height - bottom >= l.textSize) l.caption = { x: 0, y: bottom, width: width, height: height - bottom };
    return l;
  }

  // A window smaller than the page at factor 1 shows it whole even with whole pixels only:
  // shrunk, as filling would.
  function layOut(width, height, whole, withCaption) {
    const l = layOutScreen(width, height, whole, withCaption);
    if (whole && (l.page.width > width || l.page.height > height))
      return layOutScreen(width, height, false, withCaption);
    return l;
  }

  function areaList(a) { return [a.x, a.y, a.width, a.height]; }
  // For the tests, in the form of their table of screens.
  window.presenterLayout = function (width, height, whole, withCaption) {
    const l = layOut(width, height, whole, withCaption);
    return { page: areaList(l.page), factor: l.factor, caption: areaList(l.caption),
             beside: l.beside, text_size: l.textSize };
  };

  // ---- where the presenter is, as the window's state

  const state = {
    program: 0, page: 0,
    typed: 0, typedDigits: 0, refused: -1,
    card: false, whole: false,
    caption: "kept_on",  // a browser's window has room to keep it
    notice: "",
  };
  let captionUntil = 0;  // after_each_turn: when the caption goes
  let captionTimer = 0;

  function pageCount(program) { return programs[program].pages.length; }
  function mostTypedDigits(pages) { return String(pages).length; }

  function goNext() {
    if (state.page + 1 < pageCount(state.program)) ++state.page;
    else if (state.program + 1 < programs.length) ++state.program, state.page = 0;
  }
  function goPrevious() {
    if (state.page > 0) --state.page;
    else if (state.program > 0) --state.program, state.page = pageCount(state.program) - 1;
  }
  function goToTyped(number) {
    if (number >= 1 && number <= pageCount(state.program)) state.page = number - 1;
    else state.refused = number;
  }
  const captionCycle = { after_each_turn: "kept_on", kept_on: "kept_off", kept_off: "after_each_turn" };

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (root.requestFullscreen) root.requestFullscreen().catch(() => {});
  }

  function act(action) {
    switch (action) {
      case "next": goNext(); break;
      case "previous": goPrevious(); break;
      case "first": state.page = 0; break;
      case "last": state.page = pageCount(state.program) - 1; break;
      case "next_program":
        if (state.program + 1 < programs.length) ++state.program, state.page = 0;
        break;
      case "previous_program":
        if (state.program > 0) --state.program, state.page = 0;
        break;
      case "toggle_full_screen": toggleFullScreen(); break;
      case "toggle_whole_pixels":
        state.whole = !state.whole;
        state.notice = deck.notices[state.whole ? "whole" : "fill"];
        break;
      case "toggle_caption":
        state.caption = captionCycle[state.caption];
        state.notice = deck.notices[state.caption];
        break;
      case "card": state.card = true; break;
      case "escape": if (document.fullscreenElement) document.exitFullscreen().catch(() => {}); break;
    }
  }

  // One input, as the window's step takes it: the key card goes first, a digit adds to
  // the number being typed, Enter goes to it, Escape drops it.
  function take(action, digit) {
    state.notice = "";
    if (state.card) {
      state.card = false;
      return;
    }
    state.refused = -1;
    if (action === "digit") {
      if (state.typedDigits < mostTypedDigits(pageCount(state.program))) {
        state.typed = state.typed * 10 + digit;
        ++state.typedDigits;
      }
      return;
    }
    const number = state.typed, typing = state.typedDigits > 0;
    state.typed = state.typedDigits = 0;
    if (action === "typed_page") goToTyped(number);
    else if (action !== "escape" || !typing) act(action);
  }

  // ---- the key table's rows, as the document's data gives them

  function keyMatches(key, event) {
    const [name, shift] = key;
    if (shift && !event.shiftKey) return false;
    return name.length === 1 ? event.key.toLowerCase() === name : event.key === name;
  }

  // Of the rows a key is in, the typed page's Enter while typing, then a key that asks
  // for Shift, over one that takes it or leaves it.
  function actionOfKey(event, typing) {
    let found = null, best = -1;
    for (const row of deck.keys)
      for (const key of row.keys) {
        const typedPage = row.action === "typed_page";
        if (!keyMatches(key, event) || (typedPage && !typing)) continue;
        const rank = typedPage ? 2 : key[1] ? 1 : 0;
        if (rank > best) best = rank, found = row.action;
      }
    return found;
  }

  function actionOfPointer(name) {
    for (const row of deck.keys) if (row.pointer.includes(name)) return row.action;
    return null;
  }

  // ---- the screen

  function captionRoom() { return state.caption !== "kept_off"; }
  function captionShown() {
    if (state.caption === "kept_on") return true;
    if (state.caption === "kept_off") return false;
    return state.typedDigits > 0 || performance.now() < captionUntil;
  }

  // The items after the place, as the window's title and caption add them.
  function extraItems() {
    const p = programs[state.program], items = [];
    if (state.typedDigits > 0) items.push(deck.typed[0] + state.typed + deck.typed[1]);
    if (state.refused >= 0) items.push(p.refusal[0] + state.refused + p.refusal[1]);
    if (state.notice) items.push(state.notice);
    return items;
  }

  function deviceScreen() {
    const ratio = window.devicePixelRatio || 1;
    return { ratio: ratio, width: Math.round(window.innerWidth * ratio),
             height: Math.round(window.innerHeight * ratio) };
  }

  function placeElement(element, area, ratio) {
    element.style.left = area.x / ratio + "px";
    element.style.top = area.y / ratio + "px";
    element.style.width = area.width / ratio + "px";
    element.style.height = area.height / ratio + "px";
  }

  // Sharp then smooth: nearest neighbour up to the next whole factor, then smoothly down.
  let enlarged = { source: null, factor: 0, canvas: null };
  function sharpEnlargement(image, factor) {
    if (enlarged.source !== image || enlarged.factor !== factor) {
      const big = document.createElement("canvas");
      big.width = pageWidth * factor;
      big.height = pageHeight * factor;
      const c = big.getContext("2d");
      c.imageSmoothingEnabled = false;
      c.drawImage(image, 0, 0, big.width, big.height);
      enlarged = { source: image, factor: factor, canvas: big };
    }
    return enlarged.canvas;
  }

  function drawPage(image, l) {
    canvas.width = l.page.width;
    canvas.height = l.page.height;
    const c = canvas.getContext("2d");
    if (l.factor > 0) {
      c.imageSmoothingEnabled = false;
      c.drawImage(image, 0, 0, l.page.width, l.page.height);
      return;
    }
    const up = Math.ceil(Math.max(l.page.width / pageWidth, l.page.height / pageHeight));
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = "high";
    c.drawImage(up > 1 ? sharpEnlargement(image, up) : image, 0, 0, l.page.width, l.page.height);
  }

  function drawCaption(l, ratio) {
    const a = l.caption;
    if (a.width <= 0 || a.height <= 0 || !captionShown()) {
      caption.hidden = true;
      return;
    }
    const p = programs[state.program];
    const items = p.captions[state.page].concat(extraItems());
    caption.replaceChildren();
    caption.className = l.beside ? "beside" : "strip";
    if (l.beside) {
      for (const item of items) {
        const line = document.createElement("p");
        line.textContent = item;
        caption.appendChild(line);
      }
    } else {
      caption.textContent = items.join(deck.separator);
    }
    placeElement(caption, a, ratio);
    caption.style.fontSize = l.textSize / ratio + "px";
    caption.style.padding = Math.floor(l.textSize / 2) / ratio + "px";
    caption.hidden = false;
  }

  const images = new Map();  // each page's image, decoded once
  function imageOf(source) {
    let loaded = images.get(source);
    if (!loaded) {
      const image = new Image();
      image.src = source;
      loaded = image.decode().then(() => image);
      images.set(source, loaded);
    }
    return loaded;
  }

  let drawing = 0;  // the latest drawing asked for: an older image that comes late is not drawn
  function draw() {
    const program = state.program, page = state.page, turn = ++drawing;
    const p = programs[program];
    document.title = p.titles[page] + extraItems().map((item) => deck.separator + item).join("");
    canvas.setAttribute("aria-label", p.words[page]);
    root.dataset.mode = state.whole ? "whole" : "fill";
    delete root.dataset.shown;
    card.hidden = !state.card;
    imageOf(p.pages[page]).then((image) => {
      if (turn !== drawing) return;
      const screen = deviceScreen();
      const l = layOut(screen.width, screen.height, state.whole, captionRoom());
      drawPage(image, l);
      placeElement(canvas, l.page, screen.ratio);
      canvas.hidden = false;  // hidden until then, over nothing a browser without script shows
      drawCaption(l, screen.ratio);
      root.dataset.shown = p.name + "/" + (page + 1);
      if (page + 1 < p.pages.length) imageOf(p.pages[page + 1]);
    }, () => {
      if (turn === drawing) document.title += deck.separator + "this page's image cannot be read";
    });
  }

  // ---- the address: PROGRAM/PAGE, from 1

  function address() { return "#" + programs[state.program].name + "/" + (state.page + 1); }

  // The place the address names; the first page for one that names none.
  function placeOf(hash) {
    const match = /^#([^/]+)\/([1-9][0-9]*)$/.exec(hash);
    if (match) {
      let name = match[1];
      try { name = decodeURIComponent(name); } catch (e) {}  // a stray % names no program
      const page = Number(match[2]);
      const program = programs.findIndex((p) => p.name === name);
      if (program >= 0 && page <= programs[program].pages.length) return { program: program, page: page - 1 };
    }
    return { program: 0, page: 0 };
  }

  // The address last shown: a turn's own, or one the browser went to (back and forward
  // give both popstate and hashchange, and a page is shown and announced once).
  let placed = null;
  function goToAddress() {
    if (location.hash === placed) return;
    const place = placeOf(location.hash);
    state.program = place.program;
    state.page = place.page;
    state.typed = state.typedDigits = 0;
    state.refused = -1;
    state.card = false;
    state.notice = "";
    clearTimeout(restTimer);
    markStopped();  // where the browser went is a place to come back to
    draw();
    announce();
  }

  // ---- the address in the browser's history: the places a person stopped at
  // A turn from a place the page rested at (restMs, or where the browser went) pushes
  // one entry, and the turns that come quickly after it replace it, at most once in
  // writeMs and once more when they stop; the first of them to change program pushes
  // one more. Chromium drops history changes past 200 in ten seconds, and the address
  // would stop following the page: a storm of keys stays far below that. Back and
  // forward step through the stops. An entry's state says whether the page rested there.
  const restMs = 400, writeMs = 100;
  let restTimer = 0, writeTimer = 0, leftProgram = false;
  function writePlace(stopped) {
    history.replaceState({ stopped: stopped }, "", address());
    placed = address();
  }
  function markStopped() {
    clearTimeout(writeTimer);
    writeTimer = 0;
    writePlace(true);
  }
  function writeLater() {
    writeTimer = setTimeout(() => {
      writeTimer = 0;
      if (address() !== placed) writePlace(false), writeLater();
    }, writeMs);
  }
  function writeAddress(programBefore) {
    clearTimeout(restTimer);
    restTimer = setTimeout(markStopped, restMs);
    const stopped = history.state !== null && history.state.stopped === true;
    if (stopped) leftProgram = false;
    const changed = state.program !== programBefore && !leftProgram;
    if (changed) leftProgram = true;
    if (stopped || changed) {
      history.pushState({ stopped: false }, "", address());
      placed = address();
    } else if (writeTimer === 0) {
      writePlace(false);
    } else {
      return;  // written when the pause ends
    }
    clearTimeout(writeTimer);
    writeLater();
  }

  function announce() {
    const p = programs[state.program];
    words.textContent = p.name + ", page " + (state.page + 1) + " of " + p.pages.length + ": " +
                        p.words[state.page];
  }

  // ---- inputs

  function pressed(action, digit) {
    const before = address(), programBefore = state.program;
    take(action, digit);
    if (state.caption === "after_each_turn") {
      captionUntil = performance.now() + deck.captionMs;
      clearTimeout(captionTimer);
      captionTimer = setTimeout(draw, deck.captionMs + 10);
    }
    const moved = address() !== before;
    if (moved) writeAddress(programBefore);
    draw();
    if (moved) announce();
  }

  function buildCard() {
    const heading = document.createElement("h2");
    heading.textContent = "Keys";
    const table = document.createElement("table");
    for (const [what, keys] of deck.card) {
      const row = table.insertRow();
      row.insertCell().textContent = what;
      row.insertCell().textContent = keys;
    }
    card.replaceChildren(heading, table);
  }

  const modifiers = ["Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "Fn"];
  document.addEventListener("keydown", (event) => {
    // The browser's and the desktop's shortcuts are theirs, and a modifier on its own
    // never moves the page.
    if (event.ctrlKey || event.altKey || event.metaKey || modifiers.includes(event.key)) return;
    const action = actionOfKey(event, state.typedDigits > 0);
    if (action === null && !state.card && state.typedDigits === 0) return;
    if (action !== null || state.card) event.preventDefault();
    pressed(action, action === "digit" ? Number(event.key) : 0);
  });

  // A click or tap on the right half goes forward, on the left half back.
  document.addEventListener("click", (event) => {
    if (event.target.closest && event.target.closest("a")) return;
    pressed(event.clientX >= window.innerWidth / 2 ? "next" : "previous", 0);
  });
  document.addEventListener("contextmenu", (event) => {
    const action = actionOfPointer("contextmenu");
    if (action === null) return;
    event.preventDefault();
    pressed(action, 0);
  });
  let wheel = 0;  // a trackpad's small steps, added up to a mouse wheel's click
  document.addEventListener("wheel", (event) => {
    event.preventDefault();
    wheel += event.deltaMode === 0 ? event.deltaY : event.deltaY * 40;
    if (Math.abs(wheel) < 50) return;
    const action = actionOfPointer(wheel > 0 ? "wheeldown" : "wheelup");
    wheel = 0;
    if (action !== null) pressed(action, 0);
  }, { passive: false });

  // A swipe left goes forward, right back; a tap is the click that follows it.
  let touch = null;
  document.addEventListener("touchstart", (event) => {
    touch = event.touches.length === 1 ? { x: event.touches[0].clientX, y: event.touches[0].clientY } : null;
  }, { passive: true });
  document.addEventListener("touchend", (event) => {
    if (touch === null || event.changedTouches.length !== 1) return;
    const dx = event.changedTouches[0].clientX - touch.x, dy = event.changedTouches[0].clientY - touch.y;
    touch = null;
    if (Math.abs(dx) < 40 || Math.abs(dx) < 2 * Math.abs(dy)) return;
    event.preventDefault();
    pressed(dx < 0 ? "next" : "previous", 0);
  }, { passive: false });

  window.addEventListener("popstate", goToAddress);
  window.addEventListener("hashchange", goToAddress);
  window.addEventListener("resize", draw);
  document.addEventListener("fullscreenchange", draw);

  buildCard();
  goToAddress();
})();
