#pragma once

// The program's accessible interfaces mirrored into the page (the WebAssembly build
// only), where a screen reader finds them: each shown window with its controls, their
// names, roles, descriptions, values, states and places, as ARIA elements kept over
// the canvas (dist/web/overlay.js), the focused one the canvas's active descendant, a
// message box's text announced as it appears. The page lays itself out by the
// windows' frames it learns here. Activating an element (a screen reader's click)
// does the control's default action. Call once, after the application is made.
void MirrorAccessibilityOnPage();
