// What the page keeps over the program's canvas, so that a phone and a screen reader
// can use it:
// - a hidden text area kept in step with the focused text box: on-screen keyboards,
//   dictation and composing input methods type into it, and each edit goes to the
//   box through the program (src/ui/web/webinput.cpp);
// - the page's viewport fitted to the program's windows: scaled down on a phone
//   (never up), scrollable where a window is larger than the browser's window;
// - the program's accessible controls as ARIA elements
//   (src/ui/web/webaccessibility.cpp), focus and message boxes included: a
//   layer over the canvas, each at its control's place, owned by the canvas (so
//   that the focused control can be its active descendant) and apart from anything
//   editable. While a modal box is shown the windows behind it are inert.
// Names and texts reach the page only as text (textContent, attributes).
'use strict';

window.hurmilaOverlay = (function () {
    var module = null;
    var canvas = null;
    var input = null;       // the text area for on-screen keyboards
    var access = null;      // the ARIA mirror's root
    var announce = null;    // a live region for message boxes

    // --- the text area ----------------------------------------------------------

    // The focused box as the program last told it: kind 0 none, 1 one line,
    // 2 several lines.
    var box = { kind: 0, label: '', text: '', start: 0, end: 0, rect: null };
    var touchMode = false;
    var composing = false;
    var selected = '';      // the program's answer to a copy
    var placed = null;      // the text area's selection as the page last placed it

    // Each edit and key sent to the program is numbered; the program's word of the
    // box's text names the last one it had done then. An older word is passed over:
    // the text area already holds the edits sent since.
    var sent = 0;
    function send(name) {
        sent += 1;
        return call.apply(null, Array.prototype.slice.call(arguments).concat([sent]));
    }

    function call(name) {
        if (!module || typeof module[name] !== 'function')
            return undefined;
        return module[name].apply(module, Array.prototype.slice.call(arguments, 1));
    }

    function placeInput() {
        if (!input)
            return;
        var r = box.rect;
        // Over the box, so that the browser scrolls it into view above the keyboard.
        input.style.left = (r ? r[0] : 0) + 'px';
        input.style.top = (r ? r[1] : 0) + 'px';
        input.style.width = (r ? Math.max(r[2], 1) : 1) + 'px';
        input.style.height = (r ? Math.max(r[3], 1) : 1) + 'px';
        input.setAttribute('aria-label', box.label || '');
        // Only while it stands for the focused box; the mirror has the box anyway.
        setAttr(input, 'aria-hidden', document.activeElement === input ? null : 'true');
        input.setAttribute('aria-multiline', box.kind === 2 ? 'true' : 'false');
    }

    function fillInput() {
        if (!input || composing)
            return;
        if (input.value !== box.text)
            input.value = box.text;
        var start = Math.min(box.start, box.end), end = Math.max(box.start, box.end);
        try {
            input.setSelectionRange(start, end, box.end < box.start ? 'backward' : 'forward');
        } catch (e) { /* a text area not shown has no selection */ }
        placed = inputSelection();
    }

    // The text area's selection as [anchor, caret].
    function inputSelection() {
        var backward = input.selectionDirection === 'backward';
        return backward ? [input.selectionEnd, input.selectionStart] : [input.selectionStart, input.selectionEnd];
    }

    function useInput(on) {
        if (!input || !canvas)
            return;
        if (on) {
            placeInput();
            fillInput();
            if (document.activeElement !== input) {
                input.removeAttribute('aria-hidden');
                // A phone scrolls the box into view above its keyboard.
                input.focus({ preventScroll: !touchMode });
            }
        } else if (document.activeElement === input) {
            canvas.focus({ preventScroll: true });
            input.setAttribute('aria-hidden', 'true');
        }
    }

    // Where the page's keyboard focus is the program's (the canvas or the text area),
    // a text box takes its text through the text area, also with a hardware keyboard:
    // only an editable element gets the text of a composition (a dead key, an input
    // method, an emoji panel, dictation). The update bar and the notice keep theirs.
    function followProgramFocus() {
        var active = document.activeElement;
        if (!active || active === document.body || active === canvas || active === input)
            useInput(box.kind > 0);
    }

    // The selection and caret the text area has, told to the program when they moved
    // there (a phone's selection handles, "select all", the keyboard's cursor keys),
    // so that the next edit or key applies where the text area shows it.
    function sendSelection() {
        if (!input || !touchMode || document.activeElement !== input || composing || box.kind === 0)
            return;
        // Only where the user moved it: the page's own placing is the program's, or
        // follows an edit sent.
        var now = inputSelection();
        if (placed && now[0] === placed[0] && now[1] === placed[1])
            return;
        placed = now;
        box.start = now[0];
        box.end = now[1];
        send('hurmilaInputSelect', now[0], now[1]);
    }

    // Replaces [start, end) of the focused box with the text, through the program.
    // Without a keyboard on the screen the program's own selection is the place (the
    // keys sent before may have moved it): start and end -1.
    function replace(start, end, text) {
        if (!touchMode)
            start = end = -1;
        send('hurmilaInputReplace', Math.min(start, end), Math.max(start, end), text);
    }

    // The range an edit of the text area applies to: the selection, or the character
    // before or after the caret for a deletion.
    function editRange(event, source) {
        var start = source === input ? input.selectionStart : Math.min(box.start, box.end);
        var end = source === input ? input.selectionEnd : Math.max(box.start, box.end);
        var ranges = event.getTargetRanges ? event.getTargetRanges() : [];
        if (source === input && ranges.length === 1 && ranges[0].startContainer === input) {
            start = ranges[0].startOffset;
            end = ranges[0].endOffset;
        }
        var text = source === input ? input.value : box.text;
        if (start === end) {
            if (/^delete.*Backward$/.test(event.inputType) && start > 0) {
                start -= 1;
                if (start > 0 && /[\uDC00-\uDFFF]/.test(text[start]) && /[\uD800-\uDBFF]/.test(text[start - 1]))
                    start -= 1;
            } else if (/^delete.*Forward$/.test(event.inputType) && end < text.length) {
                end += 1;
                if (end < text.length && /[\uDC00-\uDFFF]/.test(text[end]))
                    end += 1;
            }
        }
        return [start, end];
    }

    function onBeforeInput(event) {
        var source = event.currentTarget;
        var type = event.inputType;
        if (/Composition/.test(type) || event.isComposing)
            return; // the composition's own events carry it
        if (box.kind === 0) {
            event.preventDefault();
            return;
        }
        var range = editRange(event, source);
        var text = null;
        if (type === 'insertText' || type === 'insertReplacementText' || type === 'insertFromDrop'
            || type === 'insertFromPaste' || type === 'insertFromYank') {
            text = event.data;
            if (text == null && event.dataTransfer)
                text = event.dataTransfer.getData('text/plain');
        } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
            if (box.kind !== 2) {
                event.preventDefault();
                send('hurmilaInputKey', 'Enter', 0);
                return;
            }
            text = '\n';
        } else if (/^delete/.test(type)) {
            text = '';
        } else if (type === 'historyUndo' || type === 'historyRedo') {
            event.preventDefault();
            send('hurmilaInputKey', type === 'historyUndo' ? 'z' : 'y', 2);
            return;
        }
        // Nothing changes but through the program: what it does not take (formatting),
        // and a paste on the canvas, which the platform's own paste handles, is dropped.
        event.preventDefault();
        if (text === null || source === canvas && type === 'insertFromPaste')
            return;
        text = text.replace(/\r\n?/g, '\n');
        replace(range[0], range[1], text);
        // The next edit may come before the program's answer: it applies to the text
        // as this one leaves it (the program sends the text as it took it anyway).
        if (source === input) {
            input.setRangeText(text, range[0], range[1], 'end');
            placed = inputSelection();
        } else {
            box.text = box.text.slice(0, range[0]) + text + box.text.slice(range[1]);
            box.start = box.end = range[0] + text.length;
        }
    }

    function onCompositionStart(event) {
        composing = true;
        var source = event.currentTarget;
        var start = source === input ? input.selectionStart : Math.min(box.start, box.end);
        var end = source === input ? input.selectionEnd : Math.max(box.start, box.end);
        // The composition takes the selection's place.
        if (start !== end || !touchMode)
            replace(start, end, '');
    }

    function onCompositionUpdate(event) {
        send('hurmilaInputPreedit', event.data || '');
    }

    function onCompositionEnd(event) {
        composing = false;
        send('hurmilaInputCommit', event.data || '');
        // The caret the composition left is the commit's, which the program places
        // itself; the text area may not hold every edit sent before it yet (a key
        // such as Enter), so its place is no selection of the user's to tell.
        if (event.currentTarget === input)
            placed = inputSelection();
    }

    // Keys the text area gets from a keyboard that sends them (a hardware keyboard, a
    // phone's Enter or Backspace) go to the program as keys; on a phone plain
    // characters arrive as input, and with a hardware keyboard they go as keys too, in
    // turn with the others. A dead key or an input method's key is the browser's: it
    // begins a composition.
    var forwardedKeys = /^(Enter|Tab|Escape|Backspace|Delete|Arrow(Up|Down|Left|Right)|Home|End|PageUp|PageDown|F\d+)$/;
    function onInputKey(event) {
        event.stopPropagation();
        if (event.type !== 'keydown' || event.isComposing || event.keyCode === 229)
            return;
        var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0)
            | (event.metaKey ? 8 : 0);
        // AltGr (Ctrl and Alt to some systems) types a character.
        if (event.getModifierState && event.getModifierState('AltGraph'))
            modifiers &= ~6;
        var special = forwardedKeys.test(event.key);
        var character = event.key.length === 1;
        if (special || (character && (modifiers & 14 || !touchMode))) {
            // Copy, cut and paste are the text area's own: it holds the box's text and
            // selection, and a paste or cut reaches the box as an edit.
            if (modifiers === 2 && /^[cvxCVX]$/.test(event.key))
                return;
            event.preventDefault();
            sendSelection();
            send('hurmilaInputKey', event.key, modifiers);
            // The box selects all of it; on a phone the text area does at once, so that
            // its copy right after takes the whole text.
            if (touchMode && modifiers === 2 && /^[aA]$/.test(event.key))
                input.select();
        }
    }

    // What a tap at a point of the canvas lands on, by the mirror of the windows: a box
    // that takes text (its kind) or none. Behind a modal box nothing takes text.
    function boxAt(x, y) {
        var found = 0;
        var inside = function (node) {
            var r = node.rect;
            return r && x >= r[0] && y >= r[1] && x < r[0] + r[2] && y < r[1] + r[3];
        };
        var windows = tree.windows;
        for (var i = windows.length - 1; i >= 0 && !found; --i) {
            var w = windows[i];
            if (inside(w)) {
                (function walk(node) {
                    if (node.role === 0x2A && inside(node) && !(node.state || {}).readOnly && !(node.state || {}).disabled)
                        found = (node.state || {}).multiLine ? 2 : 1;
                    (node.children || []).forEach(walk);
                })(w);
                break;
            }
            if ((w.state || {}).modal)
                break;
        }
        return found;
    }

    function onTapEnd(event) {
        var touch = event.changedTouches && event.changedTouches[0];
        if (!touch)
            return;
        touchMode = true;
        var rect = canvas.getBoundingClientRect();
        var kind = boxAt(touch.clientX - rect.left, touch.clientY - rect.top);
        // Inside the tap, as a phone brings its keyboard up only for a user's gesture.
        useInput(kind > 0);
    }

    function onMouseDown(event) {
        if (event.pointerType === 'mouse' && touchMode) {
            touchMode = false;
            useInput(false);
        }
    }

    // A click gives the canvas the page's focus; a text box it leaves focused takes
    // its text through the text area again.
    function onMouseUp(event) {
        if (event.pointerType === 'mouse' && !touchMode)
            setTimeout(followProgramFocus, 0);
    }

    // --- touch scrolling --------------------------------------------------------

    // A finger dragged over the canvas scrolls what is under it (the boxes, the 99%
    // list) as a wheel would, instead of selecting text.
    var drag = null;
    function onTouchStart(event) {
        if (event.touches.length !== 1 || event.target !== canvas) {
            drag = null;
            return;
        }
        var t = event.touches[0];
        drag = { x: t.clientX, y: t.clientY, lastY: t.clientY, scrolling: false };
    }

    function onTouchMove(event) {
        if (!drag || event.touches.length !== 1)
            return;
        var t = event.touches[0];
        if (!drag.scrolling && Math.abs(t.clientY - drag.y) > 12)
            drag.scrolling = true;
        if (!drag.scrolling)
            return;
        event.stopPropagation();
        event.preventDefault();
        var dy = drag.lastY - t.clientY;
        drag.lastY = t.clientY;
        if (dy !== 0) {
            canvas.dispatchEvent(new WheelEvent('wheel', {
                deltaY: dy, deltaMode: 0, clientX: drag.x, clientY: drag.y,
                screenX: drag.x, screenY: drag.y, bubbles: true, cancelable: true }));
        }
    }

    function onTouchEndCapture(event) {
        if (event.target !== canvas)
            return;
        if (drag && drag.scrolling)
            event.stopPropagation();
        var wasScrolling = drag && drag.scrolling;
        drag = null;
        if (!wasScrolling)
            onTapEnd(event);
    }

    // --- the viewport -----------------------------------------------------------

    // The extent of the program's windows shown, in CSS pixels.
    var windowsExtent = { width: 0, height: 0 };
    var meta = null;

    function fitViewport() {
        if (!canvas)
            return;
        var margin = 8;
        var needW = windowsExtent.width ? windowsExtent.width + 2 * margin : 0;
        var needH = windowsExtent.height ? windowsExtent.height + 2 * margin : 0;
        // A phone lays the page out as wide as its viewport tag says and scales it to
        // its screen: as wide as the windows need, and wide enough that their height
        // fits too. Desktop browsers ignore the tag; their page scrolls instead.
        var portrait = window.matchMedia && window.matchMedia('(orientation: portrait)').matches;
        var sw = Math.min(screen.width, screen.height), sh = Math.max(screen.width, screen.height);
        var deviceW = portrait ? sw : sh, deviceH = portrait ? sh : sw;
        var width = Math.ceil(Math.max(needW, needH * deviceW / deviceH));
        var content = width > deviceW ? 'width=' + width : 'width=device-width, initial-scale=1';
        var changed = false;
        if (meta && meta.getAttribute('content') !== content) {
            meta.setAttribute('content', content);
            changed = true;
        }
        // Where the browser's window is smaller than the windows (a desktop zoomed in),
        // the canvas keeps their size and the page scrolls.
        var minW = needW + 'px', minH = needH + 'px';
        if (canvas.style.minWidth !== minW || canvas.style.minHeight !== minH) {
            canvas.style.minWidth = access.style.minWidth = minW;
            canvas.style.minHeight = access.style.minHeight = minH;
            changed = true;
        }
        if (changed)
            screenChangedSoon();
    }

    // The page's new layout reaches the canvas's size only after the browser laid it
    // out, which may take some frames on a slow phone: the program is told of the
    // canvas's size then, and its windows kept on the screen (webviewport.cpp), at
    // each of the next frames until the size holds still.
    var watch = null; // the canvas's size last seen, and for how many frames
    function screenChangedSoon() {
        resizeScreen();
        if (watch) {
            watch.still = 0;
            return;
        }
        watch = { size: '', still: 0 };
        (function step() {
            var size = canvas.clientWidth + 'x' + canvas.clientHeight;
            if (size !== watch.size) {
                watch.size = size;
                watch.still = 0;
                resizeScreen();
                call('hurmilaScreenChanged');
            } else if (++watch.still >= 3) {
                watch = null;
                return;
            }
            requestAnimationFrame(step);
        })();
    }

    // A zoom step or a move to another display changes the pixel ratio: the canvas
    // then needs as many pixels anew, and the program draws its windows afresh. The
    // media query tells of a change alone; a zoom step resizes the page too.
    // ratioChanges counts them (for the tests).
    var ratioChanges = 0;
    var ratio = window.devicePixelRatio;
    var ratioQuery = null;
    function followPixelRatio() {
        if (ratioQuery)
            ratioQuery.removeEventListener('change', ratioChanged);
        ratioQuery = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
        ratioQuery.addEventListener('change', ratioChanged);
    }

    function ratioChanged() {
        if (window.devicePixelRatio === ratio)
            return;
        ratio = window.devicePixelRatio;
        ratioChanges += 1;
        followPixelRatio();
        // The platform makes its windows' pictures anew only when its screen changes
        // size: the canvas is made a pixel narrower for a frame.
        canvas.style.width = Math.max(canvas.clientWidth - 1, 1) + 'px';
        resizeScreen();
        requestAnimationFrame(function () {
            canvas.style.width = '';
            resizeScreen();
            call('hurmilaScreenChanged');
            setTimeout(function () { call('hurmilaScreenChanged'); }, 300);
        });
    }

    function resizeScreen() {
        if (module && typeof module.qtResizeContainerElement === 'function')
            module.qtResizeContainerElement(canvas);
    }

    // --- the ARIA mirror --------------------------------------------------------

    var elements = new Map(); // id -> element
    var announced = new Set();
    var announcedBy = null;   // the message box the live region holds the text of

    // The program's roles (QAccessible::Role) as ARIA roles. Static text is a label
    // element, named by its text.
    var roles = {
        0x02: 'menubar', 0x03: 'scrollbar', 0x08: 'alertdialog', 0x09: 'dialog', 0x0B: 'menu',
        0x0C: 'menuitem', 0x10: 'group', 0x12: 'dialog', 0x14: 'group', 0x15: 'separator',
        0x17: 'status', 0x21: 'list', 0x22: 'listitem', 0x28: 'img', 0x29: 'label',
        0x2A: 'textbox', 0x2B: 'button', 0x2C: 'checkbox', 0x2D: 'radio', 0x2E: 'combobox',
        0x30: 'progressbar', 0x39: 'button',
    };

    function setAttr(element, name, value) {
        if (value === null || value === undefined || value === '') {
            if (element.hasAttribute(name))
                element.removeAttribute(name);
        } else if (element.getAttribute(name) !== String(value)) {
            element.setAttribute(name, String(value));
        }
    }

    function nodeElement(node) {
        var element = elements.get(node.id);
        var role = roles[node.role] || null;
        var tag = role === 'label' ? 'label' : 'div';
        if (!element || element.tagName.toLowerCase() !== tag) {
            if (element)
                element.remove();
            element = document.createElement(tag);
            element.id = 'hurmila-a' + node.id;
            element.dataset.id = node.id;
            element.addEventListener('click', function (event) {
                event.preventDefault();
                call('hurmilaAccessAction', Number(this.dataset.id));
            });
            elements.set(node.id, element);
        }
        return element;
    }

    // One node of the program's tree, placed relative to its parent (rect [x, y, w, h]
    // in the canvas's CSS pixels).
    function mirrorNode(node, parent, origin, seen, focus) {
        seen.add(node.id);
        var element = nodeElement(node);
        // A role the page has no ARIA role for is left out (a plain element), and so
        // is its name, which ARIA does not let a plain element have.
        var role = roles[node.role] || null;
        var s = node.state || {};
        setAttr(element, 'role', role === 'label' ? null : role);
        var r = node.rect || [origin[0], origin[1], 0, 0];
        element.style.left = (r[0] - origin[0]) + 'px';
        element.style.top = (r[1] - origin[1]) + 'px';
        element.style.width = r[2] + 'px';
        element.style.height = r[3] + 'px';
        var isText = role === 'textbox';
        var name = node.name || '';
        if (role === 'label') {
            if (element.textContent !== name)
                element.textContent = name;
        }
        setAttr(element, 'aria-label', role ? name : null);
        setAttr(element, 'aria-description', role ? node.description || null : null);
        setAttr(element, 'aria-disabled', s.disabled ? 'true' : null);
        setAttr(element, 'aria-checked', (role === 'checkbox' || role === 'radio') ? (s.checked ? 'true' : 'false') : null);
        setAttr(element, 'aria-pressed', (role === 'button' && s.checkable) ? (s.checked ? 'true' : 'false') : null);
        setAttr(element, 'aria-readonly', isText && s.readOnly ? 'true' : null);
        setAttr(element, 'aria-multiline', isText && s.multiLine ? 'true' : null);
        setAttr(element, 'aria-modal', (role === 'dialog' || role === 'alertdialog') && s.modal ? 'true' : null);
        setAttr(element, 'aria-haspopup', role === 'menuitem' && s.hasPopup ? 'menu' : null);
        setAttr(element, 'aria-keyshortcuts', node.shortcut || null);
        var ranged = role === 'progressbar' || role === 'scrollbar';
        setAttr(element, 'aria-valuenow', ranged && node.current !== undefined ? node.current : null);
        setAttr(element, 'aria-valuemin', ranged && node.minimum !== undefined ? node.minimum : null);
        setAttr(element, 'aria-valuemax', ranged && node.maximum !== undefined ? node.maximum : null);
        setAttr(element, 'aria-orientation', role === 'scrollbar' ? (s.vertical ? 'vertical' : 'horizontal') : null);
        setAttr(element, 'aria-valuetext', role === 'progressbar' ? (node.value || null) : null);
        setAttr(element, 'tabindex', s.focusable || role === 'menuitem' ? '-1' : null);
        // The innermost focused one (a button box says it is focused when its button
        // is), but a text box rather than its viewport, which says so too.
        if (s.focused && !focus.inBox) {
            focus.id = element.id;
            focus.rect = r;
            focus.inBox = isText;
        }
        // A text box's value is its content, as text.
        if (isText) {
            var value = node.value || '';
            var holder = element.firstChild;
            if (!holder || holder.nodeType !== Node.TEXT_NODE) {
                holder = document.createTextNode('');
                element.insertBefore(holder, element.firstChild);
            }
            if (holder.data !== value)
                holder.data = value;
        }
        if (element.parentNode !== parent)
            parent.appendChild(element);
        (node.children || []).forEach(function (child) {
            mirrorNode(child, element, [r[0], r[1]], seen, focus);
        });
        // The children in the program's order (a text box's value first).
        var order = (node.children || []).map(function (child) { return elements.get(child.id); });
        var at = isText ? element.firstChild.nextSibling : element.firstChild;
        order.forEach(function (child) {
            if (child !== at)
                element.insertBefore(child, at);
            else
                at = at.nextSibling;
        });
        return element;
    }

    function announceMessage(windowNode) {
        // A message box's text, said once when it appears.
        if (announced.has(windowNode.id))
            return;
        announced.add(windowNode.id);
        announcedBy = windowNode.id;
        var texts = [];
        (function collect(node) {
            if (node.role === 0x29 && node.name)
                texts.push(node.name);
            (node.children || []).forEach(collect);
        })(windowNode);
        announce.textContent = [windowNode.name].concat(texts).join(': ');
    }

    var tree = { windows: [] };
    function mirror(newTree) {
        tree = newTree;
        if (!access)
            return;
        var seen = new Set();
        var focus = { id: null };
        var extent = { width: 0, height: 0 };
        var windowElements = [];
        tree.windows.forEach(function (w) {
            windowElements.push(mirrorNode(w, access, [0, 0], seen, focus));
            if (w.frame) {
                extent.width = Math.max(extent.width, w.frame[2]);
                extent.height = Math.max(extent.height, w.frame[3]);
            }
            if (w.role === 0x08)
                announceMessage(w);
        });
        windowElements.forEach(function (element, i) {
            if (access.children[i] !== element)
                access.insertBefore(element, access.children[i] || null);
        });
        elements.forEach(function (element, id) {
            if (!seen.has(id)) {
                element.remove();
                elements.delete(id);
                announced.delete(id);
            }
        });
        // The box closed: the live region is emptied, so that the same message shown
        // again is announced again.
        if (announcedBy !== null && !seen.has(announcedBy)) {
            announcedBy = null;
            announce.textContent = '';
        }
        // Behind the modal box the program takes nothing: those windows are inert,
        // out of the screen reader's way.
        var blocking = tree.windows.some(function (w) { return w.blocking; });
        tree.windows.forEach(function (w, i) {
            var element = windowElements[i];
            if (blocking && !w.blocking) {
                if (!element.inert)
                    element.inert = true;
            } else if (element.inert) {
                element.inert = false;
            }
        });
        setAttr(canvas, 'aria-activedescendant', focus.id);
        // The program has the focus, so the page gives it to the canvas (a window that
        // closed may have left it nowhere): a screen reader then follows the canvas's
        // active descendant.
        if (focus.id && (!document.activeElement || document.activeElement === document.body))
            canvas.focus({ preventScroll: true });
        if (focus.rect && box.kind) {
            box.rect = focus.rect;
            placeInput();
        }
        setAttr(input, 'aria-activedescendant', focus.id);
        windowsExtent = extent;
        fitViewport();
    }

    function hidePlatformField(field) {
        if (field === input || field.closest('#notice, #update'))
            return;
        field.setAttribute('aria-label', 'Hurmila');
        field.setAttribute('aria-hidden', 'true');
        field.tabIndex = -1;
        field.inert = true;
    }

    // --- set-up -----------------------------------------------------------------

    function setUp() {
        canvas = document.getElementById('screen');
        meta = document.querySelector('meta[name=viewport]');
        access = document.getElementById('access');
        announce = document.getElementById('announce');
        input = document.getElementById('keyboard-input');
        if (!canvas || !input || !access)
            return;
        // The mirror is the canvas's content, so that its focused control can be the
        // canvas's active descendant; the program takes the keys (an application). On
        // a phone the canvas brings up no keyboard of its own.
        canvas.setAttribute('role', 'application');
        canvas.setAttribute('aria-label', 'Hurmila');
        canvas.setAttribute('aria-owns', 'access');
        canvas.setAttribute('inputmode', 'none');
        // Focusable as the program's own (it takes the keys), though not editable.
        if (!canvas.hasAttribute('tabindex'))
            canvas.tabIndex = 0;
        canvas.addEventListener('pointerdown', onMouseDown);
        canvas.addEventListener('pointerup', onMouseUp);
        // The platform adds a text field of its own for touch devices, off the screen
        // and unnamed; the page's text area does its work, so it is kept out of the
        // screen reader's way and the focus.
        var hidePlatformFields = function (root) {
            (root.querySelectorAll ? root.querySelectorAll('input') : []).forEach(hidePlatformField);
            if (root.tagName === 'INPUT')
                hidePlatformField(root);
        };
        new MutationObserver(function (changes) {
            changes.forEach(function (change) { change.addedNodes.forEach(hidePlatformFields); });
        }).observe(document.body, { childList: true, subtree: true });
        hidePlatformFields(document.body);
        // The platform makes the canvas editable (for its clipboard, which works as
        // well without): a screen reader would take every control for editable text,
        // so the canvas is kept as it is, an application; text boxes take their text
        // through the text area.
        var notEditable = function () {
            if (canvas.hasAttribute('contenteditable'))
                canvas.removeAttribute('contenteditable');
        };
        new MutationObserver(notEditable).observe(canvas, { attributes: true, attributeFilter: ['contenteditable'] });
        // Before the program's own touch handlers (on the canvas): a drag scrolls.
        document.addEventListener('touchstart', onTouchStart, { capture: true, passive: true });
        document.addEventListener('touchmove', onTouchMove, { capture: true, passive: false });
        document.addEventListener('touchend', onTouchEndCapture, { capture: true });

        input.addEventListener('beforeinput', onBeforeInput);
        input.addEventListener('compositionstart', onCompositionStart);
        input.addEventListener('compositionupdate', onCompositionUpdate);
        input.addEventListener('compositionend', onCompositionEnd);
        ['keydown', 'keypress', 'keyup'].forEach(function (type) {
            input.addEventListener(type, onInputKey);
        });
        // The program's clipboard handlers (on the window, seeing every paste) are for
        // the canvas; the text area's paste arrives as input, and its copy is the
        // browser's own. This script runs first, so its handlers are called first.
        // With a hardware keyboard the program's text is the truth: a copy or cut takes
        // the box's selection from the program once it has done the keys sent before,
        // and a paste goes to the box in turn with them.
        ['paste', 'copy', 'cut'].forEach(function (type) {
            window.addEventListener(type, function (event) {
                if (event.target !== input)
                    return;
                event.stopImmediatePropagation();
                if (touchMode || box.kind === 0 || !event.clipboardData)
                    return;
                event.preventDefault();
                if (type === 'paste') {
                    var text = event.clipboardData.getData('text/plain');
                    if (text)
                        replace(-1, -1, text.replace(/\r\n?/g, '\n'));
                    return;
                }
                selected = '';
                call('hurmilaInputCopy', type === 'cut');
                if (selected)
                    event.clipboardData.setData('text/plain', selected);
            }, true);
        });
        input.addEventListener('blur', function () { composing = false; });
        input.addEventListener('select', sendSelection);
        window.addEventListener('unhandledrejection', function (event) {
            // The program's runtime ends its start-up call by throwing 'unwind' (its
            // loop goes on from the browser's events): no error.
            if (event.reason === 'unwind')
                event.preventDefault();
        });
        input.addEventListener('selectionchange', sendSelection);
        document.addEventListener('selectionchange', sendSelection);

        window.addEventListener('resize', fitViewport);
        window.addEventListener('resize', ratioChanged);
        followPixelRatio();
        // Not every browser tells of every change (an emulated one, say): looked at
        // twice a second too.
        setInterval(ratioChanged, 500);
        window.addEventListener('orientationchange', fitViewport);
    }

    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', setUp);
    else
        setUp();

    return {
        // Called by the program as it starts.
        attach: function (instance) {
            module = instance;
        },
        // The focused control: a text box (kind 1 or 2) or none (0), its name, text,
        // selection (anchor, caret) and place.
        focusBox: function (kind, label, text, start, end, rect) {
            box = { kind: kind, label: label, text: text, start: start, end: end, rect: rect };
            placeInput();
            if (touchMode)
                useInput(kind > 0);
            else
                followProgramFocus();
        },
        syncBox: function (text, start, end, done) {
            // A selection the user made that the page has not told yet goes first: the
            // program's word, older than it, is then passed over.
            sendSelection();
            if (done < sent)
                return;
            box.text = text;
            box.start = start;
            box.end = end;
            fillInput();
        },
        // The box's selection, for a copy or cut (hurmilaInputCopy).
        copied: function (text) {
            selected = text;
        },
        mirror: mirror,
        // The mirrored controls, each with its role, name and place on the canvas.
        controls: function () {
            var list = [];
            (function walk(nodes, depth) {
                nodes.forEach(function (node) {
                    list.push({ role: roles[node.role] || '', name: node.name || '', rect: node.rect,
                                window: depth === 0, state: node.state || {}, current: node.current });
                    walk(node.children || [], depth + 1);
                });
            })(tree.windows, 0);
            return list;
        },
        state: function () {
            return { ratioChanges: ratioChanges, ratio: window.devicePixelRatio, activeDescendant: canvas.getAttribute('aria-activedescendant'), touchMode: touchMode, composing: composing, box: box,
                     extent: windowsExtent, viewport: meta ? meta.getAttribute('content') : '' };
        },
    };
})();
