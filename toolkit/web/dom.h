#ifndef VORLA_TOOLKIT_WEB_DOM_H
#define VORLA_TOOLKIT_WEB_DOM_H

#include <cstdint>

// The page's side of the backend, in dom.js: the elements, their events
// and what is drawn on them. Elements are numbered from 1; texts are UTF-8.
// Every event of an element goes to vorla_web_event with the Control that
// owns it.
extern "C" {
int vorla_dom_create(const char* kind, int parent, void* owner);
void vorla_dom_set_id(int element, const char* id);
void vorla_dom_set_bounds(int element, int left, int top, int width, int height);
void vorla_dom_set_caption(int element, const char* caption, int mnemonicIndex);
void vorla_dom_set_title(const char* title);
// Moves each element to the end of its parent, in this order.
void vorla_dom_order(const int* elements, int count);
void vorla_dom_focus(int element);
// The focus as the page opens: the page stays at its top, where the grid is,
// also when the window is too small to show the focused button.
void vorla_dom_focus_at_open(int element);
// The buttons among the element's parent's children, in their order, up to
// max of them; returns how many.
int vorla_dom_sibling_buttons(int element, int* buttons, int max);
int vorla_dom_has_focus(int element);
// The page's device pixel ratio, times 1000.
int vorla_dom_pixel_ratio();
// The grid's canvas: its backing store of width x height device pixels.
void vorla_dom_canvas_size(int grid, int width, int height);
// Puts the part (x, y, w, h) of a picture of width x height RGBA pixels on
// the grid's canvas.
void vorla_dom_put_pixels(int grid, const std::uint32_t* pixels, int width, int height, int x,
                          int y, int w, int h);
// The grid's cells for assistive technology: cols x rows cells of the
// given CSS size, inside the edge, with their names and descriptions, one a
// line, in reading order.
void vorla_dom_grid_cells(int grid, int cols, int rows, int cellWidth, int cellHeight, int edge,
                          const char* names, const char* descriptions);
void vorla_dom_cell_name(int grid, int index, const char* name);
void vorla_dom_grid_label(int grid, const char* name, const char* description);
void vorla_dom_active_cell(int grid, int index);
// Calls callback(argument) once the page has painted its next frame.
void vorla_dom_after_paint(void (*callback)(void*), void* argument);
// The copy event under way takes text; the paste event's text is read by
// the form itself.
void vorla_dom_copy_text(const char* text);
void vorla_dom_show_message(int form, const char* caption, const char* text);
}

#endif  // VORLA_TOOLKIT_WEB_DOM_H
