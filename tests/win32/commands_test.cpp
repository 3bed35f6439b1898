// The Win32 form's clipboard keys, clipboard, message boxes and drops, in
// hidden windows under Wine driven by messages: what reaches the handlers,
// what the focused control still sees, and what is on the clipboard.
#include <windows.h>
// After windows.h: the OLE interfaces and DROPFILES, which
// WIN32_LEAN_AND_MEAN leaves out, and SetWindowSubclass.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "case_name.h"
#include "classicbutton.h"
#include "clipboard.h"
#include "dialogform.h"
#include "drawgrid.h"
#include "intervaltimer.h"
#include "panel.h"

namespace {

// A form like the program's, smaller: three buttons on a panel, a grid, a
// timer; every handler counted.
class CommandForm : public DialogForm {
 public:
  CommandForm() : panel(new Panel(this)), grid(new DrawGrid(this)) {
    setClientSize({400, 200});
    setFormPosition({50, 60});
    setBounds(grid, toolkit::Rect::withSize(0, 0, 89, 88));
    grid->setColCount(8);
    grid->setRowCount(4);
    grid->setDefaultColWidth(10);
    grid->setDefaultRowHeight(20);
    grid->setOnSelectCell([this](int, int, bool&) { ++selections; });
    setBounds(panel, toolkit::Rect::withSize(0, 150, 400, 50));
    constexpr std::array<const char*, 3> kCaptions{"&N\u00e4chster", "Sto&pp", "&leer"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      buttons.at(i) = new ClassicButton(panel);
      setBounds(buttons.at(i), toolkit::Rect::withSize(8 + 100 * static_cast<int>(i), 6, 89, 33));
      buttons.at(i)->setCaption(kCaptions.at(i));
      buttons.at(i)->setOnClick([this, i] { ++clicks.at(i); });
    }
    const std::array<Control*, 4> order{buttons[0], buttons[1], buttons[2], grid};
    setTabOrder(order);
    setCaption("vorla Pr\u00fcfung");
    timer = new IntervalTimer(20, this);
    setOnCopy([this] { edits += "copy "; });
    setOnPaste([this] { edits += "paste "; });
    setOnUndo([this] { edits += "undo "; });
    setOnRedo([this] { edits += "redo "; });
    setOnDropText([this](const std::string& text) { droppedTexts.push_back(text); });
    setOnDropFile(
        [this](const std::filesystem::path::string_type& file) { droppedFiles.push_back(file); });
    created();
  }

  Panel* panel;
  DrawGrid* grid;
  std::array<ClassicButton*, 3> buttons{};
  IntervalTimer* timer = nullptr;
  std::array<int, 3> clicks{};
  int selections = 0;
  std::string edits;  // the edit commands run, each followed by a space
  std::vector<std::string> droppedTexts;
  std::vector<std::filesystem::path::string_type> droppedFiles;
};

// Holds the given keys down, as far as GetKeyState can tell, until it goes.
class HeldKeys {
 public:
  explicit HeldKeys(const std::vector<BYTE>& keys) {
    GetKeyboardState(m_saved.data());
    std::array<BYTE, 256> state = m_saved;
    for (const BYTE key : keys) state.at(key) = 0x80;
    SetKeyboardState(state.data());
  }
  ~HeldKeys() { SetKeyboardState(m_saved.data()); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  HeldKeys(HeldKeys&&) = delete;
  HeldKeys& operator=(HeldKeys&&) = delete;

 private:
  std::array<BYTE, 256> m_saved{};
};

// Notes the WM_KEYDOWN and WM_CHAR messages a control receives, in the
// vector at data.
LRESULT CALLBACK NoteKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                          DWORD_PTR data) {
  if (message == WM_KEYDOWN || message == WM_CHAR)
    reinterpret_cast<std::vector<UINT>*>(data)->push_back(message);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

enum class Focus { Button, Grid };

struct KeyCase {
  const char* name;
  WPARAM key;                   // the virtual key pressed
  std::vector<BYTE> modifiers;  // held with it
  wchar_t typed;                // the character Windows translates it to; 0: none
  Focus focus;
  const char* edits;  // the edit commands run, as CommandForm writes them
  std::array<int, 3> clicks;
  bool reachesFocus;  // the focused control sees the key
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EditKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, from a button or the
// grid, reach the edit handlers and nothing else: no click, no key for the
// focused control. Other Ctrl keys, the letters of buttons among them,
// click nothing.
TEST_P(EditKeyTest, EditKeysReachTheirHandlersAlone) {
  const KeyCase& c = GetParam();
  CommandForm form;
  form.show();
  HWND focus = c.focus == Focus::Grid ? form.grid->handle() : form.buttons[1]->handle();
  SetFocus(focus);
  std::vector<UINT> seen;
  SetWindowSubclass(focus, &NoteKeys, 1, reinterpret_cast<DWORD_PTR>(&seen));
  {
    const HeldKeys held(c.modifiers);
    // Repeat count 1 and the key's scan code, from which the key is translated.
    const LPARAM scan =
        static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(c.key), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(focus, WM_KEYDOWN, c.key, scan | 1);
    // Wine's null driver translates no key: the character as Windows would.
    if (c.typed != 0) PostMessageW(focus, WM_CHAR, c.typed, scan | 1);
    PostMessageW(focus, WM_KEYUP, c.key, scan | 0xC0000001);
    PostMessageW(form.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(runMessageLoop(form), 0);
  }
  EXPECT_EQ(form.edits, c.edits);
  EXPECT_EQ(form.clicks, c.clicks);
  EXPECT_EQ(form.selections, 0);
  EXPECT_EQ(!seen.empty(), c.reachesFocus) << seen.size() << " key messages reached the focus";
}

const BYTE kCtrl = VK_CONTROL;
const BYTE kShift = VK_SHIFT;
const BYTE kAlt = VK_MENU;

INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    ::testing::Values(
        KeyCase{"CtrlC on a button", 'C', {kCtrl}, 0, Focus::Button, "copy ", {}, false},
        KeyCase{"CtrlC on the grid", 'C', {kCtrl}, 0, Focus::Grid, "copy ", {}, false},
        KeyCase{"CtrlV on a button", 'V', {kCtrl}, 0, Focus::Button, "paste ", {}, false},
        KeyCase{"CtrlV on the grid", 'V', {kCtrl}, 0, Focus::Grid, "paste ", {}, false},
        KeyCase{"CtrlShiftC", 'C', {kCtrl, kShift}, 0x03, Focus::Grid, "", {}, true},
        KeyCase{"CtrlAltV", 'V', {kCtrl, kAlt}, 0, Focus::Grid, "", {}, true},
        KeyCase{"V alone", 'V', {}, L'v', Focus::Grid, "", {}, true},
        // Virtual keys whose codes are the lower-case letters.
        KeyCase{"CtrlNumpad3", VK_NUMPAD3, {kCtrl}, 0, Focus::Grid, "", {}, true},
        KeyCase{"CtrlF7", VK_F7, {kCtrl}, 0, Focus::Button, "", {}, true},
        // A button's letter clicks it without Ctrl, and nothing with it.
        KeyCase{"N alone", 'N', {}, L'n', Focus::Grid, "", {1, 0, 0}, true},
        KeyCase{"CtrlN", 'N', {kCtrl}, 0x0E, Focus::Grid, "", {}, true},
        KeyCase{"CtrlS", 'S', {kCtrl}, 0x13, Focus::Button, "", {}, true},
        KeyCase{"CtrlP", 'P', {kCtrl}, 0x10, Focus::Grid, "", {}, true},
        KeyCase{"CtrlL", 'L', {kCtrl}, 0x0C, Focus::Button, "", {}, true},
        // Undo and redo.
        KeyCase{"CtrlZ on a button", 'Z', {kCtrl}, 0, Focus::Button, "undo ", {}, false},
        KeyCase{"CtrlZ on the grid", 'Z', {kCtrl}, 0, Focus::Grid, "undo ", {}, false},
        KeyCase{"CtrlY on a button", 'Y', {kCtrl}, 0, Focus::Button, "redo ", {}, false},
        KeyCase{"CtrlY on the grid", 'Y', {kCtrl}, 0, Focus::Grid, "redo ", {}, false},
        KeyCase{
            "CtrlShiftZ on a button", 'Z', {kCtrl, kShift}, 0, Focus::Button, "redo ", {}, false},
        KeyCase{"CtrlShiftZ on the grid", 'Z', {kCtrl, kShift}, 0, Focus::Grid, "redo ", {}, false},
        KeyCase{"CtrlShiftY", 'Y', {kCtrl, kShift}, 0x19, Focus::Grid, "", {}, true},
        KeyCase{"CtrlAltZ", 'Z', {kCtrl, kAlt}, 0, Focus::Button, "", {}, true},
        KeyCase{"CtrlX", 'X', {kCtrl}, 0x18, Focus::Grid, "", {}, true}),
    caseName<KeyCase>);

// After the close the edit commands reach no handler. (Keys queued for the
// form's windows go with the windows.)
TEST(Win32Commands, EditCommandsRunNoHandlerAfterTheClose) {
  CommandForm form;
  form.show();
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(form), 0);
  form.runEditCommand(toolkit::EditCommand::Copy);
  form.runEditCommand(toolkit::EditCommand::Paste);
  form.runEditCommand(toolkit::EditCommand::Undo);
  form.runEditCommand(toolkit::EditCommand::Redo);
  EXPECT_EQ(form.edits, "");
}

// The clipboard as CF_UNICODETEXT, read past whatever we say of it.
std::wstring rawClipboard() {
  std::wstring text;
  if (OpenClipboard(nullptr) == FALSE) return L"<not open>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void setRawClipboard(const std::wstring& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  ASSERT_NE(OpenClipboard(nullptr), FALSE);
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

struct ClipboardCase {
  const char* name;
  std::string text;      // UTF-8, as the program gives and takes it
  std::wstring onBoard;  // on the clipboard
};

void PrintTo(const ClipboardCase& c, std::ostream* os) { *os << c.name; }

class ClipboardTest : public ::testing::TestWithParam<ClipboardCase> {};

// UTF-8 with "\n" in the program, UTF-16 with "\r\n" on the clipboard, both
// ways.
TEST_P(ClipboardTest, TextGoesOnWithCrLfAndComesBackAsItWas) {
  const ClipboardCase& c = GetParam();
  CommandForm form;
  form.show();
  setClipboardText(c.text);
  EXPECT_EQ(rawClipboard(), c.onBoard);
  EXPECT_EQ(clipboardText(), c.text);
  setRawClipboard(c.onBoard);
  EXPECT_EQ(clipboardText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardTest,
    ::testing::Values(ClipboardCase{"one line", "bo$obo!", L"bo$obo!"},
                      ClipboardCase{"lines", "x = 3, y = 1\n3o!\n", L"x = 3, y = 1\r\n3o!\r\n"},
                      ClipboardCase{"umlauts", "#C Gr\u00f6\u00dfe f\u00fcr \u00c4rger \u20ac\n!",
                                    L"#C Gr\u00f6\u00dfe f\u00fcr \u00c4rger \u20ac\r\n!"},
                      ClipboardCase{"blank lines", "\n\n.O\n", L"\r\n\r\n.O\r\n"}),
    caseName<ClipboardCase>);

TEST(Win32Clipboard, NoTextIsEmpty) {
  ASSERT_NE(OpenClipboard(nullptr), FALSE);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(clipboardText(), "");
}

// A lone CR stays (the reader decides about it), and the text ends at its
// NUL, not at the end of its memory.
TEST(Win32Clipboard, ReadsUpToTheNulAndKeepsALoneCr) {
  setRawClipboard(std::wstring(L"a\rb\r\n\0garbage", 13));
  EXPECT_EQ(clipboardText(), "a\rb\n");
}

// Another thread (as another program would) holds the clipboard open for a
// moment: the text is read once it lets go.
TEST(Win32Clipboard, WaitsBrieflyForAClipboardHeldOpen) {
  setClipboardText("3o!");
  HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([opened] {
    // With a window of its own: Wine lets a second opener with the same
    // window, null too, in at once.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    OpenClipboard(window);
    SetEvent(opened);
    Sleep(40);
    CloseClipboard();
    DestroyWindow(window);
  });
  WaitForSingleObject(opened, INFINITE);
  EXPECT_EQ(clipboardText(), "3o!");
  holder.join();
  CloseHandle(opened);
}

struct BoxSearch {
  HWND form;
  std::vector<HWND> boxes;
};

BOOL CALLBACK NoteBox(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<BoxSearch*>(data);
  if (GetWindow(hwnd, GW_OWNER) == search->form && IsWindowVisible(hwnd) != FALSE)
    search->boxes.push_back(hwnd);
  return TRUE;
}

// The message boxes of a form: windows of its thread that it owns.
std::vector<HWND> boxesOf(HWND form) {
  BoxSearch search{form, {}};
  EnumThreadWindows(GetWindowThreadProcessId(form, nullptr), &NoteBox,
                    reinterpret_cast<LPARAM>(&search));
  return search.boxes;
}

std::wstring textOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The texts of a window's children, and whether one shows the warning icon.
struct BoxContents {
  std::vector<std::wstring> texts;
  bool warningIcon = false;
};

BOOL CALLBACK NoteChild(HWND child, LPARAM data) {
  auto* contents = reinterpret_cast<BoxContents*>(data);
  contents->texts.push_back(textOf(child));
  auto* const icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  if (icon != nullptr && icon == LoadIconW(nullptr, IDI_WARNING)) contents->warningIcon = true;
  return TRUE;
}

BoxContents contentsOf(HWND box) {
  BoxContents contents;
  EnumChildWindows(box, &NoteChild, reinterpret_cast<LPARAM>(&contents));
  return contents;
}

// Closes the form's boxes and the form from another thread when the loop
// has not ended within 10 s, as where nothing closes a box, and again every
// half second until it has.
class Watchdog {
 public:
  explicit Watchdog(HWND form)
      : m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_thread([this, form] {
          DWORD wait = 10000;
          while (WaitForSingleObject(m_done, wait) == WAIT_TIMEOUT) {
            m_timedOut = true;
            for (HWND box : boxesOf(form)) PostMessageW(box, WM_CLOSE, 0, 0);
            PostMessageW(form, WM_CLOSE, 0, 0);
            wait = 500;
          }
        }) {}
  ~Watchdog() {
    SetEvent(m_done);
    if (m_thread.joinable()) m_thread.join();
    CloseHandle(m_done);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  Watchdog(Watchdog&&) = delete;
  Watchdog& operator=(Watchdog&&) = delete;

  // Ends the watch: whether it ran out.
  bool timedOut() {
    SetEvent(m_done);
    if (m_thread.joinable()) m_thread.join();
    return m_timedOut;
  }

 private:
  HANDLE m_done;
  std::atomic<bool> m_timedOut = false;
  std::thread m_thread;
};

// What the timer saw of one box while it was open.
struct SeenBox {
  std::wstring caption;
  BoxContents contents;
  bool inHandler = false;    // the handler that asked for it had not returned
  bool formEnabled = false;  // the form took input meanwhile
  int ticks = 0;             // of the form's timer while it was open
};

// Two messages asked for in one click handler open one box after the
// other, once the handler has returned; Enter closes the first, Escape the
// second; the form's timer ticks while each is open, and the form takes no
// input meanwhile. The timer's handler looks at the boxes and presses the
// keys.
TEST(Win32Message, BoxesOpenOneAtATimeAfterTheHandlerAndCloseWithEnterAndEscape) {
  CommandForm form;
  bool inHandler = false;
  form.buttons[0]->setOnClick([&] {
    inHandler = true;
    form.showMessage("Das Muster ist 120 \u00d7 30 Zellen gro\u00df.");
    form.showMessage("Die Zwischenablage enth\u00e4lt keinen Text.");
    EXPECT_TRUE(boxesOf(form.handle()).empty()) << "opened inside the handler";
    inHandler = false;
  });
  std::vector<SeenBox> seen;
  HWND open = nullptr;
  std::size_t mostOpen = 0;
  int ticks = 0;
  int ticksClosed = 0;
  constexpr int kTicksToKey = 3;
  constexpr int kTicksStuck = 100;
  form.timer->setOnTimer([&] {
    ++ticks;
    const std::vector<HWND> boxes = boxesOf(form.handle());
    mostOpen = std::max(mostOpen, boxes.size());
    if (boxes.empty()) {
      open = nullptr;
      // Both closed, and no third comes: done.
      if (seen.size() == 2 && ++ticksClosed == kTicksToKey)
        PostMessageW(form.handle(), WM_CLOSE, 0, 0);
      if (ticks > kTicksStuck) PostMessageW(form.handle(), WM_CLOSE, 0, 0);
      return;
    }
    HWND box = boxes.front();
    if (box != open) {
      open = box;
      seen.push_back(
          {textOf(box), contentsOf(box), inHandler, IsWindowEnabled(form.handle()) != FALSE, 0});
    }
    SeenBox& current = seen.back();
    ++current.ticks;
    if (current.ticks == kTicksToKey || current.ticks > kTicksStuck) {
      const WPARAM key = seen.size() == 1 ? VK_RETURN : VK_ESCAPE;
      HWND focus = GetFocus();
      HWND target = focus != nullptr && IsChild(box, focus) != FALSE ? focus : box;
      if (current.ticks > kTicksStuck) {
        ADD_FAILURE() << "the box did not close";
        SendMessageW(box, WM_CLOSE, 0, 0);
        return;
      }
      PostMessageW(target, WM_KEYDOWN, key, 1);
      PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    }
  });
  form.show();
  PostMessageW(form.buttons[0]->handle(), BM_CLICK, 0, 0);
  // Where the timer stopped while a box is open, nothing would close it.
  Watchdog watchdog(form.handle());
  EXPECT_EQ(runMessageLoop(form), 0);
  EXPECT_FALSE(watchdog.timedOut()) << "the timer did not tick while a box was open";

  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(mostOpen, 1U);
  const std::array<std::wstring, 2> texts{L"Das Muster ist 120 \u00d7 30 Zellen gro\u00df.",
                                          L"Die Zwischenablage enth\u00e4lt keinen Text."};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].caption, L"vorla Pr\u00fcfung");
    EXPECT_EQ(std::ranges::count(seen[i].contents.texts, texts.at(i)), 1) << "its text";
    EXPECT_TRUE(seen[i].contents.warningIcon);
    EXPECT_FALSE(seen[i].inHandler);
    EXPECT_FALSE(seen[i].formEnabled);
    EXPECT_EQ(seen[i].ticks, kTicksToKey) << "ticks while open, until its key closed it";
  }
}

// A form closed while its box is open (as from the taskbar) closes, its
// box with it, runs its close handler once and opens no other box.
TEST(Win32Message, ClosingTheFormWhileItsBoxIsOpenEndsTheLoop) {
  CommandForm form;
  int closes = 0;
  form.setOnClose([&closes](DialogForm::CloseAction&) { ++closes; });
  form.buttons[0]->setOnClick([&form] {
    form.showMessage("eins");
    form.showMessage("zwei");
  });
  std::vector<HWND> seen;
  form.timer->setOnTimer([&] {
    for (HWND box : boxesOf(form.handle())) {
      if (std::ranges::count(seen, box) > 0) continue;
      seen.push_back(box);
      PostMessageW(form.handle(), WM_CLOSE, 0, 0);
    }
  });
  form.show();
  PostMessageW(form.buttons[0]->handle(), BM_CLICK, 0, 0);
  Watchdog watchdog(form.handle());
  EXPECT_EQ(runMessageLoop(form), 0);
  EXPECT_FALSE(watchdog.timedOut()) << "the loop did not end";
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(seen.size(), 1U);
  EXPECT_TRUE(form.isClosed());
}

// A drag source that drags over the window under the pointer once, then
// drops, and notes the effects the target answered (what the pointer
// shows). It lives on the stack: no reference counting.
class DropAtOnce final : public IDropSource {
 public:
  DropAtOnce() = default;
  virtual ~DropAtOnce() = default;
  DropAtOnce(const DropAtOnce&) = delete;
  DropAtOnce& operator=(const DropAtOnce&) = delete;
  DropAtOnce(DropAtOnce&&) = delete;
  DropAtOnce& operator=(DropAtOnce&&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDropSource))) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD /*keyState*/) override {
    if (escape != FALSE) return DRAGDROP_S_CANCEL;
    return ++m_calls < 2 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

  std::vector<DWORD> feedback;

 private:
  int m_calls = 0;
};

// A data object of HGLOBAL formats, as a drag source offers them. It lives
// on the stack: no reference counting.
class OfferedData final : public IDataObject {
 public:
  OfferedData() = default;
  virtual ~OfferedData() = default;
  OfferedData(const OfferedData&) = delete;
  OfferedData& operator=(const OfferedData&) = delete;
  OfferedData(OfferedData&&) = delete;
  OfferedData& operator=(OfferedData&&) = delete;

  void add(CLIPFORMAT format, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    m_formats.emplace_back(format, std::vector<BYTE>(bytes, bytes + size));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDataObject))) {
      *object = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    const std::vector<BYTE>* data = find(*format);
    if (data == nullptr) return DV_E_FORMATETC;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data->size());
    std::memcpy(GlobalLock(memory), data->data(), data->size());
    GlobalUnlock(memory);
    *medium = STGMEDIUM{};
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;  // NOLINT(cppcoreguidelines-pro-type-union-access): the HGLOBAL one
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* /*format*/, STGMEDIUM* /*medium*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return find(*format) != nullptr ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* /*format*/, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* /*format*/, STGMEDIUM* /*medium*/,
                                    BOOL /*release*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    list.reserve(m_formats.size());
    for (const auto& entry : m_formats)
      list.push_back({entry.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* /*format*/, DWORD /*flags*/, IAdviseSink* /*sink*/,
                                    DWORD* /*connection*/) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD /*connection*/) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** /*advises*/) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  const std::vector<BYTE>* find(const FORMATETC& format) const {
    if ((format.tymed & TYMED_HGLOBAL) == 0 || format.dwAspect != DVASPECT_CONTENT) return nullptr;
    for (const auto& entry : m_formats) {
      if (entry.first == format.cfFormat) return &entry.second;
    }
    return nullptr;
  }

  std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>> m_formats;
};

// CF_HDROP of these files: DROPFILES, then the wide names, each ended by a
// NUL, and one NUL more.
std::vector<BYTE> hdropOf(const std::vector<std::wstring>& files) {
  std::wstring names;
  for (const std::wstring& file : files) names += file + L'\0';
  names += L'\0';
  std::vector<BYTE> data(sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::memcpy(data.data(), &header, sizeof header);
  std::memcpy(data.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
  return data;
}

enum class Under { Grid, Button, Form };

struct DropCase {
  const char* name;
  std::vector<std::wstring> files;  // offered as CF_HDROP, where any
  const wchar_t* text;              // offered as CF_UNICODETEXT, where not null
  Under under;                      // where the pointer lets go
  bool formEnabled;
  DWORD effect;  // what the drag source hears, while dragging and at the drop
  std::vector<std::string> texts;
  std::vector<std::filesystem::path::string_type> dropped;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropTest : public ::testing::TestWithParam<DropCase> {};

// A real OLE drag of a data object, let go over the form or one of its
// children.
TEST_P(DropTest, OneFileOrTextIsTakenAndTheRestRefused) {
  const DropCase& c = GetParam();
  CommandForm form;
  form.show();
  // Above the forms of tests that run beside this one, for WindowFromPoint.
  SetWindowPos(form.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EnableWindow(form.handle(), c.formEnabled ? TRUE : FALSE);

  OfferedData data;
  if (!c.files.empty()) {
    const std::vector<BYTE> hdrop = hdropOf(c.files);
    data.add(CF_HDROP, hdrop.data(), hdrop.size());
  }
  if (c.text != nullptr)
    data.add(CF_UNICODETEXT, c.text, (std::wcslen(c.text) + 1) * sizeof(wchar_t));
  const int other = 7;
  data.add(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"vorla test data")), &other,
           sizeof other);

  HWND under = c.under == Under::Grid     ? form.grid->handle()
               : c.under == Under::Button ? form.buttons[2]->handle()
                                          : form.handle();
  POINT point{20, 10};  // inside the grid and the button, beside both on the form
  if (c.under == Under::Form) point = {300, 100};
  ClientToScreen(under, &point);
  // Over a disabled form Windows finds the form, not the child.
  ASSERT_EQ(WindowFromPoint(point), c.formEnabled ? under : form.handle());
  SetCursorPos(point.x, point.y);

  DropAtOnce source;
  DWORD effect = DROPEFFECT_NONE;
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, c.effect);
  ASSERT_FALSE(source.feedback.empty());
  EXPECT_EQ(source.feedback, std::vector<DWORD>(source.feedback.size(), c.effect))
      << "the pointer while dragging";
  EXPECT_EQ(form.droppedTexts, c.texts);
  EXPECT_EQ(form.droppedFiles, c.dropped);
}

const std::wstring kGun = L"C:\\Muster\\Gleiterkanone \u00fcber alles.rle";

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(
        DropCase{"one file on the grid",
                 {kGun},
                 nullptr,
                 Under::Grid,
                 true,
                 DROPEFFECT_COPY,
                 {},
                 {kGun}},
        DropCase{"one file with its name as text on a button",
                 {kGun},
                 L"C:\\Muster\\x.rle",
                 Under::Button,
                 true,
                 DROPEFFECT_COPY,
                 {},
                 {kGun}},
        DropCase{"text on the form",
                 {},
                 L"#C Gr\u00f6\u00dfe\r\nx = 3, y = 1\r\n3o!",
                 Under::Form,
                 true,
                 DROPEFFECT_COPY,
                 {"#C Gr\u00f6\u00dfe\nx = 3, y = 1\n3o!"},
                 {}},
        DropCase{"text on a button",
                 {},
                 L"bo$2bo$3o!",
                 Under::Button,
                 true,
                 DROPEFFECT_COPY,
                 {"bo$2bo$3o!"},
                 {}},
        DropCase{"two files",
                 {L"C:\\a.rle", L"C:\\b.rle"},
                 L"C:\\a.rle",
                 Under::Grid,
                 true,
                 DROPEFFECT_NONE,
                 {},
                 {}},
        DropCase{"neither file nor text", {}, nullptr, Under::Form, true, DROPEFFECT_NONE, {}, {}},
        DropCase{
            "text while a box is open", {}, L"3o!", Under::Grid, false, DROPEFFECT_NONE, {}, {}}),
    caseName<DropCase>);

}  // namespace
