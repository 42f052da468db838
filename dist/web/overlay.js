// What the page keeps over the program's canvas, so that a phone and a screen reader
// can use it:
// - a hidden text area kept in step with the focused text box: on-screen keyboards,
//   dictation and composing input methods type into it, and each edit goes to the
//   box through the program (src/ui/platform/webinput.cpp);
// - the page's viewport fitted to the program's windows: scaled down on a phone
//   (never up), scrollable where a window is larger than the browser's window;
// - the program's accessible controls as ARIA elements
//   (src/ui/platform/webaccessibility.cpp), focus and message boxes included: the
//   canvas's fallback content, which browsers give screen readers.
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
    }

    function useInput(on) {
        if (!input || !canvas)
            return;
        if (on) {
            placeInput();
            fillInput();
            if (document.activeElement !== input) {
                input.removeAttribute('aria-hidden');
                input.focus({ preventScroll: false });
            }
        } else if (document.activeElement === input) {
            canvas.focus({ preventScroll: true });
            input.setAttribute('aria-hidden', 'true');
        }
    }

    // Replaces [start, end) of the focused box with the text, through the program.
    function replace(start, end, text) {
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
        if (start !== end)
            replace(start, end, '');
    }

    function onCompositionUpdate(event) {
        send('hurmilaInputPreedit', event.data || '');
    }

    function onCompositionEnd(event) {
        composing = false;
        send('hurmilaInputCommit', event.data || '');
    }

    // Keys the text area gets from a keyboard that sends them (a hardware keyboard, a
    // phone's Enter or Backspace) go to the program as keys; plain characters arrive
    // as input.
    var forwardedKeys = /^(Enter|Tab|Escape|Backspace|Delete|Arrow(Up|Down|Left|Right)|Home|End|PageUp|PageDown|F\d+)$/;
    function onInputKey(event) {
        event.stopPropagation();
        if (event.type !== 'keydown' || event.isComposing || event.keyCode === 229)
            return;
        var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0)
            | (event.metaKey ? 8 : 0);
        var special = forwardedKeys.test(event.key);
        if (special || (modifiers & 14 && event.key.length === 1)) {
            // Copy is the text area's own: it holds the box's text and selection.
            if ((modifiers & 2) && /^[cC]$/.test(event.key))
                return;
            event.preventDefault();
            send('hurmilaInputKey', event.key, modifiers);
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
        if (meta && meta.getAttribute('content') !== content)
            meta.setAttribute('content', content);
        // Where the browser's window is smaller than the windows (a desktop zoomed in),
        // the canvas keeps their size and the page scrolls.
        var minW = needW + 'px', minH = needH + 'px';
        if (canvas.style.minWidth !== minW || canvas.style.minHeight !== minH) {
            canvas.style.minWidth = minW;
            canvas.style.minHeight = minH;
            resizeScreen();
        }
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
        var role = roles[node.role] || 'generic';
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
        var role = roles[node.role] || 'generic';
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
        setAttr(element, 'aria-label', name);
        setAttr(element, 'aria-description', node.description || null);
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
        // The outermost focused one: a box's viewport says it is focused too.
        if (s.focused && !focus.id) {
            focus.id = element.id;
            focus.rect = r;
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
        canvas.setAttribute('inputmode', 'none');
        canvas.addEventListener('beforeinput', onBeforeInput);
        canvas.addEventListener('compositionstart', onCompositionStart);
        canvas.addEventListener('compositionupdate', onCompositionUpdate);
        canvas.addEventListener('compositionend', onCompositionEnd);
        canvas.addEventListener('pointerdown', onMouseDown);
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
        ['paste', 'copy', 'cut'].forEach(function (type) {
            window.addEventListener(type, function (event) {
                if (event.target === input)
                    event.stopImmediatePropagation();
            }, true);
        });
        input.addEventListener('blur', function () { composing = false; });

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
                fillInput();
        },
        syncBox: function (text, start, end, done) {
            if (done < sent)
                return;
            box.text = text;
            box.start = start;
            box.end = end;
            fillInput();
        },
        mirror: mirror,
        // The mirrored controls, each with its role, name and place on the canvas.
        controls: function () {
            var list = [];
            (function walk(nodes, depth) {
                nodes.forEach(function (node) {
                    list.push({ role: roles[node.role] || 'generic', name: node.name || '', rect: node.rect,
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
