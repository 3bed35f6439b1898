/*
 * Paints a raised edge along the client area on WM_PAINT and hands every other message to Control.
 */
#include "panel.h"

Panel::Panel(Control* parent) : Control(parent) {
  createWindow(WS_EX_CONTROLPARENT,
               registerClass(L"VorlaPanel", GetSysColorBrush(COLOR_BTNFACE), nullptr),
               WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

LRESULT Panel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also validates the update region; without it and the matching EndPaint, Windows
      // would keep sending WM_PAINT.
      HDC dc = BeginPaint(handle(), &paint);
      RECT client;
      GetClientRect(handle(), &client);
      drawScaledEdge(dc, client, BDR_RAISEDINNER, 1, scale());
      EndPaint(handle(), &paint);
      return 0;
    }
    default:
      break;
  }
  return Control::handleMessage(message, wParam, lParam);
}
