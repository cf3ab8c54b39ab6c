// A phone raises its on-screen keyboard only for a focused page element, and only when the
// element is focused inside the tap itself. While the game has a text box focused, a hidden
// input element holds the box's text and takes the keys: whatever a key, an input method or
// an autocorrection changes in it reaches the game as the characters typed and deleted.
mergeInto(LibraryManager.library, {
  $VantorTextInput: {
    element: null,
    handed: '',       // the text as the game has been told it
    composing: false,

    make: function () {
      if (VantorTextInput.element) return VantorTextInput.element;
      var input = document.createElement('input');
      input.type = 'text';
      input.setAttribute('aria-label', 'Name');
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      // Out of the layout and out of sight; with 16 px text a phone does not zoom in on it.
      input.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;' +
        'opacity:0;font-size:16px;color:transparent;background:transparent;caret-color:transparent;pointer-events:none;';
      input.addEventListener('input', VantorTextInput.changed);
      input.addEventListener('compositionstart', function () { VantorTextInput.composing = true; });
      input.addEventListener('compositionend', function () {
        VantorTextInput.composing = false;
        VantorTextInput.changed();
      });
      document.body.appendChild(input);
      VantorTextInput.element = input;
      return input;
    },

    // Hands the game the deletions ('\b', one per character) and the characters that turn the
    // text it has into the element's: the common beginning stays, the rest is typed again.
    changed: function () {
      var before = Array.from(VantorTextInput.handed), after = Array.from(VantorTextInput.element.value);
      var same = 0;
      while (same < before.length && same < after.length && before[same] === after[same]) ++same;
      var typed = '\b'.repeat(before.length - same) + after.slice(same).join('');
      VantorTextInput.handed = VantorTextInput.element.value;
      if (typed) Module['ccall']('vantor_web_typed', null, ['string'], [typed]);
    },

    active: function () {
      return VantorTextInput.element !== null && document.activeElement === VantorTextInput.element;
    },
  },

  vantor_text_input_focus__deps: ['$VantorTextInput'],
  vantor_text_input_focus: function (textPointer) {
    var input = VantorTextInput.make();
    if (!VantorTextInput.active()) {
      input.value = VantorTextInput.handed = UTF8ToString(textPointer);
      input.focus({ preventScroll: true });
    }
    var end = input.value.length;
    input.setSelectionRange(end, end);
  },

  vantor_text_input_blur__deps: ['$VantorTextInput'],
  vantor_text_input_blur: function () {
    if (VantorTextInput.active()) VantorTextInput.element.blur();
  },

  // The game's text after a frame, which may differ from the element's (a length limit): the
  // element follows it, unless an input method is still composing a word in it.
  vantor_text_input_follow__deps: ['$VantorTextInput'],
  vantor_text_input_follow: function (textPointer) {
    if (!VantorTextInput.active() || VantorTextInput.composing) return;
    var text = UTF8ToString(textPointer);
    if (VantorTextInput.element.value !== text) VantorTextInput.element.value = text;
    VantorTextInput.handed = text;
  },

  vantor_text_input_active__deps: ['$VantorTextInput'],
  vantor_text_input_active: function () { return VantorTextInput.active() ? 1 : 0; },
});
