// The page's side of the web backend: makes the elements the controls
// stand for, sends their events to vorla_web_event and draws what the
// C++ side asks for. It decides nothing: every event goes to the control
// that owns the element, and the page's default action is prevented
// exactly when that control took it.
mergeInto(LibraryManager.library, {
  $VorlaDom__deps: ['$stringToNewUTF8', 'free'],
  $VorlaDom: {
    elements: [null],
    owners: [0],
    copyText: null,
    fieldShown: false,
    // Must match WebEvent::Type in control.h.
    type: {
      pointerDown: 0, pointerMove: 1, pointerUp: 2, wheel: 3, keyDown: 4, keyUp: 5,
      focusIn: 6, focusOut: 7, click: 8, cellClick: 9, copy: 10, paste: 11,
      dropText: 12, dropFile: 13, messageClosed: 14, scaleChanged: 15, pageHide: 16,
    },
    // The key's toolkit::Key, or kWebTabKey for Tab.
    keys: {
      ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, PageUp: 4, PageDown: 5,
      Home: 6, End: 7, Enter: 8, ' ': 9, Tab: 100,
    },
    otherKey: 10,
    send: function(owner, type, a, b, c, d, text) {
      var textPtr = 0;
      if (text !== undefined && text !== null) textPtr = stringToNewUTF8(text);
      var taken = Module['_vorla_web_event'](owner, type, a | 0, b | 0, c | 0, d | 0, textPtr);
      if (textPtr) _free(textPtr);
      return taken !== 0;
    },
    flags: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
          (e.metaKey ? 8 : 0) | (e.repeat ? 16 : 0);
    },
    // A key event as WebEvent's numbers: the key, the character it types,
    // the Latin letter its key carries, and the flags.
    sendKey: function(owner, type, e) {
      var key = VorlaDom.keys.hasOwnProperty(e.key) ? VorlaDom.keys[e.key] : VorlaDom.otherKey;
      var chars = Array.from(e.key);
      var typed = chars.length === 1 ? chars[0].codePointAt(0) : 0;
      var latin = /^Key[A-Z]$/.test(e.code) ? e.code.charCodeAt(3) + 32 : 0;
      if (VorlaDom.send(owner, type, key, typed, latin, VorlaDom.flags(e))) {
        e.preventDefault();
        e.stopPropagation();
      }
    },
    modalOpen: function() {
      return document.querySelector('dialog[open]') !== null;
    },
    // A point of a pointer event in CSS pixels of element, whole pixels.
    pointIn: function(element, e) {
      var r = element.getBoundingClientRect();
      return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
    },
    watchPixelRatio: function(owner) {
      var query = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      query.addEventListener('change', function() {
        VorlaDom.send(owner, VorlaDom.type.scaleChanged,
                      Math.round(window.devicePixelRatio * 1000));
        VorlaDom.watchPixelRatio(owner);
      }, {once: true});
    },
    makeForm: function(owner) {
      var form = document.createElement('div');
      form.className = 'form';
      document.body.appendChild(form);
      var t = VorlaDom.type;
      // Before the focused element sees a key: the edit keys and the
      // accelerators; nothing of the form while a message box is open.
      document.addEventListener('keydown', function(e) {
        if (!VorlaDom.modalOpen()) VorlaDom.sendKey(owner, t.keyDown, e);
      }, true);
      document.addEventListener('copy', function(e) {
        if (VorlaDom.modalOpen()) return;
        VorlaDom.copyText = null;
        VorlaDom.send(owner, t.copy);
        if (VorlaDom.copyText !== null) {
          e.clipboardData.setData('text/plain', VorlaDom.copyText);
          e.preventDefault();
        }
        VorlaDom.copyText = null;
      });
      document.addEventListener('paste', function(e) {
        if (VorlaDom.modalOpen()) return;
        var hasText = e.clipboardData !== null && e.clipboardData.types.indexOf('text/plain') >= 0;
        var text = hasText ? e.clipboardData.getData('text/plain') : '';
        if (VorlaDom.send(owner, t.paste, hasText ? 1 : 0, 0, 0, 0, text)) e.preventDefault();
      });
      var dropKind = function(data, files) {
        return Module['_vorla_web_drop_kind'](files, data.types.indexOf('text/plain') >= 0 ? 1 : 0);
      };
      var fileCount = function(data) {
        var count = 0;
        for (var i = 0; i < data.items.length; ++i) {
          if (data.items[i].kind === 'file') ++count;
        }
        return count;
      };
      document.addEventListener('dragover', function(e) {
        e.preventDefault();
        var kind = VorlaDom.modalOpen() ? 0 : dropKind(e.dataTransfer, fileCount(e.dataTransfer));
        e.dataTransfer.dropEffect = kind !== 0 ? 'copy' : 'none';
      });
      document.addEventListener('drop', function(e) {
        // Never the browser's own: it would open the file instead of the page.
        e.preventDefault();
        if (VorlaDom.modalOpen()) return;
        var data = e.dataTransfer;
        var kind = dropKind(data, data.files.length);
        if (kind === 2) {
          VorlaDom.send(owner, t.dropText, 0, 0, 0, 0, data.getData('text/plain'));
        } else if (kind === 1) {
          var file = data.files[0];
          file.arrayBuffer().then(function(bytes) {
            // The file goes through the same reader as a file on disk.
            var path = '/dropped-file';
            FS.writeFile(path, new Uint8Array(bytes));
            VorlaDom.send(owner, t.dropFile, 0, 0, 0, 0, path);
            FS.unlink(path);
          });
        }
      });
      window.addEventListener('pagehide', function() { VorlaDom.send(owner, t.pageHide); });
      VorlaDom.watchPixelRatio(owner);
      return form;
    },
    makeButton: function(owner) {
      var button = document.createElement('button');
      button.type = 'button';
      var t = VorlaDom.type;
      button.addEventListener('click', function(e) {
        e.preventDefault();
        VorlaDom.send(owner, t.click);
      });
      button.addEventListener('keydown', function(e) { VorlaDom.sendKey(owner, t.keyDown, e); });
      button.addEventListener('keyup', function(e) { VorlaDom.sendKey(owner, t.keyUp, e); });
      button.addEventListener('blur', function() { VorlaDom.send(owner, t.focusOut); });
      return button;
    },
    makeGrid: function(owner) {
      var grid = document.createElement('div');
      grid.className = 'grid';
      grid.tabIndex = 0;
      grid.setAttribute('role', 'grid');
      var canvas = document.createElement('canvas');
      canvas.setAttribute('aria-hidden', 'true');
      grid.appendChild(canvas);
      var t = VorlaDom.type;
      var pointer = function(type) {
        return function(e) {
          var at = VorlaDom.pointIn(grid, e);
          var a = type === t.pointerMove ? e.buttons : e.button;
          if (VorlaDom.send(owner, type, a, at[0], at[1])) e.preventDefault();
        };
      };
      var down = pointer(t.pointerDown);
      grid.addEventListener('pointerdown', function(e) {
        // A drag that leaves the grid stays the grid's, as a mouse
        // captured by a window does.
        if (e.button === 0) grid.setPointerCapture(e.pointerId);
        down(e);
      });
      grid.addEventListener('pointermove', pointer(t.pointerMove));
      grid.addEventListener('pointerup', pointer(t.pointerUp));
      grid.addEventListener('wheel', function(e) {
        // wheelDeltaY counts 120 a notch, positive away from the user.
        var delta = e.wheelDeltaY !== undefined && e.wheelDeltaY !== 0
            ? e.wheelDeltaY : Math.round(-e.deltaY * 1.2);
        if (VorlaDom.send(owner, t.wheel, delta, 0, 0, VorlaDom.flags(e))) e.preventDefault();
      }, {passive: false});
      grid.addEventListener('keydown', function(e) { VorlaDom.sendKey(owner, t.keyDown, e); });
      // What assistive technology's default action on a cell sends.
      grid.addEventListener('click', function(e) {
        var cell = e.target.closest('[role=gridcell]');
        if (cell === null) return;
        e.preventDefault();
        VorlaDom.send(owner, t.cellClick, Number(cell.dataset.index));
      });
      grid.addEventListener('focus', function() { VorlaDom.send(owner, t.focusIn); });
      grid.addEventListener('blur', function() { VorlaDom.send(owner, t.focusOut); });
      return grid;
    },
  },

  vorla_dom_create__deps: ['$VorlaDom'],
  vorla_dom_create: function(kindPtr, parent, owner) {
    var kind = UTF8ToString(kindPtr);
    var element;
    if (kind === 'form') {
      element = VorlaDom.makeForm(owner);
    } else if (kind === 'button') {
      element = VorlaDom.makeButton(owner);
    } else if (kind === 'grid') {
      element = VorlaDom.makeGrid(owner);
    } else {
      element = document.createElement('div');
      element.className = kind;
    }
    if (parent) VorlaDom.elements[parent].appendChild(element);
    VorlaDom.elements.push(element);
    VorlaDom.owners.push(owner);
    return VorlaDom.elements.length - 1;
  },

  vorla_dom_set_id__deps: ['$VorlaDom'],
  vorla_dom_set_id: function(element, id) {
    VorlaDom.elements[element].id = UTF8ToString(id);
  },

  vorla_dom_set_bounds__deps: ['$VorlaDom'],
  vorla_dom_set_bounds: function(element, left, top, width, height) {
    var s = VorlaDom.elements[element].style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
    var canvas = VorlaDom.elements[element].querySelector('canvas');
    if (canvas) {
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
    }
  },

  vorla_dom_set_caption__deps: ['$VorlaDom'],
  vorla_dom_set_caption: function(element, captionPtr, mnemonic) {
    var button = VorlaDom.elements[element];
    var chars = Array.from(UTF8ToString(captionPtr));
    button.textContent = '';
    if (mnemonic < 0 || mnemonic >= chars.length) {
      button.textContent = chars.join('');
      return;
    }
    button.appendChild(document.createTextNode(chars.slice(0, mnemonic).join('')));
    var letter = document.createElement('u');
    letter.textContent = chars[mnemonic];
    button.appendChild(letter);
    button.appendChild(document.createTextNode(chars.slice(mnemonic + 1).join('')));
    button.setAttribute('aria-keyshortcuts', 'Alt+' + chars[mnemonic].toUpperCase());
  },

  vorla_dom_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  vorla_dom_order__deps: ['$VorlaDom'],
  vorla_dom_order: function(elements, count) {
    for (var i = 0; i < count; ++i) {
      var element = VorlaDom.elements[HEAP32[(elements >> 2) + i]];
      element.parentNode.appendChild(element);
    }
  },

  vorla_dom_focus__deps: ['$VorlaDom'],
  vorla_dom_focus: function(element) {
    VorlaDom.elements[element].focus();
  },

  vorla_dom_focus_at_open__deps: ['$VorlaDom'],
  vorla_dom_focus_at_open: function(element) {
    VorlaDom.elements[element].focus({preventScroll: true});
  },

  vorla_dom_has_focus__deps: ['$VorlaDom'],
  vorla_dom_has_focus: function(element) {
    return document.activeElement === VorlaDom.elements[element] ? 1 : 0;
  },

  vorla_dom_sibling_buttons__deps: ['$VorlaDom'],
  vorla_dom_sibling_buttons: function(element, out, max) {
    var self = VorlaDom.elements[element];
    var count = 0;
    var children = self.parentNode.children;
    for (var i = 0; i < children.length && count < max; ++i) {
      if (children[i].tagName !== 'BUTTON') continue;
      HEAP32[(out >> 2) + count] = VorlaDom.elements.indexOf(children[i]);
      ++count;
    }
    return count;
  },

  vorla_dom_pixel_ratio: function() {
    return Math.round((window.devicePixelRatio || 1) * 1000);
  },

  vorla_dom_canvas_size__deps: ['$VorlaDom'],
  vorla_dom_canvas_size: function(grid, width, height) {
    var canvas = VorlaDom.elements[grid].querySelector('canvas');
    canvas.width = width;
    canvas.height = height;
  },

  vorla_dom_put_pixels__deps: ['$VorlaDom'],
  vorla_dom_put_pixels: function(grid, pixels, width, height, x, y, w, h) {
    var canvas = VorlaDom.elements[grid].querySelector('canvas');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
    if (!VorlaDom.fieldShown) {
      // For measuring the page: when the field first went to the canvas.
      VorlaDom.fieldShown = true;
      performance.mark('vorla-first-field');
    }
  },

  vorla_dom_grid_cells__deps: ['$VorlaDom'],
  vorla_dom_grid_cells: function(grid, cols, rows, cellWidth, cellHeight, edge, namesPtr,
                                 descriptionsPtr) {
    var element = VorlaDom.elements[grid];
    var names = UTF8ToString(namesPtr).split('\n');
    var descriptions = UTF8ToString(descriptionsPtr).split('\n');
    var escape = function(text) {
      return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
    };
    // One piece of markup for all of them, parsed in one go, rather than
    // element by element with thousands of calls from the C++ side.
    var html = [];
    for (var row = 0; row < rows; ++row) {
      html.push('<div role="row" class="row" style="left:' + edge + 'px;top:' +
                (edge + row * cellHeight) + 'px;width:' + (cols * cellWidth) + 'px;height:' +
                cellHeight + 'px">');
      for (var col = 0; col < cols; ++col) {
        var index = row * cols + col;
        html.push('<div role="gridcell" class="cell" id="' + escape(element.id) + '-' + index +
                  '" data-index="' + index + '" style="left:' + (col * cellWidth) + 'px;width:' +
                  cellWidth + 'px;height:' + cellHeight + 'px" aria-label="' +
                  escape(names[index] || '') + '" aria-description="' +
                  escape(descriptions[index] || '') + '"></div>');
      }
      html.push('</div>');
    }
    element.setAttribute('aria-rowcount', rows);
    element.setAttribute('aria-colcount', cols);
    element.insertAdjacentHTML('beforeend', html.join(''));
  },

  vorla_dom_cell_name__deps: ['$VorlaDom'],
  vorla_dom_cell_name: function(grid, index, name) {
    var element = VorlaDom.elements[grid];
    document.getElementById(element.id + '-' + index)
        .setAttribute('aria-label', UTF8ToString(name));
  },

  vorla_dom_grid_label__deps: ['$VorlaDom'],
  vorla_dom_grid_label: function(grid, name, description) {
    var element = VorlaDom.elements[grid];
    element.setAttribute('aria-label', UTF8ToString(name));
    element.setAttribute('aria-description', UTF8ToString(description));
  },

  vorla_dom_active_cell__deps: ['$VorlaDom'],
  vorla_dom_active_cell: function(grid, index) {
    var element = VorlaDom.elements[grid];
    element.setAttribute('aria-activedescendant', element.id + '-' + index);
  },

  vorla_dom_after_paint: function(callback, argument) {
    // A frame's callbacks run before it is painted; a task they queue runs
    // after it.
    requestAnimationFrame(function() {
      setTimeout(function() { {{{ makeDynCall('vi', 'callback') }}}(argument); }, 0);
    });
  },

  vorla_dom_copy_text__deps: ['$VorlaDom'],
  vorla_dom_copy_text: function(text) {
    VorlaDom.copyText = UTF8ToString(text);
  },

  vorla_dom_show_message__deps: ['$VorlaDom'],
  vorla_dom_show_message: function(form, captionPtr, textPtr) {
    var owner = VorlaDom.owners[form];
    var box = document.createElement('dialog');
    box.className = 'message';
    box.setAttribute('role', 'alertdialog');
    var caption = document.createElement('div');
    caption.className = 'caption';
    caption.id = 'message-caption';
    caption.textContent = UTF8ToString(captionPtr);
    var body = document.createElement('div');
    body.className = 'body';
    var icon = document.createElement('div');
    icon.className = 'warning';
    icon.setAttribute('aria-hidden', 'true');
    icon.textContent = '!';
    var text = document.createElement('p');
    text.id = 'message-text';
    text.textContent = UTF8ToString(textPtr);
    body.appendChild(icon);
    body.appendChild(text);
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', function() { box.close(); });
    box.setAttribute('aria-labelledby', 'message-caption');
    box.setAttribute('aria-describedby', 'message-text');
    box.appendChild(caption);
    box.appendChild(body);
    box.appendChild(ok);
    // Enter presses OK wherever the box's focus is; Escape closes it natively.
    box.addEventListener('keydown', function(e) {
      if (e.key === 'Enter') {
        e.preventDefault();
        box.close();
      }
    });
    box.addEventListener('close', function() {
      box.remove();
      VorlaDom.send(owner, VorlaDom.type.messageClosed);
    });
    document.body.appendChild(box);
    box.showModal();
    ok.focus();
  },
});
