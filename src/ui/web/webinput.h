#pragma once

// The page's side of text input (the WebAssembly build only). A page's on-screen
// keyboards, dictation and composing input methods type into a text area of the
// page (dist/web/overlay.js) that is kept in step with the focused text box: its
// text, caret and selection. Each edit of it reaches the box as an edit of the box
// (or, while composing, as the input method's pre-edit and commit), so the box's own
// limits apply; keys the text area gets (Enter, Backspace, a hardware keyboard's
// shortcuts) reach the program as keys. Call once, after the application is made.
void FollowTextInputOnPage();
